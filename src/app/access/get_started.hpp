// The get-started checklist: what a new player still lacks before the dashboard works (an own
// sign-in application when the build has no shared one, a contact, the star map, a pilot).
// Worked out afresh on every call; the EVE access page and the fleet overview show it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/build_settings.hpp"

namespace brelvix::app {

struct GetStartedStep {
  std::string title;
  bool done = false;
  std::string detail;

  friend bool operator==(const GetStartedStep&, const GetStartedStep&) = default;
};

// The steps in order, from the configuration, the universe database and the character store.
// `shared_client_id` is the build's shared application (tests give one).
std::vector<GetStartedStep> render_get_started(std::string_view shared_client_id = core::SHARED_SSO_CLIENT_ID);

// One list item per step, class `done` or `todo`, title and detail escaped.
std::string render_step_items(const std::vector<GetStartedStep>& steps);

bool every_step_done(const std::vector<GetStartedStep>& steps);

// The fleet overview's "Get started" panel with its "{} of {} done" count; empty when every
// step is done.
std::string render_get_started_panel(const std::vector<GetStartedStep>& steps);

}  // namespace brelvix::app
