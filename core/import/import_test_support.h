// Small builders shared by the import's tests.
#pragma once

#include <string>
#include <vector>

#include "core/import/import_inspect.h"
#include "core/model/records.h"

namespace kovarra::import_test {

// Sets just the id and name; other fields keep their defaults.
inline Division division(std::string id, std::string name) {
  Division d;
  d.id = std::move(id);
  d.name = std::move(name);
  return d;
}

// The division id is stored unchecked, so a test can name a division that its context lacks.
inline Team team(std::string id, std::string divisionId, std::string name) {
  Team t;
  t.id = std::move(id);
  t.divisionId = std::move(divisionId);
  t.name = std::move(name);
  return t;
}

// Without a context, the text is inspected against an empty one.
inline ImportReview inspect(std::string_view text, ImportContext context = {}) {
  return inspectImportText(text, context);
}

}  // namespace kovarra::import_test
