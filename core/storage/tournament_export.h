// The TournamentExport envelope: how a whole tournament leaves memory, as a
// backup file (indented text) or as the payload of a database row (compact
// text). Reading also accepts envelopes tagged "kovarra" and the older bare
// tournament object. Reading has no side effects; a failure carries the
// sentence the operator is shown.
#pragma once

#include <boost/json/value.hpp>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/model/records.h"

namespace kovarra {

struct TournamentExport {
  std::string format = "meloran";
  double schemaVersion = 1;
  std::string exportedAt;  // UTC instant text
  Tournament tournament;
};

// The envelope of a tournament exported at `exportedAt`; fails with the
// validation sentence when the tournament is not valid.
Result<TournamentExport> createTournamentExport(Tournament tournament, std::string exportedAt);

// The envelope's canonical text: indent 2 for a backup file, 0 for a stored
// payload.
std::string exportText(const TournamentExport& envelope, int indent);

// Reads the text of a backup file or of a stored payload.
Result<Tournament> parseTournamentExport(std::string_view text);

// Reads an already parsed value as parseTournamentExport reads text.
Result<Tournament> readTournamentExport(const boost::json::value& value);

// True when a stored schemaVersion is exactly the number 1.
bool isSchemaVersionOne(const boost::json::value* version);

// Reads a chosen file's bytes: UTF-8 with a leading byte-order mark dropped
// and ill-formed sequences replaced, then parseTournamentExport.
Result<Tournament> readBackupBytes(std::string_view bytes);

// The file-name stem of a tournament name: runs of anything but ASCII letters
// and digits become "-", outer "-" removed, lower-cased; "tournament" when
// nothing is left.
std::string fileSlug(std::string_view name);

// The backup file name: the slug and ".tournament".
std::string exportFileName(std::string_view name);

}  // namespace kovarra
