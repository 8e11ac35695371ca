// The game's dogma data in memory: every type's attribute values and effects, the effects'
// modifiers, the attribute definitions, and the names, groups and variants of types. The
// fitting feature fills it once from the universe database; every fitting computation then
// shares it read-only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brelvix::domain {

// One modifier of an effect, as the static data export writes it.
struct Modifier {
  std::string domain;  // "itemID", "shipID", "charID", "otherID"
  std::string func;    // "ItemModifier", "LocationModifier", ...; unknown kinds are kept as read
  int64_t modifiedAttributeID = 0;
  int64_t modifyingAttributeID = 0;
  int64_t operation = 0;
  std::optional<int64_t> groupID;
  std::optional<int64_t> skillTypeID;  // -1: the type of the item carrying the effect
};

struct EffectInfo {
  int64_t category = 0;  // 0 passive, 1 active, 4 online, 5 overload
  std::vector<Modifier> modifiers;
};

struct AttributeInfo {
  double default_value = 0;
  bool stackable = false;  // false: modifiers of it are stacking-penalised
  bool high_is_good = false;
};

struct TypeGroup {
  int64_t group_id = 0;
  int64_t category_id = 0;
};

// Categories of the static data that the fitting code tells apart.
inline constexpr int64_t SHIP_CATEGORY = 6;
inline constexpr int64_t CHARGE_CATEGORY = 8;

// The attribute values of one type, sorted by attribute id for a quick search.
class TypeAttributes {
 public:
  const double* find(int64_t attribute) const;
  bool empty() const { return values_.empty(); }

 private:
  friend struct DogmaTables;
  std::vector<std::pair<int64_t, double>> values_;
};

struct DogmaTables {
  std::unordered_map<int64_t, TypeAttributes> type_attrs;
  std::unordered_map<int64_t, std::vector<int64_t>> type_effects;
  std::unordered_map<int64_t, EffectInfo> effects;
  std::unordered_map<int64_t, AttributeInfo> attributes;
  std::unordered_map<int64_t, TypeGroup> type_groups;
  std::unordered_map<int64_t, int64_t> meta_groups;
  std::unordered_map<int64_t, std::string> group_names;
  std::unordered_map<std::string, int64_t> types_by_name;  // keys lower-cased
  std::unordered_map<int64_t, std::string> type_names;
  std::unordered_map<int64_t, std::string> attribute_names;
  std::unordered_map<int64_t, int64_t> variant_parents;
  std::unordered_map<int64_t, std::vector<int64_t>> variants;
  std::optional<std::string> build;  // the universe build the tables were read from

  // The raw value a type lists for an attribute; 0.0 when it lists none (no default).
  double type_attribute(int64_t type_id, int64_t attribute) const;
  // The raw value, or none when the type does not list the attribute.
  std::optional<double> find_type_attribute(int64_t type_id, int64_t attribute) const;
  bool type_has_effect(int64_t type_id, int64_t effect_id) const;
  std::optional<TypeGroup> type_group(int64_t type_id) const;
  std::optional<std::string_view> type_name(int64_t type_id) const;

  // Filling, row by row; `finish_attributes` must run once after the last attribute value.
  void add_type_attribute(int64_t type_id, int64_t attribute, double value);
  void finish_attributes();
  void add_type_info(int64_t type_id, const std::string& name, TypeGroup group,
                     std::optional<int64_t> meta_group, const std::string& group_name);
  void add_variant(int64_t type_id, int64_t parent_id);
};

}  // namespace brelvix::domain
