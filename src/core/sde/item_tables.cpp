/*
 * Joins the archive's item, industry and station records with the already parsed type lines into
 * one set of tables. A reader runs its steps one after another; a step appends finished rows to
 * `t_`, fills a lookup map for a later step, or does both. The order is therefore fixed:
 * categories, groups and schematic pins come before the types, the types yield the ore ids that
 * filter the type materials, and station operations come before stations. The first step that
 * fails ends the run, and its message becomes the result.
 */
#include "core/sde/item_tables.hpp"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/sde/sde_element.hpp"

namespace brelvix::core {
namespace {

// Kept for the join in `read_types`, where a type reaches its category through its group. A group
// record without a category gets category 0.
struct Group {
  std::string name;
  int64_t category_id = 0;
};

// The services are a set because `read_stations` asks just whether a given service id is among
// them.
struct StationOperation {
  std::string name;
  std::unordered_set<int64_t> services;
};

// Good for one `read()`, which moves the tables out. The archive and the type lines are held by
// reference, so both must outlive the reader.
class ItemTableReader {
 public:
  ItemTableReader(const SdeArchive& archive, const std::vector<TypeLine>& types) : archive_(archive), types_(types) {}

  std::expected<SdeItemTables, std::string> read() {
    auto done = read_categories();
    if (done) done = read_groups();
    if (done) done = read_schematics();
    // This step works on lines already in memory and cannot fail, so it leaves `done` as it was.
    if (done) read_types();
    if (done) done = read_blueprints();
    if (done) done = read_dogma_attributes();
    if (done) done = read_dogma_effects();
    if (done) done = read_type_materials();
    if (done) done = read_station_operations();
    if (done) done = read_stations();
    if (!done) return std::unexpected(done.error());
    // `t_` is a member, so without the explicit move the return would copy all the tables.
    return std::move(t_);
  }

 private:
  std::expected<void, std::string> read_categories() {
    return for_each_keyed_record(archive_, "categories.jsonl", [&](int64_t id, const Json& record) {
      if (auto name = sde_english_name(record)) category_names_[id] = std::move(*name);
    });
  }

  std::expected<void, std::string> read_groups() {
    return for_each_keyed_record(archive_, "groups.jsonl", [&](int64_t id, const Json& record) {
      auto name = sde_english_name(record);
      // A group without a name is not stored, so its types get neither a group name nor a category
      // from it, and cannot count as ore.
      if (name) groups_[id] = {std::move(*name), sde_integer_or(record, "categoryID", 0)};
    });
  }

  std::expected<void, std::string> read_schematics() {
    return stream_keyed_sde_records(archive_, "planetSchematics.jsonl", [&](int64_t id, const SdeElement& record) {
      // The output starts as id 0 and quantity 0, and stays so when the schematic lists no output.
      PiSchematicRow row{id, sde_english_name(record).value_or(""), sde_integer_or(record, "cycleTime", 0), 0, 0};
      // Inputs and output share one list. With {_key 10, quantity 40, isInput true} and {_key 20,
      // quantity 5, isInput false}, the first becomes an input row of 40 and the second sets the
      // output to type 20, quantity 5. An element without `isInput` counts as output.
      sde_for_each_in(record, "types", [&](const SdeElement& element) {
        int64_t type_id = sde_integer_or(element, "_key", 0);
        int64_t quantity = sde_integer_or(element, "quantity", 0);
        auto is_input = sde_member(element, "isInput");
        if (is_input && sde_json_bool(*is_input)) {
          t_.pi_inputs.push_back({id, type_id, quantity});
        } else {
          // The last element that is not an input is the output.
          row.output_id = type_id;
          row.output_qty = quantity;
        }
      });
      t_.pi_schematics.push_back(std::move(row));
      sde_for_each_in(record, "pins", [&](const SdeElement& pin) {
        // Turns the relation round, from pin type to schematics: if schematics 1 and 2 both list
        // pin 7, entry 7 holds {1, 2}. The rows wait for `read_types`, which knows the pin's name.
        if (auto pin_id = sde_json_i64(pin)) schematic_pins_[*pin_id].push_back(id);
      });
    });
  }

