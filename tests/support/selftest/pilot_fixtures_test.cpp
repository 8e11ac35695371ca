/*
 * Checks that pilots put in a temporary home by write_pilots load with access tokens that work
 * without a refresh, and that save_pilots leaves no access token readable in the file.
 */
#include "support/pilot_fixtures.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/pilots/token_refresh.hpp"
#include "core/sso_scopes.hpp"
#include "support/fake_sso.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::testing {
namespace {

TEST(PilotFixtures, WrittenPilotsAreSignedInWithoutAskingSsoAndSavedOnesAreSealed) {
  TempHome home;
  FakeSso sso;
  ScopedEnv client_id("EVE_CLIENT_ID", "fixture-client");
  // Runs after the home, the fake SSO and the client id are in place, so the configuration is read
  // with them set.
  core::config_reload();
  write_pilots(home, {signed_in_pilot(90000001, "Ava", {"esi-wallet.read_character_wallet.v1"}),
                      signed_in_pilot(90000002, "Bo", all_sso_scopes(), "Alt")});

  auto store = core::load_character_store().value();
  ASSERT_EQ(store.list().size(), 2u);
  EXPECT_EQ(store.get(90000002)->account, "Alt");
  EXPECT_EQ(store.get(90000002)->scopes.size(), core::SSO_SCOPES.size());
  EXPECT_EQ(core::fresh_access_token(90000001), "access-90000001");
  EXPECT_EQ(core::fresh_access_token(90000002), "access-90000002");
  // Counted after both token calls, so zero means the tokens came from the store.
  EXPECT_EQ(sso.token_request_count(), 0u);

  save_pilots({signed_in_pilot(90000003, "Cy", {})});
  // Two pilots were there already, so 3 shows that save_pilots adds to the store and does not
  // replace it.
  EXPECT_EQ(core::load_character_store().value().list().size(), 3u);
  std::ifstream file(home.data() / "characters.json");
  std::string text{std::istreambuf_iterator<char>(file), {}};
  // This prefix is shared by the tokens of all three pilots, so the two written earlier must be
  // sealed by the save as well.
  EXPECT_EQ(text.find("access-9000000"), std::string::npos) << "the store's save seals every token";
  core::config_reload();
}

}  // namespace
}  // namespace brelvix::testing
