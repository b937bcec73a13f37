// BridgeWorker runs the bridge's commands on a thread of their own, one after
// another in the order they arrive, so no statement ever runs on the
// interface thread. Each answer goes back through `post`, which hands it to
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

  void run();

  SqlBridge& bridge_;
  Permissions permissions_;
  Post post_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kovarra::host
