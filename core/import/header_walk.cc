// The header-row walk: a row of column headers names where the division, the
// team and the participants stand; every row below becomes a team, a marker
// of a new block, or a row set aside.
#include <algorithm>
#include <map>

#include "core/import/import_text.h"
#include "core/import/import_words.h"
#include "core/import/label_tests.h"
#include "core/import/review_sentences.h"
#include "core/import/sheet_review.h"
#include "core/import/team_names.h"

namespace kovarra {
namespace {

using import_words::containsWord;

// A data row on its way to a review row, held back until finish() because rows that share a team
// identifier merge first. `position` is the row's index in the sheet and later restores the
// sheet's order.
struct Entry {
  std::size_t position = 0;
  std::optional<LabelDivision> division;
  RowTeam team;
  std::string fallbackGroup;
  std::string identifier;
  bool carriedDivision = false;  // the division cell was empty: the row above's
};

// The first row of a group supplies position, division and fallback group; later rows add just
// their columns and names.
struct IdentifierGroup {
  Entry first;
  std::vector<std::string> names;  // every non-empty team, repeats kept
};

// An unset column (-1) and a row shorter than the header both read as empty, so callers need no
// bounds check.
std::string cellAt(const std::vector<std::string>& row, int column) {
  return column >= 0 && column < static_cast<int>(row.size()) ? cleanImportText(row[column]) : "";
}

// The pointer refers into `row` and is null when no cell is filled.
const std::string* firstFilled(const std::vector<std::string>& row) {
  for (const std::string& cell : row) {
    if (isFilledCell(cell)) return &cell;
  }
  return nullptr;
}

// The constructor settles which columns count, then run() walks the rows once. State passes from
// row to row through the last division, the section division and the group number, so rows must be
// visited in sheet order. finish() empties `pending_`, which makes an object good for a single
// run.
class HeaderWalk {
 public:
  HeaderWalk(const ImportSheet& sheet, const HeaderRowMatch& header,
             const std::vector<Division>& divisions, std::vector<IgnoredImportRow>& ignored)
      : sheet_(sheet), header_(header), divisions_(divisions), ignored_(ignored) {
    const std::vector<std::string>& h = sheet.rows[header.index];
    // Needed before the roles are read: columns from `tableEnd_` on belong to a second table and
    // are left out below.
    tableEnd_ = firstTableEnd(h);
    for (const auto& [column, role] : header.roles) {
      if (column >= tableEnd_) continue;
      if (role == ColumnRole::Division) divisionColumns_.push_back(column);
      // The first team column met wins; fillMapping() lists a further one as a column without a
      // role.
      if (role == ColumnRole::Team && t_ < 0) t_ = column;
      if (role == ColumnRole::Participant) p_.push_back(column);
    }
    if (!divisionColumns_.empty()) d_ = divisionColumns_.front();
    // Status columns are found by header text, whatever role the header match gave them.
    for (std::size_t c = 0; c < h.size() && static_cast<int>(c) < tableEnd_; ++c) {
      if (containsWord(asciiLower(headerKey(h[c])), "status"))
        statusColumns_.push_back(static_cast<int>(c));
    }
    g_ = groupParticipantColumns(h, p_);
    // Evaluated last because identifierBelowHeader() reads `t_`. When participants have columns of
    // their own, a team column of identifiers serves to group rows rather than to name the team.
    identifierTeams_ =
        t_ >= 0 && !p_.empty() && (isTeamIdentifierHeader(h[t_]) || identifierBelowHeader());
  }

