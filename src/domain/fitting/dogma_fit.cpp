/*
 * Turns a fit into a flat list of items, then resolves every applicable modifier to the items it
 * reaches and stores the links sorted by target item and attribute. Values are computed only when
 * asked for: an evaluation takes the base value, finds the links on that attribute and evaluates
 * each source attribute the same way, recursively. Results are memoised, and a list of the keys
 * being evaluated stops cycles. The items must be complete before the modifiers are indexed,
 * because links and target lists hold item indices.
 */
#include "domain/fitting/dogma_fit.hpp"

#include <atomic>

#include <algorithm>
#include <array>
#include <compare>
#include <cmath>
#include <string_view>

#include "base/numeric.hpp"
#include "domain/fitting/builtin_effects.hpp"
#include "domain/fitting/required_skills.hpp"

namespace brelvix::domain {
namespace {

constexpr int64_t CHARACTER_TYPE = 1373;
constexpr int64_t SKILL_LEVEL_ATTRIBUTE = 280;
constexpr uint32_t NO_ITEM = UINT32_MAX;

// Modifiers from items of a category whose byte is 0 (ship, charge, skill, implant, subsystem)
// are never stacking-penalised; the table covers categories 6 to 32.
constexpr std::array<uint8_t, 27> STACKING_EXEMPT_CATEGORIES = {0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1,
                                                                0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};

// Gates an effect by its category and the state of the item carrying it. Category 0 applies in
// every state, category 5 only when overheated, and a category not listed here contributes
// nothing.
bool effect_applies(int64_t category, uint8_t state) {
  switch (category) {
    case 0: return true;
    case 1: return state == STATE_ACTIVE || state == STATE_OVERHEATED;
    case 4: return state >= STATE_ONLINE && state <= STATE_OVERHEATED;
    case 5: return state == STATE_OVERHEATED;
    default: return false;
  }
}

bool is_multiplying(int64_t operation) {
  return operation == 0 || operation == 1 || operation == 4 || operation == 5 || operation == 6;
}

// Place 0 counts in full, place 1 for about 0.87 and place 2 for about 0.57 of its effect.
double stacking_weight(size_t place) {
  double ratio = static_cast<double>(place) / 2.67;
  return std::exp(-(ratio * ratio));
}

// The strongest factor first, each later one counting for less; the total order of floats
// keeps the sort well defined when a factor is not a number.
double penalised_product(std::vector<double>& factors, bool bonus) {
  std::sort(factors.begin(), factors.end(), [bonus](double a, double b) {
    return bonus ? std::is_gt(std::strong_order(a, b)) : std::is_lt(std::strong_order(a, b));
  });
  double product = 1.0;
  // Only the distance from 1 is weakened. Bonuses of 1.2 and 1.1 give 1.2 * (1 + 0.1 * 0.869),
  // about 1.304 instead of 1.32; an empty list gives 1.
  for (size_t k = 0; k < factors.size(); ++k) product *= 1.0 + (factors[k] - 1.0) * stacking_weight(k);
  return product;
}

bool is_owner_item(const DogmaItem& item) {
  return item.kind == ItemKind::charge || item.kind == ItemKind::drone;
}

// Item indices under a key (a group or a skill), each key's items in index order. A fit has a
// few dozen such items, so a sorted list beats a hash map of lists.
class ItemsByKey {
 public:
  void add(int64_t key, uint32_t item) { entries_.emplace_back(key, item); }
  // Call once, after the last add and before the first find: the lookup searches the arrays filled
  // here, and a second call would append the entries again. The stable sort keeps each key's items
  // in index order.
  void sort() {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    keys_.reserve(entries_.size());
    items_.reserve(entries_.size());
    for (const auto& [key, item] : entries_) {
      keys_.push_back(key);
      items_.push_back(item);
    }
  }
  std::span<const uint32_t> find(int64_t key) const {
    // An unknown key yields an empty range and so an empty span. The span points into items_ and
    // is valid only while this object lives unchanged.
    auto [first, last] = std::equal_range(keys_.begin(), keys_.end(), key);
    return std::span(items_).subspan(static_cast<size_t>(first - keys_.begin()),
                                     static_cast<size_t>(last - first));
  }

