#!/usr/bin/env node
// Writes bench/fixtures/large-tournament.json: the backup file of a large,
// fully played pool day, used by the tournament read/write benchmarks. 48
// divisions of 24 teams in 4 pools of 6, 6 pool rounds of 3 matches per pool
// (3,456 matches), every match scheduled on one of 24 courts and completed,
// some standings draws, and the generation baselines a generated day keeps.
//
// The output is deterministic: a seeded generator and fixed instants, so every
// run writes the same bytes. A smaller event of the same shape comes from
// --divisions N and --pools N (pools of 6 teams each), e.g. the mid-size
// event of 12 divisions of 12 teams: --divisions 12 --pools 2.
// Usage: node bench/generate-large-tournament.mjs [out] [--divisions N] [--pools N]

import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
function options(argv) {
  const chosen = { out: join(here, "fixtures", "large-tournament.json"), divisions: 48, pools: 4 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--divisions") chosen.divisions = Number(argv[++i]);
    else if (argv[i] === "--pools") chosen.pools = Number(argv[++i]);
    else chosen.out = argv[i];
  }
  for (const name of ["divisions", "pools"]) {
    const count = chosen[name];
    if (!Number.isInteger(count) || count < 1)
      throw new Error(`--${name} takes a count of 1 or more`);
  }
  return chosen;
}

const chosen = options(process.argv.slice(2));
const outPath = chosen.out;

const DIVISION_COUNT = chosen.divisions;
const POOL_COUNT = chosen.pools;
const TEAMS_PER_DIVISION = POOL_COUNT * 6;
const POOL_ROUND_COUNT = 6;
const COURT_COUNT = 24;
const WARMUP_MINUTES = 2;
const GAME_MINUTES = 13;
const MINIMUM_REST_MINUTES = 15;

const DATE = "2025-06-14";
const CREATED_AT = "2025-05-02T18:04:11.512Z";
const UPDATED_AT = "2025-06-15T03:41:27.089Z";
const EXPORTED_AT = "2025-06-15T03:42:00.004Z";
// Play starts at 08:00 local (Central daylight time, UTC−5).
const FIRST_START_MS = Date.parse(`${DATE}T13:00:00.000Z`);

// ---- Seeded generator (mulberry32): the same sequence on every run.

function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const random = mulberry32(0x6b6f7661);
const pick = (list) => list[Math.floor(random() * list.length)];
const randomInt = (low, high) => low + Math.floor(random() * (high - low + 1));

// A fraction in [0, 1) with all 53 bits used, so it prints at full precision.
function fullFraction() {
  const high = Math.floor(random() * 2 ** 26);
  const low = Math.floor(random() * 2 ** 27);
  return (high * 2 ** 27 + low) / 2 ** 53;
}

// A version 4 UUID built from the generator.
function uuid() {
  const hex = [];
  for (let i = 0; i < 32; i += 1) hex.push(Math.floor(random() * 16).toString(16));
  hex[12] = "4";
  hex[16] = "89ab"[Math.floor(random() * 4)];
  const s = hex.join("");
  return `${s.slice(0, 8)}-${s.slice(8, 12)}-${s.slice(12, 16)}-${s.slice(16, 20)}-${s.slice(20)}`;
}

// ---- Names.

const EVENTS = ["Mixed", "Men's", "Women's"];
const LEVELS = ["3.0", "3.5", "4.0", "4.5"];
const AGES = ["Open", "19+", "50+", "65+"];
// Some divisions carry the name the local club gives them.
const LOCAL_EVENTS = { Mixed: "Mixte", "Men's": "Hommes", "Women's": "Femmes" };

