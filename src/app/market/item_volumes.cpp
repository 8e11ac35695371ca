/*
 * Looks up each type in the universe database and, for ships, replaces the volume with ESI's
 * packaged one. Failures are absorbed close to where they occur: an unreadable row drops that
 * type, and a missing client or answer leaves the database volume in place.
 */
#include "app/market/item_volumes.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/universe_reader.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/static_cache.hpp"
#include "core/log.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view SHIP_CATEGORY = "Ship";

std::optional<ItemVolume> query_item(SQLite::Statement& query, int64_t type_id) {
  try {
    // SQLite refuses to bind a statement that has been stepped and not reset, and this one is
    // reused for every id.
    query.reset();
    query.bind(1, type_id);
    if (!query.executeStep()) return std::nullopt;
    auto name = column_text(query, 0);
    auto category = column_text(query, 1);
    auto volume = column_number(query, 2);
    // A row lacking any of the three values counts as unknown, so callers never meet a half-filled
    // item.
    if (!name || !category || !volume) return std::nullopt;
    return ItemVolume{std::move(*name), std::move(*category), *volume};
  } catch (const SQLite::Exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<double> esi_packaged_volume(const nlohmann::json& type_body) {
  if (!type_body.is_object()) return std::nullopt;
  auto member = type_body.find("packaged_volume");
  if (member == type_body.end() || !member->is_number()) return std::nullopt;
  return member->get<double>();
}

ItemVolumes read_item_volumes(std::span<const int64_t> type_ids) {
  ItemVolumes volumes;
  auto db = open_universe_reader();
  if (!db) return volumes;
  auto client = core::esi_client_public();
  const core::StaticCacheDb cache = core::open_static_cache();
  // `query_item` catches its own errors, so this guards above all the preparing of the statement,
  // such as when `type_info` doesn't exist.
  try {
    SQLite::Statement query(*db, "SELECT name, category_name, volume FROM type_info WHERE id = ?1");
    for (int64_t type_id : type_ids) {
      std::optional<ItemVolume> item = query_item(query, type_id);
      if (!item) continue;
      // The category test keeps requests to ships alone. A ship with 27,000 m³ in the database and
      // 2,500 m³ packaged ends up with 2,500.
      if (item->category_name == SHIP_CATEGORY && client) {
        auto body = core::static_get_or_fetch(cache, *client, fmt::format("/universe/types/{}", type_id));
        if (body) item->volume = esi_packaged_volume(*body).value_or(item->volume);
      }
      volumes.insert_or_assign(type_id, std::move(*item));
    }
  } catch (const SQLite::Exception& error) {
    core::log("brelvix::market")->debug("item volumes: {}", error.what());
  }
  return volumes;
}

}  // namespace brelvix::app
