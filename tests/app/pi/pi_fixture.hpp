// What the planetary-industry app tests share: a fresh home with a contact, fake ESI and
// Fuzzwork the code points at, a clock set to 2026-08-18 12:00 UTC (a new day for the process-
// wide price cache with every test), pilots saved through the character store with far-off
// tokens, and a small universe with a Coolant chain:
//   Aqueous Liquids (2268) -> Water (3645, schematic 121); Ionic Solutions (2309) ->
//   Electrolytes (2390, 122); 40 Water + 40 Electrolytes -> 5 Coolant (9832, 126) an hour.
//   Jita (hub, 0.95) - Perimeter (0.5) - Niyabainen (0.4); Tama (0.3) has no gates.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {

inline constexpr int64_t JITA = 30000142;
inline constexpr int64_t PERIMETER = 30000144;
inline constexpr int64_t NIYABAINEN = 30000145;
inline constexpr int64_t TAMA = 30000146;
inline constexpr int64_t AQUEOUS_LIQUIDS = 2268;
inline constexpr int64_t IONIC_SOLUTIONS = 2309;
inline constexpr int64_t COOLANT = 9832;
inline constexpr int64_t COOLANT_SCHEMATIC = 126;

// Midday of 2026-08-18 UTC, one day later for each test.
inline std::chrono::system_clock::time_point next_pi_test_day() {
  static std::atomic<int64_t> tests{0};
  return std::chrono::system_clock::time_point(std::chrono::seconds(1787054400 + 86400 * tests++));
}

class PiTest : public ::testing::Test {
 protected:
  PiTest() { core::config_reload(); }
  ~PiTest() override { core::config_reload(); }

  std::filesystem::path universe_path() { return home_.data() / "universe.db"; }

  // The Coolant chain, its types and the four systems.
  void universe() {
    auto db = std::move(core::open_universe_db(universe_path()).value());
    db->exec(R"sql(
      INSERT INTO systems (id, name, constellation_id, region_id, security) VALUES
        (30000142, 'Jita', 1, 1, 0.946), (30000144, 'Perimeter', 1, 1, 0.5),
        (30000145, 'Niyabainen', 1, 1, 0.4), (30000146, 'Tama', 1, 1, 0.3);
      INSERT INTO gates (a, b) VALUES (30000142, 30000144), (30000144, 30000142),
        (30000144, 30000145), (30000145, 30000144);
      INSERT INTO type_info (id, name, group_id, group_name, category_id, category_name, portion,
          volume, market) VALUES
        (2268, 'Aqueous Liquids', 1032, 'Planet Liquid-Gas Resources', 42, 'Planetary Resources', 1, 0.01, 1),
        (2309, 'Ionic Solutions', 1032, 'Planet Liquid-Gas Resources', 42, 'Planetary Resources', 1, 0.01, 1),
        (3645, 'Water', 1042, 'Basic Commodities', 43, 'Planetary Commodities', 1, 0.38, 1),
        (2390, 'Electrolytes', 1042, 'Basic Commodities', 43, 'Planetary Commodities', 1, 0.38, 1),
        (9832, 'Coolant', 1034, 'Refined Commodities', 43, 'Planetary Commodities', 1, 1.5, 1),
        (2505, 'Customs Code Expertise', 1241, 'Planet Management', 16, 'Skill', 1, 0.01, 1);
      INSERT INTO pi_schematics (id, name, cycle, output_id, output_qty) VALUES
        (121, 'Water', 1800, 3645, 20), (122, 'Electrolytes', 1800, 2390, 20),
        (126, 'Coolant', 3600, 9832, 5);
      INSERT INTO pi_inputs (schematic_id, type_id, qty) VALUES
        (121, 2268, 3000), (122, 2309, 3000), (126, 3645, 40), (126, 2390, 40);
      INSERT INTO pi_pins (schematic_id, pin_id, pin_name) VALUES
        (121, 2473, 'Barren Basic Industry Facility'), (122, 2473, 'Barren Basic Industry Facility'),
        (126, 2474, 'Barren Advanced Industry Facility');
    )sql");
  }

  void universe_sql(const std::string& sql) {
    SQLite::Database db(universe_path().string(), SQLite::OPEN_READWRITE);
    db.exec(sql);
  }

  struct Pilot {
    int64_t id;
    std::string name;
    std::vector<std::string> scopes;
    bool main = false;
    bool needs_relogin = false;
  };

  // Signed in with the token "token-{id}", good for a month.
  void pilots(const std::vector<Pilot>& list) {
    auto store = core::load_character_store().value();
    for (const Pilot& p : list) {
      core::Character c;
      c.character_id = p.id;
      c.name = p.name;
      c.refresh_token = "refresh";
      c.owner_hash = "owner";
      c.scopes = p.scopes;
      c.access_token = "token-" + std::to_string(p.id);
      c.expires_at = base::unix_seconds(clock_.now()) + 30 * 86400;
      c.needs_relogin = p.needs_relogin;
      store.upsert(c);
      if (p.main) store.set_main(p.id);
    }
    ASSERT_TRUE(store.save());
  }

  void esi_json(const std::string& path, const nlohmann::json& body, int status = 200) {
    esi_.on("GET", path,
            testing::FakeResponse{.status = status, .body = body.dump(), .content_type = "application/json"});
  }

  testing::TempHome home_;
  testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  // Fuzzwork on a fake of its own, so that the ESI fake's log holds only ESI requests.
  testing::FakeService fuzzwork_fake_;
  testing::FakeFuzzwork fuzzwork_{fuzzwork_fake_};
  testing::ScopedEnv fuzzwork_url_{"BRELVIX_FUZZWORK_URL", fuzzwork_fake_.base_url().c_str()};
  testing::FakeService esi_;
  testing::ScopedEnv esi_url_{"BRELVIX_ESI_URL", esi_.base_url().c_str()};
  base::ManualClock clock_{next_pi_test_day()};
  base::ScopedClock installed_clock_{clock_};
};

}  // namespace brelvix::app
