// The embind bindings: every core function the interface can call, each made
// callable from JavaScript by one thin adapter and one line in
// EMSCRIPTEN_BINDINGS below. Adapters only convert between JavaScript values
// and the core's types; they hold no rules of their own.
//
// Crossing conventions (kovarra-core.d.ts beside this file declares them all):
//   - short texts cross as JavaScript strings (UTF-8 inside the core);
//   - a desk command's answer crosses as JSON text in ASCII alone, each
//     character beyond ASCII written by the writer as its \u escape
//     (JsonCharacters): JSON.parse reads the same value, and ASCII decodes
//     faster than UTF-8 holding other characters (a large event's standings
//     answer is a quarter of a megabyte, team names among it);
//   - records cross as JSON text. Record texts are large (a big event is
//     megabytes), so they cross through the engine's own TextEncoder and
//     TextDecoder straight into and out of wasm memory (crossing.h) rather
//     than character by character; the store's paths also take and give the
//     UTF-8 bytes themselves as a Uint8Array (the …Bytes functions), so a
//     caller holding bytes never decodes them to a string;
//   - bytes cross as a Uint8Array, copied once (bytesOf, jsBytes);
//   - nothing the operator can cause throws across the boundary. A call that
//     can fail returns an Outcome: ok with its value (a JavaScript string:
//     JSON text or plain text, as the function says), or not ok with the
//     operator's sentence in error. Only a fault in the calling code (a desk
//     command name the core does not know) throws, as a JavaScript Error.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <boost/json/monotonic_resource.hpp>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <utility>

#include "core/base/result.h"
#include "core/documents/document_fonts.h"
#include "core/engine/baselines.h"
#include "core/model/dates.h"
#include "core/model/identifier.h"
#include "core/model/record_json.h"
#include "core/model/record_text_cache.h"
#include "core/model/validate.h"
#include "core/operations/desk_session.h"
#include "core/operations/document_commands.h"
#include "core/operations/session_commands.h"
#include "core/storage/stored_list.h"
#include "core/storage/tournament_export.h"
#include "core/text/json_read.h"
#include "core/text/json_writer.h"
#include "core/text/unicode.h"
#include "core/text/utf8.h"
#include "crossing.h"  // beside this file

