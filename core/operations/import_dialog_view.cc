/*
 * Works out everything the import dialog shows from the open session and the review's current
 * rows, then writes it as JSON. Division names are reduced to keys, and an included row whose key
 * matches no stored division adds to the new ones. The same pass over the rows gives the counts
 * that decide the button's label and whether it is enabled. Nothing is stored between calls, so
 * each edit needs a fresh view.
 */
#include "core/operations/import_dialog_view.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/import/import_sources.h"
#include "core/operations/view_writing.h"
#include "core/text/unicode.h"
#include "core/text/utf8.h"

namespace kovarra {
namespace {

constexpr const char* kHelp =
    "Add a roster file or paste a table, then review the teams and divisions before importing. "
    "Divisions included in the import are created automatically, and teams are assigned to them.";

// Every kind the import reads, as the chooser offers them.
constexpr const char* kAccept =
    ".csv,.tsv,.xlsx,.xls,.ods,.pdf,text/csv,text/tab-separated-values,application/pdf,"
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet,"
    "application/vnd.ms-excel,application/vnd.oasis.opendocument.spreadsheet";

// Straight and curly quotes, the grave accent and the acute accent are all typed as apostrophes.
bool isApostrophe(char32_t cp) {
  return cp == U'\'' || cp == 0x2019 || cp == 0x2018 || cp == 0x60 || cp == 0xB4;
}

}  // namespace

// "Men's 3.5" and "3.5 mens" both give "3 5 mens": the apostrophe vanishes, the dot splits the
// number, and sorting removes the word order. A name without letters or digits gives an empty key.
std::string screenDivisionKey(std::string_view name) {
  const std::string lower = toLowerCase(trim(name));
  std::vector<std::string> words;
  std::string word;
  std::size_t pos = 0;
  while (pos < lower.size()) {
    const char32_t cp = nextCodePoint(lower, pos);
    // Skipped without ending the word, so "men's" stays one word.
    if (isApostrophe(cp)) continue;
    if (isLetter(cp) || isNumber(cp)) {
      appendUtf8(word, cp);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has no promised content, so it is emptied before the next word.
      word.clear();
    }
  }
  // The last word has no separator after it to push it.
  if (!word.empty()) words.push_back(std::move(word));
  std::sort(words.begin(), words.end(),
            [](const std::string& a, const std::string& b) { return compareUtf16(a, b) < 0; });
  std::string key;
  for (const std::string& w : words) key += (key.empty() ? "" : " ") + w;
  return key;
}

std::string inspectionStoppedSentence(double limitMs) {
  // Whole milliseconds as seconds: 20000 gives "20", 2500 gives "2.5".
  const long ms = std::lround(limitMs);
  std::string count = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    // Adding 1000 keeps the leading zeros: 2050 leaves 50, then "1050", "050" and, trimmed, "05",
    // for "2.05". The trimming ends because the remainder is not zero.
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    count += "." + fraction;
  }
  return "Could not read this workbook: reading it took longer than " + count + " second" +
         (count == "1" ? "" : "s") + ", so it was stopped.";
}

ImportDialogView importDialogView(const DeskSession& session, const ImportDialogInput& input) {
  ImportDialogView view;
  view.help = kHelp;
  // With a closed session or an id that matches no division, the help stays general.
  if (session.isOpen() && !input.preselectedDivisionId.empty()) {
    for (const Division& d : session.tournament().divisions) {
      if (d.id != input.preselectedDivisionId) continue;
      view.help += " Teams without a division label will be assigned to " + d.name.value_or("") +
                   "; labeled teams stay in their source divisions.";
      break;
    }
  }
  view.fileNote = "CSV, TSV, XLSX, XLS, ODS, or PDF \u00B7 up to " +
                  std::to_string(std::lround(IMPORT_LIMITS.fileBytes / (1024.0 * 1024.0))) + " MB";
  view.accept = kAccept;

  std::set<std::string> existing;
  if (session.isOpen()) {
    for (const Division& d : session.tournament().divisions)
      existing.insert(screenDivisionKey(d.name.value_or("")));
  }
  std::set<std::string> fresh;
  // Thousands of rows share a handful of division names: each is keyed once.
  std::map<std::string, std::string> keys;
  ImportDialogCounts& counts = view.counts;
  for (const ImportDialogRow& row : input.rows) {
    // Counted before the included test, so duplicates left out of the import show up too.
    if (row.duplicate) ++counts.duplicates;
    if (!row.included) continue;
    const bool division = !isBlank(row.division);
    if (division && !isBlank(row.team)) {
      ++counts.ready;
    } else {
      ++counts.unresolved;
    }
    // A row with a division but no team goes on from here: it is unresolved, yet its division can
    // still count as new.
    if (!division) continue;
    auto [it, added] = keys.try_emplace(row.division);
    // Only a newly added entry is empty and needs its key worked out.
    if (added) it->second = screenDivisionKey(row.division);
    // The set holds keys, so "Open" and "open" count as one new division.
    if (!existing.contains(it->second)) fresh.insert(it->second);
  }
  counts.newDivisions = static_cast<int>(fresh.size());
  // One incomplete included row blocks the whole import, as does having no ready row at all.
  view.canImport = input.hasReview && !input.busy && !input.reviewHasErrors && counts.ready > 0 &&
                   counts.unresolved == 0;
  view.importLabel = "Import " + std::to_string(counts.ready) + " teams";
  view.stoppedSentence = inspectionStoppedSentence(input.inspectionLimitMs);
  view.fileFailure = "Could not inspect this file.";
  view.pasteFailure = "Could not inspect the pasted data.";
  return view;
}

void writeImportDialogView(JsonWriter& w, const ImportDialogView& view) {
  w.beginObject();
  textField(w, "help", view.help);
  textField(w, "fileNote", view.fileNote);
  textField(w, "accept", view.accept);
  // The four counts are nested in an object of their own, which must be closed before the
  // remaining fields.
  w.key("counts");
  w.beginObject();
  numberField(w, "ready", view.counts.ready);
  numberField(w, "duplicates", view.counts.duplicates);
  numberField(w, "unresolved", view.counts.unresolved);
  numberField(w, "newDivisions", view.counts.newDivisions);
  w.endObject();
  flagField(w, "canImport", view.canImport);
  textField(w, "importLabel", view.importLabel);
  textField(w, "stoppedSentence", view.stoppedSentence);
  textField(w, "fileFailure", view.fileFailure);
  textField(w, "pasteFailure", view.pasteFailure);
  w.endObject();
}

}  // namespace kovarra
