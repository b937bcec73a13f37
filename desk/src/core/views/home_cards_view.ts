// The shape of the core's "homeCards" view: one card per stored tournament.

export interface HomeCard {
  id: string;
  date: string;
  name: string;
  location: string;
  divisions: string;
  teams: string;
  courts: string;
}
