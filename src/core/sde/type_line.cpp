#include "core/sde/type_line.hpp"

#include <array>

#include "core/sde/sde_json.hpp"

namespace brelvix::core {
namespace {

constexpr std::array<std::string_view, 11> TYPE_KEYS = {
    "_key",        "name",        "groupID",      "published", "marketGroupID",        "volume",
    "metaGroupID", "portionSize", "variationParentTypeID", "metaLevel", "mass"};

// Only the line's own eleven keys are read and checked for duplicates; nested objects keep
// their last value.
bool tracked_type_key(int depth, std::string_view key) {
  if (depth != 1) return false;
  for (std::string_view known : TYPE_KEYS) {
    if (known == key) return true;
  }
  return false;
}

}  // namespace

std::expected<TypeLine, std::string> TypeLine::deserialize(std::string_view line) {
  auto parsed = parse_sde_line(line, tracked_type_key);
  if (!parsed) return std::unexpected(parsed.error());
  const Json& record = *parsed;
  if (!record.is_object()) {
    return std::unexpected("invalid type: " + std::string(record.type_name()) + ", expected a type record");
  }
  TypeLine type;
  type.type_id = sde_integer(record, "_key");
  if (const Json* name = sde_member(record, "name")) type.name = sde_json_name_en(*name);
  type.group_id = sde_integer(record, "groupID");
  if (const Json* published = sde_member(record, "published")) type.published = sde_json_bool(*published);
  type.market_group_id = sde_integer(record, "marketGroupID");
  if (const Json* volume = sde_member(record, "volume")) type.volume = sde_json_f64(*volume);
  type.meta_group_id = sde_integer(record, "metaGroupID");
  type.portion_size = sde_integer(record, "portionSize");
  type.variation_parent_type_id = sde_integer(record, "variationParentTypeID");
  type.meta_level = sde_integer(record, "metaLevel");
  if (const Json* mass = sde_member(record, "mass")) type.mass = sde_json_f64(*mass);
  return type;
}

}  // namespace brelvix::core
