#include "host/worker.h"

#include <utility>

namespace kovarra::host {

BridgeWorker::BridgeWorker(SqlBridge& bridge, Permissions permissions, Post post)
    : bridge_(bridge),
      permissions_(std::move(permissions)),
      post_(std::move(post)),
      thread_([this] { run(); }) {}

BridgeWorker::~BridgeWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_one();
  thread_.join();
}

void BridgeWorker::submit(BridgeCall call, Reply reply) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(call), std::move(reply)});
  }
  ready_.notify_one();
}

void BridgeWorker::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    auto answer = std::make_shared<Result<boost::json::value>>(
        bridge_.call(permissions_, job.call.command, job.call.args));
    post_([reply = std::move(job.reply), answer] { reply(std::move(*answer)); });
  }
  bridge_.closeAll();
}

}  // namespace kovarra::host
