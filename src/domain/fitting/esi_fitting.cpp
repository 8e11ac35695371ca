/*
 * Converts between ESI fitting JSON and the item lists and EFT text used elsewhere. For EFT text,
 * items are read leniently from the JSON, the charges among the cargo are gathered, and each
 * module line gets a charge picked from them, since the items do not say which charge a module
 * holds. Sections follow in a fixed order, slots first and bays after. The flag strings link the
 * parts: numeric inventory flags become names such as "HiSlot0", which the text side splits into
 * prefix and slot number again.
 */
#include "domain/fitting/esi_fitting.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/numeric.hpp"
#include "base/text.hpp"
#include "domain/fitting/eft_text.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr std::array<int64_t, 8> CHARGE_GROUP_ATTRIBUTES = {604, 605, 606, 609, 610, 2076, 2077, 2078};
constexpr int64_t CHARGE_SIZE = 128;

// The module slots in the order EFT text lists them, then the bays.
constexpr std::string_view SLOT_PREFIXES[] = {"LoSlot", "MedSlot", "HiSlot", "RigSlot", "SubSystemSlot"};
constexpr std::string_view BAY_FLAGS[] = {"DroneBay", "FighterBay", "Cargo"};

struct SlotFlag {
  int64_t first, last;
  std::string_view prefix;
};
// Both ends of a range are included and `first` is slot 0, so flag 27 becomes "HiSlot0" and flag
// 34 "HiSlot7".
constexpr SlotFlag SLOT_FLAGS[] = {{11, 18, "LoSlot"},
                                   {19, 26, "MedSlot"},
                                   {27, 34, "HiSlot"},
                                   {92, 99, "RigSlot"},
                                   {125, 132, "SubSystemSlot"}};

std::vector<EsiFitItem> read_items(const json& items) {
  std::vector<EsiFitItem> out;
  for (const json& element : items) {
    // An element that is no object, or lacks a text flag or an integer type id, is dropped alone;
    // the rest of the fitting is still read. A missing quantity counts as 1.
    if (!element.is_object()) continue;
    const std::string* flag = json_text(element, "flag");
    auto type_id = json_integer(element, "type_id");
    if (!flag || !type_id) continue;
    out.push_back({*flag, *type_id, json_integer(element, "quantity").value_or(1)});
  }
  return out;
}

std::optional<uint64_t> slot_number(std::string_view flag, std::string_view prefix) {
  if (!flag.starts_with(prefix)) return std::nullopt;
  return base::parse_unsigned(flag.substr(prefix.size()), std::numeric_limits<uint64_t>::max());
}

struct CargoCharge {
  int64_t type_id;
  int64_t quantity;
};

// The loaded charge of a weapon: of the cargo charges its charge groups and size accept, the
// most plentiful, the later one on a tie. None for a module that takes no charges.
std::optional<int64_t> pick_charge(const DogmaTables& tables, int64_t weapon,
                                   std::span<const CargoCharge> cargo) {
  std::vector<int64_t> groups;
  for (int64_t attribute : CHARGE_GROUP_ATTRIBUTES) {
    auto value = tables.find_type_attribute(weapon, attribute);
    if (!value) continue;
    int64_t group = base::saturating_i64(*value);
    // Keeping only positive groups matters further down, where a charge without group data is
    // given group 0 and so can never match.
    if (group > 0) groups.push_back(group);
  }
  if (groups.empty()) return std::nullopt;
  auto size = tables.find_type_attribute(weapon, CHARGE_SIZE);
  const CargoCharge* best = nullptr;
  for (const auto& charge : cargo) {
    auto group = tables.type_group(charge.type_id);
    int64_t group_id = group ? group->group_id : 0;
    if (std::find(groups.begin(), groups.end(), group_id) == groups.end()) continue;
    if (size) {
      auto charge_size = tables.find_type_attribute(charge.type_id, CHARGE_SIZE);
      // Size rules a charge out only when both the weapon and the charge list one; if either lacks
      // it, the group match is enough.
      if (charge_size && *charge_size != *size) continue;
    }
    // Using >= lets a later charge win a tie: with quantities 100, 200 and 200 the third is
    // picked.
    if (!best || charge.quantity >= best->quantity) best = &charge;
  }
  if (!best) return std::nullopt;
  return best->type_id;
}

