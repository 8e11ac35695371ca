// Replacing a file whole: the bytes go to a new temporary file in the same folder, which is
// then renamed over the target, so a crash leaves either the old file or the new one.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace brelvix::platform {

// Writes `bytes` as the new content of `path` with the given permission bits. The temporary
// file is created exclusively and never follows a link. The error is the system's message.
std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view bytes,
                                              unsigned mode = 0600);

}  // namespace brelvix::platform
