// How long the printed documents take on a large event: the score sheets of
// every scheduled match (3,456 matches, 1,728 pages on the benchmark record)
// and the pool play schedule of every division, made from the open
// tournament as the desk makes them, and 36 sheets with one team's name
// 10,000 and 100,000 characters long; then, with every division playing off
// 24 teams, the printed brackets (48 trees of 32 places) and the final
// results. Prints each document's size with its
// page contents compressed and stored plainly. The input is
// bench/fixtures/large-tournament.json, or the first argument.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/documents/bracket_sheet.h"
#include "core/documents/document_fonts.h"
#include "core/documents/pool_schedule.h"
#include "core/documents/results_sheet.h"
#include "core/documents/score_sheets.h"
#include "core/operations/desk_session.h"
#include "core/operations/final_documents.h"
#include "core/operations/schedule_document.h"
#include "core/operations/score_sheets_view.h"
#include "core/operations/session_commands.h"
#include "core/storage/tournament_export.h"

namespace {

using namespace kovarra;

std::string& fixturePath() {
  static std::string path = KOVARRA_SOURCE_DIR "/bench/fixtures/large-tournament.json";
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The session with the benchmark record open, in all-divisions mode.
DeskSession& session() {
  static DeskSession s = [] {
    Result<Tournament> read = parseTournamentExport(readFile(fixturePath()));
    if (!read) {
      std::fprintf(stderr, "%s does not read: %s\n", fixturePath().c_str(), read.error().c_str());
      std::exit(1);
    }
    DeskSession opened(DeskEnvironment{});
    (void)opened.open(std::move(read).value());
    opened.navigateTo("sheets");
    return opened;
  }();
  return s;
}

// The benchmark record with 24 playoff teams in every division and their
// brackets built, on the playoffs screen in all-divisions mode.
DeskSession& playoffSession() {
  static DeskSession s = [] {
    Result<Tournament> read = parseTournamentExport(readFile(fixturePath()));
    if (!read) std::exit(1);
    Tournament t = std::move(read).value();
    for (Division& d : t.divisions) d.playoffTeamCount = 24;
    auto counter = std::make_shared<double>(0);
    DeskEnvironment env;
    env.ids.random = [counter] { return std::fmod(*counter += 0.618034, 1.0); };
    env.ids.nowMillis = 1;
    env.random = env.ids.random;
    DeskSession opened(env);
    (void)opened.open(std::move(t));
    opened.navigateTo("playoffs");
    (void)runSessionCommand(opened, "generateBrackets", "{}");
    if (opened.tournament().playoffMatches.empty()) std::exit(1);
    return opened;
  }();
  return s;
}

const DocumentFonts& fonts() {
  static const std::shared_ptr<const DocumentFonts> loaded = [] {
    Result<std::shared_ptr<const DocumentFonts>> pack =
        loadDocumentFonts(readFile(KOVARRA_FONT_PACK));
    if (!pack) std::exit(1);
    return pack.value();
  }();
  return *loaded;
}

void BM_LoadFonts(benchmark::State& state) {
  const std::string pack = readFile(KOVARRA_FONT_PACK);
  for (auto _ : state) benchmark::DoNotOptimize(loadDocumentFonts(pack));
}

void BM_ScoreSheets(benchmark::State& state) {
  const bool compress = state.range(0) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const ScoreSheetsInput input =
        scoreSheetsInput(session().tournament(), listedScoreSheetMatches(session(), "all"));
    Result<std::string> pdf = buildScoreSheetsPdf(fonts(), input, compress);
    bytes = pdf.value().size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Schedule(benchmark::State& state) {
  const bool compress = state.range(0) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const PoolScheduleInput input =
        poolScheduleInput(session().tournament(), session().divisionScope().divisionIds);
    Result<std::string> pdf = buildSchedulePdf(fonts(), input, compress);
    bytes = pdf.value().size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The first 36 score sheets of the record, one team of the first sheet named
// with `range(0)` characters (0: the names as they are). Fitting costs time
// in proportion to a name's length, so a long stored name adds little.
void BM_ScoreSheetsLongName(benchmark::State& state) {
  const std::size_t length = static_cast<std::size_t>(state.range(0));
  const std::vector<const Match*> listed = listedScoreSheetMatches(session(), "all");
  const std::vector<const Match*> first(listed.begin(), listed.begin() + 36);
  Tournament t = session().tournament();
  if (length > 0) {
    std::string name;
    while (name.size() < length) name += "Zo\u00eb Nguy\u1ec5n ";
    name.resize(length);
    for (Team& team : t.teams)
      if (team.id == first[0]->teamAId) team.name = name;
  }
  for (auto _ : state) {
    Result<std::string> pdf = buildScoreSheetsPdf(fonts(), scoreSheetsInput(t, first));
    benchmark::DoNotOptimize(pdf);
  }
}

void BM_Brackets(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    Result<std::string> pdf = buildBracketsPdf(fonts(), bracketSheetInput(playoffSession()));
    bytes = pdf.value().size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Results(benchmark::State& state) {
  const RandomSource noDraw = [] { return 0.0; };
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Tournament& t = playoffSession().tournament();
    Result<std::string> pdf =
        buildResultsPdf(fonts(), resultsSheetInput(t, podiumsView(playoffSession(), noDraw)));
    bytes = pdf.value().size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_LoadFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoreSheets)->ArgName("compressed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Schedule)->ArgName("compressed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoreSheetsLongName)
    ->ArgName("characters")
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brackets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Results)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1) fixturePath() = argv[1];
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
