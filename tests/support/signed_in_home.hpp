// A home folder that looks like a player's after signing in: pilots with sealed tokens, the
// fixture universe, and a fake SSO that refreshes those tokens. The browser tests get it through
// the fake-base program (tests/support/programs/); C++ tests may seed a TempHome the same way.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/pilots/character.hpp"
#include "support/fake_service.hpp"

namespace brelvix::testing {

// Pilots from JSON objects {"id", "name", "account", "main", "role", "scopes", "needs_relogin"}:
// every scope of a sign-in when "scopes" is left out. The error names the entry that is wrong.
std::expected<std::vector<core::Character>, std::string> home_pilots_from_json(const nlohmann::json& list);

// Saves the pilots into the configured character store, sealed, with their access tokens already
// expired (so the first request refreshes them against the fake SSO), and installs the fixture
// universe at the configured universe database.
std::expected<void, std::string> seed_signed_in_home(const std::vector<core::Character>& pilots);

// What the home's outside services answer before a test adds its own: the SSO refresh grant for
// each pilot's refresh token (a fresh access token for that pilot, the same refresh token; an
// unknown one gets 400 invalid_grant), each pilot's portrait, and the static data pointer at the
// installed build.
void answer_for_signed_in_home(FakeService& fake, const std::vector<core::Character>& pilots);

// A PNG of one pixel, as the fakes answer a portrait, an icon or a render.
FakeResponse one_pixel_png();

}  // namespace brelvix::testing
