// The donate button: copies the support character's name, and when a pilot's game client is
// running with the permission to open windows, opens the character's info in that client.
// The clipboard and the game clients belong to the features that own them (market, previews),
// each installing its own hooks; without them nothing is copied and no client is known, and
// the answer is the hint alone.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/pilots/character.hpp"
#include "domain/support/site_config.hpp"

namespace brelvix::app {

// Each feature sets the members it owns and leaves the others empty.
struct DonationHooks {
  std::function<bool(std::string_view)> copy_to_clipboard = {};
  std::function<std::vector<std::string>()> running_client_names = {};
  std::function<void(std::string_view)> focus_pilot_client = {};
};

// Installs the members that are set, for the whole process; an empty member leaves the hook
// installed before (or its "not available" default) in place.
void install_donation_hooks(DonationHooks hooks);

// One candidate per pilot, in the store's order.
std::vector<domain::DonationCandidate> pilots_with_open_window_scope(const std::vector<core::Character>& pilots);

// The flag and the message of the JSON reply.
std::pair<bool, std::string> donate_to_support_character();

}  // namespace brelvix::app