  // Where a second table beside the first begins: the first empty header
  // cell after which a division, team or participant header stands again
  // (the row's size when there is none).
  int firstTableEnd(const std::vector<std::string>& h) const {
    // With "Division", "Team", an empty cell and another "Team", the gap at index 2 is followed by
    // a role, so the result is 2. Were the last header without a role or Ignored, the result would
    // be 4.
    bool seenRole = false;
    for (std::size_t c = 0; c < h.size(); ++c) {
      if (isFilledCell(h[c])) {
        seenRole = seenRole || header_.roles.contains(static_cast<int>(c));
        continue;
      }
      // Empty cells ahead of the first recognised header are a margin, not a gap between tables.
      if (!seenRole) continue;
      for (std::size_t k = c + 1; k < h.size(); ++k) {
        auto role = header_.roles.find(static_cast<int>(k));
        if (role != header_.roles.end() && role->second != ColumnRole::Ignored)
          return static_cast<int>(c);
      }
      // Later gaps need no look: a role behind one of them would also stand behind this gap.
      return static_cast<int>(h.size());
    }
    return static_cast<int>(h.size());
  }

  // Rows above the header go first because a division title there sets the section division and
  // group that the rows below start with.
  void run(SheetReview& out) {
    fillMapping(out.mapping);
    for (int r = 0; r < header_.index; ++r) aboveHeader(r);
    for (std::size_t r = header_.index + 1; r < sheet_.rows.size(); ++r) belowHeader(r);
    finish(out);
  }

 private:
  // One cell that looks like an identifier is enough to switch the whole sheet to identifier
  // teams.
  bool identifierBelowHeader() const {
    for (std::size_t r = header_.index + 1; r < sheet_.rows.size(); ++r) {
      if (looksLikeIdentifier(cellAt(sheet_.rows[r], t_))) return true;
    }
    return false;
  }

  void fillMapping(SheetMapping& m) const {
    const std::vector<std::string>& h = sheet_.rows[header_.index];
    // A header carried from an earlier page has no row of this one.
    if (const int number = sheet_.rowNumber(header_.index); number > 0) m.headerRow = number;
    // Columns are 0-based inside the walk and 1-based in the mapping.
    if (d_ >= 0) m.divisionColumn = d_ + 1;
    if (t_ >= 0) m.teamColumn = t_ + 1;
    for (int c : p_) m.participantColumns.push_back(c + 1);
    // Every header of the row that is not read, with why.
    for (std::size_t c = 0; c < h.size(); ++c) {
      const int column = static_cast<int>(c);
      const std::string text = cleanImportText(h[c]);
      if (text.empty()) continue;
      auto role = header_.roles.find(column);
      const char* reason = nullptr;
      // Tested before the roles, so a recognised header of the second table is still reported as
      // unread.
      if (column >= tableEnd_) {
        reason = kColumnBesideTable;
      } else if (role == header_.roles.end()) {
        reason = kColumnNoRole;
      } else if (role->second == ColumnRole::Ignored) {
        reason = kColumnMetadata;
      } else if (role->second == ColumnRole::Team && column != t_) {
        reason = kColumnNoRole;
      }
      if (reason) m.ignoredColumns.push_back({column + 1, text, reason});
    }
  }

  // The division cells of the row joined in column order ("Mixed Doubles",
  // "3.5", "50+" give "Mixed Doubles 3.5 50+"); a cell whose words the label
  // already holds adds nothing.
  std::string divisionCellOf(const std::vector<std::string>& row) const {
    std::string label;
    for (int column : divisionColumns_) {
      const std::string cell = cellAt(row, column);
      if (cell.empty()) continue;
      if (!label.empty()) {
        // The added spaces make the search match whole words: " 5 " is not found in " 15 ".
        const std::string have = " " + normalizeImportLabel(label) + " ";
        const std::string key = normalizeImportLabel(cell);
        // A cell that normalizes to nothing has no words to compare and is therefore appended, not
        // dropped.
        bool known = !key.empty();
        // Checks word by word, so order does not matter: "Doubles Mixed" after "Mixed Doubles"
        // adds nothing. The first missing word ends the loop and the whole cell is appended.
        for (std::size_t at = 0; known && at < key.size();) {
          const std::size_t end = std::min(key.find(' ', at), key.size());
          known = have.find(" " + key.substr(at, end - at) + " ") != std::string::npos;
          at = end + 1;
        }
        if (known) continue;
      }
      label += (label.empty() ? "" : " ") + cell;
    }
    return label;
  }

