// The real WebAssembly core (built by scripts/build-wasm) must agree with the
// browser wherever the desk relies on the two giving the same answer.
import { beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "./core";

let core: Core;
beforeAll(async () => {
  core = await loadCore();
});

// A small seeded generator (mulberry32), so every run checks the same values.
function random(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function doubleFromBits(high: number, low: number): number {
  const view = new DataView(new ArrayBuffer(8));
  view.setUint32(0, high >>> 0);
  view.setUint32(4, low >>> 0);
  return view.getFloat64(0);
}

describe("formatJsNumber", () => {
  const tricky = [
    0,
    -0,
    4.0,
    -4,
    0.1,
    0.2 + 0.1,
    1 / 3,
    -2 / 3,
    100,
    123456789,
    1e20,
    1e21,
    999999999999999900000,
    123456789012345680000,
    1.5e21,
    1e-6,
    1e-7,
    0.000001234,
    1.5e-7,
    -1.5e-7,
    2 ** 53,
    2 ** 53 + 2,
    -(2 ** 63),
    2 ** 64,
    Number.MAX_SAFE_INTEGER,
    Number.MAX_VALUE,
    Number.MIN_VALUE,
    2.2250738585072014e-308,
    2.225073858507201e-308,
    1e308,
    1e-323,
    5e-324,
    9007199254740993,
    0.5,
    2.5,
    1.7976931348623157e308,
    Number.EPSILON,
    NaN,
    Infinity,
    -Infinity,
  ];

  it.each(tricky.map((n) => [String(n), n]))("writes %s as String() does", (_, n) => {
    expect(core.formatJsNumber(n)).toBe(String(n));
  });

  it("agrees with String() on thousands of seeded doubles of every magnitude", () => {
    const next = random(20240607);
    const word = () => Math.floor(next() * 4294967296);
    const values: number[] = [];
    for (let i = 0; i < 1500; i++) values.push(doubleFromBits(word(), word())); // any bits
    for (let i = 0; i < 500; i++) values.push(doubleFromBits(word() & 0x800fffff, word())); // subnormal
    for (let i = 0; i < 500; i++) values.push(Math.floor(2 ** (53 + next() * 20) * (1 + next()))); // integers past 2^53
    for (let i = 0; i < 1500; i++) {
      // few significant digits at every scale, as typed numbers have
      const digits = Math.floor(next() * 10 ** (1 + Math.floor(next() * 17)));
      const exponent = Math.floor(next() * 80) - 40;
      values.push(Number(`${next() < 0.5 ? "-" : ""}${digits}e${exponent}`));
    }
    const mismatches = values
      .map((n) => ({ n: String(n), core: core.formatJsNumber(n) }))
      .filter(({ n, core }) => n !== core);
    expect(mismatches).toEqual([]);
  });
});

describe("decodeUtf8", () => {
  const text = (s: string) => [...new TextEncoder().encode(s)];
  const cases: [string, number[]][] = [
    ["nothing", []],
    ["a byte-order mark alone", [0xef, 0xbb, 0xbf]],
    ["a byte-order mark before text", [0xef, 0xbb, 0xbf, 0x41]],
    ["a second byte-order mark", [0xef, 0xbb, 0xbf, 0xef, 0xbb, 0xbf, 0x41]],
    ["a lone continuation byte", [0x41, 0x80, 0x42, 0xbf]],
    ["a truncated two-byte sequence", [0xc2]],
    ["a truncated three-byte sequence", [0x61, 0xe2, 0x82, 0x62]],
    ["a truncated four-byte sequence", [0xf0, 0x9f, 0x98, 0x41]],
    ["an overlong slash", [0xc0, 0xaf, 0xe0, 0x80, 0xaf, 0xf0, 0x80, 0x80, 0xaf]],
    ["an E0 lead with a low second byte", [0xe0, 0x9f, 0x80]],
    ["encoded surrogates", [0xed, 0xa0, 0x80, 0xed, 0xbf, 0xbf]],
    ["the edges around the surrogates", [0xed, 0x9f, 0xbf, 0xee, 0x80, 0x80]],
    ["code points past U+10FFFF", [0xf4, 0x90, 0x80, 0x80, 0xf5, 0x80, 0x80, 0x80]],
    ["the last code point", [0xf4, 0x8f, 0xbf, 0xbf]],
    ["bytes never used", [0xfe, 0xff, 0xc1, 0xf8, 0x88, 0x80, 0x80, 0x80, 0x80]],
    ["NUL bytes", [0x61, 0x00, 0x62, 0x00]],
    ["valid text of every width", text("a é € 😀 Ｋ")],
    [
      "a long text with bad bytes throughout",
      [...text("Pool play — "), 0xff, ...text("😀"), 0xe2, 0x82, ...text(" Ω and more after it")],
    ],
  ];

  it.each(cases)("reads %s as TextDecoder does", (_, bytes) => {
    const input = new Uint8Array(bytes);
    expect(core.decodeUtf8(input)).toBe(new TextDecoder().decode(input));
  });

  it("agrees with TextDecoder on seeded random bytes", () => {
    const next = random(77);
    const interesting = [
      0x00, 0x41, 0x7f, 0x80, 0xbf, 0xc0, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff,
    ];
    const mismatches: number[][] = [];
    for (let i = 0; i < 1000; i++) {
      const bytes = new Uint8Array(Math.floor(next() * 40));
      for (let j = 0; j < bytes.length; j++) {
        bytes[j] =
          next() < 0.5
            ? interesting[Math.floor(next() * interesting.length)]!
            : Math.floor(next() * 256);
      }
      if (core.decodeUtf8(bytes) !== new TextDecoder().decode(bytes)) mismatches.push([...bytes]);
    }
    expect(mismatches).toEqual([]);
  });
});

describe("compareUtf16", () => {
  const order = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);
  const pairs: [string, string][] = [
    ["", ""],
    ["", "a"],
    ["ab", "abc"],
    ["Z", "a"],
    ["e", "é"],
    ["😀", "\uff01"],
    ["😀", "\uffff"],
    ["\ue000", "\u{10000}"],
    ["\ud7ff", "\u{10000}"],
    ["a😀", "a\ufffd"],
    ["😀", "😁"],
    ["\u{10ffff}", "\uffff"],
    ["a\0", "a"],
    ["team 😀 one", "team \uff4b one"],
  ];

  it.each(pairs)("orders %j and %j as JavaScript's < does", (a, b) => {
    expect(Math.sign(core.compareUtf16(a, b))).toBe(order(a, b));
    expect(Math.sign(core.compareUtf16(b, a))).toBe(order(b, a));
  });

  it("agrees with < on seeded random texts around the surrogate range", () => {
    const next = random(5);
    const units = [
      "a",
      "z",
      "\u00e9",
      "\ud7ff",
      "\ue000",
      "\uff01",
      "\uffff",
      "😀",
      "\u{10000}",
      "\u{10ffff}",
    ];
    const pick = () => {
      let s = "";
      for (let n = Math.floor(next() * 4); n > 0; n--)
        s += units[Math.floor(next() * units.length)];
      return s;
    };
    const wrong: [string, string][] = [];
    for (let i = 0; i < 2000; i++) {
      const a = pick();
      const b = pick();
      if (Math.sign(core.compareUtf16(a, b)) !== order(a, b)) wrong.push([a, b]);
    }
    expect(wrong).toEqual([]);
  });
});

describe("text crossing into the core", () => {
  it("turns a lone surrogate into U+FFFD without touching its neighbours", () => {
    expect(core.toLowerCase("A\ud800B")).toBe("a\ufffdb");
    expect(core.toLowerCase("A\udc00")).toBe("a\ufffd");
    expect(core.compareUtf16("\ud800", "\ufffd")).toBe(0);
  });

  it.each([
    ["ÀÉÎ ΟΔΥΣΣΕΥΣ", "àéî οδυσσευς"],
    ["ΣΑΣ Σ", "σας σ"],
    ["İSTANBUL", "i̇stanbul"],
    ["𐐀𐐁 Ｋ", "𐐨𐐩 ｋ"],
  ])("lower-cases %s across the boundary", (input, lower) => {
    expect(core.toLowerCase(input)).toBe(lower);
    expect(lower).toBe(input.toLowerCase());
  });

  const spaces = [
    ..."\t\n\v\f\r \u00a0\u1680\u2000\u2005\u200a\u2028\u2029\u202f\u205f\u3000\ufeff",
  ];
  const notSpaces = ["\u0085", "\u180e", "\u200b", "\u2060", "x"];
  it.each([...spaces, ...notSpaces].map((c) => [`U+${c.codePointAt(0)!.toString(16)}`, c]))(
    "trims and tests %s for blankness as String.prototype.trim does",
    (_, c) => {
      const padded = `${c}${c}Team one${c}`;
      expect(core.trim(padded)).toBe(padded.trim());
      expect(core.isBlank(c + c)).toBe((c + c).trim() === "");
    },
  );
});
