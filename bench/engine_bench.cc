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
#include <sstream>
#include <string>

#include "core/engine/pool_order.h"
#include "core/engine/review.h"
#include "core/engine/schedule.h"
#include "core/engine/standings.h"
#include "core/model/record_json.h"
#include "core/operations/desk_session.h"
#include "core/operations/session_commands.h"
#include "core/storage/tournament_export.h"

namespace {

using namespace kovarra;

std::string& fixturePath() {
  static std::string path = KOVARRA_SOURCE_DIR "/bench/fixtures/large-tournament.json";
  return path;
}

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

DeskEnvironment environment() {
  auto engine = std::make_shared<std::mt19937_64>(20250503);
  auto draw = [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
  DeskEnvironment env;
  env.ids.random = draw;
  env.random = draw;
  return env;
}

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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (const char* path = std::getenv("KOVARRA_BENCH_TOURNAMENT")) fixturePath() = path;
  if (argc > 1) fixturePath() = argv[1];
  fixture();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