  // A status cell says the registration is withdrawn, cancelled, refunded
  // or waiting for a place.
  bool withdrawn(const std::vector<std::string>& row) const {
    for (int column : statusColumns_) {
      // Folded and lower-cased to match the lower-case word list.
      const std::string status = asciiLower(foldImportPunctuation(cellAt(row, column)));
      if (status.empty()) continue;
      for (std::string_view word :
           {"withdrawn", "withdrew", "withdraw", "cancelled", "canceled", "cancel", "refunded",
            "refund", "waitlist", "waitlisted", "wait list", "wait listed", "waiting list",
            "scratched", "dropped"}) {
        if (containsWord(status, word)) return true;
      }
    }
    return false;
  }

  void aboveHeader(int r) {
    const std::vector<std::string>& row = sheet_.rows[r];
    std::vector<int> filled = filledColumns(row);
    if (filled.empty()) return;
    // `filled` holds 1-based columns, hence the - 1. If several lone division labels stand above
    // the header, the last one holds.
    if (filled.size() == 1 && isDivisionLabel(row[filled[0] - 1])) {
      sectionDivision_ = stripDashNote(row[filled[0] - 1]);
      ++group_;
    }
    recordIgnored(ignored_, sheet_, r, std::move(filled), kIgnoredTitle);
  }

  // An ordinary team column comes first, with the participants as its fallback. With identifier
  // teams the order turns round: participants first, and the team cell when they give no name.
  RowTeam teamOf(const std::vector<std::string>& row) const {
    RowTeam participants;
    if (!p_.empty()) participants = teamFromGroups(row, g_);
    if (t_ >= 0 && !identifierTeams_) {
      // An empty team name cell takes the players' names.
      RowTeam named = teamFromColumns(row, {t_});
      return named.team.empty() && !participants.team.empty() ? participants : named;
    }
    if (!participants.team.empty()) return participants;
    if (t_ >= 0) return teamFromColumns(row, {t_});
    return {};
  }

  // At least one of the next five rows holds a team under this header.
  bool teamFollows(std::size_t r) const {
    // Empty rows, repeated headers and noise are passed over but still use up the window: for r =
    // 10, rows 11 to 15 are looked at.
    for (std::size_t k = r + 1; k <= r + 5 && k < sheet_.rows.size(); ++k) {
      const std::vector<std::string>& next = sheet_.rows[k];
      const std::string* first = firstFilled(next);
      if (!first || isHeaderRow(next) || teamOf(next).team.empty() || isNoiseText(*first)) continue;
      return true;
    }
    return false;
  }

