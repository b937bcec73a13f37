#include "core/storage/tournament_export.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>
#include <set>

#include "core/model/record_json.h"
#include "core/model/validate.h"
#include "core/text/json_pull.h"
#include "core/text/json_read.h"
#include "core/text/json_writer.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace json = boost::json;

namespace {

// A stored schema version as the operator reads it in the refusal.
std::string versionText(const json::value* v) {
  if (!v) return "undefined";
  // A string is shown without quotes, so the version "1" is refused with a sentence ending in
  // "version: 1."; other kinds are shown as JSON text.
  if (const json::string* s = v->if_string()) return std::string(s->data(), s->size());
  JsonWriter w;
  w.value(*v);
  return w.take();
}

// Reads the common envelope, {"format": "kovarra" (or "meloran"), …,
// "tournament": {…}} with schema version 1, straight into records. Nothing
// for any other text (a bare tournament, another version, a repeated member,
// text beyond the pull reader): parseTournamentExport then reads it through
// the tree, which answers the same records or the refusal.
std::optional<Result<Tournament>> pullTournamentExport(std::string_view text) {
  JsonPull p(text);
  if (p.peek() != '{' || !p.beginObject()) return std::nullopt;
  bool first = true;
  std::string key;
  std::string format;
  // The tag must be the first member: the reader cannot go back, and without a known tag the text
  // may be a bare tournament, which needs other handling.
  if (!p.member(first, key) || key != "format" || p.peek() != '"' || !p.string(format) ||
      (format != "kovarra" && format != "meloran")) {
    return std::nullopt;
  }
  // Starts with "format", which is already consumed, so that a second "format" also counts as
  // repeated.
  std::set<std::string> names{key};
  std::optional<double> version;
  std::optional<PulledTournament> tournament;
  while (p.member(first, key)) {
    if (!names.insert(key).second) return std::nullopt;
    if (key == "schemaVersion") {
      double n;
      const char c = p.peek();
      // Looks at the first character before reading, so a version such as "1" or null goes to the
      // tree path, which words the refusal.
      if ((c != '-' && (c < '0' || c > '9')) || !p.number(n)) return std::nullopt;
      version = n;
    } else if (key == "tournament") {
      if (p.peek() != '{') return std::nullopt;
      // Holds unvalidated records until the envelope is complete, since a bad version or a
      // repeated member may still follow.
      tournament = pullTournament(p);
      if (!tournament) return std::nullopt;
    } else {
      // Other members are not read, but must be JSON.
      std::optional<std::string_view> value = p.skip();
      // skip() only finds where the value ends, so the text between is parsed to prove it is JSON;
      // `tru` is caught here.
      if (!value || !parseJson(*value)) return std::nullopt;
    }
  }
  // member() returns false both at the closing brace and on an error, so failed() tells them
  // apart. An absent version compares unequal to 1.0 and is declined too.
  if (p.failed() || !p.atEnd() || version != 1.0 || !tournament) return std::nullopt;
  return validateTournament(std::move(*tournament));
}

}  // namespace

bool isSchemaVersionOne(const json::value* v) {
  // Compares as a double so that 1 and 1.0 both pass, whichever number kind the parser stored;
  // null, strings and booleans do not.
  return v && v->is_number() && v->to_number<double>() == 1.0;
}

Result<TournamentExport> createTournamentExport(Tournament tournament, std::string exportedAt) {
  // Validation comes first and its result is what goes into the envelope, not the argument, so any
  // upgrade made while validating is exported.
  Result<Tournament> valid = validateTournament(std::move(tournament));
  if (!valid) return valid.failure();
  TournamentExport envelope;
  envelope.exportedAt = std::move(exportedAt);
  envelope.tournament = std::move(valid).value();
  return envelope;
}

std::string exportText(const TournamentExport& envelope, int indent) {
  JsonWriter w(indent);
  w.beginObject();
  w.key("format");
  w.string(envelope.format);
  w.key("schemaVersion");
  w.number(envelope.schemaVersion);
  w.key("exportedAt");
  w.string(envelope.exportedAt);
  w.key("tournament");
  writeTournament(w, envelope.tournament);
  w.endObject();
  return w.take();
}

Result<Tournament> readTournamentExport(const json::value& value) {
  const json::object* o = value.if_object();
  if (!o) return Failure{"That file is not a valid tournament export."};
  const json::value* format = o->if_contains("format");
  const json::string* tag = format ? format->if_string() : nullptr;
  if (tag && (*tag == "meloran" || *tag == "kovarra")) {
    const json::value* version = o->if_contains("schemaVersion");
    if (!isSchemaVersionOne(version)) {
      return Failure{"Unsupported tournament export schema version: " + versionText(version) + "."};
    }
    const json::value* tournament = o->if_contains("tournament");
    // A missing tournament is validated as JSON null, so it fails with the validator's own
    // sentence.
    if (!tournament) return validateTournament(json::value());
    return validateTournament(*tournament);
  }
  // A bare tournament from before the envelope: the lists it may lack are
  // taken as empty.
  const auto lacks = [&](std::string_view key) {
    const json::value* v = o->if_contains(key);
    return !v || v->is_null();
  };
  // With both lists present the value is validated as it is, which avoids copying the whole
  // object.
  if (!lacks("playoffMatches") && !lacks("standingsDraws")) return validateTournament(value);
  // The input is const, so the empty lists are added to a copy. A null member is overwritten as
  // well, since lacks() treats it as missing.
  json::object filled = *o;
  if (lacks("playoffMatches")) filled["playoffMatches"] = json::array();
  if (lacks("standingsDraws")) filled["standingsDraws"] = json::object();
  return validateTournament(json::value(std::move(filled)));
}

Result<Tournament> parseTournamentExport(std::string_view text) {
  if (std::optional<Result<Tournament>> pulled = pullTournamentExport(text)) {
    return std::move(*pulled);
  }
  // The parsed value only lives until it is read into records.
  json::monotonic_resource arena;
  std::optional<json::value> value = parseJson(text, &arena);
  if (!value) return Failure{"That file is not valid JSON."};
  return readTournamentExport(*value);
}

Result<Tournament> readBackupBytes(std::string_view bytes) {
  // Well-formed bytes are read where they lie; only a file that needs
  // replacement characters is decoded into a copy first.
  if (std::optional<std::string_view> text = utf8View(bytes)) return parseTournamentExport(*text);
  return parseTournamentExport(decodeUtf8(bytes));
}

std::string fileSlug(std::string_view name) {
  const std::string_view trimmed = trim(name);
  std::string slug;
  bool pendingDash = false;
  for (char c : trimmed) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) {
      pendingDash = true;
      continue;
    }
    // The dash is written only when another letter or digit follows, so a run gives one dash and a
    // trailing run gives none; the slug.empty() test drops a leading one. "  Spring   Fling: 3.5+
    // " becomes "spring-fling-3-5".
    if (pendingDash && !slug.empty()) slug += '-';
    pendingDash = false;
    slug += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return slug.empty() ? "tournament" : slug;
}

std::string exportFileName(std::string_view name) { return fileSlug(name) + ".tournament"; }

}  // namespace kovarra
