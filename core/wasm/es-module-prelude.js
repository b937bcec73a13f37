// Placed ahead of the module factory in kovarra-core.mjs. The factory
// Emscripten 3.1.6 writes expects CommonJS under node: it reads __dirname to
// find kovarra-core.wasm and calls require("fs") to read it, names an ES
// module does not have. The desk always hands the factory the wasm itself
// (wasmBinary under node, locateFile in the browser), so neither is used; the
// two below keep the factory from failing on the names, and keep bundlers
// from pulling node's fs and path into the browser build.
var __dirname = "";
var require = (name) => {
  throw new Error(`kovarra-core reads no files (asked for ${name}); pass wasmBinary`);
};