  // The order of the tests matters: each early return keeps a row from reaching the later steps,
  // which may change the division, open a block or make an entry. Each return except the one for
  // an empty row also updates `lastRowNumber_`.
  void belowHeader(std::size_t r) {
    const std::vector<std::string>& row = sheet_.rows[r];
    std::vector<int> filled = filledColumns(row);
    // With a division column, blank rows, number gaps and repeated headers open no new group; the
    // column itself tells the blocks apart.
    const bool noDivisionColumn = d_ < 0;
    if (filled.empty()) {
      if (entryMade_ && noDivisionColumn) ++group_;
      return;
    }
    const int n = sheet_.rowNumber(r);
    // Catches rows missing from the sheet's numbering. It can fire on top of the empty-row case:
    // entries at rows 5 and 7 with an empty row 6 raise the group by two. That is harmless, as
    // group numbers need only differ, not be consecutive.
    if (entryMade_ && noDivisionColumn && n > lastRowNumber_ + 1) ++group_;
    if (isHeaderRow(row)) {
      if (entryMade_ && noDivisionColumn) ++group_;
      recordIgnored(ignored_, sheet_, r, std::move(filled), kIgnoredRepeatedHeader);
      lastRowNumber_ = n;
      return;
    }
    const std::string& first = row[filled[0] - 1];
    // Worked out before the noise test, since a row whose first cell reads as noise is kept when
    // it holds a team.
    RowTeam team = teamOf(row);
    // Totals, instructions and page numbers are recognised before their text
    // can become a division or open a block.
    if (isInstructionText(first) || (isNoiseText(first) && team.team.empty())) {
      recordIgnored(ignored_, sheet_, r, std::move(filled), kIgnoredNoise);
      lastRowNumber_ = n;
      return;
    }
    if (withdrawn(row)) {
      recordIgnored(ignored_, sheet_, r, std::move(filled), kIgnoredWithdrawn);
      lastRowNumber_ = n;
      return;
    }
    const std::string divisionCell = divisionCellOf(row);
    if (!divisionCell.empty()) lastDivision_ = divisionCell;
    const std::string label = !divisionCell.empty()
                                  ? divisionCell
                                  : (filled.size() == 1 ? cleanImportText(first) : std::string());
    // A lone label opens a block only when a team follows soon. Otherwise it goes on as ordinary
    // data, because a single filled cell can also be a team.
    if (filled.size() == 1 && (isDivisionLabel(label) || isGroupMarker(label)) && teamFollows(r)) {
      ++group_;
      const bool division = isDivisionLabel(label);
      // A group marker that is no division clears the section division, so the earlier section's
      // division does not reach into the new block.
      sectionDivision_ = division ? stripDashNote(label) : "";
      recordIgnored(ignored_, sheet_, r, {filled[0]},
                    division ? kIgnoredDivisionMarker : kIgnoredGroupMarker);
      lastRowNumber_ = n;
      return;
    }
    // The row's own cell wins, then the last division cell above, then the section label. Without
    // a division column `lastDivision_` stays empty and the section label decides.
    const std::string& source = !divisionCell.empty()    ? divisionCell
                                : !lastDivision_.empty() ? lastDivision_
                                                         : sectionDivision_;
    std::optional<LabelDivision> division = divisionFromLabel(source, sheet_.name, divisions_);
    const bool carried = divisionCell.empty() && !lastDivision_.empty();
    // Either a team or a division is enough to keep the row; finish() marks the incomplete ones
    // with low confidence.
    if (team.team.empty() && !division) {
      recordIgnored(ignored_, sheet_, r, std::move(filled), kIgnoredNothing);
      lastRowNumber_ = n;
      return;
    }
    Entry entry{r,
                std::move(division),
                std::move(team),
                sheet_.name + "::" + std::to_string(group_),
                "",
                carried};
    if (identifierTeams_) entry.identifier = cellAt(row, t_);
    if (identifierTeams_ && !entry.identifier.empty()) {
      // Division and group are part of the key, so the same identifier in two divisions or two
      // blocks makes two teams.
      const std::string key = normalizeImportLabel(entry.division ? entry.division->division : "") +
                              "|" + entry.fallbackGroup + "|" + teamKey(entry.identifier);
      auto [it, opened] = groups_.try_emplace(key);
      if (opened) {
        // The map orders by key; this list keeps the order of first appearance.
        groupOrder_.push_back(key);
        it->second.first = entry;
      } else {
        // The merged entry names every column its rows drew on, each once.
        for (int c : entry.team.columns) {
          std::vector<int>& columns = it->second.first.team.columns;
          if (std::find(columns.begin(), columns.end(), c) == columns.end()) columns.push_back(c);
        }
      }
      if (!entry.team.team.empty()) it->second.names.push_back(entry.team.team);
    } else {
      // Also taken by a row with an empty identifier, which stands alone instead of joining other
      // such rows.
      pending_.push_back(std::move(entry));
    }
    // Until this is set, blank rows and repeated headers do not raise the group number.
    entryMade_ = true;
    lastRowNumber_ = n;
  }