std::vector<std::string> slot_lines(const DogmaTables& tables, std::span<const EsiFitItem> items,
                                    std::string_view prefix, std::span<const CargoCharge> cargo) {
  std::vector<std::pair<uint64_t, std::string>> numbered;
  for (const auto& item : items) {
    auto number = slot_number(item.flag, prefix);
    if (!number) continue;
    auto name = tables.type_name(item.type_id);
    if (!name) continue;
    std::string line(*name);
    // Picking does not use up the cargo, so modules of the same type all get the same charge, and
    // the full cargo stack is still listed in its own section.
    if (auto charge = pick_charge(tables, item.type_id, cargo)) {
      if (auto charge_name = tables.type_name(*charge)) line = fmt::format("{}, {}", line, *charge_name);
    }
    numbered.emplace_back(*number, std::move(line));
  }
  // Items may come in any order, so lines are sorted by slot number, compared as a number; entries
  // with the same number fall back to the order of their text.
  std::sort(numbered.begin(), numbered.end());
  std::vector<std::string> lines;
  lines.reserve(numbered.size());
  for (auto& entry : numbered) lines.push_back(std::move(entry.second));
  return lines;
}

// Each item keeps its own line, even when two stacks are of the same type. The " x" count is
// always written, also for 1, which is what makes `parse_eft_fit` read the line as a quantity and
// not as a module.
std::vector<std::string> bay_lines(const DogmaTables& tables, std::span<const EsiFitItem> items,
                                   std::string_view bay) {
  std::vector<std::string> lines;
  for (const auto& item : items) {
    if (item.flag != bay) continue;
    if (auto name = tables.type_name(item.type_id))
      lines.push_back(fmt::format("{} x{}", *name, item.quantity));
  }
  return lines;
}

}  // namespace

std::optional<std::string> esi_fitting_to_eft_text(const DogmaTables& tables, const json& fitting) {
  if (!fitting.is_object()) return std::nullopt;
  auto ship = json_integer(fitting, "ship_type_id");
  if (!ship) return std::nullopt;
  auto ship_name = tables.type_name(*ship);
  if (!ship_name) return std::nullopt;
  const json* items_json = json_member(fitting, "items");
  if (!items_json || !items_json->is_array()) return std::nullopt;
  const std::string* name = json_text(fitting, "name");
  std::string fit_name = name ? *name : std::string();

  auto items = read_items(*items_json);
  std::vector<CargoCharge> cargo;
  for (const auto& item : items) {
    auto group = tables.type_group(item.type_id);
    // Only charges lying in the cargo are candidates; a charge item under a slot flag is handled
    // as an ordinary item of that slot.
    if (item.flag == "Cargo" && group && group->category_id == CHARGE_CATEGORY) {
      cargo.push_back({item.type_id, item.quantity});
    }
  }

  std::vector<std::vector<std::string>> groups;
  for (std::string_view prefix : SLOT_PREFIXES) groups.push_back(slot_lines(tables, items, prefix, cargo));
  for (std::string_view bay : BAY_FLAGS) groups.push_back(bay_lines(tables, items, bay));

  std::string text = fmt::format("[{}, {}]", *ship_name, eft_header_name(fit_name));
  for (const auto& lines : groups) {
    if (!lines.empty()) text += fmt::format("\n\n{}", fmt::join(lines, "\n"));
  }
  return text;
}

json ship_items_to_esi_json(std::span<const EsiFitItem> items) {
  json out_items = json::array();
  for (const auto& item : items) {
    // nlohmann::json turns a braced list into an object when every element is a pair starting with
    // a string, so each item becomes one object with three keys.
    out_items.push_back({{"flag", item.flag}, {"type_id", item.type_id}, {"quantity", item.quantity}});
  }
  return out_items;
}

json fit_to_esi_json(int64_t ship_type_id, std::span<const EsiFitItem> items, std::string_view name) {
  return {{"name", std::string(name)}, {"ship_type_id", ship_type_id}, {"items", ship_items_to_esi_json(items)}};
}

std::optional<std::string> esi_flag_slot_name(int64_t flag) {
  for (const auto& slot : SLOT_FLAGS) {
    if (flag >= slot.first && flag <= slot.last) return fmt::format("{}{}", slot.prefix, flag - slot.first);
  }
  switch (flag) {
    case 5: return "Cargo";
    case 87: return "DroneBay";
    case 158: return "FighterBay";
    default: return std::nullopt;
  }
}

}  // namespace brelvix::domain
