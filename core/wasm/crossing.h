// How values cross between JavaScript and the core, shared by both
// WebAssembly modules (the desk's core and the import worker's):
//   - texts arrive as JavaScript strings and are encoded to UTF-8 straight
//     into wasm memory (textOf); a lone surrogate becomes U+FFFD;
//   - texts leave as JavaScript strings decoded straight from wasm memory
//     (jsText); a large text that leaves again and again with most of it
//     unchanged leaves in parts, each part that left before reused as the
//     string it became (PartedText);
//   - bytes arrive as a Uint8Array, copied once (bytesOf), and leave as a new
//     Uint8Array, copied once out of wasm memory (jsBytes).
// The encoder and decoder are made once per module, not once per call.
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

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

// A text that leaves as a JavaScript string again and again, told as
// consecutive parts (offset, size, id) where a part that keeps its id keeps
// its bytes and id 0 is new every time. Each part is decoded once and kept
// as its string while later texts hold it; the parts are joined in
// JavaScript (String.prototype.concat, which joins without copying until
// the string is read). Decoding is what costs: a whole large text is
// decoded at a few hundred megabytes a second, while joining a hundred kept
// parts costs a hundred calls.
template <class Part>
class PartedText {
 public:
  val cross(std::string_view text, std::span<const Part> parts) {
    std::unordered_map<std::uint64_t, val> kept;
    kept.reserve(parts.size());
    val out = val::undefined();
    for (const Part& part : parts) {
      const std::string_view bytes = text.substr(part.offset, part.size);
      val piece = val::undefined();
      if (part.id == 0) {
        piece = jsText(bytes);
      } else {
        const auto before = kept_.find(part.id);
        piece = before != kept_.end() ? before->second : jsText(bytes);
        kept.emplace(part.id, piece);
      }
      out = out.isUndefined() ? piece : out.call<val>("concat", piece);
    }
    kept_ = std::move(kept);
    return out.isUndefined() ? jsText({}) : out;
  }

 private:
  std::unordered_map<std::uint64_t, val> kept_;
};

// Bytes as a new JavaScript Uint8Array of their own.
inline val jsBytes(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  return val(emscripten::typed_memory_view(bytes.size(), data)).call<val>("slice");
}

}  // namespace kovarra::wasm
