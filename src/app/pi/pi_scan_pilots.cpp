/*
 * Goes through the character store twice for a scan. The first pass reads skills and colonies into
 * a pilot list and records what it couldn't read, as notes for logins to renew and as gaps for the
 * rest. The second asks for the details of each colony and adds its extractor programs to sums per
 * solar system, shared by all pilots, which become yields at the end. A failure costs the pilot or
 * colony it touches, and the pass goes on with the next.
 */
#include "app/pi/pi_scan_pilots.hpp"

#include <algorithm>
#include <expected>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "app/pi/pi_scan_state.hpp"
#include "core/esi/client_builders.hpp"
#include "core/pilots/character_store.hpp"
#include "core/pilots/token_refresh.hpp"
#include "domain/pi/colony_answers.hpp"
#include "domain/pi/extraction_measure.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view PLANETS_SCOPE = "esi-planets.manage_planets.v1";
constexpr std::string_view SKILLS_SCOPE = "esi-skills.read_skills.v1";
constexpr int64_t TOP_SKILL_LEVEL = 5;

bool has_scope(const core::Character& pilot, std::string_view scope) {
  return std::find(pilot.scopes.begin(), pilot.scopes.end(), scope) != pilot.scopes.end();
}

std::vector<core::Character> listed_pilots() {
  auto store = core::load_character_store();
  if (!store) return {};
  return store->list();
}

// A skill without an id and a skill the pilot never trained both read 0. The clamp comes before
// the cast, so -1 becomes 0 instead of a huge unsigned number, and 7 becomes 5.
uint32_t skill_level(const std::unordered_map<int64_t, int64_t>& levels, const std::optional<int64_t>& skill) {
  if (!skill) return 0;
  auto found = levels.find(*skill);
  return found == levels.end() ? 0 : static_cast<uint32_t>(std::clamp<int64_t>(found->second, 0, TOP_SKILL_LEVEL));
}

using domain::PilotReadGap;

// The words a gap carries to say which of the two reads it stands for.
constexpr std::string_view SKILLS_READ = "skills";
constexpr std::string_view COLONIES_READ = "colonies";

// Whether the read may be made; a login without its scope leaves a gap instead.
bool may_read(const core::Character& character, std::string_view read, std::string_view scope,
              std::vector<PilotReadGap>& unread) {
  // Asked before the request is made, so a login known to lack the scope costs no call and its gap
  // can name the scope.
  if (has_scope(character, scope)) return true;
  unread.push_back(
      {.pilot = character.name, .read = read, .cause = PilotReadGap::Cause::missing_scope, .scope = scope});
  return false;
}

// The answer, or none with a gap for the failed read.
std::optional<nlohmann::json> answer_or_gap(std::expected<nlohmann::json, core::EsiError> answer,
                                            const core::Character& character, std::string_view read,
                                            std::vector<PilotReadGap>& unread) {
  if (answer) return std::move(*answer);
  unread.push_back({.pilot = character.name,
                    .read = read,
                    .cause = PilotReadGap::Cause::failed,
                    .error = answer.error().display_text()});
  return std::nullopt;
}

