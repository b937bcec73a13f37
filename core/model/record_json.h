// Turning records into JSON and back. Reading is tolerant: it never fails,
// and whatever it does not understand it keeps (see records.h). Writing
// gives the canonical text: named fields in the order the record types list
// them, absent fields left out, then the kept extras in their stored order.
#pragma once

#include <boost/json/object.hpp>
#include <string>

#include "core/model/records.h"
#include "core/text/json_writer.h"

namespace kovarra {

// Reads every field of a tournament object. The root settings keep their
// defaults when missing or mistyped; validation is what refuses such records.
Tournament readTournament(const boost::json::object& root);

Division readDivision(const boost::json::value& v);
Team readTeam(const boost::json::value& v);
Match readMatch(const boost::json::value& v);
PlayoffMatch readPlayoffMatch(const boost::json::value& v);

// Writes one division as a JSON object.
void writeDivision(JsonWriter& out, const Division& d);

// Writes a tournament as one JSON object.
void writeTournament(JsonWriter& out, const Tournament& t);

// Writes one element of a tournament's lists, its draws or its baselines,
// exactly as writeTournament writes it there.
void writeValue(JsonWriter& out, const Division& v);
void writeValue(JsonWriter& out, const Team& v);
void writeValue(JsonWriter& out, const Pool& v);
void writeValue(JsonWriter& out, const PoolMembership& v);
void writeValue(JsonWriter& out, const Match& v);
void writeValue(JsonWriter& out, const PlayoffMatch& v);
void writeValue(JsonWriter& out, const StandingsDraws& v);
void writeValue(JsonWriter& out, const GenerationBaseline& v);

// What writes the bulk of a tournament for writeTournamentWith: each list
// (as one JSON array), the draws and the baselines, each as one value.
class TournamentBulkWriter {
 public:
  virtual ~TournamentBulkWriter() = default;
  virtual void write(JsonWriter& out, const std::vector<Division>& v) = 0;
  virtual void write(JsonWriter& out, const std::vector<Team>& v) = 0;
  virtual void write(JsonWriter& out, const std::vector<Pool>& v) = 0;
  virtual void write(JsonWriter& out, const std::vector<PoolMembership>& v) = 0;
  virtual void write(JsonWriter& out, const std::vector<Match>& v) = 0;
  virtual void write(JsonWriter& out, const std::vector<PlayoffMatch>& v) = 0;
  virtual void write(JsonWriter& out, const StandingsDraws& v) = 0;
  virtual void write(JsonWriter& out, const GenerationBaseline& v) = 0;
};

// Writes a tournament as writeTournament does, its own fields and extras
// in place and its bulk through `bulk`.
void writeTournamentWith(JsonWriter& out, const Tournament& t, TournamentBulkWriter& bulk);

// The tournament's canonical JSON text (indent 0: compact; 2: indented).
std::string tournamentToJson(const Tournament& t, int indent = 0);

}  // namespace kovarra
