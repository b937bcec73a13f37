// The answer of the program's own address scheme: a pure function from the
// requested path to the response, served only from the embedded files. No
// request ever opens a path of the file system, whatever it holds; a path
// with no embedded file (or one that cannot name one: "..", a NUL, a broken
// escape) is answered with the entry document "/index.html", as the
// interface routes by itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/embedded_files.h"

namespace kovarra::host {

struct SchemeResponse {
  int status = 200;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// The media type of a file, from the extension of its path.
std::string_view mediaTypeFor(std::string_view path);

// The embedded path a request path names: percent escapes decoded once, or
// none when the path cannot name a file.
std::optional<std::string> embeddedPathFor(std::string_view requestPath);

// The response to a request for `requestPath`. Every response carries the
// content security policy; 404 only when not even "/index.html" exists.
SchemeResponse answerRequest(std::string_view requestPath, const EmbeddedFiles& files);

}  // namespace kovarra::host
