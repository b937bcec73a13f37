// Where a download started by the page is saved: the offered file name,
// made safe (a plain name of its own, never a path), in the downloads folder.
// A file already there is never overwritten: the name gets a number
// ("backup (1).tournament", "backup (2).tournament", ...) and the file is
// created exclusively, so two downloads at once cannot take the same name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/result.h"

namespace kovarra::host {

// The offered name reduced to a plain file name: its last path segment,
// without control characters or leading dots and spaces, at most 200 bytes
// (the extension kept); "download" when nothing is left.
std::string safeDownloadName(std::string_view offered);

// The name with " (n)" before its extension; n = 0 gives the name itself.
std::string numberedName(std::string_view name, int n);

// Creates a new empty file in `folder` under the first free numbered form of
// the offered name and returns its path. The caller writes the download into
// it.
Result<std::filesystem::path> reserveDownload(const std::filesystem::path& folder,
                                              std::string_view offered);

}  // namespace kovarra::host
