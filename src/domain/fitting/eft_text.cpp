/*
 * Reads pasted EFT text in two stages and writes fits back as text. Parsing needs no tables: it
 * takes the first non-empty line as the header and sorts the lines after it into modules and
 * counted items. Resolving then looks the names up and builds the `Fit`; an unknown ship fails the
 * whole fit, while other unknown names are collected and left out. Writing groups modules by slot
 * effect. Of the module states only offline is written, so a fit read back gets its other states
 * from the tables again.
 */
#include "domain/fitting/eft_text.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace brelvix::domain {
namespace {

constexpr std::string_view NO_TEXT = "Paste a fit: it starts with [Ship, Name].";
constexpr std::string_view NO_HEADER = "A fit starts with a line like [Rifter, My Rifter].";
constexpr std::string_view NO_SHIP = "The first line has no ship name.";
constexpr std::string_view OFFLINE_MARK = "/offline";

constexpr int64_t CLOAKING_DEVICE_GROUP = 330;
constexpr int64_t DRONE_CATEGORY = 18;
constexpr int64_t IMPLANT_CATEGORY = 20;
constexpr int64_t BOOSTER_GROUP = 303;  // of the implant category
constexpr int64_t ACTIVATED_EFFECT_CATEGORY = 1;

// The slot groups of written text, in their order, each with the effect that puts a module there.
constexpr int64_t SLOT_EFFECTS[] = {11, 13, 12, 2663, 3772};  // low, medium, high, rig, subsystem

// Lines cut at each line feed and trimmed; a carriage return before it goes with the trim.
std::vector<std::string_view> trimmed_lines(std::string_view text) {
  // The views point into `text`, which must outlive them. The result has at least one entry, since
  // even an empty text yields one empty line.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    lines.push_back(base::trim(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

bool bracketed(std::string_view line) {
  // The length test comes first because `front` and `back` must not be called on an empty view,
  // and so that a lone "[" can't serve as both ends.
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// "Name x5" and "Name x 5"; none when the line does not end in such a count.
std::optional<EftQuantityLine> quantity_line(std::string_view line) {
  // Searching from the end lets a name contain " x" itself. When what follows the last " x" is not
  // an integer, the line is no quantity and is read as a module instead.
  size_t at = line.rfind(" x");
  if (at == std::string_view::npos) return std::nullopt;
  auto count = base::parse_i64(base::trim(line.substr(at + 2)));
  if (!count) return std::nullopt;
  return EftQuantityLine{std::string(base::trim(line.substr(0, at))), *count};
}

// Only the first comma splits the line: "Gun, Ammo" gives the module "Gun" with the charge "Ammo",
// and "Gun," gives it no charge.
EftModuleLine module_line(std::string_view line, bool offline) {
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return {std::string(line), std::nullopt, offline};
  EftModuleLine module{std::string(base::trim(line.substr(0, comma))), std::nullopt, offline};
  auto charge = base::trim(line.substr(comma + 1));
  if (!charge.empty()) module.charge = std::string(charge);
  return module;
}

void read_body_line(std::string_view line, EftFit& fit) {
  bool offline = line.ends_with(OFFLINE_MARK);
  // The mark has to go before the quantity test and the comma split, or it would become part of
  // the count or of the charge name.
  if (offline) line = base::trim(line.substr(0, line.size() - OFFLINE_MARK.size()));
  if (auto quantity = quantity_line(line)) {
    fit.quantities.push_back(std::move(*quantity));
    return;
  }
  fit.modules.push_back(module_line(line, offline));
}

// The state given to a module that the text does not mark offline: active when one of its effects
// is of the activated category, otherwise online. The cloaking group is tested first, so such a
// module stays online whatever effects it lists.
uint8_t resolved_state(const DogmaTables& tables, int64_t type_id) {
  if (auto group = tables.type_group(type_id); group && group->group_id == CLOAKING_DEVICE_GROUP) {
    return STATE_ONLINE;
  }
  auto effects = tables.type_effects.find(type_id);
  if (effects == tables.type_effects.end()) return STATE_ONLINE;
  for (int64_t effect_id : effects->second) {
    auto effect = tables.effects.find(effect_id);
    if (effect != tables.effects.end() && effect->second.category == ACTIVATED_EFFECT_CATEGORY) {
      return STATE_ACTIVE;
    }
  }
  return STATE_ONLINE;
}

std::string written_name(const DogmaTables& tables, int64_t type_id) {
  if (auto name = tables.type_name(type_id)) return std::string(*name);
  return std::to_string(type_id);
}

// A section of written text: a blank line, then its lines; nothing for no lines.
void append_section(std::string& text, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  text += "\n\n";
  text += fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace

std::expected<EftFit, std::string> parse_eft_fit(std::string_view text) {
  auto lines = trimmed_lines(text);
  size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  if (first == lines.size()) return std::unexpected(std::string(NO_TEXT));
  std::string_view header = lines[first];
  if (!bracketed(header)) return std::unexpected(std::string(NO_HEADER));

  EftFit fit;
  std::string_view inside = header.substr(1, header.size() - 2);
  size_t comma = inside.find(',');
  // Without a comma `comma` is npos, so this takes the whole inside: "[Rifter]" gives the ship
  // "Rifter" and an empty fit name.
  fit.ship = std::string(base::trim(inside.substr(0, comma)));
  if (comma != std::string_view::npos) fit.name = std::string(base::trim(inside.substr(comma + 1)));
  if (fit.ship.empty()) return std::unexpected(std::string(NO_SHIP));

  for (size_t i = first + 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.empty()) continue;
    // `front` is valid here because empty lines were skipped above. A placeholder such as "[Empty
    // High slot]" has no comma and is passed over, while "[Rifter, Second]" ends the reading.
    if (line.front() == '[') {
      // A second header starts the next fit; other bracketed lines are empty-slot placeholders.
      if (line.back() == ']' && line.find(',') != std::string_view::npos) break;
      continue;
    }
    read_body_line(line, fit);
  }
  return fit;
}

std::optional<int64_t> lookup_type_by_name(const DogmaTables& tables, std::string_view name) {
  // `add_type_info` builds its keys with the same lower-casing; both sides must fold names alike
  // or lookups would miss.
  auto it = tables.types_by_name.find(base::utf8_lower(name));
  if (it == tables.types_by_name.end()) return std::nullopt;
  return it->second;
}

std::expected<ResolvedFit, std::string> resolve_eft_fit(const DogmaTables& tables, std::string_view text) {
  auto parsed = parse_eft_fit(text);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  ResolvedFit out;
  out.eft = std::move(*parsed);
  auto ship = lookup_type_by_name(tables, out.eft.ship);
  if (!ship) return std::unexpected(fmt::format("Unknown ship: {}", out.eft.ship));
  out.fit.ship_type_id = *ship;

  for (const auto& line : out.eft.modules) {
    auto type_id = lookup_type_by_name(tables, line.name);
    if (!type_id) {
      out.unknown_names.push_back(line.name);
      continue;
    }
    // Implants and boosters are written like modules, so the type's category has to tell them
    // apart before a `FitModule` is made. A type without group data goes on as a module.
    if (auto group = tables.type_group(*type_id); group && group->category_id == IMPLANT_CATEGORY) {
      if (group->group_id == BOOSTER_GROUP) out.boosters.push_back(line.name);
      else out.fit.implants.push_back(*type_id);
      continue;
    }
    FitModule module{*type_id, line.offline ? uint8_t{STATE_OFFLINE} : resolved_state(tables, *type_id),
                     std::nullopt};
    if (line.charge) {
      module.charge = lookup_type_by_name(tables, *line.charge);
      // An unknown charge is reported, but its module stays in the fit, unloaded.
      if (!module.charge) out.unknown_names.push_back(*line.charge);
    }
    out.fit.modules.push_back(module);
  }

  for (const auto& line : out.eft.quantities) {
    auto type_id = lookup_type_by_name(tables, line.name);
    if (!type_id) {
      out.unknown_names.push_back(line.name);
      continue;
    }
    auto group = tables.type_group(*type_id);
    // Known items that are not drones, such as spare ammunition in the cargo, are passed over
    // without being reported as unknown. Ruling out counts of zero or less here also keeps the
    // cast to `size_t` below from turning a negative count into a huge one.
    if (!group || group->category_id != DRONE_CATEGORY || line.count <= 0) continue;
    // A pasted count in the millions would only exhaust memory; it is not a real fit.
    if (line.count > MAX_DRONES_PER_LINE) {
      out.unknown_names.push_back(fmt::format("{} x{}", line.name, line.count));
      continue;
    }
    out.fit.drones.insert(out.fit.drones.end(), static_cast<size_t>(line.count), FitDrone{*type_id, true});
  }
  return out;
}

std::string eft_header_name(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '\n' || c == ']') c = ' ';
  }
  return out;
}

std::string format_unknown_fit_names_error(std::span<const std::string> names) {
  return fmt::format(
      "Not recognised (left out): {}. Fits must be copied from an English client (EVE's language "
      "setting): names in other languages aren't recognised.",
      fmt::join(names, ", "));
}

std::string fit_to_eft_text(const DogmaTables& tables, const Fit& fit, std::string_view fit_name) {
  std::string text =
      fmt::format("[{}, {}]", written_name(tables, fit.ship_type_id), eft_header_name(fit_name));
  for (int64_t slot_effect : SLOT_EFFECTS) {
    std::vector<std::string> group;
    for (const auto& module : fit.modules) {
      // The outer loop runs over the slot groups, so modules come out by slot and, within a slot,
      // in fit order. A module with none of these effects gets no line.
      if (!tables.type_has_effect(module.type_id, slot_effect)) continue;
      std::string line = written_name(tables, module.type_id);
      if (module.charge) line += ", " + written_name(tables, *module.charge);
      // The mark comes after the charge because `read_body_line` looks for it only at the very end
      // of a line.
      if (module.state == STATE_OFFLINE) line += " /offline";
      group.push_back(std::move(line));
    }
    append_section(text, group);
  }

  std::vector<std::pair<int64_t, size_t>> drone_counts;  // in order of first appearance
  // The fit holds one entry per drone, so equal types are counted back into stacks: A, B, A is
  // written as "A x2" and "B x1". Whether a drone is active is not written, and resolving makes
  // them all active.
  for (const auto& drone : fit.drones) {
    auto it = std::find_if(drone_counts.begin(), drone_counts.end(),
                           [&](const auto& entry) { return entry.first == drone.type_id; });
    if (it == drone_counts.end()) drone_counts.emplace_back(drone.type_id, 1);
    else ++it->second;
  }
  std::vector<std::string> drones;
  for (const auto& [type_id, count] : drone_counts) {
    drones.push_back(fmt::format("{} x{}", written_name(tables, type_id), count));
  }
  append_section(text, drones);

  std::vector<std::string> implants;
  for (int64_t implant : fit.implants) implants.push_back(written_name(tables, implant));
  append_section(text, implants);
  return text;
}

}  // namespace brelvix::domain
