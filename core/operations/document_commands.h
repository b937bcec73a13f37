// The desk's document commands: each makes a printed document of the open
// tournament and answers its bytes with the file name to offer and the notice
// to show once it is delivered, or the error sentence to show. A document
// command changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "core/documents/document_fonts.h"
#include "core/operations/desk_session.h"

namespace kovarra {

struct DocumentAnswer {
  std::string bytes;     // the document; empty when none was made
  std::string fileName;  // "{slug}-score-sheets.pdf", "{slug}-schedule.pdf", …
  std::string notice;    // shown after the file is delivered
  std::string error;     // shown instead, when not empty
};

// Runs the named document command with its JSON arguments:
//   "scoreSheetsPdf" {round}: the listed matches of the score sheets screen;
//   "schedulePdf" {}: the pool play schedule of the divisions in view;
//   "resultsPdf" {}: the final results of every division;
//   "bracketsPdf" {}: the brackets of the playoffs screen's divisions.
// Without an open tournament nothing is made and nothing is said.
DocumentAnswer runDocumentCommand(const DeskSession& session, const DocumentFonts& fonts,
                                  std::string_view name, std::string_view argsJson);

}  // namespace kovarra
