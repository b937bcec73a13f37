// Feeds any bytes to the backup reader. Every input must end in a record or
// in one of the reader's sentences; a record must write and read back to the
// same canonical text through a backup envelope.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/model/record_json.h"
#include "core/storage/tournament_export.h"

namespace {

bool isReaderSentence(const std::string& s) {
  return s == "That file is not valid JSON." ||
         s == "That file is not a valid tournament export." ||
         s.starts_with("Unsupported tournament export schema version: ") ||
         s.starts_with("Tournament export ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kovarra::Result<kovarra::Tournament> read = kovarra::readBackupBytes(bytes);
  if (!read.ok()) {
    if (!isReaderSentence(read.error())) std::abort();
    return 0;
  }
  kovarra::Result<kovarra::TournamentExport> envelope =
      kovarra::createTournamentExport(read.value(), "2025-05-03T14:00:00.000Z");
  if (!envelope.ok()) std::abort();
  const std::string once = kovarra::exportText(envelope.value(), 2);
  kovarra::Result<kovarra::Tournament> again = kovarra::parseTournamentExport(once);
  if (!again.ok() || kovarra::tournamentToJson(again.value(), 2) !=
                         kovarra::tournamentToJson(envelope.value().tournament, 2)) {
    std::abort();
  }
  return 0;
}
