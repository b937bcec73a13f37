/*
 * Turns stored tournaments into card texts and writes them as a JSON array. Dates and counts are
 * put into words while the cards are built, so the writer only copies strings.
 */
#include "core/operations/home_cards_view.h"

#include "core/operations/display.h"
#include "core/operations/record_counts.h"
#include "core/operations/view_writing.h"

namespace kovarra {

std::vector<HomeCard> homeCards(const std::vector<Tournament>& tournaments) {
  std::vector<HomeCard> cards;
  cards.reserve(tournaments.size());
  for (const Tournament& t : tournaments) {
    // The values follow the field order of HomeCard; the fields are all strings, so a swapped pair
    // would still compile and show under the wrong key.
    cards.push_back(HomeCard{t.id, formatTournamentDate(t.date), t.name, t.location,
                             counted(countOf(t.divisions), "divisions"),
                             counted(countOf(t.teams), "teams"),
                             formatJsNumber(t.courtCount) + " courts"});
  }
  return cards;
}

void writeHomeCards(JsonWriter& w, const std::vector<HomeCard>& cards) {
  w.beginArray();
  for (const HomeCard& card : cards) {
    w.beginObject();
    textField(w, "id", card.id);
    textField(w, "date", card.date);
    textField(w, "name", card.name);
    textField(w, "location", card.location);
    textField(w, "divisions", card.divisions);
    textField(w, "teams", card.teams);
    textField(w, "courts", card.courts);
    w.endObject();
  }
  w.endArray();
}

}  // namespace kovarra
