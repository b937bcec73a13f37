/*
 * Turns the stored text into tournament records and back. Reading parses the text into a tree and
 * picks a path by its outer shape: an object must be a current envelope, whose records go straight
 * to validation, while an array is the older list, whose elements go through the backup reader.
 * One bad record fails the whole read, so a caller gets the full list or a failure. Writing
 * produces only the envelope.
 */
#include "core/storage/stored_list.h"

#include <boost/json/array.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>

#include "core/model/record_json.h"
#include "core/model/validate.h"
#include "core/storage/tournament_export.h"
#include "core/text/json_read.h"
#include "core/text/json_writer.h"

namespace kovarra {
namespace json = boost::json;

Result<std::vector<Tournament>> readStoredTournaments(std::string_view text) {
  if (text.empty()) return std::vector<Tournament>{};
  // Declared before the value so that it is destroyed after it: the nodes of the tree live in this
  // memory.
  json::monotonic_resource arena;  // the parsed value only lives until it is read
  std::optional<json::value> value = parseJson(text, &arena);
  if (!value) {
    return Failure{
        "Saved tournament data is not valid JSON. Exported backups are still available."};
  }
  std::vector<Tournament> tournaments;
  if (const json::array* legacy = value->if_array()) {
    tournaments.reserve(legacy->size());
    for (const json::value& element : *legacy) {
      Result<Tournament> read = readTournamentExport(element);
      if (!read) return read.failure();
      tournaments.push_back(std::move(read).value());
    }
    return tournaments;
  }
  const json::object* o = value->if_object();
  if (!o) return Failure{"Saved tournament data has an invalid format."};
  const json::value* format = o->if_contains("format");
  const json::value* list = o->if_contains("tournaments");
  // A missing member gives a null pointer, so each is tested before use; isSchemaVersionOne
  // accepts null itself.
  if (!format || !format->is_string() || format->get_string() != "kovarra" ||
      !isSchemaVersionOne(o->if_contains("schemaVersion")) || !list || !list->is_array()) {
    return Failure{
        "Saved tournament data uses an unsupported schema. Export a backup before continuing."};
  }
  tournaments.reserve(list->get_array().size());
  for (const json::value& element : list->get_array()) {
    // Unlike the older list, a record here gets no missing lists filled in: one without
    // playoffMatches is refused.
    Result<Tournament> read = validateTournament(element);
    if (!read) return read.failure();
    tournaments.push_back(std::move(read).value());
  }
  return tournaments;
}

std::string writeStoredTournaments(const std::vector<Tournament>& tournaments) {
  JsonWriter w;
  w.beginObject();
  w.key("format");
  w.string("kovarra");
  w.key("schemaVersion");
  w.number(1);
  w.key("tournaments");
  w.beginArray();
  for (const Tournament& t : tournaments) writeTournament(w, t);
  w.endArray();
  w.endObject();
  return w.take();
}

}  // namespace kovarra
