/*
 * Keeps JSON text in a SQLite file through pooled connections. The free functions borrow a
 * connection for one call and prepare their statement on it, while StaticRows holds one connection
 * and two prepared statements for as long as it lives. SQLite's exceptions are caught here: reads
 * of `static` rows turn them into absent entries, writes and `ttl` reads into an error text.
 * Tables are set up whenever a new connection is made, so no separate step has to come first.
 */
#include "core/esi/static_cache.hpp"

#include <atomic>
#include <system_error>

#include <SQLiteCpp/SQLiteCpp.h>

#include "base/format.hpp"
#include "core/config.hpp"
#include "core/esi/esi_client.hpp"
#include "core/settings.hpp"
#include "platform/private_files.hpp"

namespace brelvix::core {
namespace {

// Run on each new connection, hence IF NOT EXISTS. WAL lets readers go on while another connection
// writes.
constexpr std::string_view SCHEMA_SQL = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE IF NOT EXISTS static (key TEXT PRIMARY KEY, body TEXT NOT NULL, fetched_at REAL NOT NULL);
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS ttl (key TEXT PRIMARY KEY, body TEXT NOT NULL, expires REAL NOT NULL);
)sql";

constexpr const char* STATIC_FIND_SQL = "SELECT body FROM static WHERE key = ?1";
// The values are matched by position, so they must follow the table's column order: key, body,
// fetched_at.
constexpr const char* STATIC_PUT_SQL = "INSERT OR REPLACE INTO static VALUES (?1, ?2, ?3)";

// SQLite allows far more, but a slice this size keeps each statement small.
constexpr size_t KEYS_PER_STATEMENT = 500;

// The false turns parse exceptions off; a failed parse then gives a discarded value, which is
// swapped for a plain null that callers can test and store.
nlohmann::json parse_or_null(const std::string& body) {
  nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
  return value.is_discarded() ? nlohmann::json() : value;
}

std::string placeholders(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += i == 0 ? "?" : ",?";
  return text;
}

// Adds the rows found for keys[from] up to keys[from + count - 1]; the caller keeps that range
// inside the vector. Rows come back in no set order, which is why the result is keyed.
void read_slice(SQLite::Database& db, const std::vector<std::string>& keys, size_t from, size_t count,
                std::map<std::string, nlohmann::json>& found) {
  try {
    SQLite::Statement query(db, "SELECT key, body FROM static WHERE key IN (" + placeholders(count) + ")");
    // SQLite numbers parameters from 1, so keys[from] is bound to parameter 1.
    for (size_t i = 0; i < count; ++i) query.bind(static_cast<int>(i + 1), keys[from + i]);
    while (query.executeStep()) {
      try {
        found.insert_or_assign(query.getColumn(0).getString(), parse_or_null(query.getColumn(1).getString()));
      } catch (const SQLite::Exception&) {
        // An unreadable row is skipped; the others still count.
      }
    }
  } catch (const SQLite::Exception&) {
    // A failed slice contributes nothing; the next is still read.
  }
}

}  // namespace

StaticCacheDb StaticCacheDb::open(std::filesystem::path path) {
  std::error_code ignored;
  // The folder has to exist before the file can be made in it.
  std::filesystem::create_directories(path.parent_path(), ignored);
  // SQLite would create the file open to every user; its logs take the file's mode.
  (void)platform::make_private_file(path);
  StaticCacheDb cache(std::move(path));
  // A new connection makes the file and its tables; failures are left for later operations.
  // Handed back, it stays open in the pool, so no operation's drop is the file's last close.
  (void)cache.connect();
  return cache;
}

