#include "platform/browser.hpp"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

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

std::expected<void, std::string> spawn_xdg_open(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int failed = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (failed != 0) return std::unexpected(std::string(std::strerror(failed)));
  // xdg-open may stay until the browser it started ends; reaping it on a thread of its own
  // keeps the caller from waiting and leaves no zombie. The thread holds nothing else.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace

std::expected<void, std::string> open_in_browser(std::string_view url) {
  if (!is_absolute_web_address(url)) return std::unexpected(std::string("not an http or https address"));
  BrowserOpener opener;
  {
    std::lock_guard lock(opener_mutex);
    opener = installed_opener;
  }
  if (opener) return opener(std::string(url));
  return spawn_xdg_open(std::string(url));
}

void install_browser_opener(BrowserOpener opener) {
  std::lock_guard lock(opener_mutex);
  installed_opener = std::move(opener);
}

}  // namespace brelvix::platform
