// The import worker's WebAssembly module (kovarra-import.mjs): the
// registration import alone, for the Web Worker that inspects a chosen file
// or pasted text away from the desk's thread. Every call answers JSON text
// and never throws:
//   - an inspection answers an ImportReview (an error review when the source
//     cannot be read);
//   - inspectFileStart answers {"review": …} when the file needs no reader
//     (it is refused, or it is delimited text), else {"reader": "spreadsheet"}
//     or {"reader": "pdf"}.
// The context of every inspection is {"divisions": […], "teams": […],
// "preselected": {…} or null}. Texts cross through TextEncoder and
// TextDecoder; bytes as a Uint8Array, copied once.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <boost/json/monotonic_resource.hpp>
#include <string>

#include "core/import/delimited_reader.h"
#include "core/import/import_inspect.h"
#include "core/import/import_json.h"
#include "core/model/record_json.h"
#include "core/text/json_read.h"
#include "core/text/json_writer.h"
#include "crossing.h"  // beside this file

namespace kovarra::wasm_import {
namespace {

using emscripten::val;

using wasm::bytesOf;
using wasm::jsText;
using wasm::textOf;

ImportContext contextOf(const val& json) {
  ImportContext context;
  std::optional<boost::json::value> v = parseJson(textOf(json));
  if (!v || !v->is_object()) return context;
  const boost::json::object& o = v->get_object();
  context.divisions = readDivisionList(o.if_contains("divisions"));
  context.teams = readTeamList(o.if_contains("teams"));
  if (const boost::json::value* p = o.if_contains("preselected"); p && p->is_object())
    context.preselected = readDivision(*p);
  return context;
}

ImportFile fileOf(const std::string& name, const std::string& type, double size) {
  return ImportFile{name, type, size};
}

val reviewText(const ImportReview& review) { return jsText(importReviewToJson(review)); }

val inspectText(const val& text, const val& contextJson, const std::string& name) {
  return reviewText(inspectImportText(textOf(text), contextOf(contextJson), name));
}

val inspectFileStart(const std::string& name, const std::string& type, double size,
                     const val& bytes, const val& contextJson) {
  const ImportFile file = fileOf(name, type, size);
  // The size rule comes before any byte is read.
  Result<ImportFileKind> kind = routeImportFile(file);
  std::optional<ImportReview> review = inspectImportFileStart(
      file, kind.ok() ? bytesOf(bytes) : std::string(), contextOf(contextJson));
  if (review) return jsText("{\"review\":" + importReviewToJson(*review) + "}");
  return jsText(kind.value() == ImportFileKind::Pdf ? "{\"reader\":\"pdf\"}"
                                                    : "{\"reader\":\"spreadsheet\"}");
}

val inspectSpreadsheetJson(const std::string& name, const std::string& type, double size,
                           const val& deliveredJson, const val& contextJson) {
  boost::json::monotonic_resource arena;
  std::optional<boost::json::value> v = parseJson(textOf(deliveredJson), &arena);
  const ImportFile file = fileOf(name, type, size);
  if (!v) return reviewText(readerFailureReview(file, ""));
  return reviewText(inspectSpreadsheet(file, readReaderSheets(*v), contextOf(contextJson)));
}

val inspectPdfJson(const std::string& name, const std::string& type, double size,
                   const val& deliveredJson, const val& contextJson) {
  boost::json::monotonic_resource arena;
  std::optional<boost::json::value> v = parseJson(textOf(deliveredJson), &arena);
  const ImportFile file = fileOf(name, type, size);
  if (!v) return reviewText(readerFailureReview(file, ""));
  return reviewText(inspectPdf(file, readPdfPages(*v), contextOf(contextJson)));
}

val readerFailure(const std::string& name, const val& reason) {
  return reviewText(readerFailureReview(fileOf(name, "", 0), textOf(reason)));
}

// The records of a text as a JSON list of field lists (for measuring the
// reader beside others), or {"line", "message"} for its fault.
val readDelimited(const val& text, const std::string& delimiter) {
  const std::string input = textOf(text);
  CsvReadResult read = readDelimitedRecords(input, delimiter.empty() ? ',' : delimiter[0]);
  JsonWriter w;
  if (const auto* e = std::get_if<CsvParseError>(&read)) {
    w.beginObject();
    w.key("line");
    w.number(e->line);
    w.key("message");
    w.string(e->message);
    w.endObject();
    return jsText(w.take());
  }
  w.beginArray();
  for (const CsvRecord& r : std::get<std::vector<CsvRecord>>(read)) {
    w.beginArray();
    for (const std::string& f : r.fields) w.string(f);
    w.endArray();
  }
  w.endArray();
  return jsText(w.take());
}

}  // namespace
}  // namespace kovarra::wasm_import

EMSCRIPTEN_BINDINGS(kovarra_import) {
  using namespace emscripten;
  using namespace kovarra::wasm_import;
  function("inspectText", &inspectText);
  function("inspectFileStart", &inspectFileStart);
  function("inspectSpreadsheet", &inspectSpreadsheetJson);
  function("inspectPdf", &inspectPdfJson);
  function("readerFailure", &readerFailure);
  function("readDelimited", &readDelimited);
}
