/*
 * Moves import records across the JSON boundary in both directions. Writing streams a review
 * through one JsonWriter, with small helpers for the nested records. Reading walks parsed
 * Boost.JSON values and is lenient: a missing or wrongly typed member becomes a default and most
 * malformed list elements are skipped, so a bad part does not reject the whole. Key names are
 * plain strings on both sides, so a renamed key must change in the writer and the reader together.
 */
#include "core/import/import_json.h"

#include "core/model/record_json.h"
#include "core/text/json_writer.h"

namespace kovarra {
namespace json = boost::json;

namespace {

void writeNumbers(JsonWriter& w, const std::vector<int>& numbers) {
  w.beginArray();
  for (int n : numbers) w.number(n);
  w.endArray();
}

void writeTexts(JsonWriter& w, const std::vector<std::string>& texts) {
  w.beginArray();
  for (const std::string& t : texts) w.string(t);
  w.endArray();
}

void writeSource(JsonWriter& w, const ImportSource& s) {
  w.beginObject();
  w.key("sheet");
  w.string(s.sheet);
  w.key("row");
  w.number(s.row);
  w.key("columns");
  writeNumbers(w, s.columns);
  w.endObject();
}

void writeRow(JsonWriter& w, const ImportReviewRow& r) {
  w.beginObject();
  w.key("id");
  w.string(r.id);
  w.key("division");
  w.string(r.division);
  w.key("team");
  w.string(r.team);
  w.key("source");
  writeSource(w, r.source);
  w.key("confidence");
  w.string(r.confidence);
  w.key("reasons");
  writeTexts(w, r.reasons);
  w.key("warnings");
  writeTexts(w, r.warnings);
  w.key("included");
  w.boolean(r.included);
  // Left out when unset, not written as an empty string: optionalText would read an empty string
  // back as a present value, and commit treats any present duplicate as a flagged row.
  if (r.fallbackGroup) {
    w.key("fallbackGroup");
    w.string(*r.fallbackGroup);
  }
  if (r.duplicate) {
    w.key("duplicate");
    w.string(*r.duplicate);
  }
  w.key("notes");
  writeTexts(w, r.notes);
  w.endObject();
}

void writeMapping(JsonWriter& w, const SheetMapping& m) {
  w.beginObject();
  w.key("sheet");
  w.string(m.sheet);
  w.key("selected");
  w.boolean(m.selected);
  w.key("layout");
  w.string(m.layout);
  // Tests whether a value is present, not whether it is nonzero, so index 0 is still written.
  auto optional = [&](const char* name, const std::optional<int>& v) {
    if (!v) return;
    w.key(name);
    w.number(*v);
  };
  optional("headerRow", m.headerRow);
  optional("divisionColumn", m.divisionColumn);
  optional("teamColumn", m.teamColumn);
  w.key("participantColumns");
  writeNumbers(w, m.participantColumns);
  w.key("ignoredColumns");
  w.beginArray();
  for (const IgnoredColumn& c : m.ignoredColumns) {
    w.beginObject();
    w.key("column");
    w.number(c.column);
    w.key("header");
    w.string(c.header);
    w.key("reason");
    w.string(c.reason);
    w.endObject();
  }
  w.endArray();
  w.key("foundRows");
  w.number(m.foundRows);
  if (m.reason) {
    w.key("reason");
    w.string(*m.reason);
  }
  w.endObject();
}

// A missing key and a value that is not a string both give an empty string; callers that must tell
// absence apart use optionalText.
std::string textOf(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  const json::string* s = v ? v->if_string() : nullptr;
  return s ? std::string(s->data(), s->size()) : std::string();
}

// Reads any JSON number through double and drops the fraction, so 2.9 gives 2. Anything missing,
// not a number or out of range gives the fallback, which callers choose so that a bad value can be
// told from a real one.
int intOf(const json::value* v, int fallback = 0) {
  if (!v || !v->is_number()) return fallback;
  const double d = v->to_number<double>();
  // The range test comes before the cast because converting a double that int cannot hold is
  // undefined behaviour. Written as a negation, it also turns away NaN, for which both comparisons
  // are false.
  if (!(d >= -2147483647.0 && d <= 2147483647.0)) return fallback;
  return static_cast<int>(d);
}

// Elements that are not strings are dropped, so later ones move up: ["a", 1, "b"] gives two texts.
std::vector<std::string> textsOf(const json::object& o, std::string_view key) {
  std::vector<std::string> out;
  const json::value* v = o.if_contains(key);
  if (!v || !v->is_array()) return out;
  for (const json::value& e : v->get_array()) {
    if (e.is_string()) out.emplace_back(e.get_string());
  }
  return out;
}

// Unlike textsOf, this keeps one entry per element: [1, "x", 3] gives 1, 0, 3.
std::vector<int> numbersOf(const json::object& o, std::string_view key) {
  std::vector<int> out;
  const json::value* v = o.if_contains(key);
  if (!v || !v->is_array()) return out;
  for (const json::value& e : v->get_array()) out.push_back(intOf(&e));
  return out;
}

std::optional<std::string> optionalText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v || !v->is_string()) return std::nullopt;
  return std::string(v->get_string());
}

}  // namespace

