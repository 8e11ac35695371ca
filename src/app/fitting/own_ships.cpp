/*
 * Turns the pilots' ESI assets into EFT texts of their fitted ships and keeps the finished list in
 * process memory for a limited time. A request for the list looks at the kept copy first, and
 * otherwise goes through the pilots one after another: assets, assembled ships, names, EFT text. A
 * pilot who can't be read leaves a sentence beside the ships of the others. The helpers for
 * assets, names and fitting objects keep nothing themselves, so My ships, which calls them
 * directly, reads afresh each time.
 */
#include "app/fitting/own_ships.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/fitting/dogma_load.hpp"
#include "app/readmodel/ship_in_space.hpp"
#include "base/clock.hpp"
#include "core/esi/client_builders.hpp"
#include "core/pilots/character_store.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/json_fields.hpp"
#include "domain/pilot/esi_assets.hpp"

namespace brelvix::app {
namespace {

constexpr size_t NAMES_PER_REQUEST = 1000;
constexpr std::chrono::seconds OWN_SHIPS_LIFETIME{600};

// The time of filling and the list are stored as one pair, so neither can be replaced without the
// other. The optional is empty until the first list is kept, and it is read and written only under
// the lock.
struct OwnShipsCache {
  std::mutex lock;
  std::optional<std::pair<std::chrono::steady_clock::time_point, OwnShips>> filled;
};

// The local static is built on the first call, which the language makes thread-safe, and every
// caller shares its one mutex.
OwnShipsCache& own_ships_cache() {
  static OwnShipsCache cache;
  return cache;
}

// Slot flags look like HiSlot0 or RigSlot1, so a hull that carries only cargo and drones doesn't
// pass.
bool has_module(const domain::AssembledShip& ship) {
  return std::ranges::any_of(ship.items,
                             [](const domain::ShipItem& item) { return item.flag.find("Slot") != std::string::npos; });
}

std::string unread_ships(const core::Character& pilot, std::string_view why) {
  return fmt::format("Couldn't read {}'s ships: {}", pilot.name, why);
}

// Adds the pilot's fitted ships, else the sentence why they weren't read.
void add_pilot_ships(const core::Character& pilot, const domain::DogmaTables& tables, OwnShips& out) {
  auto client = core::esi_client_for_character(pilot.character_id);
  if (!client) {
    out.unread.push_back(unread_ships(pilot, client.error()));
    return;
  }
  auto assets = read_pilot_ship_assets(*client, pilot.character_id);
  if (!assets) {
    out.unread.push_back(unread_ships(pilot, assets.error().display_text()));
    return;
  }
  auto ships = domain::list_assembled_ships(*assets, tables);
  auto names = fetch_ship_names(*client, pilot.character_id, ships);
  for (const domain::AssembledShip& ship : ships) {
    if (!has_module(ship)) continue;
    auto name = names.find(ship.item_id);
    std::string ship_name = name == names.end() ? "" : name->second;
    auto eft = domain::esi_fitting_to_eft_text(tables, assembled_ship_fitting(ship, ship_name));
    // The order follows the struct's fields. Both ids are the same integer type, so swapping them
    // would still compile.
    if (eft) out.ships.push_back({pilot.name, std::move(ship_name), std::move(*eft), ship.item_id, ship.type_id});
  }
}

}  // namespace

std::expected<std::vector<domain::EsiAsset>, core::EsiError> read_pilot_ship_assets(const core::EsiClient& client,
                                                                                   int64_t character_id) {
  const std::string pilot = fmt::format("/characters/{}", character_id);
  auto answer = client.get_all_pages_json(pilot + "/assets");
  if (!answer) return std::unexpected(answer.error());
  std::vector<domain::EsiAsset> assets = domain::parse_esi_assets(*answer);
  // Added before the list is returned, so that the later search for assembled ships sees the flown
  // ship like any other.
  add_ship_in_space(client, pilot, assets);
  return assets;
}

nlohmann::json assembled_ship_fitting(const domain::AssembledShip& ship, const std::string& name) {
  return {{"name", name}, {"ship_type_id", ship.type_id}, {"items", domain::ship_items_to_esi_json(ship.items)}};
}

std::map<int64_t, std::string> fetch_ship_names(const core::EsiClient& client, int64_t character_id,
                                                std::span<const domain::AssembledShip> ships) {
  std::map<int64_t, std::string> names;
  std::string path = fmt::format("/characters/{}/assets/names", character_id);
  // 2500 ships take three requests, of 1000, 1000 and 500 ids; the min keeps the last span inside
  // the list. No ships, no request.
  for (size_t start = 0; start < ships.size(); start += NAMES_PER_REQUEST) {
    nlohmann::json ids = nlohmann::json::array();
    for (const domain::AssembledShip& ship : ships.subspan(start, std::min(NAMES_PER_REQUEST, ships.size() - start))) {
      ids.push_back(ship.item_id);
    }
    auto answer = client.post_json(path, ids);
    // Covers a failed request, an answer without content and one that isn't an array. Going on to
    // the next batch keeps the names already found.
    if (!answer || !*answer || !(*answer)->is_array()) continue;
    for (const nlohmann::json& element : **answer) {
      auto item_id = domain::json_integer(element, "item_id");
      const std::string* name = domain::json_text(element, "name");
      if (item_id && name && !name->empty() && *name != "None") names[*item_id] = *name;
    }
  }
  return names;
}

OwnShips list_own_ships() {
  OwnShipsCache& cache = own_ships_cache();
  {
    std::lock_guard hold(cache.lock);
    // A list exactly 600 seconds old is rebuilt. The monotonic clock keeps changes to the system
    // time out of the age.
    if (cache.filled && base::clock().monotonic_now() - cache.filled->first < OWN_SHIPS_LIFETIME) {
      // The copy for the caller is made while the lock is still held, so another thread can't
      // replace the list halfway through.
      return cache.filled->second;
    }
  }
  // Rebuilt without the lock: the requests take long, and a second caller builds its own.
  OwnShips ships;
  auto tables = dogma_tables(core::universe_db_path());
  auto store = core::load_character_store();
  if (tables && store) {
    for (const core::Character& pilot : store->list()) {
      if (!pilot.needs_relogin) add_pilot_ships(pilot, **tables, ships);
    }
  }
  // ESI down by now may have cost any of the reads (the names and the ship in space fail quietly).
  if (core::esi_down_sentence()) return ships;
  std::lock_guard hold(cache.lock);
  // The age counts from the end of the rebuild, not from its start. When two callers rebuild at
  // once, the one that finishes last leaves its list.
  cache.filled.emplace(base::clock().monotonic_now(), ships);
  return ships;
}

}  // namespace brelvix::app
