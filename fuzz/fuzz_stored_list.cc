// Feeds any text to the browser store's reader. Every input must end in a
// list or in one of the reader's sentences; a list must write and read back
// to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/storage/stored_list.h"

namespace {

bool isReaderSentence(const std::string& s) {
  return s == "Saved tournament data is not valid JSON. Exported backups are still available." ||
         s == "Saved tournament data has an invalid format." ||
         s == "Saved tournament data uses an unsupported schema. Export a backup before "
              "continuing." ||
         s == "That file is not valid JSON." ||
         s == "That file is not a valid tournament export." ||
         s.starts_with("Unsupported tournament export schema version: ") ||
         s.starts_with("Tournament export ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kovarra::Result<std::vector<kovarra::Tournament>> read = kovarra::readStoredTournaments(text);
  if (!read.ok()) {
    if (!isReaderSentence(read.error())) std::abort();
    return 0;
  }
  const std::string once = kovarra::writeStoredTournaments(read.value());
  kovarra::Result<std::vector<kovarra::Tournament>> again = kovarra::readStoredTournaments(once);
  if (!again.ok() || kovarra::writeStoredTournaments(again.value()) != once) std::abort();
  return 0;
}