const FIRST_NAMES = [
  "Ana",
  "Ben",
  "Carla",
  "Dev",
  "Elena",
  "Farah",
  "Grant",
  "Hana",
  "Ivan",
  "Jules",
  "Keiko",
  "Liam",
  "Maya",
  "Noah",
  "Olga",
  "Priya",
  "Quinn",
  "Rosa",
  "Sam",
  "Tara",
  "Uma",
  "Victor",
  "Wren",
  "Xavier",
  "Yusuf",
  "Zoë",
  "José",
  "Chloé",
  "François",
  "Søren",
  "Łukasz",
  "Björn",
  "Iñaki",
  "Mª Ángeles",
  "Ægir",
  "Renée",
];
const LAST_NAMES = [
  "Adams",
  "Baker",
  "Chen",
  "Diaz",
  "Evans",
  "Fischer",
  "Garcia",
  "Hughes",
  "Ito",
  "Jensen",
  "Kowalski",
  "Lopez",
  "Martin",
  "Nakamura",
  "Okafor",
  "Patel",
  "Reyes",
  "Singh",
  "Thompson",
  "Usman",
  "Vargas",
  "Walker",
  "Young",
  "Zhang",
  "Müller",
  "Núñez",
  "Ólafsdóttir",
  "Nguyễn",
  "Dvořák",
  "Åberg",
  "Gómez",
  "O'Brien",
];

const playerName = () => `${pick(FIRST_NAMES)} ${pick(LAST_NAMES)}`;

function divisionName(index) {
  const event = EVENTS[index % EVENTS.length];
  const level = LEVELS[Math.floor(index / EVENTS.length) % LEVELS.length];
  const age = AGES[Math.floor(index / (EVENTS.length * LEVELS.length))];
  const shown = index % 7 === 3 ? LOCAL_EVENTS[event] : event;
  return `${shown} ${level} — ${age}`;
}

// ---- Instants.

const pad = (n, width = 2) => String(n).padStart(width, "0");

// A UTC instant as the desk stores it: "YYYY-MM-DDTHH:MM:SS.sssZ".
const instant = (ms) => new Date(ms).toISOString();

// A local date-time "YYYY-MM-DDTHH:MM" on the tournament's date.
const localTime = (minutes) => `${DATE}T${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}`;

// ---- Pool play.

// The pairings of a round of six teams (circle method); a sixth round plays
// the first again with the sides swapped.
function roundPairings(round) {
  const base = ((round - 1) % 5) + 1;
  const order = [0];
  for (let i = 0; i < 5; i += 1) order.push(1 + ((i + base - 1) % 5));
  const pairs = [
    [order[0], order[5]],
    [order[1], order[4]],
    [order[2], order[3]],
  ];
  return round > 5 ? pairs.map(([a, b]) => [b, a]) : pairs;
}

// A finished game: one side reaches 11 (or wins by two past it).
function finalScore() {
  const loser = randomInt(0, 13);
  const winner = loser >= 10 ? loser + 2 : 11;
  return random() < 0.5 ? [winner, loser] : [loser, winner];
}

// ---- The record.

const tournamentId = uuid();
const tournament = {
  id: tournamentId,
  name: "Great Lakes Summer Slam — Open Championships",
  date: DATE,
  location: "Riverside Racquet Center, Courts 1–24",
  courtCount: COURT_COUNT,
  createdAt: CREATED_AT,
  updatedAt: UPDATED_AT,
  divisions: [],
  teams: [],
  pools: [],
  poolMemberships: [],
  matches: [],
  playoffMatches: [],
  standingsDraws: {},
  generation: {
    pools: {},
    schedule: { courtCount: COURT_COUNT, divisions: {} },
  },
};

// Every pool match, in generation order, before the schedule places it.
const unplaced = [];