// Each key call is followed by exactly one value, array or object, and each begin needs its
// matching end before the text is taken.
std::string importReviewToJson(const ImportReview& review) {
  JsonWriter w;
  w.beginObject();
  w.key("sourceName");
  w.string(review.sourceName);
  w.key("rows");
  w.beginArray();
  for (const ImportReviewRow& r : review.rows) writeRow(w, r);
  w.endArray();
  w.key("ignoredRows");
  w.beginArray();
  for (const IgnoredImportRow& r : review.ignoredRows) {
    w.beginObject();
    w.key("source");
    writeSource(w, r.source);
    w.key("preview");
    w.string(r.preview);
    w.key("reason");
    w.string(r.reason);
    w.key("place");
    w.string(r.place);
    w.endObject();
  }
  w.endArray();
  w.key("mappings");
  w.beginArray();
  for (const SheetMapping& m : review.mappings) writeMapping(w, m);
  w.endArray();
  w.key("newDivisions");
  writeTexts(w, review.newDivisions);
  w.key("ignoredSheets");
  w.beginArray();
  for (const IgnoredSheet& s : review.ignoredSheets) {
    w.beginObject();
    w.key("sheet");
    w.string(s.sheet);
    w.key("reason");
    w.string(s.reason);
    w.endObject();
  }
  w.endArray();
  w.key("notImported");
  writeTexts(w, review.notImported);
  w.key("warnings");
  writeTexts(w, review.warnings);
  w.key("errors");
  writeTexts(w, review.errors);
  w.endObject();
  return w.take();
}

// Only a value that is not an object gives none; an empty object gives an empty review, which
// commit then refuses for having no selected row. The ignored rows, mappings, ignored sheets and
// notImported texts are not read back, and commit does not use them.
std::optional<ImportReview> readImportReview(const json::value& v) {
  if (!v.is_object()) return std::nullopt;
  const json::object& o = v.get_object();
  ImportReview review;
  review.sourceName = textOf(o, "sourceName");
  review.errors = textsOf(o, "errors");
  review.warnings = textsOf(o, "warnings");
  review.newDivisions = textsOf(o, "newDivisions");
  if (const json::value* rows = o.if_contains("rows"); rows && rows->is_array()) {
    for (const json::value& e : rows->get_array()) {
      if (!e.is_object()) continue;
      const json::object& r = e.get_object();
      ImportReviewRow row;
      row.id = textOf(r, "id");
      row.division = textOf(r, "division");
      row.team = textOf(r, "team");
      if (const json::value* s = r.if_contains("source"); s && s->is_object()) {
        row.source.sheet = textOf(s->get_object(), "sheet");
        row.source.row = intOf(s->get_object().if_contains("row"));
        row.source.columns = numbersOf(s->get_object(), "columns");
      }
      row.confidence = textOf(r, "confidence");
      row.reasons = textsOf(r, "reasons");
      row.warnings = textsOf(r, "warnings");
      const json::value* included = r.if_contains("included");
      // Only a JSON true selects the row. A missing member, or the string "true", leaves it out of
      // the commit.
      row.included = included && included->is_bool() && included->get_bool();
      row.fallbackGroup = optionalText(r, "fallbackGroup");
      row.duplicate = optionalText(r, "duplicate");
      row.notes = textsOf(r, "notes");
      review.rows.push_back(std::move(row));
    }
  }
  return review;
}

