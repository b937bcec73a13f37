// How long the competition engine takes on a large event (48 divisions, 192
// pools, about 3,500 pool matches, 24 courts): laying every match onto courts
// and times, ranking every pool (also before any result), and both generation
// reviews — as engine calls, and as the desk session commands the interface
// sends (the same code the WebAssembly benchmark times in node). The input is
// bench/fixtures/large-tournament.json, or the KOVARRA_BENCH_TOURNAMENT
// variable, or the first argument.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "core/engine/live_day.h"
#include "core/engine/pool_order.h"
#include "core/engine/projection.h"
#include "core/engine/ready_queue.h"
#include "core/engine/replan.h"
#include "core/engine/review.h"
#include "core/engine/schedule.h"
#include "core/engine/standings.h"
#include "core/model/dates.h"
#include "core/model/record_json.h"
#include "core/operations/desk_session.h"
#include "core/operations/session_commands.h"
#include "core/storage/tournament_export.h"
#include "core/text/json_writer.h"

namespace {

using namespace kovarra;

// Returned by reference so that main can replace the default path. That must happen before the
// first call of fixture(), which reads the path once and keeps the record.
std::string& fixturePath() {
  static std::string path = KOVARRA_SOURCE_DIR "/bench/fixtures/large-tournament.json";
  return path;
}

// Parsed on the first call and kept until the program ends, so the benchmarks share one unchanging
// tournament and may hold pointers into it. A record that does not parse ends the program with
// status 1, so callers need no check.
const Tournament& fixture() {
  static const Tournament tournament = [] {
    std::ifstream in(fixturePath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Result<Tournament> read = parseTournamentExport(text.str());
    if (!read) {
      std::fprintf(stderr,
                   "%s does not read: %s\nMake it with: node bench/generate-large-tournament.mjs\n",
                   fixturePath().c_str(), read.error().c_str());
      std::exit(1);
    }
    return std::move(read).value();
  }();
  return tournament;
}

// Both random sources draw from one generator with a fixed seed, so each call of this function
// starts the same sequence again. The lambdas share ownership of the generator: copies advance the
// same state, and it lives as long as the last copy.
DeskEnvironment environment() {
  auto engine = std::make_shared<std::mt19937_64>(20250503);
  auto draw = [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
  DeskEnvironment env;
  env.ids.random = draw;
  env.random = draw;
  return env;
}

// The pointers refer to elements of t.pools, so they hold only while `t` lives and that list is
// not changed.
std::vector<const Pool*> allPools(const Tournament& t) {
  std::vector<const Pool*> pools;
  for (const Pool& p : t.pools) pools.push_back(&p);
  return pools;
}

void BM_BuildCourtSchedule(benchmark::State& state) {
  const Tournament& t = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(buildCourtSchedule(t));
  state.counters["matches"] = static_cast<double>(t.matches.size());
}
BENCHMARK(BM_BuildCourtSchedule)->Unit(benchmark::kMillisecond);

void BM_StandingsOfEveryPool(benchmark::State& state) {
  const Tournament& t = fixture();
  const std::vector<const Pool*> pools = allPools(t);
  // The environment is a temporary, but its generator stays alive through the pointer the lambda
  // captured. It is made once, ahead of the loop, so its state carries on between iterations.
  const RandomSource random = environment().random;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        computeStandings(pools, t.poolMemberships, t.teams, t.matches, t.standingsDraws, random));
  }
  state.counters["pools"] = static_cast<double>(pools.size());
}
BENCHMARK(BM_StandingsOfEveryPool)->Unit(benchmark::kMillisecond);

void BM_ReviewPoolsOfEveryDivision(benchmark::State& state) {
  const Tournament& t = fixture();
  std::vector<std::string> ids;
  for (const Division& d : t.divisions) ids.push_back(*d.id);
  for (auto _ : state) benchmark::DoNotOptimize(reviewPoolGeneration(t, ids));
}
BENCHMARK(BM_ReviewPoolsOfEveryDivision)->Unit(benchmark::kMillisecond);

void BM_ReviewSchedule(benchmark::State& state) {
  const Tournament& t = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(reviewScheduleGeneration(t));
}
BENCHMARK(BM_ReviewSchedule)->Unit(benchmark::kMillisecond);

// The session commands, as the interface sends them (answers written as JSON).
void sessionCommand(benchmark::State& state, const char* section, const char* command) {
  // Opening the record and moving to the section come before the loop and are not timed. One
  // session serves all iterations, so whatever a command changes in it is still there for the
  // next.
  DeskSession session(environment());
  session.open(fixture());
  session.navigateTo(section);
  for (auto _ : state) benchmark::DoNotOptimize(runSessionCommand(session, command, "{}"));
}

void BM_SessionGenerateSchedule(benchmark::State& state) {
  sessionCommand(state, "schedule", "generateSchedule");
}
BENCHMARK(BM_SessionGenerateSchedule)->Unit(benchmark::kMillisecond);

void BM_SessionStandingsAllDivisions(benchmark::State& state) {
  sessionCommand(state, "standings", "standingsView");
}
BENCHMARK(BM_SessionStandingsAllDivisions)->Unit(benchmark::kMillisecond);

// Every pool before any result: each pool's teams are all tied and settled
// by their recorded draws (the state right after generating the schedule).
void BM_SessionStandingsBeforeResults(benchmark::State& state) {
  DeskSession session(environment());
  session.open(fixture());
  session.navigateTo("schedule");
  runSessionCommand(session, "generateSchedule", "{}");
  session.navigateTo("standings");
  runSessionCommand(session, "standingsView", "{}");
  for (auto _ : state) benchmark::DoNotOptimize(runSessionCommand(session, "standingsView", "{}"));
}
BENCHMARK(BM_SessionStandingsBeforeResults)->Unit(benchmark::kMillisecond);

void BM_SessionReviewPools(benchmark::State& state) {
  sessionCommand(state, "pools", "reviewPools");
}
BENCHMARK(BM_SessionReviewPools)->Unit(benchmark::kMillisecond);

void BM_SessionReviewSchedule(benchmark::State& state) {
  sessionCommand(state, "schedule", "reviewSchedule");
}
BENCHMARK(BM_SessionReviewSchedule)->Unit(benchmark::kMillisecond);

// The large event in the middle of its day: scheduled, its results taken
// away, then the first half of
// its matches in planned order played (each on its planned court, for its
// planned 15 minutes), and one match on each of the 24 courts, taken in
// planned order among those whose teams are free. `now` is the planned start
// of the first match not played.
struct LiveFixture {
  Tournament t;
  double now = 0;
};

const LiveFixture& liveFixture() {
  static const LiveFixture live = [] {
    LiveFixture f{fixture(), 0};
    f.t.matches = buildCourtSchedule(f.t).matches;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < f.t.matches.size(); ++i) {
      if (f.t.matches[i].scheduledStartTime) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return *f.t.matches[a].scheduledStartTime < *f.t.matches[b].scheduledStartTime;
    });
    const std::size_t half = f.t.matches.size() / 2;
    for (std::size_t k = 0; k < half && k < order.size(); ++k) {
      Match& m = f.t.matches[order[k]];
      const double start = *parseInstant(*m.scheduledStartTime);
      m.status = "completed";
      m.scoreA = 11;
      m.scoreB = 5 + static_cast<double>(k % 5);
      m.liveCourtNumber = m.courtNumber;
      m.calledAt = m.onCourtAt = *m.scheduledStartTime;
      m.resultAt = formatInstant(start + (13 + static_cast<double>(k % 5)) * 60000);
    }
    for (std::size_t k = half; k < order.size(); ++k) {
      Match& m = f.t.matches[order[k]];
      m.status = "scheduled";
      m.scoreA.reset();
      m.scoreB.reset();
    }
    f.now = *parseInstant(*f.t.matches[order[half]].scheduledStartTime);
    std::set<std::string> busy;
    double court = 1;
    for (std::size_t k = half; k < order.size() && court <= 24; ++k) {
      Match& m = f.t.matches[order[k]];
      if (busy.count(*m.teamAId) || busy.count(*m.teamBId)) continue;
      busy.insert(*m.teamAId);
      busy.insert(*m.teamBId);
      m.liveCourtNumber = court++;
      m.calledAt = m.onCourtAt = formatInstant(f.now - 5 * 60000);
    }
    return f;
  }();
  return live;
}

