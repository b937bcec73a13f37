// How long the core takes to open and to write a large tournament: reading a
// backup file's text (parse, read, validate), writing the canonical text back,
// and the two together, which is what the desk pays to open a file and hand
// its record to the interface; and the snapshot the desk writes after each
// change, through the text cache, beside the whole write. The input is
// bench/fixtures/large-tournament.json (made by bench/generate-large-tournament.mjs); another file
// can be named by the KOVARRA_BENCH_TOURNAMENT variable or as the first argument.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "core/model/record_json.h"
#include "core/model/record_text_cache.h"
#include "core/storage/tournament_export.h"
#include "core/text/json_read.h"

namespace {

using kovarra::Result;
using kovarra::Tournament;

// The backup file's text, loaded once before the benchmarks run.
std::string& fixtureText() {
  static std::string text;
  return text;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return std::move(buffer).str();
}

// The fixture's record, read once for the write-only benchmarks.
const Tournament& fixtureTournament() {
  static const Tournament tournament = [] {
    Result<Tournament> read = kovarra::parseTournamentExport(fixtureText());
    if (!read) {
      std::fprintf(stderr, "the fixture does not read: %s\n", read.error().c_str());
      std::exit(1);
    }
    return std::move(read).value();
  }();
  return tournament;
}

void setBytes(benchmark::State& state, std::size_t bytesPerIteration) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesPerIteration));
}

// The JSON text to a generic value alone: the floor under every reading.
void BM_ParseJsonValue(benchmark::State& state) {
  const std::string& text = fixtureText();
  for (auto _ : state) {
    std::optional<boost::json::value> value = kovarra::parseJson(text);
    benchmark::DoNotOptimize(value);
  }
  setBytes(state, text.size());
}

// Text to a validated, typed record.
void BM_ParseTournamentExport(benchmark::State& state) {
  const std::string& text = fixtureText();
  for (auto _ : state) {
    Result<Tournament> read = kovarra::parseTournamentExport(text);
    benchmark::DoNotOptimize(read);
  }
  setBytes(state, text.size());
}

// The record to its compact canonical text (what crosses to the interface).
void BM_WriteCanonicalCompact(benchmark::State& state) {
  const Tournament& tournament = fixtureTournament();
  std::size_t written = 0;
  for (auto _ : state) {
    std::string json = kovarra::tournamentToJson(tournament, 0);
    written = json.size();
    benchmark::DoNotOptimize(json);
  }
  setBytes(state, written);
}

// The record to a backup file's text (envelope, indent 2).
void BM_WriteBackupFile(benchmark::State& state) {
  kovarra::TournamentExport envelope;
  envelope.exportedAt = "2025-06-15T03:42:00.004Z";
  envelope.tournament = fixtureTournament();
  std::size_t written = 0;
  for (auto _ : state) {
    std::string json = kovarra::exportText(envelope, 2);
    written = json.size();
    benchmark::DoNotOptimize(json);
  }
  setBytes(state, written);
}

// Read + validate + canonical write: the whole open, as the wasm module's
// parseTournamentExport does it.
void BM_ReadValidateWrite(benchmark::State& state) {
  const std::string& text = fixtureText();
  for (auto _ : state) {
    Result<Tournament> read = kovarra::parseTournamentExport(text);
    if (!read) {
      state.SkipWithError(read.error().c_str());
      break;
    }
    std::string json = kovarra::tournamentToJson(read.value(), 0);
    benchmark::DoNotOptimize(json);
  }
  setBytes(state, text.size());
}

// The snapshot after one change (one division's game minutes, or one
// match's score): every other element's text comes from the cache.
template <class Change>
void snapshotAfter(benchmark::State& state, Change change) {
  Tournament tournament = fixtureTournament();
  kovarra::RecordTextCache cache;
  (void)cache.write(tournament);
  std::size_t written = 0;
  int step = 0;
  for (auto _ : state) {
    change(tournament, ++step);
    std::string_view json = cache.write(tournament);
    written = json.size();
    benchmark::DoNotOptimize(json.data());
  }
  setBytes(state, written);
}

void BM_SnapshotAfterDivisionSetting(benchmark::State& state) {
  snapshotAfter(state, [](Tournament& t, int step) {
    t.divisions[t.divisions.size() / 2].gameMinutes = 13 + step % 2;
  });
}

void BM_SnapshotAfterMatchScore(benchmark::State& state) {
  snapshotAfter(state, [](Tournament& t, int step) {
    t.matches[t.matches.size() / 2].scoreA = 11 + step % 2;
  });
}

// The first snapshot of an opened tournament: the whole write, and a copy
// of every element kept.
void BM_SnapshotFirstWrite(benchmark::State& state) {
  const Tournament& tournament = fixtureTournament();
  kovarra::RecordTextCache cache;
  std::size_t written = 0;
  for (auto _ : state) {
    cache.clear();
    std::string_view json = cache.write(tournament);
    written = json.size();
    benchmark::DoNotOptimize(json.data());
  }
  setBytes(state, written);
}

BENCHMARK(BM_ParseJsonValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTournamentExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCanonicalCompact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBackupFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadValidateWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotAfterDivisionSetting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotAfterMatchScore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotFirstWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string path = KOVARRA_SOURCE_DIR "/bench/fixtures/large-tournament.json";
  if (const char* named = std::getenv("KOVARRA_BENCH_TOURNAMENT"); named && *named) path = named;
  if (argc > 1) path = argv[1];
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [benchmark flags] [tournament.json]\n", argv[0]);
    return 2;
  }

  std::optional<std::string> text = readFile(path);
  if (!text) {
    std::printf(
        "No tournament to read at %s; skipping.\n"
        "Make it with: node bench/generate-large-tournament.mjs\n",
        path.c_str());
    return 0;
  }
  fixtureText() = std::move(*text);
  std::printf("tournament: %s (%zu bytes)\n", path.c_str(), fixtureText().size());

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
