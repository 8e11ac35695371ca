// Unpacking a verified release archive from the very bytes that were verified, so nothing
// can swap the file between the check and the unpacking.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace brelvix::app {

// Writes every entry under `destination` (created, mode 0700). An entry whose name could
// leave the folder (absolute, "..", a backslash, a drive) refuses the whole archive. Then
// checks that "Brelvix.exe" and "install-user.ps1" are there.
std::expected<void, std::string> unpack_update(std::string_view archive, const std::filesystem::path& destination);

// Whether an archive entry name stays inside the folder it is unpacked into.
bool is_safe_entry_name(std::string_view name);

}  // namespace brelvix::app
