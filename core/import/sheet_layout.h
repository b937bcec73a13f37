// Sheet layout: finding the row of column headers or the row of division
// names, and choosing for each sheet which of the three walks reads it
// ("Header row", "Division names as column headers", the sections layouts),
// or setting the sheet aside.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/import/column_roles.h"
#include "core/import/import_workbook.h"
#include "core/model/records.h"

namespace kovarra {

inline constexpr const char* kLayoutHeaderRow = "Header row";
inline constexpr const char* kLayoutDivisionColumns = "Division names as column headers";
inline constexpr const char* kLayoutSheetDivision = "Teams with sheet-name division";
inline constexpr const char* kLayoutSections = "Division sections";
inline constexpr const char* kLayoutIgnored = "Ignored sheet";
inline constexpr const char* kLayoutEmpty = "Empty sheet";

struct HeaderRowMatch {
  int index = 0;                    // 0-based row position
  std::map<int, ColumnRole> roles;  // 0-based column to role
  int score = 0;
};

struct DivisionHeaderMatch {
  int index = 0;             // 0-based row position
  std::vector<int> columns;  // 0-based columns holding division names
};

struct SheetLayoutChoice {
  std::string layout;
  std::optional<HeaderRowMatch> header;               // "Header row"
  std::optional<DivisionHeaderMatch> divisionHeader;  // "Division names as column headers"
  std::string startingDivision;                       // "Teams with sheet-name division"
  std::string reason;                                 // the set-aside layouts
};

// The best header row among the first 20, or none.
std::optional<HeaderRowMatch> findHeaderRow(const ImportSheet& sheet);

// The row among the first 16 that names divisions over columns of teams.
std::optional<DivisionHeaderMatch> findDivisionHeaderRow(const ImportSheet& sheet);

// True when the sheet name suggests notes, scores or other unrelated data.
// Names are compared by whole words, a plural "s" allowed ("Scores",
// "Contact Info"; not "Discovery Bay Open").
bool sheetNameIsSetAside(const std::string& name);

// The layout of one sheet. `sheetCount` is the number of sheets in the
// workbook: a lone sheet (a text's, named after its file) is never set aside
// by its name.
SheetLayoutChoice chooseSheetLayout(const ImportSheet& sheet,
                                    const std::vector<Division>& divisions, std::size_t sheetCount);

}  // namespace kovarra
