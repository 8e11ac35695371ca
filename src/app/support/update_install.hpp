// Installing the release the last check found: the hash file and the archive are downloaded
// (bounded, from the feed's origin only), the archive is proved by its SHA-256 and the release
// signature, and only then staged and unpacked. The installer script is a Windows program,
// which this platform can't run, so a proved release ends there.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace brelvix::app {

// The success or failure note for the Updates page. One install at a time per process.
std::expected<std::string, std::string> install_update();

// "Couldn't start the installer: {}"
std::string installer_error_text(std::string_view reason);

}  // namespace brelvix::app
