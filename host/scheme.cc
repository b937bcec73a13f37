/*
 * Turns a requested path into a response taken from the embedded files. answerRequest has
 * embeddedPathFor decode and check the path, looks up the result, and falls back to the entry
 * document when either step gives nothing; mediaTypeFor then labels the file actually served, not
 * the one requested.
 */
#include "host/scheme.h"

#include <array>

#include "host/settings.h"

namespace kovarra::host {
namespace {

constexpr std::string_view kEntryDocument = "/index.html";

struct MediaType {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array<MediaType, 21> kMediaTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".wasm", "application/wasm"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".pdf", "application/pdf"},
    {".csv", "text/csv; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
}};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::string_view mediaTypeFor(std::string_view path) {
  // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path is the name.
  std::string_view name = path.substr(path.rfind('/') + 1);
  for (const MediaType& media : kMediaTypes) {
    // The name must be longer than the extension, so a file called just ".js" gets the general
    // type below.
    if (name.size() > media.extension.size() && endsWith(name, media.extension)) {
      return media.type;
    }
  }
  return "application/octet-stream";
}

std::optional<std::string> embeddedPathFor(std::string_view requestPath) {
  std::string path;
  path.reserve(requestPath.size());
  for (std::size_t i = 0; i < requestPath.size(); ++i) {
    char c = requestPath[i];
    if (c == '%') {
      // Both digits must lie within the path; "%41" gives 4 * 16 + 1 = 65, the letter A.
      int high = i + 2 < requestPath.size() ? hexDigit(requestPath[i + 1]) : -1;
      int low = high >= 0 ? hexDigit(requestPath[i + 2]) : -1;
      if (low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      // Skipping the digits means decoded characters are not decoded again: "%252e" becomes the
      // literal text "%2e".
      i += 2;
    }
    // Tested after decoding, so %00 and %5c are refused like the raw characters.
    if (c == '\0' || c == '\\') return std::nullopt;
    path.push_back(c);
  }
  if (path.empty() || path.front() != '/') return std::nullopt;
  // Every segment must name something: no "", ".", or ".." (a trailing "/"
  // names a folder, which is never a file).
  for (std::size_t start = 1; start <= path.size();) {
    // In "/pools/" the last round starts at the end of the path and finds an empty segment, which
    // is refused.
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view segment(path.data() + start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    start = end + 1;
  }
  return path;
}

SchemeResponse answerRequest(std::string_view requestPath, const EmbeddedFiles& files) {
  SchemeResponse response;
  std::optional<std::string> path = embeddedPathFor(requestPath);
  std::optional<std::string> body = path ? files.read(*path) : std::nullopt;
  if (!body) {
    // path changes along with body because the media type is taken from it below.
    path = std::string(kEntryDocument);
    body = files.read(kEntryDocument);
  }
  // Set before the 404 branch so that this answer carries them too.
  response.headers = {
      {"Content-Security-Policy", std::string(kContentSecurityPolicy)},
      {"X-Content-Type-Options", "nosniff"},
      {"Cache-Control", "no-cache"},
  };
  if (!body) {
    response.status = 404;
    response.contentType = "text/plain; charset=utf-8";
    return response;
  }
  response.contentType = mediaTypeFor(*path);
  response.body = std::move(*body);
  return response;
}

}  // namespace kovarra::host
