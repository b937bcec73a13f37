// The delimited reader of the import worker's WebAssembly module as a
// benchmark compares it with others: text in, an array of records (arrays of
// field strings) out. The module packs every field into one string with the
// fields' ends (import_bindings.cc); the fields are cut out here.

/** The records of `text`, or throws with the reader's "Line N: …" fault. */
export function readDelimitedRecords(m, text, delimiter) {
  const packed = m.readDelimitedPacked(text, delimiter);
  if (packed.message !== undefined) throw new Error(`Line ${packed.line}: ${packed.message}`);
  const { text: all, ends, counts } = packed;
  const records = new Array(counts.length);
  let field = 0;
  let start = 0;
  for (let r = 0; r < counts.length; r++) {
    const record = new Array(counts[r]);
    for (let f = 0; f < record.length; f++) {
      const end = ends[field++];
      record[f] = all.substring(start, end);
      start = end;
    }
    records[r] = record;
  }
  return records;
}
