// Every fixed sentence of the import review, in one place: the reasons for
// rows set aside and sheets set aside, the reasons and warnings of proposed
// teams, and the review's own notes.
#pragma once

namespace kovarra {

// Rows set aside.
inline constexpr const char* kIgnoredTitle = "Title or preamble row.";
// Each constant is a pointer to a string literal, which lives as long as the program; callers must
// not free or modify it.
inline constexpr const char* kIgnoredRepeatedHeader = "Repeated header row.";
inline constexpr const char* kIgnoredDivisionMarker = "Division section marker.";
// A group marker opens a block without naming a division, as "Pool A" does, so it needs a sentence
// apart from the division marker's.
inline constexpr const char* kIgnoredGroupMarker = "Unlabeled group marker.";
inline constexpr const char* kIgnoredNoise = "Instruction, contact, or total row.";
inline constexpr const char* kIgnoredNothing = "No division or team value could be identified.";
inline constexpr const char* kIgnoredHeaderOrInstruction = "Header or instruction row.";
inline constexpr const char* kIgnoredSectionHeader = "Section header row.";
inline constexpr const char* kIgnoredWithdrawn =
    "Marked withdrawn, cancelled, refunded, or waitlisted.";

// Sheets set aside and columns not read.
inline constexpr const char* kSheetNameSetAside =
    "The sheet name suggests notes, instructions, scores, or unrelated data.";
inline constexpr const char* kSheetEmpty = "The sheet has no values.";
// Unlike the sentence for an empty sheet, this one is for a sheet that has values.
inline constexpr const char* kSheetNoTeams = "No team-like rows were found.";
inline constexpr const char* kColumnMetadata =
    "Contact, payment, rating, or other metadata is not imported.";
inline constexpr const char* kColumnNoRole = "The header names nothing the import reads.";
inline constexpr const char* kColumnBesideTable =
    "A second table beside the first is not imported.";
// ImportSheet::hidden holds this state; it is false unless a reader sets it.
inline constexpr const char* kSheetHidden = "The sheet is hidden in the workbook.";

// Reasons of proposed teams.
inline constexpr const char* kReasonLabelDivision =
    "Read the division from a column or section label.";
inline constexpr const char* kReasonSheetDivision = "Used the sheet name as the division.";
inline constexpr const char* kReasonNeedsDivision = "A division still needs to be selected.";
inline constexpr const char* kReasonIdentifierTeams =
    "Combined participant rows that shared the same team identifier.";
inline constexpr const char* kReasonTeamColumn = "Used the explicit team column.";
inline constexpr const char* kReasonNameColumn =
    "Used the participant/name column as the team name.";
// The escapes are curly quotation marks around the separator, so the reader sees the spaces on
// both sides of the slash.
inline constexpr const char* kReasonJoinedColumns =
    "Joined participant columns with \u201C / \u201D.";
inline constexpr const char* kReasonColumnHeaderDivision =
    "Used the division name from the column header.";
inline constexpr const char* kReasonSectionMarker = "Used the most recent division section marker.";
inline constexpr const char* kReasonJoinedAdjacent = "Joined adjacent values with \u201C / \u201D.";
// For example, "3.5 Men" and "Men's 3.5" both normalize to "3.5 men".
inline constexpr const char* kReasonMatchedDivision =
    "Matched an existing division after normalizing case, punctuation, and word order.";
// For example, "Ladies 10" normalizes to "10 women".
inline constexpr const char* kReasonNormalizedDivision =
    "Normalized a common division abbreviation or spelling variation.";
inline constexpr const char* kReasonCarriedDivision =
    "The division cell was empty; carried the division from the row above.";

// Warnings of proposed teams.
inline constexpr const char* kWarningChooseDivision =
    "Choose a division before importing this row.";
inline constexpr const char* kWarningChooseTeam =
    "Choose or enter a team name before importing this row.";
// The duplicate warnings, each followed by what the row duplicates (see
// import_review.cc).
inline constexpr const char* kWarningExistingTeam = "This team already exists in the tournament";
// Opens with the full stop that the first part lacks, because the text naming the duplicate goes
// between the two.
inline constexpr const char* kWarningExistingTeamEnd =
    ". Choose Include anyway only if this is intentional.";
// The 200 is plain text here and does not follow a limit changed elsewhere. The two literals join
// into one, so the space after "before" must stay.
inline constexpr const char* kWarningNameTooLong =
    "This row's division or team name has more than 200 characters. Shorten it before "
    "importing this row.";
// Has no full stop, since what the row duplicates is added after it; text appended directly must
// bring its own space or punctuation.
inline constexpr const char* kWarningSourceDuplicate =
    "This team appears more than once in the selected source rows";
// The trailing space is part of the sentence, so the text that follows can be appended directly.
inline constexpr const char* kWarningLikelyDuplicate = "This may be the same team as ";

// Review-wide notes.
inline constexpr const char* kWarningNothingReady =
    "No rows are ready to import yet. Select a sheet or resolve the flagged rows.";

}  // namespace kovarra