namespace {

std::atomic<uint64_t> CONNECTIONS{0};

std::expected<std::unique_ptr<SQLite::Database>, std::string> new_connection(const std::filesystem::path& path) {
  try {
    // OPEN_NOMUTEX leaves the connection without a lock of its own, so one thread at a time may
    // use it; borrowing it from the pool gives it a single holder.
    auto db = std::make_unique<SQLite::Database>(
        path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_URI | SQLite::OPEN_NOMUTEX);
    // In milliseconds, and set before the statements below so that they too wait for another
    // connection's lock instead of failing at once.
    db->setBusyTimeout(30000);
    // Answers can always be fetched again: a commit lost to a power cut costs a request, and in
    // WAL mode it never corrupts the file.
    db->exec("PRAGMA synchronous = NORMAL");
    try {
      db->exec(std::string(SCHEMA_SQL));
    } catch (const SQLite::Exception&) {
      // Later operations meet the same failure and report it.
    }
    return db;
  } catch (const SQLite::Exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

}  // namespace

uint64_t static_cache_connections() { return CONNECTIONS.load(std::memory_order_relaxed); }

std::expected<PooledDatabase, std::string> StaticCacheDb::connect() const {
  // Made once, on the first call from any thread, and never deleted, so the pools are still there
  // while other static objects are destroyed at exit.
  static auto* connections = new SqlitePools(new_connection);
  // Counts each call, whether the borrow succeeds or not. Relaxed order is enough because no other
  // data depends on the counter.
  CONNECTIONS.fetch_add(1, std::memory_order_relaxed);
  return connections->at(path_).borrow();
}

StaticCacheDb open_static_cache() {
  std::filesystem::path path = config_read()->cache_path;
  return StaticCacheDb::open(std::move(path));
}

std::map<std::string, nlohmann::json> static_get_many(const StaticCacheDb& cache, const std::vector<std::string>& keys) {
  std::map<std::string, nlohmann::json> found;
  if (keys.empty()) return found;
  auto db = cache.connect();
  if (!db) return found;
  // All slices share one connection: 1200 keys are read as 500, 500 and 200.
  for (size_t from = 0; from < keys.size(); from += KEYS_PER_STATEMENT) {
    read_slice(**db, keys, from, std::min(KEYS_PER_STATEMENT, keys.size() - from), found);
  }
  return found;
}

std::optional<nlohmann::json> static_get(const StaticCacheDb& cache, const std::string& key) {
  auto found = static_get_many(cache, {key});
  auto entry = found.find(key);
  // Only an absent row gives none. A row whose body isn't JSON was read as null and comes back as
  // a value holding null.
  if (entry == found.end()) return std::nullopt;
  return std::move(entry->second);
}

std::expected<void, std::string> static_put_many(const StaticCacheDb& cache, const StaticCachePairs& pairs) {
  auto db = cache.connect();
  if (!db) return std::unexpected(db.error());
  try {
    SQLite::Statement insert(**db, STATIC_PUT_SQL);
    for (const auto& [key, value] : pairs) {
      // A statement that has run must be reset before it takes new bindings; the three binds then
      // overwrite the previous row's values.
      insert.reset();
      insert.bind(1, key);
      insert.bind(2, compact_json(value));
      insert.bind(3, base::unix_now());
      insert.exec();
    }
  } catch (const SQLite::Exception& error) {
    return std::unexpected(std::string(error.what()));
  }
  return {};
}

// The order of the members matters: the connection is set up before the statements prepared on it
// and, as members are destroyed in reverse, outlives them.
struct StaticRows::Statements {
  PooledDatabase db;
  SQLite::Statement find;
  SQLite::Statement put;

  explicit Statements(PooledDatabase connection)
      : db(std::move(connection)), find(*db, STATIC_FIND_SQL), put(*db, STATIC_PUT_SQL) {}
};

StaticRows::StaticRows(std::unique_ptr<Statements> statements) : statements_(std::move(statements)) {}
// Defaulted here and not in the header because destroying the unique_ptr needs the complete
// Statements type.
StaticRows::StaticRows(StaticRows&&) noexcept = default;
StaticRows& StaticRows::operator=(StaticRows&&) noexcept = default;
StaticRows::~StaticRows() = default;

std::expected<StaticRows, std::string> StaticRows::open(const StaticCacheDb& cache) {
  auto db = cache.connect();
  if (!db) return std::unexpected(db.error());
  try {
    // Preparing the statements throws when the table is missing, so a schema that could not be
    // created shows up here as an error.
    return StaticRows(std::make_unique<Statements>(std::move(*db)));
  } catch (const SQLite::Exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

std::optional<std::string> StaticRows::find(const std::string& key) {
  SQLite::Statement& query = statements_->find;
  try {
    // The previous call may have left the statement standing on its row.
    query.reset();
    query.bind(1, key);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getString();
  } catch (const SQLite::Exception&) {
    return std::nullopt;
  }
}

std::expected<void, std::string> StaticRows::put(const std::string& key, std::string_view body) {
  SQLite::Statement& insert = statements_->put;
  try {
    insert.reset();
    insert.bind(1, key);
    // The text is stored as given, without being parsed.
    insert.bind(2, std::string(body));
    insert.bind(3, base::unix_now());
    insert.exec();
    return {};
  } catch (const SQLite::Exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

// The path itself is the row's key. A failed request is returned without being stored, so the next
// call tries again.
std::expected<nlohmann::json, EsiError> static_get_or_fetch(const StaticCacheDb& cache, const EsiClient& client,
                                                            std::string_view path) {
  std::string key(path);
  if (auto stored = static_get(cache, key)) return std::move(*stored);
  auto body = client.get_json(path);
  if (!body) return std::unexpected(body.error());
  // A body that can't be kept is fetched again next time; the caller still gets it now.
  (void)static_put_many(cache, {{key, *body}});
  return body;
}

std::expected<std::optional<nlohmann::json>, std::string> ttl_get(const StaticCacheDb& cache, const std::string& key) {
  auto db = cache.connect();
  if (!db) return std::unexpected(db.error());
  try {
    SQLite::Statement query(**db, "SELECT body, expires FROM ttl WHERE key = ?1");
    query.bind(1, key);
    if (!query.executeStep()) return std::nullopt;
    std::string body = query.getColumn(0).getString();
    double expires = query.getColumn(1).getDouble();
    // A row expiring at 1300 is served at 1299.9 and stale at 1300. Stale rows aren't deleted
    // here; the next ttl_put for the key replaces them.
    if (expires > base::unix_now()) return std::optional<nlohmann::json>(parse_or_null(body));
    return std::nullopt;
  } catch (const SQLite::Exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

std::expected<void, std::string> ttl_put(const StaticCacheDb& cache, const std::string& key,
                                         const nlohmann::json& value, double ttl_seconds) {
  auto db = cache.connect();
  if (!db) return std::unexpected(db.error());
  try {
    SQLite::Statement insert(**db, "INSERT OR REPLACE INTO ttl VALUES (?1, ?2, ?3)");
    insert.bind(1, key);
    insert.bind(2, compact_json(value));
    // Stored as a point in time: 300 seconds put at 1000 expire at 1300. Zero or a negative
    // lifetime makes a row that is already stale.
    insert.bind(3, ttl_seconds + base::unix_now());
    insert.exec();
  } catch (const SQLite::Exception& error) {
    return std::unexpected(std::string(error.what()));
  }
  return {};
}

}  // namespace brelvix::core
