// The home screen's tournament cards: one per stored tournament, in the
// list's order, with its date as the desk shows it and its counts in words.
#pragma once

#include <string>
#include <vector>

#include "core/model/records.h"
#include "core/text/json_writer.h"

namespace kovarra {

struct HomeCard {
  std::string id;
  std::string date;  // "May 3, 2025"
  std::string name;
  std::string location;
  std::string divisions;  // "3 divisions"
  std::string teams;      // "12 teams"
  std::string courts;     // "4 courts"
};

// The cards of the tournaments, in their order.
std::vector<HomeCard> homeCards(const std::vector<Tournament>& tournaments);

// [{id, date, name, location, divisions, teams, courts}, …].
void writeHomeCards(JsonWriter& w, const std::vector<HomeCard>& cards);

}  // namespace kovarra
