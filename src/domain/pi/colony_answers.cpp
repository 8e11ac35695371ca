/*
 * Turns parsed ESI answers into the plain structures that the colony record and the PI scan use.
 * The readers keep no state and check that a list is an array before walking it, so an unusable
 * body gives an empty result or level 0. Extractor pins go through one shared reader, from which
 * read_extractor_programs keeps every program, while read_colony_layout adds up hourly rates for
 * the running ones.
 */
#include "domain/pi/colony_answers.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "domain/applied_skill_level.hpp"
#include "domain/esi_date.hpp"
#include "domain/json_fields.hpp"
#include "domain/pi/extraction_measure.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr int64_t TOP_SKILL_LEVEL = 5;

// None when the member is missing or not text, so callers need not tell that apart from a time
// that can't be read.
std::optional<double> pin_time(const json& pin, std::string_view name) {
  const std::string* text = json_text(pin, name);
  return text ? parse_esi_datetime(*text) : std::nullopt;
}

// The pin's extractor program; none for a pin without extractor details.
std::optional<ExtractorProgram> extractor_program(const json& pin) {
  const json* details = json_member(pin, "extractor_details");
  if (!details || !details->is_object()) return std::nullopt;
  // Missing numbers stay 0 and the program is still returned; whether it can be measured is
  // decided later by measured_hourly_units.
  ExtractorProgram program;
  program.product_type_id = json_i64(*details, "product_type_id");
  program.qty_per_cycle = json_number(*details, "qty_per_cycle").value_or(0);
  program.cycle_time = json_number(*details, "cycle_time").value_or(0);
  if (const json* heads = json_member(*details, "heads"); heads && heads->is_array()) program.heads = heads->size();
  // Both times are members of the pin itself, beside extractor_details and not inside it.
  program.install_time = pin_time(pin, "install_time");
  program.expiry_time = pin_time(pin, "expiry_time");
  return program;
}

// A running extractor (its expiry text sorts after now, so one without an expiry never runs)
// counts at its program's average units an hour, as the PI scan measures it; a program that
// can't be replayed counts nothing rather than a guess.
void add_running_extractor(const json& pin, std::string_view now_utc, ExtractionRates& rates) {
  const std::string* expiry = json_text(pin, "expiry_time");
  // Comparing text works because ESI's times have a fixed width with the largest unit first: on
  // the same day "T11:30:00Z" sorts after "T09:05:00Z". An expiry equal to now counts as ended.
  if (!expiry || !(std::string_view(*expiry) > now_utc)) return;
  auto program = extractor_program(pin);
  if (!program) return;
  // Several extractors on the same product add up under one type id.
  if (auto hourly = measured_hourly_units(*program)) rates[program->product_type_id] += *hourly;
}

}  // namespace

std::vector<ColonyEntry> read_colony_list(const json& body) {
  std::vector<ColonyEntry> colonies;
  if (!body.is_array()) return colonies;
  for (const json& entry : body) {
    colonies.push_back({json_i64(entry, "solar_system_id"), json_i64(entry, "planet_id")});
  }
  return colonies;
}

// Each pin is tested both as a factory and as an extractor, so neither test depends on the pin's
// kind being known. A body without a pins array gives an empty layout.
ColonyLayout read_colony_layout(const json& body, std::string_view now_utc) {
  ColonyLayout layout;
  const json* pins = json_member(body, "pins");
  if (!pins || !pins->is_array()) return layout;
  for (const json& pin : *pins) {
    // A schematic id that is missing or not above 0 adds no factory.
    if (auto schematic = json_integer(pin, "schematic_id"); schematic && *schematic > 0) {
      layout.factory_schematics.push_back(*schematic);
    }
    add_running_extractor(pin, now_utc, layout.extraction);
  }
  return layout;
}

std::vector<PiColony> read_pi_colonies(const json& body) {
  std::vector<PiColony> colonies;
  if (!body.is_array()) return colonies;
  for (const json& entry : body) {
    // The reference points into the vector and holds only until the next emplace_back, so the
    // colony is filled within this turn of the loop.
    PiColony& colony = colonies.emplace_back();
    if (const std::string* type = json_text(entry, "planet_type")) colony.planet_type = *type;
    colony.planet_id = json_i64(entry, "planet_id");
    colony.upgrade_level = json_i64(entry, "upgrade_level");
    colony.num_pins = json_i64(entry, "num_pins");
  }
  return colonies;
}

// Takes no current time: expired programs are listed too, unlike in read_colony_layout.
std::vector<ExtractorProgram> read_extractor_programs(const json& body) {
  std::vector<ExtractorProgram> programs;
  const json* pins = json_member(body, "pins");
  if (!pins || !pins->is_array()) return programs;
  for (const json& pin : *pins) {
    if (auto program = extractor_program(pin)) programs.push_back(*program);
  }
  return programs;
}

std::unordered_map<int64_t, int64_t> read_skill_levels(const json& body) {
  std::unordered_map<int64_t, int64_t> levels;
  const json* skills = json_member(body, "skills");
  if (!skills || !skills->is_array()) return levels;
  // The member holding the level is chosen for each skill separately. A skill listed twice keeps
  // its last level here, whereas applied_skill_level stops at the first.
  for (const json& skill : *skills) levels[json_i64(skill, "skill_id")] = json_i64(skill, applied_skill_level_member(skill));
  return levels;
}

uint32_t applied_skill_level(const json& body, int64_t skill_id) {
  // Settled before the list is read, so an entry whose own id is 0 can't match.
  if (skill_id == 0) return 0;
  const json* skills = json_member(body, "skills");
  if (!skills || !skills->is_array()) return 0;
  for (const json& skill : *skills) {
    if (json_i64(skill, "skill_id") != skill_id) continue;
    // Clamped while still signed: a level of 7 gives 5 and -1 gives 0, where casting -1 first
    // would give a huge unsigned number.
    return static_cast<uint32_t>(std::clamp<int64_t>(json_i64(skill, applied_skill_level_member(skill)), 0,
                                                     TOP_SKILL_LEVEL));
  }
  return 0;
}

}  // namespace brelvix::domain