  void read_types() {
    for (const TypeLine& type : types_) {
      if (!type.type_id || !type.name) continue;
      int64_t id = *type.type_id;
      // Done before the published check, so an unpublished pin type still gets its rows.
      if (auto pins = schematic_pins_.find(id); pins != schematic_pins_.end()) {
        for (int64_t schematic : pins->second) t_.pi_pins.push_back({schematic, id, *type.name});
      }
      if (!type.published) continue;
      TypeInfoRow row;
      row.id = id;
      row.name = *type.name;
      row.group_id = type.group_id.value_or(0);
      if (auto group = groups_.find(row.group_id); group != groups_.end()) {
        row.group_name = group->second.name;
        row.category_id = group->second.category_id;
      }
      // Filled from published types alone, so `read_type_materials` also drops the materials of
      // unpublished ores.
      if (row.category_id == ORE_CATEGORY) ore_types_.insert(id);
      if (auto category = category_names_.find(row.category_id); category != category_names_.end()) {
        row.category_name = category->second;
      }
      row.meta_group = type.meta_group_id;
      // A missing, zero or negative portion becomes 1, while 100 stays 100, so a stored portion is
      // at least 1.
      row.portion = type.portion_size && *type.portion_size >= 1 ? *type.portion_size : 1;
      row.volume = type.volume.value_or(0.0);
      row.market = type.market_group_id.has_value();
      t_.type_info.push_back(std::move(row));
      // A type that names itself as parent is not a variant. The parent is not looked up, so a row
      // may point to a type that has no row in `type_info`.
      if (type.variation_parent_type_id && *type.variation_parent_type_id != id) {
        t_.type_variants.push_back({id, *type.variation_parent_type_id, type.meta_level});
      }
      // Zero, negative and missing masses are treated alike: the type gets no entry.
      if (type.mass && *type.mass > 0) t_.type_mass[id] = *type.mass;
    }
  }

  // Rows of (owner, the element's `id_key`, its `amount_key`) for the elements of the array at
  // `key`, each integer or 0.
  template <class Value>
  static void append_triples(std::vector<TripleRow>& rows, int64_t owner, const Value& record, std::string_view key,
                             std::string_view id_key, std::string_view amount_key) {
    // `Value` is a template parameter because type materials arrive as `Json` and blueprints as
    // `SdeElement`. For owner 700, an element with id 34 and amount 10 gives {700, 34, 10}.
    sde_for_each_in(record, key, [&](const Value& element) {
      rows.push_back({owner, sde_integer_or(element, id_key, 0), sde_integer_or(element, amount_key, 0)});
    });
  }

  // Writes one row per product, each repeating the activity's time, while materials and skills are
  // stored once for the blueprint and shared by its products.
  void read_invention(int64_t bp_id, const SdeElement& invention) {
    int64_t time = sde_integer_or(invention, "time", 0);
    sde_for_each_in(invention, "products", [&](const SdeElement& product) {
      // A missing quantity reads as 1, and the next statement raises 0 or less to 1.
      int64_t quantity = sde_integer_or(product, "quantity", 1);
      t_.inv_activity.push_back({bp_id, sde_integer_or(product, "typeID", 0), quantity >= 1 ? quantity : 1,
                                 sde_number_or(product, "probability", 0.0), time});
    });
    append_triples(t_.inv_materials, bp_id, invention, "materials", "typeID", "quantity");
    append_triples(t_.inv_skills, bp_id, invention, "skills", "typeID", "level");
  }

  // The row is written even when the activity has no products; its product fields then stay empty,
  // which tells "no product" from a product with id 0.
  void read_activity(int64_t bp_id, const char* key, const SdeElement& activity) {
    BpActivityRow row{bp_id, key, sde_integer_or(activity, "time", 0), std::nullopt, std::nullopt};
    bool first = true;
    sde_for_each_in(activity, "products", [&](const SdeElement& product) {
      // `std::exchange` returns the old value, so the first product passes and later ones return
      // at once. A second product of the same activity is not recorded.
      if (!std::exchange(first, false)) return;
      row.product_id = sde_integer_or(product, "typeID", 0);
      row.product_qty = sde_integer_or(product, "quantity", 0);
    });
    t_.bp_activity.push_back(std::move(row));
  }

  void read_manufacturing_inputs(int64_t bp_id, const SdeElement& manufacturing) {
    append_triples(t_.bp_materials, bp_id, manufacturing, "materials", "typeID", "quantity");
    append_triples(t_.bp_skills, bp_id, manufacturing, "skills", "typeID", "level");
  }

