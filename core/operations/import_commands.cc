// The desk's import command: a reviewed import committed into the open
// tournament. Only the division and team lists change; the answer's notice
// counts the teams added.
#include <boost/json/monotonic_resource.hpp>

#include "core/import/import_commit.h"
#include "core/import/import_json.h"
#include "core/operations/import_dialog_view.h"
#include "core/operations/session_answer.h"

namespace kovarra {
namespace {

// Also used when a failed commit brings no sentence of its own.
constexpr const char* kImportFallback = "Could not import these teams.";

// {"review": ImportReview as edited by the operator}
Answer commitImportReviewCommand(DeskSession& session, const boost::json::object& args) {
  if (!session.isOpen()) return Answer{};
  const boost::json::value* reviewJson = args.if_contains("review");
  std::optional<ImportReview> review =
      reviewJson ? readImportReview(*reviewJson) : std::optional<ImportReview>();
  // A missing review and one that cannot be read get the same answer.
  if (!review) return Answer{false, "", kImportFallback, nullptr};
  const Tournament& t = session.tournament();
  // The commit hands back new division and team lists, so a failure can return before the session
  // is touched.
  Result<ImportCommit> commit =
      commitImportReview(*review, t.divisions, t.teams, t.id, t.date, session.environment().ids);
  if (!commit.ok()) {
    return Answer{false, "", commit.error().empty() ? kImportFallback : commit.error(), nullptr};
  }
  const std::size_t before = t.teams.size();
  // The whole record is copied so that pools, memberships and matches carry over; only the two
  // lists are swapped.
  Tournament next = t;
  next.divisions = std::move(commit.value().divisions);
  next.teams = std::move(commit.value().teams);
  // The subtraction relies on the new list still holding the existing teams: 2 before and 4 after
  // give 2 added.
  const std::size_t added = next.teams.size() - before;
  // t refers into the session, so it must not be read as the old record after this.
  session.replace(std::move(next));
  return Answer{true, std::to_string(added) + " teams imported.", "", nullptr};
}

// {"review": {"rows": [[division, team, included, duplicate], …], "errors":
// […]} or null, "busy", "preselectedDivisionId", "inspectionLimitMs"}: each
// row as a short array, so that thousands of rows cross at every edit.
Answer importDialogViewCommand(DeskSession& session, const boost::json::object& args) {
  ImportDialogInput input;
  const boost::json::value* review = args.if_contains("review");
  if (review && review->is_object()) {
    const boost::json::object& r = review->get_object();
    // An object counts as a review even without rows; null or another kind leaves the flag false.
    input.hasReview = true;
    const boost::json::value* errors = r.if_contains("errors");
    input.reviewHasErrors = errors && errors->is_array() && !errors->get_array().empty();
    if (const boost::json::value* rows = r.if_contains("rows"); rows && rows->is_array()) {
      input.rows.reserve(rows->get_array().size());
      for (const boost::json::value& e : rows->get_array()) {
        const boost::json::array* row = e.if_array();
        // Malformed rows are skipped and enter no count; elements past the fourth are ignored.
        if (!row || row->size() < 4) continue;
        // Anything but a string reads as empty, which in an included row counts as a missing
        // division or team.
        auto text = [&](std::size_t i) {
          const boost::json::string* s = (*row)[i].if_string();
          return s ? std::string(s->data(), s->size()) : std::string();
        };
        auto flag = [&](std::size_t i) { return (*row)[i].is_bool() && (*row)[i].get_bool(); };
        input.rows.push_back(ImportDialogRow{text(0), text(1), flag(2), flag(3)});
      }
    }
  }
  const boost::json::value* busy = args.if_contains("busy");
  input.busy = busy && busy->is_bool() && busy->get_bool();
  input.preselectedDivisionId = textArg(args, "preselectedDivisionId");
  // A missing, zero or negative limit keeps the default of 20000.
  if (std::optional<double> limit = numberArg(args, "inspectionLimitMs"); limit && *limit > 0)
    input.inspectionLimitMs = *limit;
  Answer a;
  // The view is computed now and held by value, so the writer does not depend on input or args
  // still existing.
  a.data = [view = importDialogView(session, input)](JsonWriter& w) {
    writeImportDialogView(w, view);
  };
  return a;
}

constexpr SessionCommand kImportCommands[] = {
    {"commitImportReview", commitImportReviewCommand},
    {"importDialogView", importDialogViewCommand},
};

}  // namespace

// The table has static storage, so the span stays valid after the call.
std::span<const SessionCommand> importCommands() { return kImportCommands; }

}  // namespace kovarra
