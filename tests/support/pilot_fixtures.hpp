// Signed-in pilots for app tests, so that nothing has to sign in: each carries a plain access
// token that stays valid until 2100 and the scopes the test names. Written in clear into the
// character file (the store reads a token without the sealed prefix as it is) or saved through
// the character store, which seals them.
//
//   TempHome home;
//   write_pilots(home, {signed_in_pilot(90000001, "Ava", {"esi-wallet.read_character_wallet.v1"}),
//                       signed_in_pilot(90000002, "Bo", all_sso_scopes(), "Alt account")});
//   // ESI now sees "Authorization: Bearer " + pilot.access_token for that pilot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/pilots/character.hpp"
#include "support/temp_home.hpp"

namespace brelvix::testing {

// 2100-01-01T00:00:00Z: later than any clock a test sets.
inline constexpr double FAR_EXPIRY = 4102444800.0;

// Every scope a sign-in asks for.
std::vector<std::string> all_sso_scopes();

// A pilot signed in until FAR_EXPIRY: access token "access-{id}", refresh token "refresh-{id}",
// owner hash "owner-{id}".
core::Character signed_in_pilot(int64_t character_id, std::string name, std::vector<std::string> scopes,
                                std::string account = "");

// Replaces the character file with these pilots, tokens in clear.
void write_pilots(const std::filesystem::path& characters_json, const std::vector<core::Character>& pilots);
// The same for the home's character file (data/characters.json).
void write_pilots(const TempHome& home, const std::vector<core::Character>& pilots);

// Adds the pilots to the configured character store and saves it (tokens sealed).
void save_pilots(const std::vector<core::Character>& pilots);

}  // namespace brelvix::testing
