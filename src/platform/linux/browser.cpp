/*
 * Hands a web address to the installed opener, or to xdg-open when there is none, after refusing
 * whatever isn't a plain http or https address.
 */
#include "platform/browser.hpp"

#include <mutex>

#include "platform/spawn.hpp"

namespace brelvix::platform {
namespace {

std::mutex opener_mutex;
BrowserOpener installed_opener;

bool is_absolute_web_address(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://")) rest = url.substr(8);
  else if (url.starts_with("http://")) rest = url.substr(7);
  else return false;
  if (rest.empty() || rest.front() == '/') return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

std::expected<void, std::string> open_in_browser(std::string_view url) {
  if (!is_absolute_web_address(url)) return std::unexpected(std::string("not an http or https address"));
  BrowserOpener opener;
  {
    // Copied under the lock but called outside it, so a slow opener holds up no one and may itself
    // install another.
    std::lock_guard lock(opener_mutex);
    opener = installed_opener;
  }
  if (opener) return opener(std::string(url));
  return spawn_detached("xdg-open", {std::string(url)});
}

void install_browser_opener(BrowserOpener opener) {
  std::lock_guard lock(opener_mutex);
  installed_opener = std::move(opener);
}

}  // namespace brelvix::platform
