#include "core/operations/document_commands.h"

#include <boost/json/monotonic_resource.hpp>

#include "core/documents/pool_schedule.h"
#include "core/documents/score_sheets.h"
#include "core/operations/final_documents.h"
#include "core/operations/podiums_view.h"
#include "core/operations/schedule_document.h"
#include "core/operations/score_sheets_view.h"
#include "core/operations/session_answer.h"
#include "core/storage/tournament_export.h"
#include "core/text/json_read.h"

namespace kovarra {
namespace {

namespace json = boost::json;

DocumentAnswer scoreSheetsPdf(const DeskSession& session, const DocumentFonts& fonts,
                              const json::object& args) {
  std::string round = textArg(args, "round");
  // A missing round means all rounds, as in sheetsViewCommand, so the printed sheets match the
  // listed ones.
  if (round.empty()) round = "all";
  const Tournament& t = session.tournament();
  Result<std::string> pdf =
      buildScoreSheetsPdf(fonts, scoreSheetsInput(t, listedScoreSheetMatches(session, round)));
  if (!pdf.ok()) return DocumentAnswer{{}, {}, {}, pdf.error()};
  return DocumentAnswer{std::move(pdf).value(),
                        fileSlug(t.name) + "-score-sheets.pdf",
                        "Score sheets PDF downloaded.",
                        {}};
}

// The pool play schedule of every division in all-divisions mode, else of
// the current division.
DocumentAnswer schedulePdf(const DeskSession& session, const DocumentFonts& fonts) {
  const Tournament& t = session.tournament();
  Result<std::string> pdf =
      buildSchedulePdf(fonts, poolScheduleInput(t, session.divisionScope().divisionIds));
  if (!pdf.ok()) return DocumentAnswer{{}, {}, {}, pdf.error()};
  return DocumentAnswer{
      std::move(pdf).value(), fileSlug(t.name) + "-schedule.pdf", "Schedule PDF downloaded.", {}};
}

// The final results of every division, as the final results screen shows them.
DocumentAnswer resultsPdf(const DeskSession& session, const DocumentFonts& fonts) {
  const Tournament& t = session.tournament();
  // The desk recorded every draw the places need when the screen was shown;
  // a tie still without one is settled the same way every time.
  const RandomSource noDraw = [] { return 0.0; };
  Result<std::string> pdf =
      buildResultsPdf(fonts, resultsSheetInput(t, podiumsView(session, noDraw)));
  if (!pdf.ok()) return DocumentAnswer{{}, {}, {}, pdf.error()};
  return DocumentAnswer{
      std::move(pdf).value(), fileSlug(t.name) + "-results.pdf", "Results PDF downloaded.", {}};
}

// The brackets of the playoffs screen's divisions, one tree to a page.
DocumentAnswer bracketsPdf(const DeskSession& session, const DocumentFonts& fonts) {
  const Tournament& t = session.tournament();
  Result<std::string> pdf = buildBracketsPdf(fonts, bracketSheetInput(session));
  if (!pdf.ok()) return DocumentAnswer{{}, {}, {}, pdf.error()};
  return DocumentAnswer{
      std::move(pdf).value(), fileSlug(t.name) + "-brackets.pdf", "Brackets PDF downloaded.", {}};
}

// {round: "all" | "<n>"}: the score sheets screen.
Answer sheetsViewCommand(DeskSession& session, const json::object& args) {
  if (!session.isOpen()) return Answer{};
  std::string round = textArg(args, "round");
  if (round.empty()) round = "all";
  // {limit?: count of preview cards to make}
  std::optional<std::size_t> limit;
  // NaN and negative numbers fail the first comparison and huge ones the second, which keeps the
  // cast below in range; such a limit then counts as none. 2.7 becomes 2, and 0 is a real limit.
  if (const std::optional<double> n = numberArg(args, "limit"); n && *n >= 0 && *n < 1e9) {
    limit = static_cast<std::size_t>(*n);
  }
  Answer a;
  // The callback holds the session by reference and reads it only when run, so the session must
  // outlive the answer. The round is moved in because the local variable ends with this function.
  a.data = [&session, round = std::move(round), limit](JsonWriter& w) {
    writeSheetsView(w, session, round, limit);
  };
  return a;
}

// The final results screen.
Answer podiumsViewCommand(DeskSession& session, const json::object&) {
  if (!session.isOpen()) return Answer{};
  Answer a;
  a.data = [view = podiumsView(session, session.environment().random)](JsonWriter& w) {
    writePodiumsView(w, view);
  };
  return a;
}

constexpr SessionCommand kDocumentCommands[] = {
    {"sheetsView", sheetsViewCommand},
    {"podiumsView", podiumsViewCommand},
};

}  // namespace

std::span<const SessionCommand> documentCommands() { return kDocumentCommands; }

DocumentAnswer runDocumentCommand(const DeskSession& session, const DocumentFonts& fonts,
                                  std::string_view name, std::string_view argsJson) {
  if (!session.isOpen()) return DocumentAnswer{};
  json::monotonic_resource arena;
  std::optional<json::value> parsed = parseJson(argsJson, &arena);
  const json::object empty;
  const json::object& args = parsed && parsed->is_object() ? parsed->get_object() : empty;
  if (name == "scoreSheetsPdf") return scoreSheetsPdf(session, fonts, args);
  if (name == "schedulePdf") return schedulePdf(session, fonts);
  if (name == "resultsPdf") return resultsPdf(session, fonts);
  if (name == "bracketsPdf") return bracketsPdf(session, fonts);
  return DocumentAnswer{{}, {}, {}, "Unknown document: " + std::string(name) + "."};
}

}  // namespace kovarra
