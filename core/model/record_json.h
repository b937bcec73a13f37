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

// The tournament's canonical JSON text (indent 0: compact; 2: indented).
std::string tournamentToJson(const Tournament& t, int indent = 0);

}  // namespace kovarra
