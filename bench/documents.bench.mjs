#!/usr/bin/env node
// The printed documents on the large tournament, side by side: the
// WebAssembly core's score sheets (every scheduled match, two to a page) and
// pool play schedule (every division), and pdf-lib with @pdf-lib/fontkit
// drawing the same score sheets with the same five faces embedded whole.
// Then the documents of the day's end on the same event with every division
// playing off 24 teams (48 brackets of 32 places, one page each): the
// printed brackets and the final results. Prints the median and 90th
// percentile time of each and the size of the file each makes.
//
// Usage: node bench/documents.bench.mjs [tournament.json] [--runs N] [--warmup N]

import fontkit from "@pdf-lib/fontkit";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { performance } from "node:perf_hooks";
import { fileURLToPath } from "node:url";
import { PDFDocument, rgb } from "pdf-lib";
import { loadCore } from "../e2e/shared/wasm-core.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, "..");
const generated = join(root, "desk", "src", "core", "generated");
const fontsDir = join(root, "node_modules", "@expo-google-fonts");
const FACES = [
  "inter/400Regular/Inter_400Regular.ttf",
  "libre-baskerville/400Regular/LibreBaskerville_400Regular.ttf",
  "libre-baskerville/700Bold/LibreBaskerville_700Bold.ttf",
  "ibm-plex-mono/400Regular/IBMPlexMono_400Regular.ttf",
  "ibm-plex-mono/700Bold/IBMPlexMono_700Bold.ttf",
].map((path) => readFileSync(join(fontsDir, path)));

function options(argv) {
  const chosen = { input: join(here, "fixtures", "large-tournament.json"), runs: 5, warmup: 1 };
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === "--runs") chosen.runs = Number(argv[++i]);
    else if (argv[i] === "--warmup") chosen.warmup = Number(argv[++i]);
    else chosen.input = argv[i];
  }
  return chosen;
}

async function time(run, { runs, warmup }) {
  let size = 0;
  for (let i = 0; i < warmup; i += 1) size = (await run()).length;
  const times = [];
  for (let i = 0; i < runs; i += 1) {
    const start = performance.now();
    size = (await run()).length;
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.ceil(q * times.length) - 1)];
  return { median: at(0.5), p90: at(0.9), size };
}

let skippedFaces = 0;

// The same score sheets drawn with pdf-lib: the same positions, sizes,
// colours and fitting rules, on the sheet contents the desk lists.
async function pdfLibScoreSheets(sheets, title) {
  const doc = await PDFDocument.create();
  doc.registerFontkit(fontkit);
  doc.setTitle(title);
  doc.setSubject("Score sheets");
  // pdf-lib's fontkit cannot write the IBM Plex Mono faces whole (saving
  // fails with "Trying to access beyond buffer length"): those roles are
  // drawn with Inter there, so its file carries three faces where ours
  // carries five.
  const faces = [];
  for (const bytes of FACES.slice(0, 3)) faces.push(await doc.embedFont(bytes, { subset: false }));
  const serif = faces[2];
  const mono = faces[0];
  skippedFaces = FACES.length - faces.length;
  const c = (r, g, b) => rgb(r / 255, g / 255, b / 255);
  const ink = c(24, 53, 54),
    teal = c(22, 106, 97),
    meta = c(66, 99, 92);
  const line = c(223, 231, 224),
    score = c(113, 135, 128),
    cut = c(238, 243, 240);
  const fit = (font, text, size, max) => {
    const t = text.replace(/\s+/g, " ").trim() || "TBD";
    if (font.widthOfTextAtSize(t, size) <= max) return t;
    let k = t.length;
    while (k > 1 && font.widthOfTextAtSize(t.slice(0, k) + "...", size) > max) k -= 1;
    return t.slice(0, k).trimEnd() + "...";
  };
  const team = (page, name, top) => {
    let lines = null;
    let size = 14;
    for (let s = 18; s >= 14; s -= 0.5) {
      if (serif.widthOfTextAtSize(name, s) <= 376) {
        lines = [name];
        size = s;
        break;
      }
    }
    if (!lines) {
      const parts = name
        .split(" / ")
        .map((p) => p.trim())
        .filter(Boolean);
      if (parts.length >= 2 && parts.every((p) => serif.widthOfTextAtSize(p, 18) <= 376)) {
        lines = parts;
        size = 18;
      } else {
        lines = [fit(serif, name, 14, 376)];
      }
    }
    lines.forEach((text, i) =>
      page.drawText(fit(serif, text, size, 376), {
        x: 92,
        y: 792 - (top + i * 23) - size,
        size,
        font: serif,
        color: ink,
      }),
    );
    const y = 792 - (top + (lines.length - 1) * 11.5 + size + 3);
    page.drawLine({ start: { x: 482, y }, end: { x: 520, y }, thickness: 1.2, color: score });
  };
  const sheet = (page, s, S) => {
    page.drawText(s.court, { x: 64, y: 792 - S - 16, size: 16, font: mono, color: teal });
    const w = mono.widthOfTextAtSize(s.time, 16);
    page.drawText(s.time, { x: 548 - w, y: 792 - S - 16, size: 16, font: mono, color: teal });
    page.drawLine({
      start: { x: 64, y: 792 - S - 40 },
      end: { x: 548, y: 792 - S - 40 },
      thickness: 1,
      color: line,
    });
    team(page, s.teamA, S + 94);
    team(page, s.teamB, S + 147);
    page.drawLine({
      start: { x: 64, y: 792 - S - 202 },
      end: { x: 548, y: 792 - S - 202 },
      thickness: 1,
      color: line,
    });
    page.drawText(fit(mono, s.footer, 13, 484), {
      x: 64,
      y: 792 - S - 244 - 13,
      size: 13,
      font: mono,
      color: meta,
    });
  };
  for (let i = 0; i < sheets.length; i += 2) {
    const page = doc.addPage([612, 792]);
    sheet(page, sheets[i], 68);
    if (sheets[i + 1]) sheet(page, sheets[i + 1], 464);
    page.drawLine({
      start: { x: 32, y: 396 },
      end: { x: 580, y: 396 },
      thickness: 0.5,
      color: cut,
    });
  }
  return doc.save();
}