// Gives an empty list when the value is not an object or has no sheets array, so callers cannot
// tell that from a reader that found no sheets.
std::vector<ReaderSheet> readReaderSheets(const json::value& v) {
  std::vector<ReaderSheet> sheets;
  const json::value* list = v.is_object() ? v.get_object().if_contains("sheets") : nullptr;
  if (!list || !list->is_array()) return sheets;
  for (const json::value& e : list->get_array()) {
    if (!e.is_object()) continue;
    const json::object& s = e.get_object();
    ReaderSheet sheet;
    sheet.name = textOf(s, "name");
    const json::value* hidden = s.if_contains("hidden");
    sheet.hidden = hidden && hidden->is_bool() && hidden->get_bool();
    // A null or missing range leaves the sheet's range at its default.
    if (const json::value* r = s.if_contains("range"); r && r->is_object()) {
      const json::object& ro = r->get_object();
      // The fallbacks put the last index before the first: an empty range object becomes -1 to -2,
      // which spans no cells, where a fallback of 0 would claim one.
      sheet.range = ReaderRange{
          intOf(ro.if_contains("firstRow"), -1), intOf(ro.if_contains("firstColumn"), -1),
          intOf(ro.if_contains("lastRow"), -2), intOf(ro.if_contains("lastColumn"), -2)};
    }
    if (const json::value* cells = s.if_contains("cells"); cells && cells->is_array()) {
      for (const json::value& c : cells->get_array()) {
        // The size is tested before element 2 is touched. A cell such as [0, 1, 5] is skipped
        // because its text is not a string; elements after the third are ignored.
        if (!c.is_array() || c.get_array().size() < 3 || !c.get_array()[2].is_string()) continue;
        const json::array& a = c.get_array();
        // An unreadable row or column becomes -1, so the cell is not mistaken for one at index 0.
        sheet.cells.push_back(
            ReaderCell{intOf(&a[0], -1), intOf(&a[1], -1), std::string(a[2].get_string())});
      }
    }
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

std::vector<PdfPage> readPdfPages(const json::value& v) {
  std::vector<PdfPage> pages;
  const json::value* list = v.is_object() ? v.get_object().if_contains("pages") : nullptr;
  if (!list || !list->is_array()) return pages;
  for (const json::value& p : list->get_array()) {
    // A page that is not an array is still added, as an empty page, so the pages after it keep
    // their positions.
    PdfPage page;
    if (p.is_array()) {
      for (const json::value& item : p.get_array()) {
        if (!item.is_object()) continue;
        PdfTextItem t;
        t.text = textOf(item.get_object(), "str");
        if (const json::value* tr = item.get_object().if_contains("transform");
            tr && tr->is_array()) {
          // A non-number becomes 0.0 instead of being dropped, since each number's meaning depends
          // on its place. The count is not checked here, so the list may hold more or fewer than
          // six.
          for (const json::value& n : tr->get_array())
            t.transform.push_back(n.is_number() ? n.to_number<double>() : 0.0);
        }
        page.push_back(std::move(t));
      }
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

// Takes a pointer so that the result of if_contains can be passed directly; null, like a value
// that is not an array, gives an empty list.
std::vector<Division> readDivisionList(const json::value* v) {
  std::vector<Division> out;
  if (!v || !v->is_array()) return out;
  for (const json::value& e : v->get_array()) {
    if (e.is_object()) out.push_back(readDivision(e));
  }
  return out;
}

// Follows the same rules as readDivisionList, so a missing list reads as no teams.
std::vector<Team> readTeamList(const json::value* v) {
  std::vector<Team> out;
  if (!v || !v->is_array()) return out;
  for (const json::value& e : v->get_array()) {
    if (e.is_object()) out.push_back(readTeam(e));
  }
  return out;
}

}  // namespace kovarra
