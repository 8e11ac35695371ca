// The stored pilots without their sign-in data, as the screens and the shell's fleet strip
// show them: main pilots first, then by account, then by name.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

namespace brelvix::app {

struct PilotSummary {
  int64_t character_id = 0;
  std::string name;
  std::string account;  // empty when the pilot has none
  std::string role;     // empty when none was set
  bool main = false;
  bool needs_relogin = false;

  friend bool operator==(const PilotSummary&, const PilotSummary&) = default;
};

// What the fleet strip and the accounts table say under a pilot's name: its role, else
// "signed in", which a pilot that must sign in again is not: "needs login" for it.
std::string role_text(const PilotSummary& pilot);

using PilotList = std::expected<std::vector<PilotSummary>, std::string>;

// Where the pilots come from; tests hand in fixtures.
using PilotSource = std::function<PilotList()>;

// The character store's pilots in list order; the error text when the store can't be read.
PilotList list_pilot_summaries();

}  // namespace brelvix::app
