// "typeDogma.jsonl": the dogma values of the types the system uses (fitting types and
// wormhole types), streamed line by line so that the records of other types are never kept.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_data.hpp"

namespace simdjson::dom {
class element;
}

namespace brelvix::core {

// Ships, modules, charges, skills, drones, implants, subsystems and fighters.
inline constexpr std::array<int64_t, 8> DOGMA_CATEGORIES = {6, 7, 8, 16, 18, 20, 32, 87};
inline constexpr int64_t MASS_ATTRIBUTE_ID = 4;
// Target class, lifetime, total mass, jump mass and mass regeneration, in WhTypeRow order.
inline constexpr std::array<int64_t, 5> WORMHOLE_ATTRIBUTE_IDS = {1381, 1382, 1383, 1385, 1384};

struct DogmaAttr {
  std::optional<int64_t> attribute_id;
  std::optional<double> value;
};

struct DogmaEffect {
  std::optional<int64_t> effect_id;
  bool is_default = false;
};

struct DogmaLine {
  std::optional<int64_t> type_id;
  std::vector<DogmaAttr> attributes;
  std::vector<DogmaEffect> effects;

  // A line that is not an object, whose lists are not lists of objects, or that names one of
  // its keys twice in one object, is bad.
  static std::expected<DogmaLine, std::string> deserialize(std::string_view line);
  // The same for a line already read.
  static std::expected<DogmaLine, std::string> from_json(const simdjson::dom::element& line);
};

using KeptDogma = std::map<int64_t, DogmaLine>;

// The ids of the type_info rows whose category is one of DOGMA_CATEGORIES, ascending.
std::vector<int64_t> fitting_type_ids(const std::vector<TypeInfoRow>& type_info);

// Streams "typeDogma.jsonl", keeping the records of `kept_types` (a later line replaces an
// earlier one). Every line is checked, kept or not.
std::expected<KeptDogma, std::string> read_kept_dogma(const SdeArchive& archive,
                                                      const std::unordered_set<int64_t>& kept_types);

// One row per wormhole code, ascending by type id, with the five attributes of its record.
std::vector<WhTypeRow> collect_wormhole_attributes(const std::map<int64_t, std::string>& wormhole_codes,
                                                   const KeptDogma& kept);

// The type_attrs and type_effects rows of the fitting types, then their mass rows where the
// record has no mass attribute of its own.
void append_dogma_rows(const KeptDogma& kept, const std::vector<int64_t>& fitting_types, SdeItemTables& tables);

}  // namespace brelvix::core
