/*
 * Works out one pilot's fees in a single pass: pick the pilot from the character store, fetch
 * skills and standings over its own ESI client, resolve the skill names to ids, then let the
 * domain code compute the fees for the hub. A missing store, pilot, client or skills answer ends
 * early with the untrained fees and a note. Missing standings or ids don't stop the work.
 */
#include "app/readmodel/trader_pilot_fees.hpp"

#include <optional>

#include <fmt/format.h>

#include "app/readmodel/trade_skill_answers.hpp"
#include "core/esi/client_builders.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::app {
namespace {

// Holds a copy of the pilot, so the choice doesn't depend on the list it was picked from.
struct TraderChoice {
  core::Character pilot;
  std::optional<std::string> note;
};

// The first "trader" in list order, else the first main pilot, which earns a note.
std::optional<TraderChoice> choose_trader(const std::vector<core::Character>& pilots) {
  for (const core::Character& pilot : pilots) {
    if (pilot.role == "trader") return TraderChoice{pilot, std::nullopt};
  }
  // Runs only after the whole list held no trader, so a main pilot early in the list can't win
  // over a trader further down.
  for (const core::Character& pilot : pilots) {
    if (pilot.main) return TraderChoice{pilot, fmt::format("No trader set: fees follow {}'s skills.", pilot.name)};
  }
  return std::nullopt;
}

// The shared early exit, with exactly one note and skills_read false.
TraderFeesReport untrained(std::string trader_name, std::string_view note) {
  return TraderFeesReport{std::move(trader_name), {std::string(note)}, domain::untrained_trader_fees(), false};
}

nlohmann::json trade_skill_names() {
  nlohmann::json names = nlohmann::json::array();
  for (std::string_view name : domain::TRADE_SKILLS) names.push_back(name);
  return names;
}

}  // namespace

TraderFeesReport work_out_trader_fees(const domain::TradeHub& hub) {
  auto store = core::load_character_store();
  if (!store) return untrained("", NO_CHARACTER_FILE_NOTE);
  auto choice = choose_trader(store->list());
  if (!choice) return untrained("", NO_TRADER_NOTE);
  const core::Character& pilot = choice->pilot;

  auto client = core::esi_client_for_character_live(pilot.character_id);
  if (!client) return untrained(pilot.name, SKILLS_UNREADABLE_NOTE);
  const std::string base = "/characters/" + std::to_string(pilot.character_id);
  auto skills = client->get_json(base + "/skills");
  auto standings = client->get_json(base + "/standings");
  // Skills are required, while failed standings become an empty set below.
  if (!skills) return untrained(pilot.name, SKILLS_UNREADABLE_NOTE);

  TradeSkillIds ids;
  if (auto resolved = client->post_json("/universe/ids", trade_skill_names()); resolved && *resolved) {
    ids = trade_skill_ids(**resolved);
  }
  domain::SkillLevels levels = trade_skill_levels(ids, applied_skill_levels(*skills));
  domain::Standings by_source = standings ? standings_by_source(*standings) : domain::Standings{};

  TraderFeesReport report;
  report.trader_name = pilot.name;
  if (choice->note) report.notes.push_back(*choice->note);
  report.fees = domain::trader_fees_from_skills(levels, by_source, hub);
  // Unread skills have already returned above, so resolved ids are the one condition left to test.
  report.skills_read = !ids.empty();
  return report;
}

}  // namespace brelvix::app
