#!/usr/bin/env python3
"""Writes the C++ tables behind core/text/unicode.h from the Unicode Character Database.

Usage: gen_unicode_tables.py UnicodeData.txt SpecialCasing.txt DerivedCoreProperties.txt OUT.cc

Every table is a sorted list of ranges, searched by binary search at run time:
  kWhiteSpace      general category Zs plus the ECMAScript extras (tab, LF, VT, FF, CR,
                   U+2028, U+2029, U+FEFF)
  kLetters         general category L*
  kNumbers         general category N*
  kCased           derived property Cased          (Final_Sigma context)
  kCaseIgnorable   derived property Case_Ignorable (Final_Sigma context)
  kLowerRanges     single code point lower-case mappings, as runs sharing one delta
  kLowerStrings    unconditional lower-case mappings to several code points
"""

import re
import sys

# Characters ECMAScript counts as white space or line terminators besides category Zs.
ECMASCRIPT_EXTRA_SPACE = [0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x2028, 0x2029, 0xFEFF]


def read_unicode_data(path):
    """Returns ({cp: category}, {cp: simple lower}) with First/Last blocks expanded."""
    categories = {}
    lower = {}
    block_start = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 15:
                continue
            cp = int(fields[0], 16)
            name, category = fields[1], fields[2]
            if name.endswith(", First>"):
                block_start = cp
                continue
            if name.endswith(", Last>"):
                for c in range(block_start, cp + 1):
                    categories[c] = category
                block_start = None
                continue
            categories[cp] = category
            if fields[13]:
                lower[cp] = [int(fields[13], 16)]
    return categories, lower


def read_special_lower(path):
    """Returns {cp: [lower code points]} for the unconditional mappings."""
    mappings = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            # code; lower; title; upper; [conditions;]
            if len(fields) > 4 and fields[4]:
                continue  # language-dependent or contextual (Final_Sigma lives in code)
            cp = int(fields[0], 16)
            mappings[cp] = [int(x, 16) for x in fields[1].split()]
    return mappings


def read_derived(path, wanted):
    """Returns the code points having derived property `wanted`."""
    points = set()
    pattern = re.compile(r"^([0-9A-F]+)(?:\.\.([0-9A-F]+))?\s*;\s*(\w+)")
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = pattern.match(line)
            if m and m.group(3) == wanted:
                first = int(m.group(1), 16)
                last = int(m.group(2) or m.group(1), 16)
                points.update(range(first, last + 1))
    return points


def read_version(path):
    with open(path, encoding="utf-8") as f:
        m = re.search(r"-(\d+\.\d+\.\d+)\.txt", f.readline())
    return m.group(1) if m else "unknown"


def to_ranges(points):
    ranges = []
    for cp in sorted(points):
        if ranges and ranges[-1][1] + 1 == cp:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    return ranges


def to_lower_runs(single):
    """Groups {cp: lower} into runs (first, last, delta, step): every step-th code point
    from first to last maps to itself plus delta."""
    runs = []
    for cp in sorted(single):
        delta = single[cp] - cp
        if runs:
            first, last, run_delta, step = runs[-1]
            gap = cp - last
            if run_delta == delta and (gap == step or (first == last and gap in (1, 2))):
                runs[-1] = [first, cp, delta, gap]
                continue
        runs.append([cp, cp, delta, 1])
    return runs


def utf8_literal(points):
    return "".join("\\x%02x" % b for b in "".join(map(chr, points)).encode("utf-8"))


def emit_ranges(out, name, ranges):
    out.append("const CodeRange %sData[] = {" % name)
    for first, last in ranges:
        out.append("    {0x%04X, 0x%04X}," % (first, last))
    out.append("};")
    out.append("const std::span<const CodeRange> %s{%sData};" % (name, name))
    out.append("")


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    unicode_data, special_casing, derived_core, out_path = argv[1:]
    categories, lower = read_unicode_data(unicode_data)
    lower.update(read_special_lower(special_casing))

    white_space = {cp for cp, gc in categories.items() if gc == "Zs"}
    white_space.update(ECMASCRIPT_EXTRA_SPACE)
    letters = {cp for cp, gc in categories.items() if gc.startswith("L")}
    numbers = {cp for cp, gc in categories.items() if gc.startswith("N")}
    single = {cp: m[0] for cp, m in lower.items() if len(m) == 1 and m[0] != cp}
    several = {cp: m for cp, m in lower.items() if len(m) > 1}

    out = [
        "// Generated by core/text/gen_unicode_tables.py from the Unicode Character",
        "// Database %s. Do not edit." % read_version(derived_core),
        '#include "core/text/unicode_tables.h"',
        "",
        "namespace kovarra::unicode_tables {",
        "",
    ]
    emit_ranges(out, "kWhiteSpace", to_ranges(white_space))
    emit_ranges(out, "kLetters", to_ranges(letters))
    emit_ranges(out, "kNumbers", to_ranges(numbers))
    emit_ranges(out, "kCased", to_ranges(read_derived(derived_core, "Cased")))
    emit_ranges(out, "kCaseIgnorable", to_ranges(read_derived(derived_core, "Case_Ignorable")))

    out.append("const LowerRun kLowerRunsData[] = {")
    for first, last, delta, step in to_lower_runs(single):
        out.append("    {0x%04X, 0x%04X, %d, %d}," % (first, last, delta, step))
    out.append("};")
    out.append("const std::span<const LowerRun> kLowerRuns{kLowerRunsData};")
    out.append("")
    out.append("const LowerString kLowerStringsData[] = {")
    for cp in sorted(several):
        out.append('    {0x%04X, "%s"},' % (cp, utf8_literal(several[cp])))
    out.append("};")
    out.append("const std::span<const LowerString> kLowerStrings{kLowerStringsData};")
    out.append("")
    out.append("}  // namespace kovarra::unicode_tables")

    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv)
