// The JSON forms of the import's records, as the interface sees them: the
// review (written after an inspection, read back as the operator edited it
// for the commit), and what the spreadsheet and PDF readers deliver.
#pragma once

#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/import/import_review.h"
#include "core/import/import_sources.h"

namespace kovarra {

std::string importReviewToJson(const ImportReview& review);

// The review as the interface sends it back; none when it is not a review.
std::optional<ImportReview> readImportReview(const boost::json::value& v);

// {"sheets": [{"name", "range": {"firstRow", "firstColumn", "lastRow",
// "lastColumn"} or null, "cells": [[row, column, text], …]}, …]}
std::vector<ReaderSheet> readReaderSheets(const boost::json::value& v);

// {"pages": [[{"str": text, "transform": [six numbers]}, …], …]}
std::vector<PdfPage> readPdfPages(const boost::json::value& v);

// A list of divisions or teams; elements that are not records are skipped.
std::vector<Division> readDivisionList(const boost::json::value* v);
std::vector<Team> readTeamList(const boost::json::value* v);

}  // namespace kovarra
