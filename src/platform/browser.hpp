// Opening a web address in the user's browser. Only absolute http:// and https:// addresses
// are handed on, so no caller can make the system open a local file or another handler.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace brelvix::platform {

// Opens the address; the error is the reason in a few words.
std::expected<void, std::string> open_in_browser(std::string_view url);

// Replaces the system browser, for tests that read the address instead; an empty function
// restores it.
using BrowserOpener = std::function<std::expected<void, std::string>(const std::string& url)>;
void install_browser_opener(BrowserOpener opener);

}  // namespace brelvix::platform
