// The desk's import command: a reviewed import committed into the open
// tournament. Only the division and team lists change; the answer's notice
// counts the teams added.
#include <boost/json/monotonic_resource.hpp>

#include "core/import/import_commit.h"
#include "core/import/import_json.h"
#include "core/operations/session_answer.h"

namespace kovarra {
namespace {

constexpr const char* kImportFallback = "Could not import these teams.";

// {"review": ImportReview as edited by the operator}
Answer commitImportReviewCommand(DeskSession& session, const boost::json::object& args) {
  if (!session.isOpen()) return Answer{};
  const boost::json::value* reviewJson = args.if_contains("review");
  std::optional<ImportReview> review =
      reviewJson ? readImportReview(*reviewJson) : std::optional<ImportReview>();
  if (!review) return Answer{false, "", kImportFallback, nullptr};
  const Tournament& t = session.tournament();
  Result<ImportCommit> commit =
      commitImportReview(*review, t.divisions, t.teams, t.id, t.date, session.environment().ids);
  if (!commit.ok()) {
    return Answer{false, "", commit.error().empty() ? kImportFallback : commit.error(), nullptr};
  }
  const std::size_t before = t.teams.size();
  Tournament next = t;
  next.divisions = std::move(commit.value().divisions);
  next.teams = std::move(commit.value().teams);
  const std::size_t added = next.teams.size() - before;
  session.replace(std::move(next));
  return Answer{true, std::to_string(added) + " teams imported.", "", nullptr};
}

constexpr SessionCommand kImportCommands[] = {
    {"commitImportReview", commitImportReviewCommand},
};

}  // namespace

std::span<const SessionCommand> importCommands() { return kImportCommands; }

}  // namespace kovarra
