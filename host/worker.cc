/*
 * Runs each lane as a loop on its own thread: wait on the condition variable, take one job under
 * the lane's mutex, call the bridge with the mutex released, post the answer. submit only chooses
 * the lane and wakes it.
 */
#include "host/worker.h"

#include <utility>

namespace kovarra::host {

BridgeWorker::BridgeWorker(SqlBridge& bridge, Permissions permissions, Post post)
    : bridge_(bridge), permissions_(std::move(permissions)), post_(std::move(post)) {
  reading_.thread = std::thread([this] { run(reading_); });
  writing_.thread = std::thread([this] { run(writing_); });
}

BridgeWorker::~BridgeWorker() {
  stop(reading_);
  stop(writing_);
  // Both threads are joined by now, so no command can still be using a database.
  bridge_.closeAll();
}

void BridgeWorker::stop(Lane& lane) {
  {
    std::lock_guard lock(lane.mutex);
    lane.stopping = true;
  }
  lane.ready.notify_one();
  lane.thread.join();
}

void BridgeWorker::submit(BridgeCall call, Reply reply) {
  Lane& lane = call.command == kSelectCommand ? reading_ : writing_;
  {
    std::lock_guard lock(lane.mutex);
    lane.jobs.push_back({std::move(call), std::move(reply)});
  }
  lane.ready.notify_one();
}

void BridgeWorker::run(Lane& lane) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(lane.mutex);
      lane.ready.wait(lock, [&] { return lane.stopping || !lane.jobs.empty(); });
      // A stopping lane leaves only once its queue is empty, so submitted jobs still run.
      if (lane.jobs.empty()) break;
      job = std::move(lane.jobs.front());
      lane.jobs.pop_front();
    }
    // std::function needs a copyable closure; sharing the answer avoids copying the JSON.
    auto answer = std::make_shared<Result<boost::json::value>>(
        bridge_.call(permissions_, job.call.command, job.call.args));
    post_([reply = std::move(job.reply), answer] { reply(std::move(*answer)); });
  }
}

}  // namespace kovarra::host