  std::expected<void, std::string> read_blueprints() {
    // Uses the stream without keys because the id has two possible sources: `blueprintTypeID`
    // first, then `_key`.
    return stream_sde_records(archive_, "blueprints.jsonl", [&](const SdeElement& record) -> std::expected<void, std::string> {
      auto bp_id = sde_integer(record, "blueprintTypeID");
      if (!bp_id) bp_id = sde_integer(record, "_key");
      auto activities = sde_member(record, "activities");
      // Returning success skips this record and lets the stream go on; an error here would end the
      // whole read.
      if (!bp_id || !activities) return {};
      if (auto invention = sde_member(*activities, "invention")) read_invention(*bp_id, *invention);
      for (const char* key : {"manufacturing", "research_material", "research_time", "copying"}) {
        auto activity = sde_member(*activities, key);
        if (!activity) continue;
        read_activity(*bp_id, key, *activity);
        // `key` is a C string, so it is wrapped to compare the text and not the pointers.
        if (std::string_view(key) == "manufacturing") read_manufacturing_inputs(*bp_id, *activity);
      }
      return {};
    });
  }

  std::expected<void, std::string> read_dogma_attributes() {
    return stream_keyed_sde_records(archive_, "dogmaAttributes.jsonl", [&](int64_t id, const SdeElement& record) {
      // A flag that is absent or is not a boolean counts as true.
      auto flag_or_true = [&](std::string_view key) {
        auto value = sde_member(record, key);
        return value ? SdeJsonAccess<SdeElement>::boolean(*value).value_or(true) : true;
      };
      t_.dogma_attrs.push_back({id, sde_string(record, "name").value_or(""), sde_number_or(record, "defaultValue", 0.0),
                                flag_or_true("stackable"), flag_or_true("highIsGood")});
    });
  }

  std::expected<void, std::string> read_dogma_effects() {
    return stream_keyed_sde_records(archive_, "dogmaEffects.jsonl", [&](int64_t id, const SdeElement& record) {
      // The modifiers are stored as JSON text. An effect without them gets "[]", so the column
      // still holds a valid JSON list.
      auto modifiers = sde_member(record, "modifierInfo");
      t_.dogma_effects.push_back({id, sde_string(record, "name").value_or(""),
                                  sde_integer_or(record, "effectCategoryID", 0),
                                  modifiers ? sde_element_json(*modifiers).dump() : "[]"});
    });
  }

  std::expected<void, std::string> read_type_materials() {
    return for_each_keyed_record(archive_, "typeMaterials.jsonl", [&](int64_t id, const Json& record) {
      if (!ore_types_.contains(id)) return;
      append_triples(t_.reprocess, id, record, "materials", "materialTypeID", "quantity");
    });
  }

  std::expected<void, std::string> read_station_operations() {
    return for_each_keyed_record(archive_, "stationOperations.jsonl", [&](int64_t id, const Json& record) {
      // An operation without a name is kept, since stations still need its services.
      StationOperation operation{sde_localized_name(record, "operationName").value_or(""), {}};
      sde_for_each_in(record, "services", [&](const Json& service) {
        if (auto service_id = sde_json_i64(service)) operation.services.insert(*service_id);
      });
      operations_[id] = std::move(operation);
    });
  }

  std::expected<void, std::string> read_stations() {
    // Stands in for an operation that is not found: the station is kept, with an empty operation
    // name and both service flags false.
    static const StationOperation none;
    return stream_keyed_sde_records(archive_, "npcStations.jsonl", [&](int64_t id, const SdeElement& record) {
      auto found = operations_.find(sde_integer_or(record, "operationID", 0));
      const StationOperation& operation = found == operations_.end() ? none : found->second;
      t_.npc_stations.push_back({id, sde_integer_or(record, "solarSystemID", 0), sde_integer_or(record, "ownerID", 0),
                                 operation.name, sde_number_or(record, "reprocessingEfficiency", 0.5),
                                 sde_number_or(record, "reprocessingStationsTake", 0.05),
                                 operation.services.contains(FACTORY_SERVICE),
                                 operation.services.contains(LABORATORY_SERVICE)});
    });
  }

  const SdeArchive& archive_;
  const std::vector<TypeLine>& types_;
  SdeItemTables t_;
  std::unordered_map<int64_t, std::string> category_names_;
  std::unordered_map<int64_t, Group> groups_;
  // Pin type id to the schematics that list it, in file order.
  std::unordered_map<int64_t, std::vector<int64_t>> schematic_pins_;
  std::unordered_set<int64_t> ore_types_;
  std::unordered_map<int64_t, StationOperation> operations_;
};

}  // namespace

std::expected<SdeItemTables, std::string> read_sde_item_tables(const SdeArchive& archive,
                                                               const std::vector<TypeLine>& types) {
  return ItemTableReader(archive, types).read();
}

}  // namespace brelvix::core
