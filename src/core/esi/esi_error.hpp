// EsiError: a failed ESI call, with the request path, the reason and ESI's HTTP status
// (0 when no answer was read). Every caller shows or logs it through `display_text`.
#pragma once

#include <cstdint>
#include <string>

namespace brelvix::core {

struct EsiError {
  std::string path;
  std::string message;
  uint16_t status = 0;

  static EsiError make(uint16_t status, std::string path, std::string message);
  // No answer was read.
  static EsiError plain(std::string path, std::string message);

  // "ESI {status} on {path}: {message}"
  std::string display_text() const;

  friend bool operator==(const EsiError&, const EsiError&) = default;
};

}  // namespace brelvix::core