for (let d = 0; d < DIVISION_COUNT; d += 1) {
  const divisionId = uuid();
  // Divisions start in waves of eight, an hour apart.
  const startTime = localTime(8 * 60 + Math.floor(d / 8) * 60);
  const division = {
    id: divisionId,
    tournamentId,
    name: divisionName(d),
    startTime,
    poolCount: POOL_COUNT,
    poolRoundCount: POOL_ROUND_COUNT,
    warmupMinutes: WARMUP_MINUTES,
    gameMinutes: GAME_MINUTES,
    minimumRestMinutes: MINIMUM_REST_MINUTES,
    playoffTeamCount: 8,
  };
  tournament.divisions.push(division);

  const teamIds = [];
  for (let i = 0; i < TEAMS_PER_DIVISION; i += 1) {
    const team = { id: uuid(), divisionId, name: `${playerName()} / ${playerName()}` };
    tournament.teams.push(team);
    teamIds.push(team.id);
  }

  const perPool = TEAMS_PER_DIVISION / POOL_COUNT;
  const layout = [];
  for (let p = 0; p < POOL_COUNT; p += 1) {
    const pool = { id: uuid(), divisionId, name: `Pool ${"ABCD"[p]}`, sortOrder: p };
    tournament.pools.push(pool);
    // Snake seeding: team i goes to pool i mod 4, reversed every other pass.
    const members = teamIds.filter((_, i) => {
      const pass = Math.floor(i / POOL_COUNT);
      const slot = i % POOL_COUNT;
      return (pass % 2 === 0 ? slot : POOL_COUNT - 1 - slot) === p;
    });
    for (const teamId of members) tournament.poolMemberships.push({ poolId: pool.id, teamId });
    layout.push({ id: pool.id, sortOrder: p, teamIds: members });

    for (let round = 1; round <= POOL_ROUND_COUNT; round += 1) {
      for (const [a, b] of roundPairings(round)) {
        unplaced.push({
          divisionIndex: d,
          round,
          poolId: pool.id,
          divisionId,
          a: members[a],
          b: members[b],
        });
      }
    }

    // A tie or two settled by a draw in some pools.
    if ((d + p) % 4 === 0) {
      tournament.standingsDraws[`${pool.id}:${members[1]}:${members[2]}`] = fullFraction();
      if (d % 3 === 0) {
        tournament.standingsDraws[`${pool.id}:${members[3]}:${members[4]}:${members[5]}`] =
          fullFraction();
      }
    }
  }

  const sortedTeamIds = [...teamIds].sort();
  tournament.generation.pools[divisionId] = {
    poolCount: POOL_COUNT,
    teamIds: sortedTeamIds,
    poolSizes: Array(POOL_COUNT).fill(perPool),
  };
  tournament.generation.schedule.divisions[divisionId] = {
    poolCount: POOL_COUNT,
    poolRoundCount: POOL_ROUND_COUNT,
    startTime,
    warmupMinutes: WARMUP_MINUTES,
    gameMinutes: GAME_MINUTES,
    minimumRestMinutes: MINIMUM_REST_MINUTES,
    teamIds: sortedTeamIds,
    pools: layout,
  };
}

// The schedule: round by round across all divisions, each match on the next
// free court, a slot lasting warm-up plus game. 3,456 matches on 24 courts
// take 144 slots, so play runs on past the day; only the size matters here.
const slotMs = (WARMUP_MINUTES + GAME_MINUTES) * 60_000;
const byRound = [...unplaced].sort(
  (x, y) => x.round - y.round || x.divisionIndex - y.divisionIndex,
);
byRound.forEach((m, i) => {
  const [scoreA, scoreB] = finalScore();
  tournament.matches.push({
    id: uuid(),
    divisionId: m.divisionId,
    matchType: "pool",
    poolId: m.poolId,
    roundNumber: m.round,
    teamAId: m.a,
    teamBId: m.b,
    status: "completed",
    scheduledStartTime: instant(FIRST_START_MS + Math.floor(i / COURT_COUNT) * slotMs),
    courtNumber: (i % COURT_COUNT) + 1,
    scoreA,
    scoreB,
  });
});

const envelope = { format: "meloran", schemaVersion: 1, exportedAt: EXPORTED_AT, tournament };
const text = JSON.stringify(envelope, null, 2);

mkdirSync(dirname(outPath), { recursive: true });
writeFileSync(outPath, text);

const bytes = Buffer.byteLength(text);
console.log(
  `wrote ${relative(process.cwd(), outPath) || outPath}: ${bytes} bytes ` +
    `(${(bytes / 1024 / 1024).toFixed(2)} MiB), ${tournament.divisions.length} divisions, ` +
    `${tournament.teams.length} teams, ${tournament.matches.length} matches`,
);
