// PDF rosters: a page's text items grouped into lines by their y, and, under
// a line of column headers, placed in columns by their x, so that an empty
// cell in the middle of a row does not move the cells after it.
#include <algorithm>
#include <cmath>

#include "core/import/import_sources.h"
#include "core/import/import_text.h"
#include "core/import/sheet_layout.h"

namespace kovarra {
namespace {

struct PlacedItem {
  double x = 0;
  std::string text;
};

struct Line {
  double y = 0;
  std::vector<PlacedItem> items;
};

double numberOr0(double v) { return std::isfinite(v) ? v : 0; }

std::vector<Line> groupLines(const PdfPage& page) {
  std::vector<Line> lines;
  for (const PdfTextItem& item : page) {
    std::string text = cleanImportText(item.text);
    if (text.empty() || item.transform.size() < 6) continue;
    const double x = numberOr0(item.transform[4]);
    const double y = numberOr0(item.transform[5]);
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&](const Line& l) { return std::fabs(l.y - y) <= 2.5; });
    if (line == lines.end()) {
      lines.push_back(Line{y, {}});
      line = lines.end() - 1;
    }
    line->items.push_back(PlacedItem{x, std::move(text)});
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& a, const Line& b) { return a.y > b.y; });
  for (Line& l : lines) {
    std::stable_sort(l.items.begin(), l.items.end(),
                     [](const PlacedItem& a, const PlacedItem& b) { return a.x < b.x; });
  }
  return lines;
}

// Items that start this far left of a column's header still belong to it.
constexpr double kColumnSlack = 3.0;

std::vector<std::string> placeInColumns(const Line& line, const std::vector<double>& starts) {
  std::vector<std::string> row(starts.size());
  for (const PlacedItem& item : line.items) {
    std::size_t column = 0;
    for (std::size_t c = 1; c < starts.size(); ++c) {
      if (item.x >= starts[c] - kColumnSlack) column = c;
    }
    row[column] += (row[column].empty() ? "" : " ") + item.text;
  }
  return row;
}

}  // namespace

ImportWorkbook readPdfWorkbook(std::string name, const std::vector<PdfPage>& pages) {
  ImportWorkbook workbook;
  workbook.sourceName = std::move(name);
  // Carried to later pages without a header of their own: the header's
  // column positions and its cells (so the page keeps the columns' roles).
  std::vector<double> columnStarts;
  std::vector<std::string> carriedHeader;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::vector<Line> lines = groupLines(pages[p]);
    if (lines.empty()) continue;
    ImportSheet sheet;
    sheet.name = "Page " + std::to_string(p + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::vector<std::string> row;
      for (const PlacedItem& item : lines[i].items) row.push_back(item.text);
      sheet.rows.push_back(std::move(row));
      sheet.rowNumbers.push_back(static_cast<int>(i) + 1);
    }
    std::size_t firstPlaced = 0;
    bool ownHeader = false;
    if (std::optional<HeaderRowMatch> header = findHeaderRow(sheet);
        header && lines[header->index].items.size() > 1) {
      columnStarts.clear();
      for (const PlacedItem& item : lines[header->index].items) columnStarts.push_back(item.x);
      carriedHeader = sheet.rows[header->index];
      firstPlaced = static_cast<std::size_t>(header->index) + 1;
      ownHeader = true;
    }
    if (columnStarts.size() > 1) {
      for (std::size_t i = firstPlaced; i < lines.size(); ++i)
        sheet.rows[i] = placeInColumns(lines[i], columnStarts);
    }
    // A page that continues the roster under the header of an earlier page
    // is read under that header, which stands before its first line (as row
    // 0: it is no line of the page).
    if (!ownHeader && !carriedHeader.empty()) {
      sheet.rows.insert(sheet.rows.begin(), carriedHeader);
      sheet.rowNumbers.insert(sheet.rowNumbers.begin(), 0);
    }
    workbook.sheets.push_back(std::move(sheet));
  }
  return workbook;
}

}  // namespace kovarra
