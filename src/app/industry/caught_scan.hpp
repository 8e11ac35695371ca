// A scan thread's run that always ends in an outcome: whatever the scan throws becomes the
// "stopped unexpectedly" error, logged with the exception's text, so the state it records
// into never keeps `running` set.
#pragma once

#include <exception>
#include <expected>
#include <string>
#include <string_view>

#include "core/log.hpp"

namespace brelvix::app {

template <class Scan>
auto run_caught(const Scan& scan, std::string_view stopped, std::string_view scan_name) -> decltype(scan()) {
  try {
    return scan();
  } catch (const std::exception& error) {
    core::log("brelvix::industry")->warn("{}: {}", scan_name, error.what());
  } catch (...) {
    core::log("brelvix::industry")->warn("{}: stopped by an unknown failure", scan_name);
  }
  return std::unexpected(std::string(stopped));
}

}  // namespace brelvix::app
