/*
 * Drives the worker against real SQLite files in a temporary folder and checks threads, order,
 * shutdown and the independence of the two lanes. Each test preloads the bridge, submits calls
 * inside an inner scope and runs the posted replies on its own thread. The bridge and the
 * InterfaceThread stand outside that scope because the worker uses both until its destructor has
 * joined the lanes.
 */
#include "host/worker.h"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <future>
#include <thread>

#include "host/settings.h"
#include "host/test_folder.h"

namespace kovarra::host {
namespace {

namespace json = boost::json;

// Collects replies as the interface thread would: `post` only queues them,
// and the test's own thread runs them.
class InterfaceThread {
 public:
  BridgeWorker::Post post() {
    // The closure is called from both lane threads, hence the lock around the shared lists. It
    // also notes the calling thread, which the first test checks later.
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      posters_.push_back(std::this_thread::get_id());
      tasks_.push_back(std::move(task));
      ready_.notify_one();
    };
  }
  // Waits for `n` posted replies and runs them here.
  void run(std::size_t n) {
    std::unique_lock lock(mutex_);
    // Blocks for good if fewer than `n` replies ever come, so `n` must match what was submitted.
    // If more have arrived, all of them are run.
    ready_.wait(lock, [&] { return tasks_.size() >= n; });
    // Moving the list out leaves tasks_ empty, so the next run counts from zero. The lock is
    // released before the tasks run, so the lanes can go on posting meanwhile.
    std::vector<std::function<void()>> tasks = std::move(tasks_);
    lock.unlock();
    for (auto& task : tasks) task();
  }
  std::vector<std::thread::id> posters() {
    std::lock_guard lock(mutex_);
    return posters_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::function<void()>> tasks_;
  std::vector<std::thread::id> posters_;
};

BridgeCall makeCall(std::string_view command, json::object args) {
  return {std::string(command), std::move(args)};
}

TEST(BridgeWorkerTest, CommandsRunOffTheInterfaceThreadInOrderAndReplyThroughPost) {
  TestFolder folder;
  SqlBridge bridge(folder.path(), {{std::string(kTournamentDatabase),
                                    {kTournamentMigrations.begin(), kTournamentMigrations.end()}}});
  ASSERT_TRUE(bridge.preload().ok());
  InterfaceThread interface;
  std::vector<std::string> answers;
  std::vector<std::thread::id> repliedOn;
  // Needs no lock: it runs only inside interface.run, on the test's own thread.
  auto collect = [&](Result<json::value> result) {
    repliedOn.push_back(std::this_thread::get_id());
    answers.push_back(result.ok() ? json::serialize(result.value()) : "error: " + result.error());
  };
  {
    BridgeWorker worker(bridge, Permissions::mainWindow(), interface.post());
    const json::string_view db = "sqlite:meloran.db";
    // All five writes share one lane, so their answers come in the order sent. For i = 3 the bound
    // values are "t3" and 3, and the expected answer is [1,4].
    for (int i = 0; i < 5; ++i) {
      worker.submit(makeCall(kExecuteCommand,
                             {{"db", db},
                              {"query", "INSERT INTO tournaments VALUES (?, 'n', ?, 1, '{}')"},
                              {"values", json::array{"t" + std::to_string(i), i}}}),
                    collect);
    }
    // Waiting here matters: the read goes to the other lane and could otherwise run before the
    // inserts are done.
    interface.run(5);
    // A read sent after the writes' answers sees them.
    worker.submit(
        makeCall(kSelectCommand,
                 {{"db", db}, {"query", "SELECT group_concat(id) AS ids FROM tournaments"}}),
        collect);
    interface.run(1);
    // The main window's permissions leave out this command, so the test expects a refusal,
    // delivered through the same reply path as a result.
    worker.submit(makeCall(kCloseCommand, {}), collect);
    interface.run(1);
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"[1,1]", "[1,2]", "[1,3]", "[1,4]", "[1,5]",
                                               R"([{"ids":"t0,t1,t2,t3,t4"}])",
                                               "error: command plugin:sql|close is not allowed"}));
  // Posting must happen away from this thread, and running the replies must happen on it.
  for (std::thread::id poster : interface.posters()) EXPECT_NE(poster, std::this_thread::get_id());
  for (std::thread::id replied : repliedOn) EXPECT_EQ(replied, std::this_thread::get_id());
}