void BM_ProjectFinish(benchmark::State& state) {
  const LiveFixture& f = liveFixture();
  for (auto _ : state) benchmark::DoNotOptimize(projectFinish(readLiveDay(f.t, f.now)));
  state.counters["matches"] = static_cast<double>(f.t.matches.size());
}
BENCHMARK(BM_ProjectFinish)->Unit(benchmark::kMillisecond);

void BM_ReadyQueue(benchmark::State& state) {
  const LiveFixture& f = liveFixture();
  for (auto _ : state) benchmark::DoNotOptimize(readyQueue(readLiveDay(f.t, f.now)));
}
BENCHMARK(BM_ReadyQueue)->Unit(benchmark::kMillisecond);

void BM_ReplanFromNow(benchmark::State& state) {
  const LiveFixture& f = liveFixture();
  std::size_t moved = 0;
  for (auto _ : state) {
    const Replan r = replanFromNow(f.t, readLiveDay(f.t, f.now));
    moved = r.moved;
    benchmark::DoNotOptimize(r);
  }
  state.counters["moved"] = static_cast<double>(moved);
  const Replan r = replanFromNow(f.t, readLiveDay(f.t, f.now));
  if (!r.error.empty()) state.SkipWithError(r.error.c_str());
}
BENCHMARK(BM_ReplanFromNow)->Unit(benchmark::kMillisecond);

// The Court desk's view as the interface reads it, answer written as JSON.
void BM_SessionCourtsView(benchmark::State& state) {
  const LiveFixture& f = liveFixture();
  DeskSession session(environment());
  session.open(f.t);
  session.navigateTo("courts");
  const std::string args = "{\"now\":" + formatJsNumber(f.now) + "}";
  for (auto _ : state) benchmark::DoNotOptimize(runSessionCommand(session, "courtsView", args));
}
BENCHMARK(BM_SessionCourtsView)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Initialize goes first because it takes the library's own flags out of argv, which leaves the
  // path as argv[1]. The argument is applied after the variable and so wins over it.
  benchmark::Initialize(&argc, argv);
  if (const char* path = std::getenv("KOVARRA_BENCH_TOURNAMENT")) fixturePath() = path;
  if (argc > 1) fixturePath() = argv[1];
  // Loads the record before the benchmarks start, so a bad file ends the program here and parsing
  // is not counted in the first timing.
  fixture();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