namespace kovarra::wasm {

using emscripten::val;

// The answer of a call that can fail.
struct Outcome {
  bool ok = false;
  val value = val(std::string());  // a JavaScript string
  std::string error;
};

Outcome success(const std::string& text) { return Outcome{true, jsText(text), {}}; }
Outcome failure(const std::string& sentence) {
  return Outcome{false, val(std::string()), sentence};
}

namespace {

// --- core/text --------------------------------------------------------------

std::string decodeUtf8Bytes(const val& bytes) { return decodeUtf8(bytesOf(bytes)); }

int compareUtf16Texts(const std::string& a, const std::string& b) { return compareUtf16(a, b); }

std::string toLowerCaseText(const std::string& text) { return toLowerCase(text); }

std::string trimText(const std::string& text) { return std::string(trim(text)); }

bool isBlankText(const std::string& text) { return isBlank(text); }

// --- records ------------------------------------------------------------------

// A tournament handed over as JSON text, checked as every reader checks it.
Result<Tournament> tournamentOf(const val& json) {
  boost::json::monotonic_resource arena;
  std::optional<boost::json::value> value = parseJson(textOf(json), &arena);
  if (!value) return Failure{"That file is not valid JSON."};
  return validateTournament(*value);
}

Outcome tournamentOutcome(const Result<Tournament>& t) {
  if (!t.ok()) return failure(t.error());
  return success(tournamentToJson(t.value()));
}

// --- core/model ---------------------------------------------------------------

Outcome validateTournamentJson(const val& json) { return tournamentOutcome(tournamentOf(json)); }

std::string createIdentifierFor(const std::string& kind, const val& uuidBytes, double nowMillis,
                                double fraction) {
  IdentifierSource source;
  if (!uuidBytes.isNull() && !uuidBytes.isUndefined()) {
    const std::string bytes = bytesOf(uuidBytes);
    source.bytes = [bytes](std::span<std::uint8_t> out) {
      if (bytes.size() < out.size()) return false;
      std::copy_n(bytes.begin(), out.size(), reinterpret_cast<char*>(out.data()));
      return true;
    };
  }
  source.nowMillis = nowMillis;
  source.random = [fraction] { return fraction; };
  return createIdentifier(kind, source);
}

val parseStartTimeText(const std::string& text) {
  std::optional<double> instant = parseStartTime(text);
  return instant ? val(*instant) : val::null();
}

// {"changed": bool, "tournament": {...}}
Outcome ensureGenerationBaselinesJson(const val& json) {
  Result<Tournament> t = tournamentOf(json);
  if (!t.ok()) return failure(t.error());
  CompletedBaselines done = ensureGenerationBaselines(std::move(t).value());
  JsonWriter w;
  w.beginObject();
  w.key("changed");
  w.boolean(done.changed);
  w.key("tournament");
  writeTournament(w, done.tournament);
  w.endObject();
  return success(w.take());
}

// --- core/storage -------------------------------------------------------------

Outcome parseTournamentExportText(const val& text) {
  return tournamentOutcome(parseTournamentExport(textOf(text)));
}

Outcome readBackupFile(const val& bytes) {
  return tournamentOutcome(readBackupBytes(bytesOf(bytes)));
}

// The same reading from UTF-8 bytes, answering the canonical text's bytes: a
// caller that holds bytes (a file, a stored row) never makes a string.
Outcome parseTournamentExportBytes(const val& bytes) {
  const std::string file = bytesOf(bytes);
  Result<Tournament> t = readBackupBytes(file);
  if (!t.ok()) return failure(t.error());
  // The canonical text is about as long as the file: its room is made once.
  JsonWriter w;
  w.reserve(file.size() + file.size() / 8);
  writeTournament(w, t.value());
  return Outcome{true, jsBytes(w.view()), {}};
}

Outcome exportTextOf(const val& json, const std::string& exportedAt, int indent) {
  Result<Tournament> t = tournamentOf(json);
  if (!t.ok()) return failure(t.error());
  Result<TournamentExport> envelope = createTournamentExport(std::move(t).value(), exportedAt);
  if (!envelope.ok()) return failure(envelope.error());
  return success(exportText(envelope.value(), indent));
}

Outcome backupFileText(const val& json, const std::string& exportedAt) {
  return exportTextOf(json, exportedAt, 2);
}

Outcome storedPayload(const val& json, const std::string& savedAt) {
  return exportTextOf(json, savedAt, 0);
}

// The stored tournaments as a JSON list.
Outcome readStoredTournamentsText(const val& text) {
  Result<std::vector<Tournament>> read = readStoredTournaments(textOf(text));
  if (!read.ok()) return failure(read.error());
  JsonWriter w;
  w.beginArray();
  for (const Tournament& t : read.value()) writeTournament(w, t);
  w.endArray();
  return success(w.take());
}

// The stored text of a JSON list of tournaments, each checked first.
Outcome writeStoredTournamentsText(const val& listJson) {
  boost::json::monotonic_resource arena;
  std::optional<boost::json::value> value = parseJson(textOf(listJson), &arena);
  if (!value || !value->is_array()) return failure("Tournaments must be a list.");
  std::vector<Tournament> tournaments;
  for (const boost::json::value& element : value->get_array()) {
    Result<Tournament> t = validateTournament(element);
    if (!t.ok()) return failure(t.error());
    tournaments.push_back(std::move(t).value());
  }
  return success(writeStoredTournaments(tournaments));
}

std::string exportFileNameOf(const std::string& name) { return exportFileName(name); }

// --- core/operations ------------------------------------------------------------

// Fills `out` from the platform's cryptographic source; false without one.
bool platformRandomBytes(std::span<std::uint8_t> out) {
  const val crypto = val::global("crypto");
  if (crypto.isUndefined() || crypto.isNull()) return false;
  const val bytes = val::global("Uint8Array").new_(out.size());
  crypto.call<void>("getRandomValues", bytes);
  const std::string copy = bytesOf(bytes);
  std::copy(copy.begin(), copy.end(), reinterpret_cast<char*>(out.data()));
  return true;
}

// The platform the desk's operations draw from: identifiers from the
// cryptographic source, and draws and shuffles from a generator seeded once
// from it (or from the clock where there is none).
DeskEnvironment platformEnvironment() {
  std::array<std::uint8_t, 8> seedBytes{};
  std::uint64_t seed = static_cast<std::uint64_t>(val::global("Date").call<double>("now"));
  if (platformRandomBytes(seedBytes)) {
    seed = 0;
    for (std::uint8_t b : seedBytes) seed = (seed << 8) | b;
  }
  auto engine = std::make_shared<std::mt19937_64>(seed);
  auto draw = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
  DeskEnvironment env;
  env.ids.bytes = platformRandomBytes;
  env.ids.random = draw;
  env.random = draw;
  return env;
}

}  // namespace

// One window's desk session. JavaScript owns it and calls delete() when done.
class Session {
 public:
  Session() : session_(platformEnvironment()) {}

  // Runs a desk command; the answer is JSON text (see session_commands.h),
  // in ASCII alone, written into the session's one answer writer and decoded
  // from it.
  val run(const std::string& name, const val& argsJson) {
    requireCommand(name);
    runSessionCommand(session_, name, textOf(argsJson), answer_);
    return jsText(answer_.view());
  }

