// What the chain map page tests share: the chain fixture with every outside service pointed at
// one loopback fake (ESI for ship types, EVE-Scout, zKillboard, the wiki, Fuzzwork), with the
// remembered failures of EVE-Scout and zKillboard forgotten, pilots placed in the live state,
// and the page rendered.
#pragma once

#include <optional>
#include <string>

#include "app/chain/chain_map_page.hpp"
#include "app/chain/scout_connections.hpp"
#include "app/gank/zkb_access.hpp"
#include "chain_fixture.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app::testing {

class MapPageTest : public ChainTest {
 protected:
  brelvix::testing::FakeService fake_;
  brelvix::testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  brelvix::testing::ScopedEnv esi_{"BRELVIX_ESI_URL", fake_.base_url().c_str()};
  brelvix::testing::ScopedEnv scout_{"BRELVIX_EVESCOUT_URL", fake_.base_url().c_str()};
  brelvix::testing::ScopedEnv zkb_{"BRELVIX_ZKB_API_URL", fake_.base_url().c_str()};
  brelvix::testing::ScopedEnv wiki_{"BRELVIX_WIKI_URL", fake_.base_url().c_str()};
  brelvix::testing::ScopedEnv fuzzwork_{"BRELVIX_FUZZWORK_URL", fake_.base_url().c_str()};

  MapPageTest() {
    core::config_reload();  // after the overrides above
    scout_failure_forget();
    zkb_backoff_forget();
    fake_.on("GET", "/v2/public/signatures", brelvix::testing::json_answer("[]"));
  }
  ~MapPageTest() override {
    scout_failure_forget();
    zkb_backoff_forget();
  }

  std::string page(std::optional<int64_t> sys = std::nullopt) { return render_chain_map_page(sources_, sys); }
  void clear_live_pilots() { live_.lock().state->presence.clear(); }
  void clear_links() { raw_db().exec("DELETE FROM wh_links"); }

  // A pilot last seen in the system, in that ship (0: not known).
  void place(int64_t pilot, std::string name, int64_t system, int64_t ship = 0, bool online = true) {
    auto locked = live_.lock();
    PilotPresence& presence = locked.state->presence[pilot];
    presence.name = std::move(name);
    presence.online = online;
    presence.location = PilotLocation{};
    presence.location->system_id = system;
    presence.location->ship_type_id = ship;
  }
};

// The text between `from` and the next `to` after it; empty when `from` isn't there.
inline std::string between(const std::string& html, std::string_view from, std::string_view to) {
  size_t start = html.find(from);
  if (start == std::string::npos) return {};
  start += from.size();
  size_t end = html.find(to, start);
  return html.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

using brelvix::testing::occurrences;

}  // namespace brelvix::app::testing
