/*
 * Supplies the skills a fit is computed with, picked by a selector string, and the choices a form
 * can offer for it. The values of the choices are the selectors the loader takes back, so the two
 * must change together. Nothing is kept here: each load for a pilot looks up the name in the store
 * and asks ESI again.
 */
#include "app/fitting/pilot_fit_skills.hpp"

#include <fmt/format.h>

#include "app/fitting/dogma_load.hpp"
#include "base/text.hpp"
#include "core/esi/client_builders.hpp"
#include "core/pilots/character_store.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/fitting/fitting_last.hpp"

namespace brelvix::app {
namespace {

// The stored pilot's name; the id itself when the store can't be read or has no such pilot.
std::string pilot_label(int64_t character_id) {
  if (auto store = core::load_character_store()) {
    for (const core::Character& pilot : store->list()) {
      if (pilot.character_id == character_id) return pilot.name;
    }
  }
  return std::to_string(character_id);
}

}  // namespace

std::vector<domain::SelectOption> fit_pilot_choices() {
  std::vector<domain::SelectOption> choices{{"all5", std::string(ALL_SKILLS_V_LABEL)}};
  if (auto store = core::load_character_store()) {
    // The id goes out as decimal text and comes back through the loader's integer parse: 9001 is
    // offered as "9001".
    for (const core::Character& pilot : store->list()) choices.push_back({std::to_string(pilot.character_id), pilot.name});
  }
  return choices;
}

domain::PilotSkills all_skills_at_level_five() {
  auto tables = dogma_tables(core::universe_db_path());
  return tables ? domain::skills_at_level_five(**tables) : domain::PilotSkills{};
}

std::expected<PilotFitSkills, std::string> load_pilot_fit_skills(std::string_view selector) {
  if (selector.empty() || selector == domain::ALL_SKILLS_V) {
    return PilotFitSkills{std::string(ALL_SKILLS_V_LABEL), all_skills_at_level_five()};
  }
  auto character_id = base::parse_i64(selector);
  // Text that is neither empty, the all-skills selector nor a number ends here, before the store
  // or ESI is asked.
  if (!character_id) return std::unexpected(std::string(PICK_A_PILOT));
  // Looked up before the request because the failure sentence needs the name too.
  std::string label = pilot_label(*character_id);
  auto client = core::esi_client_for_character(*character_id);
  if (!client) return std::unexpected(client.error());
  auto answer = client->get_json(fmt::format("/characters/{}/skills", *character_id));
  if (!answer) return std::unexpected(fmt::format("Couldn't read {}'s skills: {}", label, answer.error().display_text()));
  return PilotFitSkills{std::move(label), domain::read_pilot_skills_answer(*answer)};
}

}  // namespace brelvix::app
