// The sections walk: a list of teams broken into blocks by lone labels
// ("Mixed 3.5", "Pool A"), each block taking the division its label names,
// or the sheet's own name when that is a division.
#include "core/import/import_text.h"
#include "core/import/import_words.h"
#include "core/import/label_tests.h"
#include "core/import/review_sentences.h"
#include "core/import/sheet_review.h"
#include "core/import/team_names.h"

namespace kovarra {
namespace {

using namespace import_words;

// Looks at cells one by one through columnRole, so a single matching heading is enough, whatever
// the rest of the row holds.
bool hasRole(const std::vector<std::string>& row, ColumnRole wanted) {
  for (const std::string& cell : row) {
    std::optional<ColumnRole> role = columnRole(cell);
    if (role && *role == wanted) return true;
  }
  return false;
}

// A year standing as a word ("Summer Open 2025"): a title's, never a team's.
bool hasYear(const std::string& lower) {
  // Slides a four-character window along the text; the loop bound also keeps out text shorter than
  // four. "19" or "20" plus two digits covers 1900 to 2099. In "summer open 2025" the window
  // matches at i = 12, with a space before it and the end of the text after it.
  for (std::size_t i = 0; i + 4 <= lower.size(); ++i) {
    const bool year = (lower.compare(i, 2, "19") == 0 || lower.compare(i, 2, "20") == 0) &&
                      isAsciiDigit(lower[i + 2]) && isAsciiDigit(lower[i + 3]);
    if (year && (i == 0 || !isWordChar(lower[i - 1])) &&
        (i + 4 == lower.size() || !isWordChar(lower[i + 4])))
      return true;
  }
  return false;
}

// The year test is skipped when the text has a partner separator, so "Ann / Bo 2025" is not taken
// for a title on its year alone.
bool isPreamble(const std::string& x) {
  const std::string lower = asciiLower(x);
  return startsWithAnyWord(lower, {"please", "note", "updated", "instruction", "instructions",
                                   "thanks", "thank you"}) ||
         containsAnyWord(lower, {"tournament", "registration", "sign up", "sign ups"}) ||
         (!hasPartnerSeparator(lower) && hasYear(lower));
}

// Reads rows strictly downwards. The constructor fixes the main column and the starting division;
// after that openSection changes the section state, and step reads each later row by it.
class SectionsWalk {
 public:
  SectionsWalk(const ImportSheet& sheet, const std::vector<Division>& divisions,
               std::vector<IgnoredImportRow>& ignored)
      : sheet_(sheet), ignored_(ignored) {
    // The main column is the first filled column of the fullest row. The strict comparison lets
    // the upper of two equally full rows win. filledColumns counts from 1, hence the minus one: a
    // fullest row filled in columns 2 and 3 gives main_ = 1.
    std::size_t most = 0;
    for (const std::vector<std::string>& row : sheet.rows) {
      std::vector<int> filled = filledColumns(row);
      if (filled.size() > most) {
        most = filled.size();
        main_ = filled[0] - 1;
      }
    }
    // Rows above the first label take the sheet's name when it is a division; otherwise current_
    // starts empty and they wait for one.
    if (sheetNameIsDivision(sheet.name, divisions)) sheetDivision_ = sheet.name;
    current_ = sheetDivision_;
    for (const Division& d : divisions)
      existingKeys_.push_back(normalizeImportLabel(d.name.value_or("")));
  }

  void run(SheetReview& out) {
    for (std::size_t r = 0; r < sheet_.rows.size(); ++r) step(r, out);
  }

 private:
  // The main-column cell, or the first filled cell when that is empty.
  std::string valueOf(const std::vector<std::string>& row) const {
    // Rows can be shorter than the fullest one, so the index is checked before the cell is read.
    if (main_ < static_cast<int>(row.size())) {
      std::string main = cleanImportText(row[main_]);
      if (!main.empty()) return main;
    }
    for (const std::string& cell : row) {
      std::string clean = cleanImportText(cell);
      if (!clean.empty()) return clean;
    }
    return "";
  }

  bool matchesExisting(const std::string& x) const {
    const std::string key = normalizeImportLabel(x);
    // Without this, text that normalises to nothing would match a division whose own key is empty.
    if (key.empty()) return false;
    for (const std::string& k : existingKeys_) {
      if (k == key) return true;
    }
    return false;
  }

  // A label counts as a section only if one of the next three rows holds something that reads as a
  // team. Blank rows use up that allowance. Another bare label such as "Women 3.0" is no evidence,
  // since it has level words and no partner separator.
  bool opensSection(std::size_t r) const {
    for (std::size_t k = r + 1; k <= r + 3 && k < sheet_.rows.size(); ++k) {
      const std::string v = valueOf(sheet_.rows[k]);
      // A team may carry level words ("Ann Lee (3.5) / Bo Ng"); its partners
      // make it a team all the same.
      if (!v.empty() && (hasPartnerSeparator(v) || !hasLevelWords(v)) && !isNoiseText(v))
        return true;
    }
    return false;
  }

