// What an action that writes to the game through ESI tells the player.
#pragma once

#include <string>

namespace brelvix::domain {

struct PilotActionResult {
  std::string message;
  bool ok = false;
  bool needs_access = false;  // the answer offers the EVE access page

  static PilotActionResult success(std::string message) { return {std::move(message), true, false}; }
  static PilotActionResult failure(std::string message) { return {std::move(message), false, false}; }
  static PilotActionResult access_needed(std::string message) { return {std::move(message), false, true}; }
};

}  // namespace brelvix::domain
