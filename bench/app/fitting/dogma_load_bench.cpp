// Loading the dogma tables from a universe database of the game's full size.
//
// The real archive is not at hand, so the database is made up with the sizes of the game's
// static data: 50,000 types with 12 attributes each (600,000 rows) and 2 to 3 effects each,
// 2,800 attribute definitions, 6,500 effects carrying 0 to 4 modifiers as the export writes
// them, and 15,000 variants. Ids and values come from a fixed-seed generator.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include "app/fitting/dogma_load.hpp"
#include "support/temp_home.hpp"

namespace {

// Attribute and effect ids run from 0 to the count less one, so a draw taken modulo the same
// constant lands on a defined row. Type ids start at 1 instead, so draws of a type id need 1
// added.
constexpr int TYPES = 50000, ATTRIBUTES_PER_TYPE = 12, ATTRIBUTES = 2800, EFFECTS = 6500, VARIANTS = 15000;

// Writes the JSON text by hand. A count of 0 leaves the loop untouched and gives "[]", which still
// satisfies the NOT NULL modifiers column.
std::string modifier_json(std::mt19937_64& random) {
  static const char* funcs[] = {"ItemModifier", "LocationGroupModifier", "LocationRequiredSkillModifier",
                                "OwnerRequiredSkillModifier"};
  std::string out = "[";
  int count = static_cast<int>(random() % 5);
  for (int k = 0; k < count; ++k) {
    if (k) out += ",";
    // Doubled braces are fmt's escape for literal ones. The skill placeholder has no quotes around
    // it, so two draws in three write a JSON null and the rest the number 3300.
    out += fmt::format(
        R"({{"domain":"shipID","func":"{}","modifiedAttributeID":{},"modifyingAttributeID":{},"operation":{},)"
        R"("groupID":{},"skillTypeID":{}}})",
        funcs[random() % 4], random() % ATTRIBUTES, random() % ATTRIBUTES, random() % 8, random() % 1500,
        random() % 3 ? "null" : "3300");
  }
  return out + "]";
}

// The directory must already exist and hold no earlier universe.db, because the plain CREATE TABLE
// statements throw on a table that is already there. The statements are declared after the
// connection and so are finalized before it closes on return.
std::filesystem::path make_full_size_database(const std::filesystem::path& dir) {
  auto path = dir / "universe.db";
  SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec(R"(
    CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    CREATE TABLE type_info (id INTEGER PRIMARY KEY, name TEXT NOT NULL, group_id INTEGER NOT NULL,
      group_name TEXT NOT NULL, category_id INTEGER NOT NULL, category_name TEXT NOT NULL,
      meta_group INTEGER, portion INTEGER NOT NULL, volume REAL NOT NULL, market INTEGER NOT NULL);
    CREATE TABLE type_variants (type_id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL, meta_level INTEGER);
    CREATE TABLE dogma_attrs (id INTEGER PRIMARY KEY, name TEXT NOT NULL, default_value REAL NOT NULL,
      stackable INTEGER NOT NULL, high_is_good INTEGER NOT NULL);
    CREATE TABLE dogma_effects (id INTEGER PRIMARY KEY, name TEXT NOT NULL, category INTEGER NOT NULL,
      modifiers TEXT NOT NULL);
    CREATE TABLE type_attrs (type_id INTEGER NOT NULL, attr_id INTEGER NOT NULL, value REAL NOT NULL,
      PRIMARY KEY (type_id, attr_id));
    CREATE TABLE type_effects (type_id INTEGER NOT NULL, effect_id INTEGER NOT NULL,
      is_default INTEGER NOT NULL, PRIMARY KEY (type_id, effect_id));
    INSERT INTO meta VALUES ('schema', '10'), ('build', '3000001');
  )");
  // All tables draw from this one generator in turn, so an added or removed draw changes the
  // values of everything generated after it.
  std::mt19937_64 random(15);
  // One transaction around all the inserts spares SQLite a commit to disk per row, which would
  // make the setup of several hundred thousand rows very slow.
  SQLite::Transaction transaction(db);
  SQLite::Statement attr(db, "INSERT INTO dogma_attrs VALUES (?1, ?2, ?3, ?4, ?5)");
  for (int id = 0; id < ATTRIBUTES; ++id) {
    attr.bind(1, id);
    attr.bind(2, fmt::format("attribute{}", id));
    attr.bind(3, static_cast<double>(random() % 3));
    attr.bind(4, static_cast<int>(random() % 2));
    attr.bind(5, static_cast<int>(random() % 2));
    attr.exec();
    // SQLite refuses new bindings on a statement that has been stepped and not reset. The reset
    // keeps the old bound values, so each pass binds all the parameters again.
    attr.reset();
  }
  SQLite::Statement effect(db, "INSERT INTO dogma_effects VALUES (?1, ?2, ?3, ?4)");
  for (int id = 0; id < EFFECTS; ++id) {
    effect.bind(1, id);
    effect.bind(2, fmt::format("effect{}", id));
    effect.bind(3, static_cast<int>(random() % 6));
    effect.bind(4, modifier_json(random));
    effect.exec();
    effect.reset();
  }
  SQLite::Statement info(db, "INSERT INTO type_info VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, 1.0, 1)");
  // Twelve draws out of 2,800 sometimes repeat an attribute for the same type. REPLACE lets the
  // later value win instead of failing on the primary key, so the table ends slightly below
  // 600,000 rows.
  SQLite::Statement value(db, "INSERT OR REPLACE INTO type_attrs VALUES (?1, ?2, ?3)");
  SQLite::Statement type_effect(db, "INSERT OR REPLACE INTO type_effects VALUES (?1, ?2, 0)");
  for (int id = 1; id <= TYPES; ++id) {
    // Names and category follow from the group number, which keeps the rows of one group
    // consistent. Group 1234, for instance, is "Group 1234" in category 1234 % 40 = 34.
    int64_t group = static_cast<int64_t>(random() % 1500);
    info.bind(1, id);
    info.bind(2, fmt::format("Type {} Mark {}", id, random() % 10));
    info.bind(3, group);
    info.bind(4, fmt::format("Group {}", group));
    info.bind(5, group % 40);
    info.bind(6, fmt::format("Category {}", group % 40));
    // About half the types get a null meta_group. The bind without a value is needed because the
    // reset keeps bindings, and the previous type's number would otherwise be stored again.
    if (random() % 2) info.bind(7, static_cast<int64_t>(random() % 20));
    else info.bind(7);
    info.exec();
    info.reset();
    for (int k = 0; k < ATTRIBUTES_PER_TYPE; ++k) {
      value.bind(1, id);
      value.bind(2, static_cast<int64_t>(random() % ATTRIBUTES));
      // Dividing by 7 as a double gives mostly fractional values, from 0 up to 99999 / 7, about
      // 14285.57.
      value.bind(3, static_cast<double>(random() % 100000) / 7);
      value.exec();
      value.reset();
    }
    // The count of 2 or 3 is drawn once in the loop's initializer. Drawing it in the condition
    // would pick a new limit on each pass.
    for (int k = 0, n = 2 + static_cast<int>(random() % 2); k < n; ++k) {
      type_effect.bind(1, id);
      type_effect.bind(2, static_cast<int64_t>(random() % EFFECTS));
      type_effect.exec();
      type_effect.reset();
    }
  }
  // The type is the primary key, so a type drawn again has its parent replaced. With 15,000 draws
  // over 50,000 types, roughly 13,000 rows remain.
  SQLite::Statement variant(db, "INSERT OR REPLACE INTO type_variants VALUES (?1, ?2, 5)");
  for (int k = 0; k < VARIANTS; ++k) {
    variant.bind(1, static_cast<int64_t>(random() % TYPES) + 1);
    variant.bind(2, static_cast<int64_t>(random() % TYPES) + 1);
    variant.exec();
    variant.reset();
  }
  // Without the commit, the transaction's destructor would roll back all the rows and leave only
  // the tables and the meta entries.
  transaction.commit();
  return path;
}

// Owns the temporary directory for as long as the database is needed. The constructor does all the
// generating, so whoever first creates one pays for it.
struct FullSizeDatabase {
  FullSizeDatabase()
      : dir(brelvix::testing::make_temp_dir("brelvix-dogma-bench-")), path(make_full_size_database(dir)) {}
  ~FullSizeDatabase() { std::filesystem::remove_all(dir); }
  // The declaration order matters: members are initialized in this order, and building the path
  // needs the directory to exist.
  std::filesystem::path dir, path;
};

// Built on the first call and shared by both benchmarks. The directory is removed when the static
// is destroyed at program exit.
FullSizeDatabase& database() {
  static FullSizeDatabase db;
  return db;
}

void BM_LoadDogmaTables(benchmark::State& state) {
  // Fetched before the timed loop, so generating the database isn't counted as loading time.
  const auto& path = database().path;
  for (auto _ : state) {
    auto tables = brelvix::app::load_dogma_tables(path);
    if (!tables) state.SkipWithError(tables.error().c_str());
    benchmark::DoNotOptimize(tables);
  }
}
// A fixed count keeps the framework from choosing its own number of these long loads.
BENCHMARK(BM_LoadDogmaTables)->Unit(benchmark::kMillisecond)->Iterations(5);

// A page asking for the tables once they are held: a look at the file, no reload.
void BM_CachedDogmaTables(benchmark::State& state) {
  const auto& path = database().path;
  // The untimed get that follows fills this cache, so the loop measures only calls on tables
  // already held.
  brelvix::app::DogmaTablesCache cache;
  (void)cache.get(path);
  for (auto _ : state) benchmark::DoNotOptimize(cache.get(path));
}
BENCHMARK(BM_CachedDogmaTables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
