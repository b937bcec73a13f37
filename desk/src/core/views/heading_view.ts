// The shape of the core's "heading": the sidebar's heading of the open
// tournament, its date as the desk shows it.

export interface Heading {
  name: string;
  date: string;
  location: string;
}
