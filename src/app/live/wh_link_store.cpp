/*
 * Moves wormhole links between the `wh_links` table and a map in memory. On loading, `read_link`
 * checks a row column by column, `read_rows` parts live links from expired ones, and
 * `load_wh_links` deletes the expired rows once the query is finished. Saving writes all thirteen
 * columns of one link. Reading and writing both go by column position, so they have to change
 * together with the table.
 */
#include "app/live/wh_link_store.hpp"

#include <optional>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "core/app_db.hpp"

namespace brelvix::app {
namespace {

using domain::WhLink;

// One integer column carries both mass flags: 1 for critical, 2 for reduced, 0 for neither.
// `mass_value` writes what `read_link` reads.
constexpr int MASS_CRITICAL = 1;
constexpr int MASS_REDUCED = 2;

// `out` is written only on success, as in the two readers below.
bool read_integer(const SQLite::Column& column, int64_t& out) {
  if (!column.isInteger()) return false;
  out = column.getInt64();
  return true;
}

bool read_real(const SQLite::Column& column, double& out) {
  if (column.isFloat()) {
    out = column.getDouble();
  } else if (column.isInteger()) {
    // A time such as 1000 may be stored as an integer, and is accepted as 1000.0.
    out = static_cast<double>(column.getInt64());
  } else {
    return false;
  }
  return true;
}

bool read_text(const SQLite::Column& column, std::string& out) {
  if (!column.isText()) return false;
  out = column.getString();
  return true;
}

// None for a row with a NULL or a wrong type outside `eol_at`.
std::optional<WhLink> read_link(SQLite::Statement& row) {
  WhLink link;
  int64_t mass = 0;
  double eol = 0;
  // The column numbers follow the SELECT list in `read_rows`. The chain stops at the first column
  // that doesn't fit, leaving `link` half filled, which is why it is dropped whole.
  bool ok = read_integer(row.getColumn(0), link.a) && read_integer(row.getColumn(1), link.b) &&
            read_text(row.getColumn(2), link.kind) && read_real(row.getColumn(3), link.first_seen) &&
            read_real(row.getColumn(4), link.last_seen) && read_integer(row.getColumn(5), link.character_id) &&
            (row.getColumn(6).isNull() || read_real(row.getColumn(6), eol)) && read_integer(row.getColumn(7), mass) &&
            read_text(row.getColumn(8), link.note) && read_text(row.getColumn(9), link.code) &&
            read_text(row.getColumn(10), link.sig_a) && read_text(row.getColumn(11), link.sig_b) &&
            read_real(row.getColumn(12), link.life);
  if (!ok) return std::nullopt;
  // NULL is tested again because `eol` is 0 in that case, and storing it would give the link an
  // end-of-life time of 0.
  if (!row.getColumn(6).isNull()) link.eol_at = eol;
  // Any number other than 1 and 2 sets neither flag; the row is still kept.
  link.critical = mass == MASS_CRITICAL;
  link.reduced = mass == MASS_REDUCED;
  return link;
}

int mass_value(const WhLink& link) {
  // Critical is tested first, so a link with both flags set is stored as critical alone.
  if (link.critical) return MASS_CRITICAL;
  if (link.reduced) return MASS_REDUCED;
  return 0;
}

// Reads rows until the end or the first stepping error, keeping what was read.
void read_rows(core::AppDb& db, double now, domain::LinkMap& links, std::vector<domain::LinkKey>& expired) {
  // Declared outside the `try` so that the statement lives on into the stepping loop, while a
  // failed prepare returns before it.
  std::optional<SQLite::Statement> query;
  try {
    query.emplace(db, R"sql(SELECT a, b, kind, first_seen, last_seen, character_id, eol_at, mass_crit, note,
                                   code, sig_a, sig_b, life FROM wh_links)sql");
  } catch (const std::exception&) {
    return;
  }
  try {
    while (query->executeStep()) {
      auto link = read_link(*query);
      if (!link) continue;
      // A link whose expiry equals `now` already counts as expired.
      if (now >= link->expires_at()) {
        // Only noted here, so that no row is deleted from the table while the query is still
        // stepping through it.
        expired.push_back(link->key());
      } else {
        links.insert_or_assign(link->key(), std::move(*link));
      }
    }
  } catch (const std::exception&) {
  }
}

}  // namespace

domain::LinkMap load_wh_links(const std::filesystem::path& app_db, double now) {
  auto db = core::open_app_db(app_db);
  if (!db) return {};
  domain::LinkMap links;
  std::vector<domain::LinkKey> expired;
  read_rows(*db, now, links, expired);
  for (const domain::LinkKey& key : expired) {
    // Each delete has its own `try`, so one failure doesn't keep the other expired rows in the
    // table.
    try {
      SQLite::Statement remove(*db, "DELETE FROM wh_links WHERE a = ?1 AND b = ?2");
      remove.bind(1, key.a);
      remove.bind(2, key.b);
      remove.exec();
    } catch (const std::exception&) {
      // Left for the next load.
    }
  }
  return links;
}

std::expected<void, std::string> save_wh_link(const std::filesystem::path& app_db, const WhLink& link) {
  auto db = core::open_app_db(app_db);
  if (!db) return std::unexpected(db.error());
  return save_wh_link(*db, link);
}

std::expected<void, std::string> save_wh_link(core::AppDb& db, const WhLink& link) {
  try {
    // The statement names no columns, so the thirteen values go in the table's own column order
    // and each bind number is a position in it.
    SQLite::Statement insert(db,
                             "INSERT OR REPLACE INTO wh_links VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)");
    insert.bind(1, link.a);
    insert.bind(2, link.b);
    insert.bind(3, link.kind);
    insert.bind(4, link.first_seen);
    insert.bind(5, link.last_seen);
    insert.bind(6, link.character_id);
    if (link.eol_at) {
      insert.bind(7, *link.eol_at);
    } else {
      // A bind without a value stores NULL, which `read_link` takes as no end-of-life time.
      insert.bind(7);
    }
    insert.bind(8, mass_value(link));
    insert.bind(9, link.note);
    insert.bind(10, link.code);
    insert.bind(11, link.sig_a);
    insert.bind(12, link.sig_b);
    insert.bind(13, link.life);
    insert.exec();
    return {};
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace brelvix::app