TEST(BridgeWorkerTest, EndingTheWorkerFinishesQueuedCommandsAndClosesTheDatabases) {
  TestFolder folder;
  SqlBridge bridge(folder.path(), {{std::string(kTournamentDatabase),
                                    {kTournamentMigrations.begin(), kTournamentMigrations.end()}}});
  ASSERT_TRUE(bridge.preload().ok());
  InterfaceThread interface;
  std::string answer;
  {
    // Nothing waits for the answer inside this scope, so the insert may still be queued when the
    // destructor starts, and only the draining of the lane gets it done.
    BridgeWorker worker(bridge, Permissions::mainWindow(), interface.post());
    worker.submit(
        makeCall(kExecuteCommand,
                 {{"db", "sqlite:meloran.db"},
                  {"query", "INSERT INTO tournaments VALUES ('kept', 'n', 't', 1, '{}')"}}),
        [&](Result<json::value> r) { answer = json::serialize(r.value()); });
  }
  // The worker is gone, but its posted reply is still held by `interface`. It was posted before
  // the threads were joined, so this does not wait.
  interface.run(1);
  EXPECT_EQ(answer, "[1,1]");
  // Closed: the write-ahead log was folded into the file and removed.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "meloran.db-wal"));
  // The select permission is granted explicitly, so the error below can come only from the closed
  // database and not from a refused command.
  const Permissions program({"plugin:sql|select"});
  Result<json::value> after =
      bridge.call(program, kSelectCommand, {{"db", "sqlite:meloran.db"}, {"query", "SELECT 1"}});
  ASSERT_FALSE(after.ok());
  EXPECT_EQ(after.error(), "database sqlite:meloran.db is not loaded");
}

// A read that runs until its time limit does not hold up a save sent after
// it: the save answers first, and the read is stopped with its sentence.
TEST(BridgeWorkerTest, ALongReadNeverHoldsUpASave) {
  TestFolder folder;
  StatementLimits limits;
  // Shorter than the default of 3000 ms to keep the test quick, yet ample for one insert to finish
  // first. The refusal gives the same limit in seconds, as 1.5.
  limits.time = std::chrono::milliseconds(1500);
  SqlBridge bridge(folder.path(),
                   {{std::string(kTournamentDatabase),
                     {kTournamentMigrations.begin(), kTournamentMigrations.end()}}},
                   limits);
  ASSERT_TRUE(bridge.preload().ok());
  InterfaceThread interface;
  std::vector<std::string> answers;
  auto collect = [&](Result<json::value> result) {
    answers.push_back(result.ok() ? json::serialize(result.value()) : "error: " + result.error());
  };
  {
    BridgeWorker worker(bridge, Permissions::mainWindow(), interface.post());
    const json::string_view db = "sqlite:meloran.db";
    // The recursion has no end condition, and count(*) yields no row until its input ends. The
    // caps on rows and bytes therefore never come into play, and only the time limit can stop it.
    worker.submit(makeCall(kSelectCommand,
                           {{"db", db},
                            {"query",
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                             "SELECT count(*) AS c FROM n"}}),
                  collect);
    worker.submit(
        makeCall(
            kExecuteCommand,
            {{"db", db}, {"query", "INSERT INTO tournaments VALUES ('saved', 'n', 't', 1, '{}')"}}),
        collect);
    interface.run(2);
  }
  // The order is the proof: the read was submitted first, so on a single shared lane its error
  // would stand before the insert's [1,1].
  EXPECT_EQ(answers,
            (std::vector<std::string>{
                "[1,1]", "error: the statement ran longer than 1.5 seconds and was stopped"}));
}

}  // namespace
}  // namespace kovarra::host
