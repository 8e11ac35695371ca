/*
 * Builds invention lines by joining the rows of inv_activity with what each one consumes, needs
 * and leads to. read_invention_lines first loads all the rows, then passes them one by one to
 * LineQueries, which runs prepared statements for product, category and blueprint materials and
 * looks up invention materials and skills in maps loaded beforehand. Failing to read the rows
 * themselves is an error; failing to read a product drops that line; other gaps leave a part of
 * the line empty or at its default.
 */
#include "app/industry/invention_lines_db.hpp"

#include <optional>
#include <unordered_map>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "app/industry/invention_scan.hpp"
#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/universe_reader.hpp"

namespace brelvix::app {
namespace {

// One row of inv_activity. bp_id is the type that invents and product_bp the blueprint it yields;
// the lookups below depend on not mixing up the two.
struct LineRow {
  int64_t bp_id;
  int64_t product_bp;
  int64_t runs;
  double probability;
};

// Every row or none: a line that can't be read means the table isn't what the import writes.
std::optional<std::vector<LineRow>> read_line_rows(SQLite::Database& universe) {
  std::vector<LineRow> rows;
  try {
    SQLite::Statement query(universe, "SELECT bp_id, product_bp, runs, probability FROM inv_activity");
    while (query.executeStep()) {
      auto bp_id = column_integer(query, 0);
      auto product_bp = column_integer(query, 1);
      auto runs = column_integer(query, 2);
      auto probability = column_number(query, 3);
      if (!bp_id || !product_bp || !runs || !probability) return std::nullopt;
      rows.push_back({*bp_id, *product_bp, *runs, *probability});
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // An empty table gives an empty vector, not nullopt, so the caller reports success with no
  // lines.
  return rows;
}

// Each table's rows by their first column, in table order. The invention tables have no index
// on it, so one pass serves every line where a query per line would read the table each time.
template <class Pair>
std::unordered_map<int64_t, std::vector<Pair>> rows_by_id(SQLite::Database& universe, const char* sql) {
  // The SQL has to select the id first, then two integers in the order of Pair's members, because
  // the pair is filled by position.
  std::unordered_map<int64_t, std::vector<Pair>> rows;
  try {
    SQLite::Statement query(universe, sql);
    for_each_row(query, [&](SQLite::Statement& row) {
      auto id = column_integer(row, 0);
      auto first = column_integer(row, 1);
      auto second = column_integer(row, 2);
      if (id && first && second) rows[*id].push_back({*first, *second});
    });
  } catch (const std::exception&) {
  }
  return rows;
}

// The per-line lookups, each query prepared once for the whole table. A query that can't be
// prepared leaves its part of every line empty.
class LineQueries {
 public:
  // The two invention tables are read in full here, while the other three queries are only
  // prepared and run once per line. The LEFT JOIN keeps a product that has no type_info row; its
  // meta_group is then null.
  explicit LineQueries(SQLite::Database& universe)
      : product_(prepare(universe,
                         "SELECT a.product_id, a.product_qty, t.meta_group FROM bp_activity a "
                         "LEFT JOIN type_info t ON t.id = a.product_id "
                         "WHERE a.bp_id = ?1 AND a.activity = 'manufacturing' LIMIT 1")),
        category_(prepare(universe, "SELECT category_name FROM type_info WHERE id = ?1")),
        bp_materials_(prepare(universe, "SELECT material_id, qty FROM bp_materials WHERE bp_id = ?1")),
        inv_materials_(rows_by_id<domain::MaterialQty>(universe, "SELECT bp_id, material_id, qty FROM inv_materials")),
        inv_skills_(rows_by_id<domain::SkillRequirement>(universe, "SELECT bp_id, skill_id, level FROM inv_skills")) {}

  // None when the invented blueprint makes nothing that can be read.
  std::optional<domain::InventionLine> line(const LineRow& row) {
    domain::InventionLine line;
    line.bp_id = row.bp_id;
    line.product_bp = row.product_bp;
    line.runs = row.runs;
    line.probability = row.probability;
    // The order matters: the statement must exist, then be bound, then give a row. It is keyed by
    // the invented blueprint, since the line's product is what that blueprint manufactures, not
    // what the inventing type makes.
    if (!product_ || !bound(*product_, row.product_bp) || !step(*product_)) return std::nullopt;
    auto product = column_integer(*product_, 0);
    auto quantity = column_integer(*product_, 1);
    if (!product || !quantity) return std::nullopt;
    line.product_id = *product;
    line.product_qty = *quantity;
    // A null meta_group doesn't drop the line; the empty optional goes to invention_tier, which
    // picks the tier.
    line.tier = domain::invention_tier(column_integer(*product_, 2));
    // Looks up the inventing type itself. If the query fails or finds no row, is_relic keeps its
    // default and the line is still returned.
    if (category_ && bound(*category_, row.bp_id) && step(*category_)) {
      line.is_relic = column_text(*category_, 0) == "Ancient Relics";
    }
    // Invention materials and skills go by the inventing type, while the manufacturing materials
    // below go by the invented blueprint.
    line.inv_materials = found_or_none(inv_materials_, row.bp_id);
    line.inv_skills = found_or_none(inv_skills_, row.bp_id);
    line.bp_materials = materials_of(bp_materials_, row.product_bp);
    return line;
  }

 private:
  static std::optional<SQLite::Statement> prepare(SQLite::Database& universe, const char* sql) {
    try {
      return std::optional<SQLite::Statement>(std::in_place, universe, sql);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  static bool bound(SQLite::Statement& query, int64_t id) {
    try {
      // SQLite refuses a new binding on a statement that has been stepped and not reset. The
      // product and category queries stop after one row, so each is still mid-run when the next
      // line binds it.
      query.reset();
      query.bind(1, id);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  static bool step(SQLite::Statement& query) {
    try {
      return query.executeStep();
    } catch (const std::exception&) {
      return false;
    }
  }
  static std::vector<domain::MaterialQty> materials_of(std::optional<SQLite::Statement>& query, int64_t id) {
    std::vector<domain::MaterialQty> found;
    // A missing statement or a failed bind gives an empty list, so the line survives without these
    // materials.
    if (!query || !bound(*query, id)) return found;
    for_each_row(*query, [&](SQLite::Statement& row) {
      auto first = column_integer(row, 0);
      auto second = column_integer(row, 1);
      if (first && second) found.push_back({*first, *second});
    });
    return found;
  }

  template <class Pair>
  static std::vector<Pair> found_or_none(const std::unordered_map<int64_t, std::vector<Pair>>& rows, int64_t id) {
    // Returns a copy and leaves the map whole, because several rows may share one bp_id with
    // different invented blueprints, and each needs the full list.
    auto found = rows.find(id);
    return found == rows.end() ? std::vector<Pair>{} : found->second;
  }

  // The statements are shared by all calls of line(), which rebinds them each time, so two calls
  // must not overlap.
  std::optional<SQLite::Statement> product_;
  std::optional<SQLite::Statement> category_;
  std::optional<SQLite::Statement> bp_materials_;
  std::unordered_map<int64_t, std::vector<domain::MaterialQty>> inv_materials_;
  std::unordered_map<int64_t, std::vector<domain::SkillRequirement>> inv_skills_;
};

}  // namespace

std::expected<std::vector<domain::InventionLine>, std::string> read_invention_lines(SQLite::Database& universe) {
  std::optional<std::vector<LineRow>> rows = read_line_rows(universe);
  if (!rows) return std::unexpected(std::string(NO_INVENTION_DATA));
  // Built only once the rows are known to be readable, so a failed read doesn't cost the two full
  // table passes.
  LineQueries queries(universe);
  std::vector<domain::InventionLine> lines;
  lines.reserve(rows->size());
  for (const LineRow& row : *rows) {
    // Dropped lines leave no gap: ten rows of which two have no readable product give eight lines,
    // still in table order.
    if (auto line = queries.line(row)) lines.push_back(std::move(*line));
  }
  return lines;
}

std::unordered_map<int64_t, std::string> read_type_names(SQLite::Database& universe) {
  std::unordered_map<int64_t, std::string> names;
  try {
    SQLite::Statement query(universe, "SELECT id, name FROM type_info");
    for_each_row(query, [&](SQLite::Statement& row) {
      auto id = column_integer(row, 0);
      auto name = column_text(row, 1);
      // If an id came twice, the later row's name would win.
      if (id && name) names.insert_or_assign(*id, std::move(*name));
    });
  } catch (const std::exception&) {
  }
  return names;
}

}  // namespace brelvix::app
