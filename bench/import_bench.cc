// How long the registration import takes on a 5,000-row registration list
// (division, two players' first and last names, e-mail, phone): the delimited
// reader alone (records of strings, and packed), the delimiter choice, and the whole inspection of
// the text (reading, layout, row walk, divisions and duplicates). The list is made here, the same
// on every run.
#include <benchmark/benchmark.h>

#include <string>

#include "core/import/delimited_reader.h"
#include "core/import/import_inspect.h"

namespace {

using namespace kovarra;

const std::string& registrationList() {
  static const std::string text = [] {
    static constexpr const char* kDivisions[] = {"Mixed 3.5", "Men's 4.0", "Women 3.0",
                                                 "\"Mixed 3,5\"", "Open"};
    std::string out =
        "Division,Player 1 First Name,Player 1 Last Name,Player 2 First Name,"
        "Player 2 Last Name,Email,Phone\n";
    for (int i = 0; i < 5000; ++i) {
      const std::string n = std::to_string(i);
      out += std::string(kDivisions[i % 5]) + ",Ann" + n + ",Lee" + n + ",Bo" + n + ",\"Ng, " + n +
             "\",ann" + n + "@example.org,555-" + n + "\n";
    }
    return out;
  }();
  return text;
}

void BM_ReadDelimitedRecords(benchmark::State& state) {
  const std::string& text = registrationList();
  for (auto _ : state) {
    CsvReadResult records = readDelimitedRecords(text, ',');
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDelimitedRecords)->Unit(benchmark::kMillisecond);

// The same records packed, as the WebAssembly module hands them to the page.
void BM_ReadDelimitedPacked(benchmark::State& state) {
  const std::string& text = registrationList();
  for (auto _ : state) {
    PackedCsvReadResult packed = readDelimitedPacked(text, ',');
    benchmark::DoNotOptimize(packed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDelimitedPacked)->Unit(benchmark::kMillisecond);

void BM_DetectDelimiter(benchmark::State& state) {
  const std::string& text = registrationList();
  for (auto _ : state) benchmark::DoNotOptimize(detectDelimiter(text));
}
BENCHMARK(BM_DetectDelimiter);

void BM_InspectImportText(benchmark::State& state) {
  const std::string& text = registrationList();
  for (auto _ : state) {
    ImportReview review = inspectImportText(text, {});
    benchmark::DoNotOptimize(review);
  }
}
BENCHMARK(BM_InspectImportText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
