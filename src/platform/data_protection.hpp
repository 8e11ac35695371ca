// Sealing small secrets (the pilots' tokens) for the current user: only this user on this
// machine can open them again, and only with the same context bytes.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace brelvix::platform {

// The sealed blob of `plain`, bound to `context`. The error is a sentence with the reason.
std::expected<std::string, std::string> protect_data(std::string_view plain, std::string_view context);

// The plain bytes of a blob from `protect_data` with the same context. A blob sealed for
// another user, another key or another context fails.
std::expected<std::string, std::string> unprotect_data(std::string_view sealed, std::string_view context);

// Where the per-user key lives, outside the data folder.
std::filesystem::path seal_key_path();

}  // namespace brelvix::platform
