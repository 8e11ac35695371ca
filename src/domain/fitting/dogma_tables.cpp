/*
 * Keeps the dogma maps that are filled row by row and answers lookups by type id. Attribute values
 * are only appended while loading; one later pass sorts each type's list by attribute id and
 * merges duplicates, and the binary search behind the attribute lookups relies on that order. The
 * lookups never insert: a missing type or value comes back as null, none, false or 0.0.
 */
#include "domain/fitting/dogma_tables.hpp"

#include <algorithm>

#include "base/unicode.hpp"

namespace brelvix::domain {

const double* TypeAttributes::find(int64_t attribute) const {
  auto it = std::lower_bound(values_.begin(), values_.end(), attribute,
                             [](const auto& entry, int64_t id) { return entry.first < id; });
  return it != values_.end() && it->first == attribute ? &it->second : nullptr;
}

double DogmaTables::type_attribute(int64_t type_id, int64_t attribute) const {
  return find_type_attribute(type_id, attribute).value_or(0.0);
}

std::optional<double> DogmaTables::find_type_attribute(int64_t type_id, int64_t attribute) const {
  auto it = type_attrs.find(type_id);
  if (it == type_attrs.end()) return std::nullopt;
  const double* value = it->second.find(attribute);
  if (!value) return std::nullopt;
  return *value;
}

bool DogmaTables::type_has_effect(int64_t type_id, int64_t effect_id) const {
  auto it = type_effects.find(type_id);
  return it != type_effects.end() &&
         std::find(it->second.begin(), it->second.end(), effect_id) != it->second.end();
}

std::optional<TypeGroup> DogmaTables::type_group(int64_t type_id) const {
  auto it = type_groups.find(type_id);
  if (it == type_groups.end()) return std::nullopt;
  return it->second;
}

// The view points into the string held in `type_names`, so it is valid only while that entry stays
// unchanged.
std::optional<std::string_view> DogmaTables::type_name(int64_t type_id) const {
  auto it = type_names.find(type_id);
  if (it == type_names.end()) return std::nullopt;
  return std::string_view(it->second);
}

void DogmaTables::add_type_attribute(int64_t type_id, int64_t attribute, double value) {
  type_attrs[type_id].values_.emplace_back(attribute, value);
}

void DogmaTables::finish_attributes() {
  for (auto& [type_id, attrs] : type_attrs) {
    auto& values = attrs.values_;
    // The sort must be stable: equal ids stay in reading order, so the last one read overwrites
    // the earlier ones below. Rows (50, 1.0), (30, 2.0), (50, 3.0) end as (30, 2.0), (50, 3.0).
    std::stable_sort(values.begin(), values.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A pair listed twice keeps the value read later.
    std::vector<std::pair<int64_t, double>> unique;
    unique.reserve(values.size());
    for (const auto& entry : values) {
      if (!unique.empty() && unique.back().first == entry.first) unique.back() = entry;
      else unique.push_back(entry);
    }
    values = std::move(unique);
  }
}

void DogmaTables::add_type_info(int64_t type_id, const std::string& name, TypeGroup group,
                                std::optional<int64_t> meta_group, const std::string& group_name) {
  type_groups[type_id] = group;
  if (meta_group) meta_groups[type_id] = *meta_group;
  type_names[type_id] = name;
  // The first name given for a group stays, whatever later types of that group bring.
  group_names.try_emplace(group.group_id, group_name);
  // Names that differ only in case share one key, and the type added last takes it.
  types_by_name[base::utf8_lower(name)] = type_id;
}

void DogmaTables::add_variant(int64_t type_id, int64_t parent_id) {
  variant_parents[type_id] = parent_id;
  variants[parent_id].push_back(type_id);
}

}  // namespace brelvix::domain
