/*
 * Hands a scan's body to the installed starter, or to a detached std::thread when none is
 * installed, and turns a failed thread start into an error value.
 */
#include "app/market/scan_thread.hpp"

#include <system_error>
#include <thread>

namespace brelvix::app {
namespace {

std::expected<void, std::string> start_detached(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error& error) {
    return std::unexpected(std::string(error.what()));
  }
  return {};
}

// Built on first use, so a starter can be installed at any point of static initialisation. Nothing
// locks it.
ScanThreadStarter& installed_starter() {
  static ScanThreadStarter starter;
  return starter;
}

}  // namespace

std::expected<void, std::string> start_scan_thread(std::function<void()> body) {
  const ScanThreadStarter& starter = installed_starter();
  return starter ? starter(std::move(body)) : start_detached(std::move(body));
}

void install_scan_thread_starter(ScanThreadStarter starter) { installed_starter() = std::move(starter); }

}  // namespace brelvix::app