  void finish(SheetReview& out) {
    std::vector<Entry> entries = std::move(pending_);
    for (const std::string& key : groupOrder_) {
      IdentifierGroup& g = groups_[key];
      std::vector<std::string> distinct;
      for (const std::string& name : g.names) {
        if (std::find(distinct.begin(), distinct.end(), name) == distinct.end())
          distinct.push_back(name);
      }
      std::string joined;
      // Names "Ann", "Bo", "Ann" give "Ann / Bo": repeats go, first-seen order stays.
      for (const std::string& name : distinct) joined += (joined.empty() ? "" : " / ") + name;
      Entry e = g.first;
      e.team.team = joined.empty() ? e.identifier : joinParticipants(joined);
      e.team.joined = g.names.size() > 1;
      entries.push_back(std::move(e));
    }
    // Merged groups were appended behind the single rows; sorting by position puts each group
    // where its first row stood.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.position < b.position; });
    for (Entry& e : entries) {
      std::vector<std::string> reasons;
      reasons.emplace_back(e.division ? e.division->reason : kReasonNeedsDivision);
      if (e.carriedDivision) reasons.emplace_back(kReasonCarriedDivision);
      // True when the team was read from the team column alone; participants that stood in for an
      // empty team cell leave other columns here.
      const bool teamColumn = e.team.columns == std::vector<int>{t_ + 1};
      if (identifierTeams_) {
        reasons.emplace_back(kReasonIdentifierTeams);
      } else if (t_ >= 0 && (teamColumn || e.team.team.empty())) {
        reasons.emplace_back(kReasonTeamColumn);
      } else if (p_.size() == 1) {
        reasons.emplace_back(kReasonNameColumn);
      } else if (e.team.joined) {
        reasons.emplace_back(kReasonJoinedColumns);
      }
      std::string division = e.division ? e.division->division : "";
      // Must be read before the call below moves the division and the team away.
      const std::string confidence = !division.empty() && !e.team.team.empty() ? "high" : "low";
      ImportReviewRow row =
          makeReviewRow(sheet_, e.position, std::move(division), std::move(e.team.team),
                        std::move(e.team.columns), confidence, std::move(reasons));
      row.fallbackGroup = e.fallbackGroup;
      if (e.carriedDivision) row.notes.emplace_back(kReasonCarriedDivision);
      out.rows.push_back(std::move(row));
    }
  }

  const ImportSheet& sheet_;
  const HeaderRowMatch& header_;
  const std::vector<Division>& divisions_;
  std::vector<IgnoredImportRow>& ignored_;
  int tableEnd_ = 0;
  std::vector<int> divisionColumns_;
  std::vector<int> statusColumns_;
  // -1 stands for a column the header does not have; cellAt() turns it into empty text.
  int d_ = -1;
  int t_ = -1;
  std::vector<int> p_;
  std::vector<std::vector<int>> g_;
  bool identifierTeams_ = false;

  // The latest non-empty division text, carried down to rows whose division cells are empty.
  std::string lastDivision_;
  std::string sectionDivision_;
  int group_ = 0;
  bool entryMade_ = false;
  // Sheet number of the last non-empty row below the header; empty rows leave it alone.
  int lastRowNumber_ = 0;
  std::vector<Entry> pending_;
  std::map<std::string, IdentifierGroup> groups_;
  std::vector<std::string> groupOrder_;
};

}  // namespace

// The walk keeps references to its arguments, which is sound because it lives only for this call.
// Review rows are appended to `out.rows`.
void walkHeaderRows(const ImportSheet& sheet, const HeaderRowMatch& header,
                    const std::vector<Division>& divisions, std::vector<IgnoredImportRow>& ignored,
                    SheetReview& out) {
  HeaderWalk(sheet, header, divisions, ignored).run(out);
}

}  // namespace kovarra
