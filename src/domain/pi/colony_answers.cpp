#include "domain/pi/colony_answers.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "domain/esi_date.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr int64_t TOP_SKILL_LEVEL = 5;

// The extractor's units an hour while it runs: an expiry text that sorts after now (so a
// missing one never runs) and a whole cycle time above 0.
void add_running_extractor(const json& pin, const json& details, std::string_view now_utc,
                           ExtractionRates& rates) {
  const std::string* expiry = json_text(pin, "expiry_time");
  std::string_view expires = expiry ? std::string_view(*expiry) : std::string_view();
  std::optional<int64_t> cycle = json_integer(details, "cycle_time");
  if (!(expires > now_utc) || cycle.value_or(0) <= 0) return;
  double per_cycle = static_cast<double>(json_i64(details, "qty_per_cycle"));
  rates[json_i64(details, "product_type_id")] += per_cycle * 3600 / static_cast<double>(*cycle);
}

std::optional<double> pin_time(const json& pin, std::string_view name) {
  const std::string* text = json_text(pin, name);
  return text ? parse_esi_datetime(*text) : std::nullopt;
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

ColonyLayout read_colony_layout(const json& body, std::string_view now_utc) {
  ColonyLayout layout;
  const json* pins = json_member(body, "pins");
  if (!pins || !pins->is_array()) return layout;
  for (const json& pin : *pins) {
    if (auto schematic = json_integer(pin, "schematic_id"); schematic && *schematic > 0) {
      layout.factory_schematics.push_back(*schematic);
    }
    if (const json* details = json_member(pin, "extractor_details")) {
      add_running_extractor(pin, *details, now_utc, layout.extraction);
    }
  }
  return layout;
}

std::vector<PiColony> read_pi_colonies(const json& body) {
  std::vector<PiColony> colonies;
  if (!body.is_array()) return colonies;
  for (const json& entry : body) {
    PiColony& colony = colonies.emplace_back();
    if (const std::string* type = json_text(entry, "planet_type")) colony.planet_type = *type;
    colony.planet_id = json_i64(entry, "planet_id");
    colony.upgrade_level = json_i64(entry, "upgrade_level");
    colony.num_pins = json_i64(entry, "num_pins");
  }
  return colonies;
}

std::vector<ExtractorProgram> read_extractor_programs(const json& body) {
  std::vector<ExtractorProgram> programs;
  const json* pins = json_member(body, "pins");
  if (!pins || !pins->is_array()) return programs;
  for (const json& pin : *pins) {
    const json* details = json_member(pin, "extractor_details");
    if (!details || !details->is_object()) continue;
    ExtractorProgram& program = programs.emplace_back();
    program.qty_per_cycle = json_number(*details, "qty_per_cycle").value_or(0);
    program.cycle_time = json_number(*details, "cycle_time").value_or(0);
    if (const json* heads = json_member(*details, "heads"); heads && heads->is_array()) {
      program.heads = heads->size();
    }
    program.install_time = pin_time(pin, "install_time");
    program.expiry_time = pin_time(pin, "expiry_time");
  }
  return programs;
}

std::unordered_map<int64_t, int64_t> read_skill_levels(const json& body) {
  std::unordered_map<int64_t, int64_t> levels;
  const json* skills = json_member(body, "skills");
  if (!skills || !skills->is_array()) return levels;
  for (const json& skill : *skills) levels[json_i64(skill, "skill_id")] = json_i64(skill, "trained_skill_level");
  return levels;
}

uint32_t trained_skill_level(const json& body, int64_t skill_id) {
  if (skill_id == 0) return 0;
  const json* skills = json_member(body, "skills");
  if (!skills || !skills->is_array()) return 0;
  for (const json& skill : *skills) {
    if (json_i64(skill, "skill_id") != skill_id) continue;
    return static_cast<uint32_t>(std::clamp<int64_t>(json_i64(skill, "trained_skill_level"), 0,
                                                     TOP_SKILL_LEVEL));
  }
  return 0;
}

}  // namespace brelvix::domain
