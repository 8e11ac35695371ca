// What the last update check found, process-wide: the newer release (if any), when the check
// ended and why it failed. The daily job and "Check now" refresh it; the shell, the status
// endpoint and the Updates page read copies.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "domain/support/release_feed.hpp"

namespace brelvix::app {

struct UpdateState {
  std::optional<domain::Release> release;
  double checked_at = 0;
  std::optional<std::string> error;
};

// Reads the feed when this copy has an update address and checks are on; otherwise leaves
// the state alone. Never fails: a failure is kept as the state's error.
void check_for_update();

// The newer release the last check found; none before any check or after one that failed.
std::optional<domain::Release> current_update();

// "Update {version} available" while a newer release is known, else the empty text.
std::string update_available_note();

// A copy of the whole state; none until a check got past the address and preference tests.
std::optional<UpdateState> current_update_state();

// The `updates` preference's `check` (true unless it is the boolean false).
bool update_checks_on();

// "Update checks are on." / "Update checks are off.", or the preference store's error.
std::expected<std::string, std::string> set_update_checks(bool on);

}  // namespace brelvix::app
