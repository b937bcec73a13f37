// BridgeWorker runs the bridge's commands off the interface thread, on two
// lanes: "plugin:sql|select" on a reading lane, every other command on a
// writing lane. Each lane runs its commands one after another in the order
// they arrive, so a save is never held up behind a long read (and a read
// never waits for a write). A command sent after another's answer arrived
// sees its effects. Each answer goes back through `post`, which hands it to
// the interface thread (in the program, the GLib main loop).
#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/base/result.h"
#include "host/bridge.h"

namespace kovarra::host {

class BridgeWorker {
 public:
  using Reply = std::function<void(Result<boost::json::value>)>;
  using Post = std::function<void(std::function<void()>)>;

  // REQUIRES: `bridge` outlives the worker.
  BridgeWorker(SqlBridge& bridge, Permissions permissions, Post post);

  // Finishes the commands already submitted, then closes every database.
  ~BridgeWorker();
  BridgeWorker(const BridgeWorker&) = delete;
  BridgeWorker& operator=(const BridgeWorker&) = delete;

  // Queues a command; `reply` is later called through `post` with its answer.
  void submit(BridgeCall call, Reply reply);

 private:
  struct Job {
    BridgeCall call;
    Reply reply;
  };

  // One thread and its queue.
  struct Lane {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Job> jobs;
    bool stopping = false;
    std::thread thread;
  };

  void run(Lane& lane);
  static void stop(Lane& lane);

  SqlBridge& bridge_;
  Permissions permissions_;
  Post post_;
  Lane reading_;
  Lane writing_;
};

}  // namespace kovarra::host
