/*
 * Works out what a lost ship was mining, and whether a hull belongs to a chosen class of mining
 * ship, from group and type names in the dogma tables. Each item of a loss is classified on its
 * own, the classes that count are collected, and the kind then follows from which classes are
 * present, not from how many. Hulls are matched through a small table of group names. The tab's
 * choices are read and stored under the same three keys.
 */
#include "domain/fitting/mining_fits.hpp"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "domain/finance/mining_page.hpp"

namespace brelvix::domain {
namespace {

// Gives an empty view for a type without a group or a group without a name. The view points into
// the tables' own strings, so it must not outlive them.
std::string_view group_name_of(const DogmaTables& tables, int64_t type_id) {
  auto group = tables.type_group(type_id);
  if (!group) return {};
  auto name = tables.group_names.find(group->group_id);
  return name == tables.group_names.end() ? std::string_view{} : std::string_view(name->second);
}

// An empty name never matches, because the class table pads its lists with empty names; without
// the check a type with no known group would match each padded row.
bool is_one_of(std::string_view name, std::span<const std::string_view> names) {
  return !name.empty() && std::ranges::find(names, name) != names.end();
}

constexpr std::string_view LASER_GROUPS[] = {"Strip Miner", "Mining Laser", "Mining Drone", "Citizen Mining Laser",
                                             "Frequency Mining Laser"};
constexpr std::string_view GAS_GROUPS[] = {"Gas Cloud Scoops", "Gas Cloud Harvesters"};

bool has(std::span<const MiningModuleClass> classes, MiningModuleClass wanted) {
  return std::ranges::find(classes, wanted) != classes.end();
}

constexpr std::string_view CARGO = "Cargo";

struct ClassGroups {
  std::string_view value;
  std::array<std::string_view, 2> groups;  // empty names fill the rest
  bool venture;
};
constexpr std::string_view VENTURE = "Venture";

constexpr ClassGroups CLASS_GROUPS[] = {
    {"frigates", {"Expedition Frigate"}, true},
    {"barges", {"Mining Barge"}, false},
    {"exhumers", {"Exhumer"}, false},
    {"command", {"Industrial Command Ship", "Capital Industrial Ship"}, false},
};

bool belongs(const ClassGroups& row, std::string_view group, std::string_view type_name) {
  return is_one_of(group, row.groups) || (row.venture && type_name == VENTURE);
}

}  // namespace

std::optional<MiningKind> mining_kind_from_text(std::string_view text) {
  auto order = mining_kind_order(text);
  if (!order) return std::nullopt;
  // The cast holds only while the enum lists its kinds in the order in which the ledger numbers
  // them.
  return static_cast<MiningKind>(*order);
}

MiningModuleClass classify_mining_module(const DogmaTables& tables, int64_t type_id) {
  std::string_view group = group_name_of(tables, type_id);
  if (group.empty()) return MiningModuleClass::none;
  std::string_view name = tables.type_name(type_id).value_or("");
  if (is_one_of(group, LASER_GROUPS)) {
    // Ice and ore modules share these groups, so the type's name decides; a type without a name
    // counts as an ore module.
    return name.find("Ice") != std::string_view::npos ? MiningModuleClass::ice_module : MiningModuleClass::ore_module;
  }
  if (is_one_of(group, GAS_GROUPS)) return MiningModuleClass::gas_module;
  if (group == "Mining Crystal") {
    // Other crystals of this group yield none, since they leave the kind at plain ore.
    return name.find("Moon") != std::string_view::npos ? MiningModuleClass::moon_crystal : MiningModuleClass::none;
  }
  if (group == "Mercoxit Mining Crystal") return MiningModuleClass::mercoxit_crystal;
  return MiningModuleClass::none;
}

std::vector<MiningModuleClass> collect_loss_mining_classes(const DogmaTables& tables, std::span<const ZkillItem> items) {
  std::vector<MiningModuleClass> classes;
  for (const ZkillItem& item : items) {
    MiningModuleClass found = classify_mining_module(tables, item.type_id);
    if (found == MiningModuleClass::none) continue;
    bool crystal = found == MiningModuleClass::moon_crystal || found == MiningModuleClass::mercoxit_crystal;
    if (item.slot == CARGO && !crystal) continue;
    classes.push_back(found);
  }
  return classes;
}

std::optional<MiningKind> loss_mining_kind(const DogmaTables& tables, const ZkillLoss& loss) {
  std::vector<MiningModuleClass> classes = collect_loss_mining_classes(tables, loss.items);
  // The order of these tests is the priority. A fitted strip miner with a moon crystal in the
  // cargo gives ore_module and moon_crystal: no gas, no ice, a laser present, no Mercoxit, so the
  // answer is moon.
  if (has(classes, MiningModuleClass::gas_module)) return MiningKind::gas;
  if (has(classes, MiningModuleClass::ice_module)) return MiningKind::ice;
  if (!has(classes, MiningModuleClass::ore_module)) return std::nullopt;
  if (has(classes, MiningModuleClass::mercoxit_crystal)) return MiningKind::mercoxit;
  if (has(classes, MiningModuleClass::moon_crystal)) return MiningKind::moon;
  return MiningKind::ore;
}

bool is_cargo_crystal(const DogmaTables& tables, const ZkillItem& item) {
  if (item.slot != CARGO) return false;
  MiningModuleClass found = classify_mining_module(tables, item.type_id);
  // The group is tested as well because an ordinary mining crystal classifies as none, yet is
  // still a crystal.
  return found == MiningModuleClass::moon_crystal || found == MiningModuleClass::mercoxit_crystal ||
         group_name_of(tables, item.type_id) == "Mining Crystal";
}

bool is_mining_ship_of_class(const DogmaTables& tables, std::string_view ship_class, int64_t type_id,
                             std::string_view type_name) {
  std::string_view group = group_name_of(tables, type_id);
  return std::ranges::any_of(CLASS_GROUPS, [&](const ClassGroups& row) {
    return (ship_class == ALL_MINING_SHIPS || ship_class == row.value) && belongs(row, group, type_name);
  });
}

MiningChoices read_mining_choices(const FormQuery& query, const nlohmann::json& stored) {
  return {mining_kind_from_text(form_value_or_pref(query, stored, "kind", "ore")).value_or(MiningKind::ore),
          form_value_or_pref(query, stored, "class", ALL_MINING_SHIPS), form_value_or_pref(query, stored, "pilot", "all5")};
}

nlohmann::json mining_choices_document(const MiningChoices& choices) {
  // The keys must stay the ones read_mining_choices asks for, or stored choices would no longer be
  // found.
  return {{"kind", mining_kind_row(choices.kind).value}, {"class", choices.ship_class}, {"pilot", choices.pilot}};
}

}  // namespace brelvix::domain
