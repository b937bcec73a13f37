// The one shape every registration source is read into: a workbook of named
// sheets, each a grid of cleaned cell texts with the numbers by which the
// source itself counts its rows, so that every later message can point back
// to a row of a named sheet or a line of pasted text. Also the fixed limits
// of one import.
#pragma once

#include <string>
#include <vector>

namespace kovarra {

struct ImportSheet {
  std::string name;
  // Cells in column order; rows may differ in length. Each cell is cleaned
  // text, except that a line break that stood inside a cell is kept as one
  // line feed (it separates partners; every other rule reads the cell through
  // cleanImportText).
  std::vector<std::vector<std::string>> rows;
  // The source's own number of each row (line, spreadsheet row, line on the
  // page); where one is missing, the row's position plus 1 stands in.
  std::vector<int> rowNumbers;
  // Hidden in its workbook (a waiting list, a working sheet): set aside.
  bool hidden = false;

  int rowNumber(std::size_t index) const {
    return index < rowNumbers.size() ? rowNumbers[index] : static_cast<int>(index) + 1;
  }
};

struct ImportWorkbook {
  std::string sourceName;
  std::vector<ImportSheet> sheets;
};

struct ImportLimits {
  double fileBytes = 10.0 * 1024 * 1024;
  int sheets = 24;
  int rowsPerSheet = 5000;
  int cells = 100000;
  // What a workbook may hold once unpacked, tested before a reader expands
  // it: the archive's entries together, one cell's text (a spreadsheet cell
  // holds at most 32,767 characters), and all cell texts together (UTF-16
  // units, as the reader holds them).
  double unpackedBytes = 64.0 * 1024 * 1024;
  int cellCharacters = 32767;
  double textCharacters = 16.0 * 1024 * 1024;
};

inline constexpr ImportLimits IMPORT_LIMITS{};

}  // namespace kovarra
