// How values cross between JavaScript and the core, shared by both
// WebAssembly modules (the desk's core and the import worker's):
//   - texts arrive as JavaScript strings and are encoded to UTF-8 straight
//     into wasm memory (textOf); a lone surrogate becomes U+FFFD;
//   - texts leave as JavaScript strings decoded straight from wasm memory
//     (jsText);
//   - bytes arrive as a Uint8Array, copied once (bytesOf), and leave as a new
//     Uint8Array, copied once out of wasm memory (jsBytes).
// The encoder and decoder are made once per module, not once per call.
#pragma once

#include <emscripten/val.h>

#include <string>
#include <string_view>

namespace kovarra::wasm {

using emscripten::val;

// A copy of the bytes of a JavaScript Uint8Array.
inline std::string bytesOf(const val& bytes) {
  std::string copy(bytes["length"].as<std::size_t>(), '\0');
  auto* data = reinterpret_cast<unsigned char*>(copy.data());
  val(emscripten::typed_memory_view(copy.size(), data)).call<void>("set", bytes);
  return copy;
}

// A JavaScript string as UTF-8. Each UTF-16 unit takes at most three bytes,
// so the text is encoded once into room for the worst case, then trimmed.
inline std::string textOf(const val& text) {
  static const val encoder = val::global("TextEncoder").new_();
  std::string out(text["length"].as<std::size_t>() * 3, '\0');
  auto* data = reinterpret_cast<unsigned char*>(out.data());
  const val done =
      encoder.call<val>("encodeInto", text, val(emscripten::typed_memory_view(out.size(), data)));
  out.resize(done["written"].as<std::size_t>());
  return out;
}

// UTF-8 text as a JavaScript string, decoded straight from wasm memory.
inline val jsText(std::string_view text) {
  static const val decoder = val::global("TextDecoder").new_();
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  return decoder.call<val>("decode", val(emscripten::typed_memory_view(text.size(), data)));
}

// Bytes as a new JavaScript Uint8Array of their own.
inline val jsBytes(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  return val(emscripten::typed_memory_view(bytes.size(), data)).call<val>("slice");
}

}  // namespace kovarra::wasm
