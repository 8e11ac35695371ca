// Builds small dogma tables in memory for tests, fuzzing and benchmarks, the way the loader
// fills them row by row.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "domain/fitting/dogma_tables.hpp"

namespace brelvix::testing {

using domain::DogmaTables;
using domain::Modifier;

inline Modifier item_modifier(const char* domain, int64_t modified, int64_t modifying, int64_t operation) {
  // Modifier is filled by position: the last two slots are the group filter and then the skill
  // filter. Both accept an int64_t, so an id put in the wrong one still compiles and silently
  // filters on the other thing.
  return {domain, "ItemModifier", modified, modifying, operation, std::nullopt, std::nullopt};
}
inline Modifier location_modifier(int64_t modified, int64_t modifying, int64_t operation) {
  return {"shipID", "LocationModifier", modified, modifying, operation, std::nullopt, std::nullopt};
}
inline Modifier group_modifier(int64_t group, int64_t modified, int64_t modifying, int64_t operation) {
  return {"shipID", "LocationGroupModifier", modified, modifying, operation, group, std::nullopt};
}
inline Modifier skill_modifier(int64_t skill, int64_t modified, int64_t modifying, int64_t operation) {
  return {"shipID", "LocationRequiredSkillModifier", modified, modifying, operation, std::nullopt, skill};
}
inline Modifier owner_modifier(int64_t skill, int64_t modified, int64_t modifying, int64_t operation) {
  return {"charID", "OwnerRequiredSkillModifier", modified, modifying, operation, std::nullopt, skill};
}

// Collects rows through chained calls, each returning the builder itself, and hands the tables
// over once in build().
class TablesBuilder {
 public:
  TablesBuilder& attribute(int64_t id, double default_value, bool stackable) {
    // Assignment replaces an earlier row, so repeating an id keeps the last definition; effect()
    // behaves the same way.
    tables_.attributes[id] = {default_value, stackable, true};
    tables_.attribute_names[id] = "attribute" + std::to_string(id);
    return *this;
  }
  TablesBuilder& effect(int64_t id, int64_t category, std::vector<Modifier> modifiers = {}) {
    tables_.effects[id] = {category, std::move(modifiers)};
    return *this;
  }
  TablesBuilder& type(int64_t id, const std::string& name, int64_t group, int64_t category,
                      std::initializer_list<std::pair<int64_t, double>> attributes = {},
                      std::initializer_list<int64_t> effects = {}) {
    tables_.add_type_info(id, name, {group, category}, std::nullopt, "group" + std::to_string(group));
    for (auto [attribute, value] : attributes) tables_.add_type_attribute(id, attribute, value);
    // Effects are appended, not replaced, so calling type() twice with one id lists its effects
    // twice.
    for (int64_t effect : effects) tables_.type_effects[id].push_back(effect);
    return *this;
  }
  DogmaTables build() {
    // Runs after the last row is in, because it finishes the tables as a whole. The tables are
    // then moved out, so a builder must not be used again after build().
    tables_.finish_attributes();
    return std::move(tables_);
  }

 private:
  DogmaTables tables_;
};

}  // namespace brelvix::testing