// A skills read that couldn't be made leaves the pilot untrained with a gap that says so: the
// scan goes on with what it has.
domain::PiPilot read_pilot(const core::Character& character, const core::EsiClient& client, const PiSkillIds& skills,
                           std::vector<PilotReadGap>& unread) {
  // Starts with the name and id alone. The skill levels and colonies keep their defaults unless
  // the reads below succeed.
  domain::PiPilot pilot{.name = character.name, .character_id = character.character_id};
  const std::string at = fmt::format("/characters/{}", character.character_id);
  if (may_read(character, SKILLS_READ, SKILLS_SCOPE, unread)) {
    if (auto answer = answer_or_gap(client.get_json(at + "/skills"), character, SKILLS_READ, unread)) {
      const std::unordered_map<int64_t, int64_t> levels = domain::read_skill_levels(*answer);
      pilot.command_center_level = skill_level(levels, skills.command_center_upgrades);
      // A pilot may hold one planet without the skill and one more per level: level 0 gives 1,
      // level 4 gives 5. The addition sits inside the successful read, so after a failed one the
      // default stands.
      pilot.planet_limit = skill_level(levels, skills.interplanetary_consolidation) + 1;
      pilot.customs_level = static_cast<uint8_t>(skill_level(levels, skills.customs_code_expertise));
    }
  }
  // Independent of the skills read: a pilot whose skills failed can still have colonies listed,
  // and the other way round.
  if (may_read(character, COLONIES_READ, PLANETS_SCOPE, unread)) {
    if (auto planets = answer_or_gap(client.get_json(at + "/planets"), character, COLONIES_READ, unread)) {
      pilot.colonies = domain::read_pi_colonies(*planets);
    }
  }
  return pilot;
}

void measure_pilot(const core::Character& character, domain::ExtractionBySystem& sums,
                   std::vector<std::string>& notes) {
  auto client = core::esi_client_for_character(character.character_id);
  // No note here or for a failed colony list below: read_pi_pilots asks for the same two things
  // and records a gap when they fail there.
  if (!client) return;
  auto planets = client->get_json(fmt::format("/characters/{}/planets", character.character_id));
  if (!planets) return;
  for (const domain::ColonyEntry& colony : domain::read_colony_list(*planets)) {
    // One request per colony, as the extractor programs are read from a colony's details and not
    // from the list.
    auto details =
        client->get_json(fmt::format("/characters/{}/planets/{}", character.character_id, colony.planet_id));
    if (!details) {
      notes.push_back(fmt::format("{} colony {}: {}", character.name, colony.planet_id, details.error().display_text()));
      // Passes over this colony alone, so the programs of the pilot's other colonies still count.
      continue;
    }
    for (const domain::ExtractorProgram& program : domain::read_extractor_programs(*details)) {
      // The first program in a system creates its entry, and later ones add to it, including those
      // of other pilots' colonies there. A colony without programs creates no entry.
      domain::add_measured_program(program, sums[colony.solar_system_id]);
    }
  }
}

}  // namespace

std::vector<domain::PiPilot> read_pi_pilots(const PiSkillIds& skills, std::vector<std::string>& notes,
                                            std::vector<PilotReadGap>& unread) {
  std::vector<domain::PiPilot> pilots;
  for (const core::Character& character : listed_pilots()) {
    // Its skills and colonies stay unread: the plan says so rather than leaving it out silently.
    if (character.needs_relogin) {
      notes.push_back(core::relogin_sentence(character.name));
      continue;
    }
    report_pi_scan_progress(fmt::format("Reading {}…", character.name));
    auto client = core::esi_client_for_character(character.character_id);
    if (!client) {
      // This gap names no read because neither could be tried. The pilot is also missing from the
      // returned list, unlike one whose login works but whose reads failed.
      unread.push_back({.pilot = character.name, .cause = PilotReadGap::Cause::login_unusable});
      continue;
    }
    // The pilot is added even when both reads failed, with the gaps telling why it looks untrained
    // or without colonies.
    pilots.push_back(read_pilot(character, *client, skills, unread));
  }
  return pilots;
}

domain::MeasuredYields measure_pi_extraction(std::vector<std::string>& notes) {
  domain::ExtractionBySystem sums;
  for (const core::Character& character : listed_pilots()) {
    // Skipped without a word, since read_pi_pilots already gives a note for the pilot to sign in
    // again and a gap for the missing scope.
    if (character.needs_relogin || !has_scope(character, PLANETS_SCOPE)) continue;
    measure_pilot(character, sums, notes);
  }
  // Worked out after the last pilot, because a system's sum isn't complete until the colonies of
  // all of them have been added.
  return domain::measured_yields(sums);
}

}  // namespace brelvix::app
