// The import review: every proposed team with its division, reasons and
// warnings, every row and sheet set aside with why, and how each sheet was
// read. Nothing is written to the tournament until the operator commits a
// review (see import_commit.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/import/import_workbook.h"
#include "core/model/records.h"

namespace kovarra {

struct ImportSource {
  std::string sheet;
  int row = 0;
  std::vector<int> columns;  // 1-based
};

// One proposed team.
struct ImportReviewRow {
  std::string id;  // "{sheet}:{row}:{columns joined with -}"
  std::string division;
  std::string team;
  ImportSource source;
  std::string confidence;  // "high", "medium" or "low"
  std::vector<std::string> reasons;
  std::vector<std::string> warnings;
  bool included = false;
  std::optional<std::string> fallbackGroup;  // "{sheet}::{group_number}"
  std::optional<std::string> duplicate;      // "existing" or "source"
  // What the review shows beside the row: what it duplicates or may
  // duplicate, a division carried from the row above.
  std::vector<std::string> notes;
};

// One row set aside, with why.
struct IgnoredImportRow {
  ImportSource source;
  std::string preview;  // filled cells joined with " · ", first 180 characters
  std::string reason;
  // Where the operator finds it: "row 5", or "Page 2 · row 5" in a source
  // of several sheets (a PDF's pages).
  std::string place;
};

struct IgnoredSheet {
  std::string sheet;
  std::string reason;
};

struct IgnoredColumn {
  int column = 0;  // 1-based
  std::string header;
  std::string reason;
};

// How one sheet was read.
struct SheetMapping {
  std::string sheet;
  bool selected = false;
  std::string layout;
  std::optional<int> headerRow;
  std::optional<int> divisionColumn;  // 1-based
  std::optional<int> teamColumn;      // 1-based
  std::vector<int> participantColumns;
  std::vector<IgnoredColumn> ignoredColumns;
  int foundRows = 0;
  std::optional<std::string> reason;
};

struct ImportReview {
  std::string sourceName;
  std::vector<ImportReviewRow> rows;
  std::vector<IgnoredImportRow> ignoredRows;
  std::vector<SheetMapping> mappings;
  std::vector<std::string> newDivisions;
  std::vector<IgnoredSheet> ignoredSheets;
  // Everything of the source that is not imported and is no excluded row,
  // one sentence each: sheets set aside with why, columns not read.
  std::vector<std::string> notImported;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
};

// A review whose only content is one blocking sentence.
ImportReview errorReview(std::string sourceName, std::string sentence);

// Reviews a whole workbook against the tournament's divisions and teams.
// Rows without a division label take the preselected division when there is
// one, else a generated "Division A", "Division B", … per block. Pure.
ImportReview reviewImportWorkbook(const ImportWorkbook& workbook,
                                  const std::vector<Division>& divisions,
                                  const std::vector<Team>& teams,
                                  const std::optional<Division>& preselected = std::nullopt);

// The name a new division is given: common spellings made canonical ("mens
// 3.5" gives "Men's 3.5", "MXD 3" gives "Mixed 3.0"); others as written.
std::string canonicalDivisionName(std::string_view label);

}  // namespace kovarra