  // The confirmation to ask before a command, or null.
  val question(const std::string& name, const val& argsJson) const {
    requireCommand(name);
    std::optional<std::string> q = sessionQuestion(session_, name, textOf(argsJson));
    return q ? jsText(*q) : val::null();
  }

  // The open tournament as canonical JSON, or empty text. Only the parts
  // of the text that changed since the last snapshot are decoded.
  val snapshot() {
    if (!session_.isOpen()) return jsText({});
    const std::string_view text = session_.snapshotText();
    return snapshotText_.cross(text, session_.snapshotParts());
  }

  // The fields the stores key a saved text on (id, name, updatedAt) of the
  // open tournament, read from the record rather than its text; null when
  // none is open.
  val snapshotKeys() const {
    if (!session_.isOpen()) return val::null();
    const Tournament& tournament = session_.tournament();
    val keys = val::object();
    keys.set("id", jsText(tournament.id));
    keys.set("name", jsText(tournament.name));
    keys.set("updatedAt", jsText(tournament.updatedAt));
    return keys;
  }

  // The oldest held copy of the open tournament as canonical JSON, or empty text.
  val takeHeld() { return jsText(sessionTakeHeld(session_)); }

  // Reads the documents' font pack once; answers the failure sentence, or
  // empty text when the faces are ready.
  std::string loadDocumentFonts(const val& pack) {
    Result<std::shared_ptr<const DocumentFonts>> fonts = kovarra::loadDocumentFonts(bytesOf(pack));
    if (!fonts.ok()) return fonts.error();
    fonts_ = std::move(fonts).value();
    return {};
  }

  // Makes a document: {bytes: Uint8Array | null, fileName, notice, error}.
  // The bytes are copied once, out of wasm memory into a new array.
  val document(const std::string& name, const val& argsJson) const {
    DocumentAnswer answer = fonts_ ? runDocumentCommand(session_, *fonts_, name, textOf(argsJson))
                                   : DocumentAnswer{{}, {}, {}, std::string(kFontDecodeFailure)};
    val out = val::object();
    out.set("bytes", answer.bytes.empty() ? val::null() : jsBytes(answer.bytes));
    out.set("fileName", jsText(answer.fileName));
    out.set("notice", jsText(answer.notice));
    out.set("error", jsText(answer.error));
    return out;
  }

 private:
  // Throws a JavaScript Error for a name no command table holds, before the
  // core is asked (the core's own exception would abort the module).
  static void requireCommand(const std::string& name) {
    if (!isSessionCommand(name))
      val::global("Error").new_(val("Unknown desk command: " + name)).throw_();
  }

  DeskSession session_;
  // Keeps the room the largest answer took, so later answers are written
  // without growing it again.
  JsonWriter answer_{0, JsonCharacters::kAsciiEscapes};
  PartedText<TextPart> snapshotText_;
  std::shared_ptr<const DocumentFonts> fonts_;
};

}  // namespace kovarra::wasm

EMSCRIPTEN_BINDINGS(kovarra_core) {
  using namespace emscripten;
  using namespace kovarra::wasm;

  value_object<Outcome>("Outcome")
      .field("ok", &Outcome::ok)
      .field("value", &Outcome::value)
      .field("error", &Outcome::error);

  // core/text
  function("formatJsNumber", &kovarra::formatJsNumber);
  function("decodeUtf8", &decodeUtf8Bytes);
  function("compareUtf16", &compareUtf16Texts);
  function("toLowerCase", &toLowerCaseText);
  function("trim", &trimText);
  function("isBlank", &isBlankText);

  // core/model
  function("validateTournament", &validateTournamentJson);
  function("createIdentifier", &createIdentifierFor);
  function("todayDate", &kovarra::todayDate);
  function("parseStartTime", &parseStartTimeText);
  function("formatInstant", &kovarra::formatInstant);
  function("ensureGenerationBaselines", &ensureGenerationBaselinesJson);

  // core/storage
  function("parseTournamentExport", &parseTournamentExportText);
  function("readBackupBytes", &readBackupFile);
  function("parseTournamentExportBytes", &parseTournamentExportBytes);
  function("backupFileText", &backupFileText);
  function("storedPayload", &storedPayload);
  function("readStoredTournaments", &readStoredTournamentsText);
  function("writeStoredTournaments", &writeStoredTournamentsText);
  function("exportFileName", &exportFileNameOf);

  // core/operations
  class_<Session>("Session")
      .constructor<>()
      .function("run", &Session::run)
      .function("question", &Session::question)
      .function("snapshot", &Session::snapshot)
      .function("snapshotKeys", &Session::snapshotKeys)
      .function("takeHeld", &Session::takeHeld)
      .function("loadDocumentFonts", &Session::loadDocumentFonts)
      .function("document", &Session::document);
}
