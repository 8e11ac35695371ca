// The attribute engine: one fit's items and the index of which modifier of which item changes
// which attribute of which other item, evaluated on demand with the game's operation order and
// stacking penalty. Built per computation and used by one thread; it never writes anything.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "domain/fitting/attribute_memo.hpp"
#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/fit.hpp"

namespace brelvix::domain {

enum class ItemKind : uint8_t { character, ship, module, charge, implant, skill, drone };

struct DogmaItem {
  ItemKind kind = ItemKind::module;
  int64_t type_id = 0;
  uint8_t state = STATE_ONLINE;
  uint32_t module_item = 0;  // a charge: the item index of the module it is loaded in
  int32_t skill_level = 0;   // a skill: the pilot's level
};

struct ModifierLink {
  uint32_t source = 0;  // item index of the item whose effect carries the modifier
  bool resonance = false;  // a percent link whose value is already its factor (a resonance)
  int64_t modifying_attribute = 0;
  int64_t operation = 0;
};

inline constexpr size_t CHARACTER_ITEM = 0;
inline constexpr size_t SHIP_ITEM = 1;

// How many fits the process has built: each evaluation builds one, so this is what the lab's
// benchmarks count.
uint64_t dogma_fit_build_count();

class DogmaFit {
 public:
  // The tables must outlive the DogmaFit.
  static DogmaFit build(const DogmaTables& tables, const Fit& fit);

  // The attribute after every modifier that acts on it; `item` is an index of `items()`.
  double eval_attribute(size_t item, int64_t attribute) const;
  // The attribute before modifiers: a skill's level, the type's value, the default, or 0.
  double base_value(size_t item, int64_t attribute) const;
  bool item_requires_skill(size_t item, int64_t skill_type_id) const;

  const std::vector<DogmaItem>& items() const { return items_; }
  const DogmaTables& tables() const { return *tables_; }
  // The first charge loaded in a module item, or none.
  std::optional<size_t> charge_of(size_t module_item) const;

 private:
  using Key = AttributeKey;

  explicit DogmaFit(const DogmaTables& tables) : tables_(&tables) {}
  void add_items(const Fit& fit);
  void index_modifiers();
  std::span<const ModifierLink> links_on(Key key) const;
  double apply_modifiers(Key key, double value, bool stackable) const;
  bool penalised_source(uint32_t source) const;

  std::vector<DogmaItem> items_;
  const DogmaTables* tables_;
  std::vector<ModifierLink> links_;  // grouped by target, each group in the order added
  std::vector<Key> targets_;  // sorted; the links of targets_[k] start at link_starts_[k]
  std::vector<uint32_t> link_starts_;  // one more entry than targets_: the end of the last group
  mutable AttributeMemo memo_;
  mutable std::vector<Key> in_progress_;  // the cycle guard; evaluation depth stays small
};

}  // namespace brelvix::domain
