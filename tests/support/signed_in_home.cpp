/*
 * Turns a JSON list of pilots into character records, stores them in a home and makes a fake
 * service answer for them. The same list has to go to seed_signed_in_home and
 * answer_for_signed_in_home, because the fake recognises a pilot only by the refresh token that
 * was saved. Failures along the way come back as error text.
 */
#include "support/signed_in_home.hpp"

#include <fmt/format.h>

#include "base/format.hpp"
#include "core/pilots/base64.hpp"
#include "core/pilots/character_store.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fake_sso.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"

namespace brelvix::testing {
namespace {

using nlohmann::json;

constexpr std::string_view ONE_PIXEL_PNG =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

// "id" and "name" are read with at(), which throws when they are missing; the other fields fall
// back to defaults. A value of the wrong type throws in both cases, and the catch turns it into an
// error that quotes the entry.
std::expected<core::Character, std::string> pilot_from_json(const json& entry) {
  try {
    core::Character pilot = signed_in_pilot(entry.at("id").get<int64_t>(), entry.at("name").get<std::string>(),
                                            entry.value("scopes", all_sso_scopes()), entry.value("account", std::string()));
    pilot.main = entry.value("main", false);
    pilot.role = entry.value("role", std::string());
    pilot.needs_relogin = entry.value("needs_relogin", false);
    return pilot;
  } catch (const json::exception& e) {
    return std::unexpected(fmt::format("{} in the pilot {}", e.what(), entry.dump()));
  }
}

}  // namespace

std::expected<std::vector<core::Character>, std::string> home_pilots_from_json(const json& list) {
  // Checked first because a loop over a JSON object would visit its values as if they were pilots.
  // An empty array is accepted and gives no pilots.
  if (!list.is_array()) return std::unexpected("the pilots are a JSON array");
  std::vector<core::Character> pilots;
  for (const json& entry : list) {
    auto pilot = pilot_from_json(entry);
    // One bad entry rejects the whole list, so a caller never gets part of it.
    if (!pilot) return std::unexpected(pilot.error());
    pilots.push_back(std::move(*pilot));
  }
  return pilots;
}

std::expected<void, std::string> seed_signed_in_home(const std::vector<core::Character>& pilots) {
  auto store = core::load_character_store();
  if (!store) return std::unexpected(store.error().display_text());
  // Taken by value, so the expiry is cleared only in the stored copy and the caller's pilots keep
  // theirs.
  for (core::Character pilot : pilots) {
    pilot.expires_at = 0;
    store->upsert(pilot);
  }
  if (auto saved = store->save(); !saved) return std::unexpected(saved.error().display_text());
  return install_fixture_universe(core::universe_db_path());
}

void answer_for_signed_in_home(FakeService& fake, const std::vector<core::Character>& pilots) {
  // The handler runs after this function has returned, so it captures its own copy of the pilots.
  fake.on_request("POST", FakeSso::TOKEN_PATH, [pilots](const ReceivedRequest& request) {
    auto refresh_token = request.param("refresh_token");
    for (const core::Character& pilot : pilots) {
      // A wrong grant type skips every pilot too, so it ends in the same 400 as an unknown token.
      if (request.param("grant_type") != "refresh_token" || refresh_token != pilot.refresh_token) continue;
      // The expiry is worked out per request, so each refresh grants a full 1199 seconds from that
      // moment.
      SsoClaims claims{pilot.character_id, pilot.name, pilot.owner_hash, pilot.scopes, base::unix_now() + 1199};
      return json_answer(FakeSso::token_body(claims, pilot.refresh_token));
    }
    return json_answer(R"({"error":"invalid_grant","error_description":"Invalid refresh token"})", 400);
  });
  FakeResponse portrait = one_pixel_png();
  for (const core::Character& pilot : pilots) {
    fake.on("GET", "/characters/" + std::to_string(pilot.character_id) + "/portrait", portrait);
  }
  // The star-map check finds the installed build current.
  fake.on("GET", "/tranquility/latest.jsonl",
          FakeResponse{.body = fmt::format("{{\"_key\":\"sde\",\"buildNumber\":{}}}\n", fixture::SDE_BUILD)});
}

FakeResponse one_pixel_png() {
  return FakeResponse{.body = *core::base64_decode(ONE_PIXEL_PNG), .content_type = "image/png"};
}

}  // namespace brelvix::testing
