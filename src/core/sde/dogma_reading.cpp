/*
 * Selects the dogma records an import needs and turns them into table rows. read_kept_dogma
 * streams the archive's file once and holds the wanted records by type id;
 * collect_wormhole_attributes and append_dogma_rows then both draw on that map. A type left out of
 * kept_types therefore has no attributes in either result. append_dogma_rows also needs
 * tables.type_mass filled beforehand, as it takes missing masses from there.
 */
#include "core/sde/dogma_reading.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/sde/sde_element.hpp"

namespace brelvix::core {

std::vector<int64_t> fitting_type_ids(const std::vector<TypeInfoRow>& type_info) {
  std::vector<int64_t> ids;
  for (const TypeInfoRow& row : type_info) {
    if (std::ranges::find(DOGMA_CATEGORIES, row.category_id) != DOGMA_CATEGORIES.end()) ids.push_back(row.id);
  }
  // unique removes only neighbouring repeats, so the sort must come first. append_dogma_rows
  // relies on distinct ids, since a repeated one would write its rows twice.
  std::ranges::sort(ids);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::expected<KeptDogma, std::string> read_kept_dogma(const SdeArchive& archive,
                                                      const std::unordered_set<int64_t>& kept_types) {
  KeptDogma kept;
  auto read = stream_sde_records(archive, "typeDogma.jsonl", [&](const SdeElement& line) -> std::expected<void, std::string> {
    auto dogma = DogmaLine::from_json(line);
    // One malformed record fails the whole read, even if its type would not have been kept.
    if (!dogma) return std::unexpected(dogma.error());
    if (!dogma->type_id || !kept_types.contains(*dogma->type_id)) return {};
    // Kept records stay until the rows are made; the lists grew by doubling.
    dogma->attributes.shrink_to_fit();
    dogma->effects.shrink_to_fit();
    // A later record for the same type replaces the earlier one.
    kept[*dogma->type_id] = std::move(*dogma);
    return {};
  });
  if (!read) return std::unexpected(read.error());
  return kept;
}

std::vector<WhTypeRow> collect_wormhole_attributes(const std::map<int64_t, std::string>& wormhole_codes,
                                                   const KeptDogma& kept) {
  std::vector<WhTypeRow> rows;
  for (const auto& [type_id, code] : wormhole_codes) {
    std::unordered_map<int64_t, double> values;
    if (auto record = kept.find(type_id); record != kept.end()) {
      for (const DogmaAttr& attribute : record->second.attributes) {
        // Attributes lacking an id or a value are skipped, and the last of a repeated id wins.
        if (attribute.attribute_id && attribute.value) values[*attribute.attribute_id] = *attribute.value;
      }
    }
    std::array<std::optional<double>, WORMHOLE_ATTRIBUTE_IDS.size()> found;
    for (size_t i = 0; i < WORMHOLE_ATTRIBUTE_IDS.size(); ++i) {
      if (auto value = values.find(WORMHOLE_ATTRIBUTE_IDS[i]); value != values.end()) found[i] = value->second;
    }
    // Each code gets a row even without a dogma record; its values are then empty. The columns
    // follow the order of WORMHOLE_ATTRIBUTE_IDS, so reordering that list would shift values
    // between columns.
    rows.push_back({code, type_id, found[0], found[1], found[2], found[3], found[4]});
  }
  return rows;
}

void append_dogma_rows(const KeptDogma& kept, const std::vector<int64_t>& fitting_types, SdeItemTables& tables) {
  // The rows are the largest list of the import: sized once, they never stand in memory twice
  // while a growing list moves.
  size_t attributes = fitting_types.size();  // at most one mass row each
  size_t effects = 0;
  for (int64_t type_id : fitting_types) {
    if (auto record = kept.find(type_id); record != kept.end()) {
      attributes += record->second.attributes.size();
      effects += record->second.effects.size();
    }
  }
  tables.type_attrs.reserve(tables.type_attrs.size() + attributes);
  tables.type_effects.reserve(tables.type_effects.size() + effects);
  for (int64_t type_id : fitting_types) {
    auto record = kept.find(type_id);
    if (record == kept.end()) continue;
    for (const DogmaAttr& attribute : record->second.attributes) {
      // An absent id or value is written as 0, unlike in the wormhole rows, where such an
      // attribute is dropped.
      tables.type_attrs.push_back({type_id, attribute.attribute_id.value_or(0), attribute.value.value_or(0.0)});
    }
    for (const DogmaEffect& effect : record->second.effects) {
      tables.type_effects.push_back({type_id, effect.effect_id.value_or(0), effect.is_default});
    }
  }
  for (int64_t type_id : fitting_types) {
    auto mass = tables.type_mass.find(type_id);
    if (mass == tables.type_mass.end()) continue;
    auto record = kept.find(type_id);
    // A type without a dogma record also counts as having no mass of its own, so it still gets the
    // row from type_mass. An attribute with the mass id blocks that row even when its value is
    // absent.
    bool has_own_mass = record != kept.end() && std::ranges::any_of(record->second.attributes, [](const DogmaAttr& a) {
                          return a.attribute_id == MASS_ATTRIBUTE_ID;
                        });
    if (!has_own_mass) tables.type_attrs.push_back({type_id, MASS_ATTRIBUTE_ID, mass->second});
  }
}

}  // namespace brelvix::core