  // Clears what the previous section's header set, then looks for this section's own header, so
  // one block's columns do not carry into the next.
  void openSection(std::size_t r, const std::string& x, bool named) {
    ++section_;
    current_ = named ? stripDashNote(x) : "";
    headerRow_ = -1;
    teamColumns_.clear();
    groups_.clear();
    int seen = 0;
    // Only filled rows count towards the three, so blank lines between a label and its header do
    // not hide the header.
    for (std::size_t k = r + 1; k < sheet_.rows.size() && seen < 3; ++k) {
      const std::vector<std::string>& row = sheet_.rows[k];
      if (filledColumns(row).empty()) continue;
      ++seen;
      const bool participant = hasRole(row, ColumnRole::Participant);
      if (!participant && !hasRole(row, ColumnRole::Team)) continue;
      headerRow_ = static_cast<int>(k);
      std::vector<int> participants;
      int firstTeam = -1;
      for (std::size_t c = 0; c < row.size(); ++c) {
        std::optional<ColumnRole> role = columnRole(row[c]);
        if (role == ColumnRole::Participant) participants.push_back(static_cast<int>(c));
        if (role == ColumnRole::Team && firstTeam < 0) firstTeam = static_cast<int>(c);
      }
      // Participant columns win over a team column. With no participants, hasRole has already
      // found a team heading, so firstTeam is a real column. "Player 1,Player 2,Phone" gives {0,
      // 1}.
      teamColumns_ = participants.empty() ? std::vector<int>{firstTeam} : participants;
      if (!participants.empty()) groups_ = groupParticipantColumns(row, participants);
      // Recorded here because step skips headerRow_ when it reaches that row.
      recordIgnored(ignored_, sheet_, k, filledColumns(row), kIgnoredSectionHeader);
      break;
    }
  }

  void step(std::size_t r, SheetReview& out) {
    const std::vector<std::string>& row = sheet_.rows[r];
    std::vector<int> filled = filledColumns(row);
    if (filled.empty() || static_cast<int>(r) == headerRow_) return;
    const std::string x = valueOf(row);
    // Must come before the label test, so that "Summer Open 2025" is set aside and opens no
    // section. It applies only while no division is current, which keeps text inside a labelled
    // block from being dropped as a title.
    if (current_.empty() && isPreamble(x)) {
      recordIgnored(ignored_, sheet_, r, std::move(filled), kIgnoredTitle);
      return;
    }
    if (isHeaderRow(row)) {
      recordIgnored(ignored_, sheet_, r, std::move(filled), kIgnoredHeaderOrInstruction);
      return;
    }
    if (isNoiseText(x)) {
      recordIgnored(ignored_, sheet_, r, {main_ + 1}, kIgnoredNoise);
      return;
    }
    // A name that matches an existing division counts as a label even if isDivisionLabel does not
    // know it.
    const bool named = isDivisionLabel(x) || matchesExisting(x);
    if ((named || isGroupMarker(x)) && opensSection(r)) {
      openSection(r, x, named);
      return;
    }
    // groups_ is filled only alongside teamColumns_, so it has to be tested first. With neither
    // set, the whole row is searched for a team.
    RowTeam team = !groups_.empty()        ? teamFromGroups(row, groups_)
                   : !teamColumns_.empty() ? teamFromColumns(row, teamColumns_)
                                           : teamFromColumns(row);
    if (team.team.empty()) return;
    std::vector<std::string> reasons;
    // The empty test comes first: on a sheet whose name is no division, current_ and
    // sheetDivision_ can both be empty and would compare equal.
    if (current_.empty()) {
      reasons.emplace_back(kReasonNeedsDivision);
    } else if (current_ == sheetDivision_) {
      reasons.emplace_back(kReasonSheetDivision);
    } else {
      reasons.emplace_back(kReasonSectionMarker);
    }
    if (team.joined) reasons.emplace_back(kReasonJoinedAdjacent);
    // "low" is more than a label: makeReviewRow leaves such a row out of the import.
    const std::string confidence =
        current_.empty() ? "low" : (hasLevelWords(current_) ? "high" : "medium");
    ImportReviewRow review = makeReviewRow(sheet_, r, current_, std::move(team.team),
                                           std::move(team.columns), confidence, std::move(reasons));
    // Keeps the rows of separate blocks apart even when neither has a division. Rows above the
    // first label get "::0", the first section "::1".
    review.fallbackGroup = sheet_.name + "::" + std::to_string(section_);
    out.rows.push_back(std::move(review));
  }

  const ImportSheet& sheet_;
  std::vector<IgnoredImportRow>& ignored_;
  std::vector<std::string> existingKeys_;
  // 0-based, unlike the column numbers from filledColumns; add one before reporting it.
  int main_ = 0;
  std::string sheetDivision_;
  std::string current_;
  int section_ = 0;
  // -1 matches no row, so nothing is skipped until a section finds a header.
  int headerRow_ = -1;
  std::vector<int> teamColumns_;
  std::vector<std::vector<int>> groups_;
};

}  // namespace

// Serves both the sections layout and the sheet-name layout. The walker works out the sheet's
// division again from its name, and its state lasts for this one call.
void walkSections(const ImportSheet& sheet, const std::vector<Division>& divisions,
                  std::vector<IgnoredImportRow>& ignored, SheetReview& out) {
  SectionsWalk(sheet, divisions, ignored).run(out);
}

}  // namespace kovarra
