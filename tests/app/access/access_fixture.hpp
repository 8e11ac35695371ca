// A fresh home for the access tests: no sign-in settings in the environment, pilots written
// through the character store, a star map that is just its build row.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/access/scope_groups.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app {

inline constexpr std::string_view TEST_SHARED_ID = "0123456789abcdef0123456789abcdef";

// Joins the groups' scopes in table order and keeps repeats, so a scope listed in two groups would
// appear twice.
inline std::vector<std::string> every_group_scope() {
  std::vector<std::string> scopes;
  for (const domain::ScopeGroup& group : domain::SCOPE_GROUPS) {
    scopes.insert(scopes.end(), group.scopes.begin(), group.scopes.end());
  }
  return scopes;
}

// The token and owner hash are derived from the id, so pilot 7 has "refresh-7" and "owner-7" and a
// test can tell whose value it sees. The pilot holds every group's scopes; a test about a missing
// one has to change `scopes` itself.
inline core::Character test_pilot(int64_t id, std::string name, std::string account, std::string role = "",
                                  bool main = false) {
  core::Character pilot;
  pilot.character_id = id;
  pilot.name = std::move(name);
  pilot.account = std::move(account);
  pilot.role = std::move(role);
  pilot.main = main;
  pilot.refresh_token = "refresh-" + std::to_string(id);
  pilot.owner_hash = "owner-" + std::to_string(id);
  pilot.scopes = every_group_scope();
  return pilot;
}

class AccessTest : public ::testing::Test {
 protected:
  // Runs after the members are constructed, so the reload happens with the temporary home and the
  // scoped variables in place.
  void SetUp() override { core::config_reload(); }

  void store_pilots(std::vector<core::Character> pilots) {
    auto store = core::load_character_store().value();
    for (core::Character& pilot : pilots) store.upsert(std::move(pilot));
    // A failed ASSERT_TRUE leaves only this helper; the calling test carries on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(store.save());
  }
  std::vector<core::Character> stored_pilots() { return core::load_character_store().value().list(); }

  void install_star_map(int64_t build = 3001) {
    auto path = core::universe_db_path();
    ASSERT_TRUE(core::write_universe_meta(path, "schema", "10"));
    ASSERT_TRUE(core::write_universe_meta(path, "build", std::to_string(build)));
  }

  std::string env_text() {
    // Binary mode keeps line endings as they are on disk. A file that can't be opened gives an
    // empty string.
    std::ifstream file(home_.home() / ".env", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  void write_env(const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before the reload. Opening it this way replaces the earlier content.
    std::ofstream(home_.home() / ".env", std::ios::binary) << text;
    core::config_reload();
  }

  // Declared first, so it is destroyed last, after the scoped variables.
  testing::TempHome home_;
  testing::ScopedEnv client_id_{"EVE_CLIENT_ID", nullptr};
  testing::ScopedEnv contact_{"EVE_CONTACT", nullptr};
  testing::ScopedEnv callback_{"EVE_CALLBACK_URL", nullptr};
  testing::ScopedEnv site_{"BRELVIX_SITE_URL", ""};
};

using brelvix::testing::contains;

}  // namespace brelvix::app
