/*
 * Orders and filters zKillboard's loss entries and turns a killmail into a ZkillLoss. The filters
 * keep the order they are given, so entries have to be sorted before a limit picks the newest. The
 * same templates read a killmail from simdjson or nlohmann, with the overloads of member and
 * each_element and JsonAccess hiding the difference. Ship, items and time come from the killmail;
 * the NPC mark and the total value come from the list entry. Entry pointers refer into the
 * caller's JSON list, which must outlive them unchanged.
 */
#include "domain/fitting/zkill_losses.hpp"

#include <simdjson.h>

#include <algorithm>
#include <tuple>

#include <nlohmann/json.hpp>

#include "base/numeric.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/json_access.hpp"

namespace brelvix::domain {
namespace {

// A boolean true is required: a missing mark, a number or a text counts as not NPC, so such a loss
// lands among the player losses.
bool marked_npc(const nlohmann::json& entry) {
  const nlohmann::json* zkb = json_member(entry, "zkb");
  const nlohmann::json* npc = zkb ? json_member(*zkb, "npc") : nullptr;
  return npc && npc->is_boolean() && npc->get<bool>();
}

// The limit counts kept entries, not examined ones: with limit 2 and the marks player, NPC,
// player, player, the player side gets the first and third. A limit of 0 keeps nothing.
std::vector<const nlohmann::json*> first_where(std::span<const nlohmann::json* const> entries, size_t limit, bool npc) {
  std::vector<const nlohmann::json*> kept;
  for (const nlohmann::json* entry : entries) {
    if (kept.size() >= limit) break;
    if (marked_npc(*entry) == npc) kept.push_back(entry);
  }
  return kept;
}

// The two kinds of killmail JSON read alike: a member, and every element of an array member.
// Of a key named twice the last counts, as nlohmann's reading keeps it.
std::optional<simdjson::dom::element> member(const simdjson::dom::element& value, std::string_view name) {
  simdjson::dom::object object;
  if (value.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;
  std::optional<simdjson::dom::element> found;
  // The loop runs on after a match so that a later duplicate replaces an earlier one; simdjson's
  // own key lookup would stop at the first.
  for (simdjson::dom::key_value_pair pair : object) {
    if (pair.key == name) found = pair.value;
  }
  return found;
}
const nlohmann::json* member(const nlohmann::json& value, std::string_view name) { return json_member(value, name); }

// A value that isn't an array yields no calls rather than an error, so a malformed item list reads
// as an empty one.
template <class Each>
void each_element(const simdjson::dom::element& value, Each each) {
  simdjson::dom::array array;
  if (value.get_array().get(array) != simdjson::SUCCESS) return;
  for (simdjson::dom::element element : array) each(element);
}
template <class Each>
void each_element(const nlohmann::json& value, Each each) {
  if (!value.is_array()) return;
  for (const nlohmann::json& element : value) each(element);
}

// The overload of member and the JsonAccess specialization both follow from Value, so one reader
// serves either library.
template <class Value>
std::optional<int64_t> integer_member(const Value& value, std::string_view name) {
  auto found = member(value, name);
  return found ? JsonAccess<Value>::integer(*found) : std::nullopt;
}

template <class Value>
std::optional<ZkillItem> read_item(const Value& item, const DogmaTables& tables) {
  // An item is dropped when its type id or flag doesn't read, or when the flag has no slot name;
  // the rest of the loss is still read.
  auto type_id = integer_member(item, "item_type_id");
  auto flag = integer_member(item, "flag");
  if (!type_id || !flag) return std::nullopt;
  auto slot = esi_flag_slot_name(*flag);
  if (!slot) return std::nullopt;
  // A stack can be partly destroyed and partly dropped, so 3 and 2 make 5. Saturating addition
  // keeps huge inputs from overflowing the signed sum.
  int64_t quantity = base::saturating_add(integer_member(item, "quantity_destroyed").value_or(0),
                                          integer_member(item, "quantity_dropped").value_or(0));
  // A loaded charge is never a module.
  auto group = tables.type_group(*type_id);
  // Only names containing "Slot" are rewritten, so a charge in a bay keeps its place. A type whose
  // group is unknown keeps its slot as well.
  if (slot->find("Slot") != std::string::npos && group && group->category_id == CHARGE_CATEGORY) slot = "Cargo";
  // With neither quantity given the sum is 0, which is raised to 1 because a listed item exists at
  // least once.
  return ZkillItem{std::move(*slot), *type_id, std::max<int64_t>(quantity, 1)};
}

template <class Value>
std::optional<ZkillLoss> read_killmail(const nlohmann::json& entry, const Value& killmail, const DogmaTables& tables) {
  auto victim = member(killmail, "victim");
  auto ship = victim ? integer_member(*victim, "ship_type_id") : std::nullopt;
  if (!ship) return std::nullopt;
  ZkillLoss loss;
  loss.ship_type_id = *ship;
  if (auto items = member(*victim, "items")) {
    each_element(*items, [&](const Value& item) {
      if (auto read = read_item(item, tables)) loss.items.push_back(std::move(*read));
    });
  }
  // A fixed order makes two losses with the same items compare equal whatever order their JSON
  // listed them in. Slots sort as text, so "Cargo" comes before "HiSlot0".
  std::ranges::sort(loss.items, {}, [](const ZkillItem& item) { return std::tie(item.slot, item.type_id, item.quantity); });
  loss.killmail_id = integer_member(killmail, "killmail_id").value_or(0);
  loss.npc = marked_npc(entry);
  if (const nlohmann::json* zkb = json_member(entry, "zkb")) loss.total_value = json_number(*zkb, "totalValue").value_or(0);
  // A time that is absent or isn't text leaves an empty string; the loss is still returned.
  if (auto time = member(killmail, "killmail_time")) {
    loss.killmail_time = std::string(JsonAccess<Value>::text(*time).value_or(""));
  }
  return loss;
}

}  // namespace

std::vector<const nlohmann::json*> zkb_entries_newest_first(const nlohmann::json& list) {
  std::vector<const nlohmann::json*> entries;
  if (!list.is_array()) return entries;
  for (const nlohmann::json& entry : list) entries.push_back(&entry);
  // The projection reads the id and std::greater puts the highest first, so killmail ids stand in
  // for time here. Entries with equal ids keep their list order.
  std::ranges::stable_sort(entries, std::greater<>(), [](const nlohmann::json* entry) {
    return json_i64(*entry, "killmail_id");
  });
  return entries;
}

std::vector<const nlohmann::json*> zkb_skip_npc_kills(std::span<const nlohmann::json* const> entries, size_t limit) {
  return first_where(entries, limit, false);
}

std::vector<const nlohmann::json*> zkb_only_npc_kills(std::span<const nlohmann::json* const> entries, size_t limit) {
  return first_where(entries, limit, true);
}

std::optional<ZkbKillRef> zkb_kill_ref(const nlohmann::json& entry) {
  int64_t killmail_id = json_i64(entry, "killmail_id");
  const nlohmann::json* zkb = json_member(entry, "zkb");
  const std::string* hash = zkb ? json_text(*zkb, "hash") : nullptr;
  // An id that doesn't read comes back as 0, so this one test covers both a missing and a zero id.
  // The hash is required along with it.
  if (killmail_id == 0 || !hash || hash->empty()) return std::nullopt;
  return ZkbKillRef{killmail_id, *hash};
}

// The shared template is local to this source file, so these two overloads are what make it
// available for each JSON library.
std::optional<ZkillLoss> read_zkill_killmail(const nlohmann::json& entry, const simdjson::dom::element& killmail,
                                             const DogmaTables& tables) {
  return read_killmail(entry, killmail, tables);
}

std::optional<ZkillLoss> read_zkill_killmail(const nlohmann::json& entry, const nlohmann::json& killmail,
                                             const DogmaTables& tables) {
  return read_killmail(entry, killmail, tables);
}

}  // namespace brelvix::domain