const chosen = options(process.argv.slice(2));
const core = await loadCore();
const envelope = JSON.parse(readFileSync(chosen.input, "utf8"));
const session = new core.Session();
const opened = JSON.parse(session.run("open", JSON.stringify({ tournament: envelope.tournament })));
if (opened.error) throw new Error(opened.error);
session.run("navigateTo", JSON.stringify({ section: "sheets" }));
const pack = new Uint8Array(readFileSync(join(generated, "document-fonts.bin")));
const fontStart = performance.now();
const fontFailure = session.loadDocumentFonts(pack);
if (fontFailure) throw new Error(fontFailure);
const fontMs = performance.now() - fontStart;

// The sheet contents as the PDF prints them (the preview's dash and dot
// become the printed hyphens).
const view = JSON.parse(session.run("sheetsView", JSON.stringify({ round: "all" }))).data;
const sheets = view.cards.map((card) => ({
  ...card,
  court: card.court === "Court " ? "Court -" : card.court,
  footer: card.footer.replace(" — ", " - ").replace(" · Round ", " - Round "),
}));

// The same event with its brackets built: 24 playoff teams per division.
const playoffs = new core.Session();
const withPlayoffs = {
  ...envelope.tournament,
  divisions: envelope.tournament.divisions.map((d) => ({ ...d, playoffTeamCount: 24 })),
};
if (JSON.parse(playoffs.run("open", JSON.stringify({ tournament: withPlayoffs }))).error)
  throw new Error("could not open the event with playoffs");
playoffs.run("navigateTo", JSON.stringify({ section: "playoffs" }));
const built = JSON.parse(playoffs.run("generateBrackets", "{}"));
if (built.error) throw new Error(built.error);
playoffs.loadDocumentFonts(pack);
const divisionCount = withPlayoffs.divisions.length;

const made =
  (name, args, from = session) =>
  () => {
    const answer = from.document(name, JSON.stringify(args));
    if (answer.error) throw new Error(answer.error);
    return answer.bytes;
  };
const rows = [
  [`core (wasm): score sheets, ${sheets.length} sheets`, made("scoreSheetsPdf", { round: "all" })],
  [
    "pdf-lib: the same score sheets",
    () => pdfLibScoreSheets(sheets, `${envelope.tournament.name} score sheets`),
  ],
  ["core (wasm): schedule, every division", made("schedulePdf", {})],
  [`core (wasm): brackets, ${divisionCount} of 32 places`, made("bracketsPdf", {}, playoffs)],
  [`core (wasm): final results, ${divisionCount} divisions`, made("resultsPdf", {}, playoffs)],
];

console.log(
  `tournament: ${chosen.input}; ${chosen.runs} timed runs after ${chosen.warmup} warm-up`,
);
console.log(`core (wasm): font pack read once in ${fontMs.toFixed(1)} ms`);
console.log("\ndocument                                      median ms   p90 ms       bytes");
const results = [];
for (const [label, run] of rows) {
  const r = await time(run, chosen);
  results.push(r);
  console.log(
    `${label.padEnd(44)} ${r.median.toFixed(1).padStart(10)} ${r.p90.toFixed(1).padStart(8)} ${String(r.size).padStart(11)}`,
  );
}
const [ours, theirs] = results;
console.log(
  `\nscore sheets: core is ${(theirs.median / ours.median).toFixed(1)}x faster than pdf-lib, ` +
    `its file ${((100 * ours.size) / theirs.size).toFixed(0)}% of pdf-lib's size`,
);
if (skippedFaces > 0)
  console.log(`pdf-lib could not embed ${skippedFaces} of the 5 faces (see pdfLibScoreSheets)`);
session.delete();
playoffs.delete();