 private:
  std::vector<std::pair<int64_t, uint32_t>> entries_;
  std::vector<int64_t> keys_;
  std::vector<uint32_t> items_;
};

// The items a location modifier can reach in one place: all of them, by group and by skill.
struct LocationItems {
  std::vector<uint32_t> all;
  ItemsByKey by_group, by_skill;
};

// Who each kind of modifier can reach in one fit, worked out once so that every modifier finds
// its targets directly.
struct TargetLists {
  LocationItems ship;       // modules and charges
  LocationItems character;  // what the pilot carries: implants (a fit holds no boosters)
  std::vector<uint32_t> first_charge;  // by module item; NO_ITEM for other items
  ItemsByKey owner_by_skill;
};

// Drones, skills, the ship and the character belong to no location, so Location modifiers never
// reach them; drones are reached through the owner's skill list instead.
LocationItems* location_of(TargetLists& lists, const DogmaItem& item) {
  switch (item.kind) {
    case ItemKind::module:
    case ItemKind::charge: return &lists.ship;
    case ItemKind::implant: return &lists.character;
    default: return nullptr;
  }
}

TargetLists target_lists(const std::vector<DogmaItem>& items, const DogmaTables& tables) {
  TargetLists lists;
  const auto count = static_cast<uint32_t>(items.size());
  lists.first_charge.assign(count, NO_ITEM);
  for (uint32_t i = 0; i < count; ++i) {
    const DogmaItem& item = items[i];
    // Only the lowest charge index is kept for a module, which agrees with charge_of.
    if (item.kind == ItemKind::charge && lists.first_charge[item.module_item] == NO_ITEM) {
      lists.first_charge[item.module_item] = i;
    }
    LocationItems* location = location_of(lists, item);
    bool owner = is_owner_item(item);
    if (!location && !owner) continue;
    if (location) {
      location->all.push_back(i);
      if (auto group = tables.type_group(item.type_id)) location->by_group.add(group->group_id, i);
    }
    // Collects the distinct skills of this one item. Only the first required_count entries are
    // meaningful, so the search below ends there and does not match the zeros that fill the rest.
    std::array<int64_t, REQUIRED_SKILL_ATTRIBUTES.size()> required{};
    size_t required_count = 0;
    for (const RequiredSkillAttribute& attribute : REQUIRED_SKILL_ATTRIBUTES) {
      auto value = tables.find_type_attribute(item.type_id, attribute.skill);
      if (!value) continue;
      int64_t skill = base::saturating_i64(*value);
      // A type naming one skill in two attributes is still one target.
      auto listed = required.begin() + static_cast<ptrdiff_t>(required_count);
      if (std::find(required.begin(), listed, skill) != listed) continue;
      required[required_count++] = skill;
      if (location) location->by_skill.add(skill, i);
      if (owner) lists.owner_by_skill.add(skill, i);
    }
  }
  // The lists are filled in item order above and can be searched only once sorted.
  for (LocationItems* location : {&lists.ship, &lists.character}) {
    location->by_group.sort();
    location->by_skill.sort();
  }
  lists.owner_by_skill.sort();
  return lists;
}

// The place a location modifier's domain names: the ship holds the modules and their charges,
// the character carries the implants.
const LocationItems* location_named(const TargetLists& lists, std::string_view domain) {
  if (domain == "shipID") return &lists.ship;
  if (domain == "charID") return &lists.character;
  return nullptr;
}

// The items one modifier of the item `source` acts on; a single target is held in `single`.
std::span<const uint32_t> modifier_targets(const TargetLists& lists, const Modifier& modifier,
                                           const std::vector<DogmaItem>& items, uint32_t source,
                                           uint32_t& single) {
  const DogmaItem& item = items[source];
  std::optional<int64_t> skill = modifier.skillTypeID;
  // A skill of -1 stands for the type of the item carrying the modifier, so a skill can address
  // whatever requires that skill without naming itself.
  if (skill && *skill == -1) skill = item.type_id;
  const bool ship_domain = modifier.domain == "shipID";
  if (modifier.func == "ItemModifier") {
    if (modifier.domain == "itemID") {
      single = source;
    } else if (ship_domain) {
      single = SHIP_ITEM;
    } else if (modifier.domain == "charID") {
      single = CHARACTER_ITEM;
    } else if (modifier.domain == "otherID") {
      // From a module, otherID means its first charge; from a charge, the module it is loaded in.
      // Other kinds leave `single` as the caller set it, which must be NO_ITEM for the check below
      // to return no target.
      if (item.kind == ItemKind::module) single = lists.first_charge[source];
      else if (item.kind == ItemKind::charge) single = item.module_item;
    }
    if (single == NO_ITEM) return {};
    // This span points at the caller's variable, so it must be used before that variable changes
    // or goes out of scope.
    return std::span<const uint32_t>(&single, 1);
  }
  // May be null for a domain that is neither ship nor character. The three Location branches check
  // for that; the owner branch does not use a location at all.
  const LocationItems* location = location_named(lists, modifier.domain);
  if (modifier.func == "LocationModifier") {
    return location ? std::span<const uint32_t>(location->all) : std::span<const uint32_t>();
  }
  if (modifier.func == "LocationGroupModifier") {
    return location && modifier.groupID ? location->by_group.find(*modifier.groupID)
                                        : std::span<const uint32_t>();
  }
  if (modifier.func == "LocationRequiredSkillModifier") {
    return location && skill ? location->by_skill.find(*skill) : std::span<const uint32_t>();
  }
  if (modifier.func == "OwnerRequiredSkillModifier") {
    return skill ? lists.owner_by_skill.find(*skill) : std::span<const uint32_t>();
  }
  return {};
}

}  // namespace

namespace {
std::atomic<uint64_t> fits_built{0};
}  // namespace

// Relaxed order is enough because the counter guards no other data.
uint64_t dogma_fit_build_count() { return fits_built.load(std::memory_order_relaxed); }

DogmaFit DogmaFit::build(const DogmaTables& tables, const Fit& fit) {
  fits_built.fetch_add(1, std::memory_order_relaxed);
  DogmaFit dogma(tables);
  dogma.add_items(fit);
  // Must follow add_items: it sizes its lists from items_ and records indices into it, so an item
  // added later would have no links.
  dogma.index_modifiers();
  return dogma;
}

// Fixes the item order that the rest relies on: character at CHARACTER_ITEM, ship at SHIP_ITEM,
// then all modules, then their charges, implants, skills and drones.
void DogmaFit::add_items(const Fit& fit) {
  items_.reserve(2 + fit.modules.size() * 2 + fit.implants.size() + fit.skills.size() + fit.drones.size());
  items_.push_back({ItemKind::character, CHARACTER_TYPE, STATE_ONLINE, 0, 0});
  items_.push_back({ItemKind::ship, fit.ship_type_id, STATE_ONLINE, 0, 0});
  const auto first_module = static_cast<uint32_t>(items_.size());
  for (const auto& module : fit.modules) {
    items_.push_back({ItemKind::module, module.type_id, module.state, 0, 0});
  }
  // Charges come in a second pass so that modules stay contiguous and a module's index is
  // first_module + m. With three modules at items 2, 3 and 4, a charge in the second one gets
  // module_item 3.
  for (size_t m = 0; m < fit.modules.size(); ++m) {
    const auto& module = fit.modules[m];
    if (!module.charge) continue;
    // A charge takes the state of its module, so its effects are gated by whether that module is
    // online, active or overheated.
    items_.push_back(
        {ItemKind::charge, *module.charge, module.state, first_module + static_cast<uint32_t>(m), 0});
  }
  for (int64_t implant : fit.implants) items_.push_back({ItemKind::implant, implant, STATE_ONLINE, 0, 0});
  for (const auto& [skill, level] : fit.skills) {
    items_.push_back({ItemKind::skill, skill, STATE_ONLINE, 0, level});
  }
  for (const auto& drone : fit.drones) {
    items_.push_back({ItemKind::drone, drone.type_id, drone.active ? STATE_ACTIVE : STATE_ONLINE, 0, 0});
  }
}

// Walks each item's effects, drops those its state rules out, resolves every modifier to its
// targets and collects one link per target. The links are then sorted by target and packed into
// three parallel structures, so that links_on can find a group by binary search.
void DogmaFit::index_modifiers() {
  const auto count = static_cast<uint32_t>(items_.size());
  const TargetLists lists = target_lists(items_, *tables_);
  struct Pending {
    Key target;
    ModifierLink link;
  };
  std::vector<Pending> pending;
  pending.reserve(count * 4);
  for (uint32_t source = 0; source < count; ++source) {
    const DogmaItem& item = items_[source];
    // A type without listed effects changes nothing, though it can still be a target.
    auto effect_list = tables_->type_effects.find(item.type_id);
    if (effect_list == tables_->type_effects.end()) continue;
    for (int64_t effect_id : effect_list->second) {
      auto effect = tables_->effects.find(effect_id);
      if (effect == tables_->effects.end() || !effect_applies(effect->second.category, item.state)) {
        continue;
      }
      const std::vector<Modifier>* modifiers = &effect->second.modifiers;
      bool resonances = false;
      // An effect the data gives no modifiers may be one the game applies in its own code.
      if (modifiers->empty()) {
        const BuiltinEffect* builtin = builtin_effect(effect_id);
        // The same effect id on another kind of item is ignored, so a built-in effect is applied
        // only from its proper carrier.
        if (!builtin || builtin->carrier != item.kind) continue;
        if (builtin->needs_charge && lists.first_charge[source] == NO_ITEM) continue;
        modifiers = &builtin->modifiers;
        resonances = builtin->resonances;
      }
      for (const Modifier& modifier : *modifiers) {
        // Reset for each modifier, since modifier_targets reads NO_ITEM as "no single target" and
        // may return a span over this variable.
        uint32_t single = NO_ITEM;
        for (uint32_t target : modifier_targets(lists, modifier, items_, source, single)) {
          pending.push_back({{target, modifier.modifiedAttributeID},
                             {source, resonances, modifier.modifyingAttributeID, modifier.operation}});
        }
      }
    }
  }

  // Grouped by target; the stable sort keeps each group in the order the links were added.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& a, const Pending& b) { return a.target < b.target; });
  links_.reserve(pending.size());
  for (size_t i = 0; i < pending.size(); ++i) {
    // A new group starts wherever the target changes. Links on targets A, A, B give targets_ {A,
    // B} and link_starts_ {0, 2, 3}, the last entry being the end mark added after the loop.
    if (i == 0 || pending[i].target != pending[i - 1].target) {
      targets_.push_back(pending[i].target);
      link_starts_.push_back(static_cast<uint32_t>(i));
    }
    links_.push_back(pending[i].link);
  }
  // Without this end mark links_on could not work out the length of the last group. With no links
  // at all it is the sole entry, 0.
  link_starts_.push_back(static_cast<uint32_t>(links_.size()));
}

std::optional<size_t> DogmaFit::charge_of(size_t module_item) const {
  // The search can begin after the module because add_items places every charge behind all
  // modules.
  for (size_t i = module_item + 1; i < items_.size(); ++i) {
    if (items_[i].kind == ItemKind::charge && items_[i].module_item == module_item) return i;
  }
  return std::nullopt;
}

std::span<const ModifierLink> DogmaFit::links_on(Key key) const {
  auto it = std::lower_bound(targets_.begin(), targets_.end(), key);
  // lower_bound returns the next larger key when there is no exact match, so equality has to be
  // checked before the position is used.
  if (it == targets_.end() || *it != key) return {};
  auto k = static_cast<size_t>(it - targets_.begin());
  return std::span(links_).subspan(link_starts_[k], link_starts_[k + 1] - link_starts_[k]);
}

bool DogmaFit::item_requires_skill(size_t item, int64_t skill_type_id) const {
  for (const RequiredSkillAttribute& attribute : REQUIRED_SKILL_ATTRIBUTES) {
    auto value = tables_->find_type_attribute(items_[item].type_id, attribute.skill);
    if (value && base::saturating_i64(*value) == skill_type_id) return true;
  }
  return false;
}

double DogmaFit::base_value(size_t item, int64_t attribute) const {
  const DogmaItem& entry = items_[item];
  // A skill's level comes from the pilot, not from the static data, so it takes precedence over
  // any value the type has.
  if (attribute == SKILL_LEVEL_ATTRIBUTE && entry.kind == ItemKind::skill) return entry.skill_level;
  if (auto value = tables_->find_type_attribute(entry.type_id, attribute)) return *value;
  auto info = tables_->attributes.find(attribute);
  if (info != tables_->attributes.end()) return info->second.default_value;
  return 0.0;
}

// Tells whether factors from this item suffer the stacking penalty. Category 6 maps to slot 0 and
// category 32 to slot 26, and a non-zero byte means penalised. An unknown group or a category
// outside the table is penalised too.
bool DogmaFit::penalised_source(uint32_t source) const {
  auto group = tables_->type_group(items_[source].type_id);
  if (!group) return true;
  int64_t slot = group->category_id - 6;
  if (slot < 0 || slot >= static_cast<int64_t>(STACKING_EXEMPT_CATEGORIES.size())) return true;
  return STACKING_EXEMPT_CATEGORIES[static_cast<size_t>(slot)] != 0;
}

double DogmaFit::eval_attribute(size_t item, int64_t attribute) const {
  const Key key{static_cast<uint32_t>(item), attribute};
  if (const double* known = memo_.find(key)) return *known;
  // A skill's level is returned as it is: links that target it are not applied.
  if (attribute == SKILL_LEVEL_ATTRIBUTE && items_[item].kind == ItemKind::skill) {
    return base_value(item, attribute);
  }
  // An attribute that depends on itself, directly or through others, gets its base value at the
  // point where the circle closes; otherwise the recursion would not end.
  if (std::find(in_progress_.begin(), in_progress_.end(), key) != in_progress_.end()) {
    return base_value(item, attribute);
  }
  // The key stays listed while apply_modifiers evaluates the sources, which is what lets a nested
  // call recognise it. It is removed before the finished value is memoised.
  in_progress_.push_back(key);
  auto info = tables_->attributes.find(attribute);
  // An attribute without an entry in the tables counts as stackable, so its modifiers are not
  // penalised.
  bool stackable = info == tables_->attributes.end() || info->second.stackable;
  double value = apply_modifiers(key, base_value(item, attribute), stackable);
  in_progress_.pop_back();
  memo_.insert(key, value);
  return value;
}

double DogmaFit::apply_modifiers(Key key, double value, bool stackable) const {
  auto links = links_on(key);
  if (links.empty()) return value;
  std::vector<double> bonuses, maluses;
  // Operations run in ascending number whatever the order of the links, and a link with a number
  // outside -1 to 7 has no effect. Base 100 with factor 2 (operation 0), 20 added (2) and 10 % (6)
  // becomes 200, 220 and then 242.
  for (int64_t operation = -1; operation <= 7; ++operation) {
    bool any = false, penalise_op = !stackable && is_multiplying(operation);
    double sum = 0.0, last = 0.0, plain = 1.0;
    bonuses.clear();
    maluses.clear();
    for (const ModifierLink& link : links) {
      if (link.operation != operation) continue;
      any = true;
      // The source's attribute is itself evaluated with all its modifiers, so a bonus that
      // strengthens a module's bonus is already included here.
      double x = eval_attribute(link.source, link.modifying_attribute);
      sum += x;
      last = x;
      if (!is_multiplying(operation)) continue;
      bool penalised = penalise_op && penalised_source(link.source);
      double factor = x;
      if (operation == 6) {
        // A percent value of 20 becomes the factor 1.2 and -15 becomes 0.85; a resonance of 0.85
        // is such a factor already and is used unchanged.
        if (!link.resonance) factor = 1.0 + x / 100.0;
      } else if (operation == 1 || operation == 5) {
        // Dividing by zero: an unpenalised link drops out, a penalised one still takes a place.
        if (x != 0.0) factor = 1.0 / x;
        else if (!penalised) continue;
        else factor = 1.0;
      }
      // Bonuses and maluses are gathered apart because each has its own stacking order: the
      // strongest of either kind counts in full.
      if (!penalised) plain *= factor;
      else if (factor > 1.0) bonuses.push_back(factor);
      else maluses.push_back(factor);
    }
    if (!any) continue;
    switch (operation) {
      // Both assignments replace the value instead of combining with it. The last link in stored
      // order wins, and as operation 7 is the final pass, it overrides everything before it.
      case -1:
      case 7: value = last; break;
      case 2: value = value + sum; break;
      case 3: value = value - sum; break;
      default: value = value * (plain * penalised_product(bonuses, true) * penalised_product(maluses, false));
    }
  }
  return value;
}

}  // namespace brelvix::domain
