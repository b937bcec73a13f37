#!/usr/bin/env python3
"""Writes the C++ tables behind core/text/unicode.h from the Unicode Character Database.

Usage: gen_unicode_tables.py UnicodeData.txt SpecialCasing.txt DerivedCoreProperties.txt
                             CompositionExclusions.txt OUT.cc

Every table is a sorted list of ranges, searched by binary search at run time:
  kWhiteSpace      general category Zs plus the ECMAScript extras (tab, LF, VT, FF, CR,
                   U+2028, U+2029, U+FEFF)
  kLetters         general category L*
  kNumbers         general category N*
  kCased           derived property Cased          (Final_Sigma context)
  kCaseIgnorable   derived property Case_Ignorable (Final_Sigma context)
  kLowerRanges     single code point lower-case mappings, as runs sharing one delta
  kLowerStrings    unconditional lower-case mappings to several code points
  kCombiningClasses canonical combining class of every non-starter, as runs of one class
  kDecompositions  full canonical decomposition of every code point that has one (Hangul
                   syllables excepted: they decompose by formula), as offsets into
                   kDecompositionPoints
  kCompositions    primary composites: the pairs (first, second) that canonical composition
                   joins, sorted by the pair (a decomposition of two that is neither excluded,
                   a singleton nor starting with a non-starter)
  kNfcUnstable     code points that may change under composition: non-starters, characters
                   that never stay composed, and the second halves of composite pairs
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


def read_canonical(path):
    """Returns ({cp: combining class}, {cp: [canonical decomposition]}) without First/Last blocks."""
    classes = {}
    decompositions = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 15:
                continue
            cp = int(fields[0], 16)
            if int(fields[3]):
                classes[cp] = int(fields[3])
            if fields[5] and not fields[5].startswith("<"):
                decompositions[cp] = [int(x, 16) for x in fields[5].split()]
    return classes, decompositions


def read_exclusions(path):
    """Returns the code points listed in CompositionExclusions.txt."""
    points = set()
    pattern = re.compile(r"^([0-9A-F]+)(?:\.\.([0-9A-F]+))?")
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = pattern.match(line)
            if m:
                first = int(m.group(1), 16)
                points.update(range(first, int(m.group(2) or m.group(1), 16) + 1))
    return points


def full_decomposition(cp, decompositions):
    if cp not in decompositions:
        return [cp]
    out = []
    for part in decompositions[cp]:
        out.extend(full_decomposition(part, decompositions))
    return out


def to_class_runs(classes):
    runs = []
    for cp in sorted(classes):
        if runs and runs[-1][1] + 1 == cp and runs[-1][2] == classes[cp]:
            runs[-1][1] = cp
        else:
            runs.append([cp, cp, classes[cp]])
    return runs


def emit_normalization(out, unicode_data, composition_exclusions):
    classes, decompositions = read_canonical(unicode_data)
    excluded = read_exclusions(composition_exclusions)

    out.append("const CombiningClassRun kCombiningClassesData[] = {")
    for first, last, ccc in to_class_runs(classes):
        out.append("    {0x%04X, 0x%04X, %d}," % (first, last, ccc))
    out.append("};")
    out.append("const std::span<const CombiningClassRun> kCombiningClasses{kCombiningClassesData};")
    out.append("")

    points = []
    out.append("const Decomposition kDecompositionsData[] = {")
    for cp in sorted(decompositions):
        full = full_decomposition(cp, decompositions)
        out.append("    {0x%04X, %d, %d}," % (cp, len(points), len(full)))
        points.extend(full)
    out.append("};")
    out.append("const std::span<const Decomposition> kDecompositions{kDecompositionsData};")
    out.append("const char32_t kDecompositionPointsData[] = {")
    for i in range(0, len(points), 10):
        out.append("    " + " ".join("0x%04X," % p for p in points[i:i + 10]))
    out.append("};")
    out.append("const std::span<const char32_t> kDecompositionPoints{kDecompositionPointsData};")
    out.append("")

    pairs = []
    never_composed = set(excluded)
    for cp, parts in decompositions.items():
        if len(parts) == 1 or classes.get(parts[0], 0) != 0 or cp in excluded:
            never_composed.add(cp)
        else:
            pairs.append((parts[0], parts[1], cp))
    pairs.sort()
    out.append("const Composition kCompositionsData[] = {")
    for first, second, composite in pairs:
        out.append("    {0x%04X, 0x%04X, 0x%04X}," % (first, second, composite))
    out.append("};")
    out.append("const std::span<const Composition> kCompositions{kCompositionsData};")
    out.append("")

    unstable = set(classes) | never_composed | {second for _, second, _ in pairs}
    unstable.update(range(0x1161, 0x1176))  # Hangul vowels join a leading consonant
    unstable.update(range(0x11A8, 0x11C3))  # Hangul trailing consonants join a syllable
    emit_ranges(out, "kNfcUnstable", to_ranges(unstable))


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
    if len(argv) != 6:
        sys.exit(__doc__)
    unicode_data, special_casing, derived_core, composition_exclusions, out_path = argv[1:]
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
    emit_normalization(out, unicode_data, composition_exclusions)
    out.append("}  // namespace kovarra::unicode_tables")

    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv)
