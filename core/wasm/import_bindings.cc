// The import worker's WebAssembly module (kovarra-import.mjs): the
// registration import alone, for the Web Worker that inspects a chosen file
// or pasted text away from the desk's thread. Every call answers JSON text
// and never throws:
//   - an inspection answers an ImportReview (an error review when the source
//     cannot be read);
//   - inspectFileStart answers {"review": …} when the file needs no reader
//     (it is refused, or it is delimited text), else {"reader": "spreadsheet"
//     or "pdf", "limits": {"cellCharacters", "textCharacters", "cells"}}:
//     what the reader may deliver before it stops and calls readerLimit.
// The context of every inspection is {"divisions": […], "teams": […],
// "preselected": {…} or null}. Texts cross through TextEncoder and
// TextDecoder; bytes as a Uint8Array, copied once.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <boost/json/monotonic_resource.hpp>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  const std::string contents = routeImportFile(file).ok() ? bytesOf(bytes) : std::string();
  std::optional<ImportReview> review =
      inspectImportFileStart(file, contents, contextOf(contextJson));
  if (review) return jsText("{\"review\":" + importReviewToJson(*review) + "}");
  const bool pdf = routeImportBytes(file, contents).value() == ImportFileKind::Pdf;
  JsonWriter w;
  w.beginObject();
  w.key("reader");
  w.string(pdf ? "pdf" : "spreadsheet");
  w.key("limits");
  w.beginObject();
  w.key("cellCharacters");
  w.number(IMPORT_LIMITS.cellCharacters);
  w.key("textCharacters");
  w.number(IMPORT_LIMITS.textCharacters);
  w.key("cells");
  w.number(IMPORT_LIMITS.cells);
  w.endObject();
  w.endObject();
  return jsText(w.take());
}

// The review of a reader stopped at a limit: "cellText", "workbookText" or
// "cells".
val readerLimit(const std::string& name, const std::string& limit) {
  const ReaderLimit which = limit == "cellText"       ? ReaderLimit::CellText
                            : limit == "workbookText" ? ReaderLimit::WorkbookText
                                                      : ReaderLimit::Cells;
  return reviewText(readerLimitReview(fileOf(name, "", 0), which));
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

// The number of UTF-16 code units of valid UTF-8 text: one per character,
// two for those beyond the Basic Multilingual Plane (4-byte sequences).
std::uint32_t utf16Length(std::string_view text) {
  std::uint32_t units = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units;
}

template <typename T>
val copiedArray(const char* type, const std::vector<T>& values) {
  return val::global(type).new_(val(emscripten::typed_memory_view(values.size(), values.data())));
}

// The records of a text packed for measuring the reader beside others:
// {"text": every field one after another, "ends": each field's end in
// `text` (UTF-16 units), "counts": each record's number of fields}, so the
// fields cross as one string and are cut out with substring; or {"line",
// "message"} for the reader's fault.
val readDelimitedPacked(const val& text, const std::string& delimiter) {
  const auto textUnits = text["length"].as<std::size_t>();
  const std::string input = textOf(text);
  // One byte for every UTF-16 unit only when every unit is ASCII.
  const bool ascii = input.size() == textUnits;
  PackedCsvReadResult read =
      kovarra::readDelimitedPacked(input, delimiter.empty() ? ',' : delimiter[0]);
  val answer = val::object();
  if (const auto* e = std::get_if<CsvParseError>(&read)) {
    answer.set("line", e->line);
    answer.set("message", e->message);
    return answer;
  }
  PackedCsvRecords& packed = std::get<PackedCsvRecords>(read);
  // Byte ends become UTF-16 ends, in place (ASCII text's are the same, and
  // the fields of ASCII text are ASCII).
  std::uint32_t start = 0;
  std::uint32_t units = 0;
  for (std::uint32_t& end : ascii ? std::span<std::uint32_t>() : std::span(packed.fieldEnds)) {
    units += utf16Length(std::string_view(packed.text).substr(start, end - start));
    start = end;
    end = units;
  }
  answer.set("text", jsText(packed.text));
  answer.set("ends", copiedArray("Uint32Array", packed.fieldEnds));
  answer.set("counts", copiedArray("Uint32Array", packed.fieldCounts));
  return answer;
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
  function("readerLimit", &readerLimit);
  function("readDelimitedPacked", &readDelimitedPacked);
}
