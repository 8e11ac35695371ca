// EsiError: a failed ESI call, with the request path, the reason and ESI's HTTP status
// (0 when no answer was read), or the sentence of a call that found ESI down. Every caller
// shows or logs it through `display_text`.
#pragma once

#include <cstdint>
#include <string>

namespace brelvix::core {

struct EsiError {
  std::string path;
  std::string message;
  uint16_t status = 0;
  // ESI counts as down (core/esi/esi_outage.hpp): `message` is the whole sentence.
  bool esi_down = false;

  static EsiError make(uint16_t status, std::string path, std::string message);
  // No answer was read.
  static EsiError plain(std::string path, std::string message);
  static EsiError down(std::string path, std::string sentence);

  // "ESI {status} on {path}: {message}", or the sentence alone when ESI is down
  std::string display_text() const;

  friend bool operator==(const EsiError&, const EsiError&) = default;
};

}  // namespace brelvix::core
