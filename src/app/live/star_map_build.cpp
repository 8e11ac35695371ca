/*
 * Turns the universe database into one StarMap in memory. Each table has a reader that runs its
 * query through each_row, checks the stored type of every column it uses and drops a row that
 * doesn't fit. build_star_map puts region names onto the systems, gives up when no system was read
 * or no build is found, and only then spends time on gates and wormhole types. No state is kept
 * between calls.
 */
#include "app/live/star_map_build.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "core/sde/universe_db.hpp"

namespace brelvix::app {
namespace {

using domain::StarMap;
using domain::StarSystem;
using domain::WhType;

// Each reader gives none for a value of the wrong type, which skips the row.
std::optional<int64_t> integer(const SQLite::Column& column) {
  // SQLite types each value, not each column, so the check is made on every row. Without it
  // getInt64 would convert a text to some number instead of failing.
  if (!column.isInteger()) return std::nullopt;
  return column.getInt64();
}

std::optional<std::string> text(const SQLite::Column& column) {
  if (!column.isText()) return std::nullopt;
  return column.getString();
}

std::optional<double> number(const SQLite::Column& column) {
  // A whole number may be stored as an integer where a real is expected, so 1 is taken as 1.0;
  // text and NULL give none.
  if (column.isInteger()) return static_cast<double>(column.getInt64());
  if (column.isFloat()) return column.getDouble();
  return std::nullopt;
}

// NULL is a valid absent value (outer none); a wrong type is not (inner none in a false
// `ok`).
struct MaybeAbsent {
  // The defaults are the answer for NULL: fine, but without a value.
  bool ok = true;
  std::optional<int32_t> value;
};

MaybeAbsent nullable_int32(const SQLite::Column& column) {
  if (column.isNull()) return {};
  auto value = integer(column);
  // The range is checked before the narrowing cast: 2147483648 fits int64_t but not int32_t, so it
  // gives a false `ok` and the caller drops the row instead of keeping a wrapped number.
  if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
    return {false, std::nullopt};
  return {true, static_cast<int32_t>(*value)};
}

bool nullable_number(const SQLite::Column& column, std::optional<double>& out) {
  // NULL leaves `out` untouched, so the caller has to pass one that is still empty.
  if (column.isNull()) return true;
  out = number(column);
  return out.has_value();
}

// Runs the query and hands each row to `read`; a query that can't be prepared or stepped
// ends the table where it stands.
void each_row(SQLite::Database& db, const char* sql, const std::function<void(SQLite::Statement&)>& read) {
  try {
    // The statement is prepared inside the `try` too, so a missing table ends here without a row.
    // An exception from `read` also ends the table, and rows already handed over stay.
    SQLite::Statement query(db, sql);
    while (query.executeStep()) read(query);
  } catch (const std::exception&) {
  }
}

std::unordered_map<int64_t, std::string> read_regions(SQLite::Database& db) {
  std::unordered_map<int64_t, std::string> regions;
  each_row(db, "SELECT id, name FROM regions", [&](SQLite::Statement& row) {
    auto id = integer(row.getColumn(0));
    auto name = text(row.getColumn(1));
    // The last row wins when an id occurs twice.
    if (id && name) regions[*id] = std::move(*name);
  });
  return regions;
}

std::vector<StarSystem> read_systems(SQLite::Database& db) {
  std::vector<StarSystem> systems;
  each_row(db, "SELECT id, name, constellation_id, region_id, security, wh_class FROM systems",
           [&](SQLite::Statement& row) {
             auto id = integer(row.getColumn(0));
             auto name = text(row.getColumn(1));
             auto constellation = integer(row.getColumn(2));
             auto region = integer(row.getColumn(3));
             auto security = number(row.getColumn(4));
             MaybeAbsent wh_class = nullable_int32(row.getColumn(5));
             if (!id || !name || !constellation || !region || !security || !wh_class.ok) return;
             // The region name stays empty here, since this query knows only the region's id;
             // build_star_map fills it in.
             systems.push_back({*id, std::move(*name), *constellation, *region, "", *security, wh_class.value});
           });
  return systems;
}

std::unordered_map<int64_t, std::vector<int64_t>> read_gates(SQLite::Database& db) {
  std::unordered_map<int64_t, std::vector<int64_t>> gates;
  each_row(db, "SELECT a, b FROM gates", [&](SQLite::Statement& row) {
    auto a = integer(row.getColumn(0));
    auto b = integer(row.getColumn(1));
    if (!a || !b) return;
    // Each row is entered in both directions: (1, 2) makes 2 a neighbour of 1 and 1 a neighbour of
    // 2.
    gates[*a].push_back(*b);
    gates[*b].push_back(*a);
  });
  for (auto& [id, neighbours] : gates) {
    // A table holding both (1, 2) and (2, 1) lists each neighbour twice. std::unique drops only
    // adjacent repeats, so the sort has to come first.
    std::ranges::sort(neighbours);
    neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
    // The lists don't grow after this, so their spare capacity can go.
    neighbours.shrink_to_fit();
  }
  return gates;
}

void read_wh_types(SQLite::Database& db, StarMap& map) {
  each_row(db, "SELECT code, type_id, target_class, lifetime_min, total_mass, jump_mass FROM wh_types",
           [&](SQLite::Statement& row) {
             WhType type;
             auto code = text(row.getColumn(0));
             auto type_id = integer(row.getColumn(1));
             MaybeAbsent target = nullable_int32(row.getColumn(2));
             // The checks write straight into `type`, which may be half filled when one of them
             // fails; it is local to this row and goes with it.
             if (!code || !type_id || !target.ok || !nullable_number(row.getColumn(3), type.lifetime_min) ||
                 !nullable_number(row.getColumn(4), type.total_mass) ||
                 !nullable_number(row.getColumn(5), type.jump_mass))
               return;
             // Copied rather than moved, because the same text is still needed as the map key
             // below.
             type.code = *code;
             type.type_id = *type_id;
             type.target_class = target.value;
             map.wh_types.insert_or_assign(std::move(*code), std::move(type));
           });
}

}  // namespace

std::optional<StarMap> build_star_map(const std::filesystem::path& universe_db) {
  auto db = core::open_universe_db_read_only(universe_db);
  if (!db) return std::nullopt;
  auto regions = read_regions(**db);
  std::vector<StarSystem> systems = read_systems(**db);
  for (StarSystem& system : systems) {
    // A system whose region isn't in the table keeps an empty region name and stays on the map.
    if (auto region = regions.find(system.region_id); region != regions.end()) system.region = region->second;
  }
  // Tested before the map is filled, so a file that can't be used costs no gate or wormhole
  // reading.
  if (systems.empty() || !core::read_sde_build(universe_db)) return std::nullopt;

  StarMap map;
  map.systems.reserve(systems.size());
  for (StarSystem& system : systems) map.systems.insert_or_assign(system.id, std::move(system));
  map.gates = read_gates(**db);
  read_wh_types(**db, map);
  return map;
}

}  // namespace brelvix::app
