// The import dialog: what it says about the sources it takes, the sentence
// naming the division rows without a label will take, the counts of the
// review as the operator edits it, whether it can be imported and the
// button's label, and the sentences of an inspection that failed or was
// stopped at its time limit.
#pragma once

#include <string>
#include <vector>

#include "core/operations/desk_session.h"
#include "core/text/json_writer.h"

namespace kovarra {

// One row of the review as the dialog holds it.
struct ImportDialogRow {
  std::string division;
  std::string team;
  bool included = false;
  bool duplicate = false;
};

struct ImportDialogInput {
  bool hasReview = false;
  bool busy = false;
  bool reviewHasErrors = false;
  std::vector<ImportDialogRow> rows;
  std::string preselectedDivisionId;
  double inspectionLimitMs = 20000;
};

struct ImportDialogCounts {
  int ready = 0;         // included, with a division and a team
  int duplicates = 0;    // flagged duplicates
  int unresolved = 0;    // included, without a division or a team
  int newDivisions = 0;  // distinct screenDivisionKey of included rows matching none
};

struct ImportDialogView {
  std::string help;      // with the preselected division's sentence when there is one
  std::string fileNote;  // "CSV, TSV, XLSX, XLS, ODS, or PDF · up to 10 MB"
  std::string accept;    // the file chooser's accepted kinds
  ImportDialogCounts counts;
  bool canImport = false;
  std::string importLabel;      // "Import {ready} teams"
  std::string stoppedSentence;  // the answer to an inspection stopped at its limit
  std::string fileFailure;      // an inspection of a file failed without a sentence
  std::string pasteFailure;     // the same for pasted text
};

// The key by which the dialog counts new divisions: words of letters and
// digits, lower-cased, apostrophes dropped, sorted. It expands no
// abbreviation ("M 3.5" counts as new beside "Men's 3.5").
std::string screenDivisionKey(std::string_view name);

// "Could not read this workbook: reading it took longer than 20 seconds, so
// it was stopped."
std::string inspectionStoppedSentence(double limitMs);

ImportDialogView importDialogView(const DeskSession& session, const ImportDialogInput& input);

void writeImportDialogView(JsonWriter& w, const ImportDialogView& view);

}  // namespace kovarra
