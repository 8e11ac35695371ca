/*
 * Builds zip archives of JSON lines, either from small contents a test supplies or as a large
 * generated universe. The first kind stays in memory, starting with an empty entry for each known
 * name. The second is written file by file to a scratch folder, so its text needn't be held at
 * once, and its ids come from loop indexes through shared helpers, which lets one file refer to
 * keys in another. Both end in write_zip, and their buffers or scratch files have to outlive its
 * close.
 */
#include "support/sde_archive_builder.hpp"

#include <zip.h>

#include <fstream>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>

namespace brelvix::testing {
namespace {

// Adds each source to a new archive at `zip_path` and closes it; `add` gives the sources.
void write_zip(const std::filesystem::path& zip_path, const std::function<void(zip_t*)>& add) {
  int code = 0;
  // Truncating makes an archive already at this path start empty instead of gaining entries.
  zip_t* archive = zip_open(zip_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) throw std::runtime_error("zip_open failed for " + zip_path.string());
  add(archive);
  // libzip reads the sources only now, so a source that can't be read fails here and not in `add`.
  // A failed close leaves the archive open: its message is copied first, then zip_discard frees
  // it.
  if (zip_close(archive) != 0) {
    std::string message = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error("zip_close failed: " + message);
  }
}

void add_source(zip_t* archive, const std::string& name, zip_source_t* source) {
  // The archive owns the source only once zip_file_add succeeds, so after a failure it is freed
  // here. A null source, libzip's sign that it couldn't be created, ends in the same exception.
  if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    if (source) zip_source_free(source);
    throw std::runtime_error("zip_file_add failed for " + name);
  }
}

// Names in the eight languages of the export, as the real files carry them.
std::string names_json(const std::string& en) {
  // The name goes in unescaped, so it can't hold quotes or backslashes. The raw string needs its j
  // delimiter because the text itself contains a closing parenthesis followed by a quote.
  return fmt::format(R"j({{"de":"{0} (de)","en":"{0}","es":"{0} (es)","fr":"{0} (fr)","ja":"{0} (ja)","ko":"{0} (ko)","ru":"{0} (ru)","zh":"{0} (zh)"}})j",
                     en);
}

std::string description_json(size_t seed) {
  // Sentences of 64 characters are added until the text reaches 400: for seed 0 the first 20
  // characters plus six sentences make 404. The text then appears once per language.
  std::string text = fmt::format("Item {} description. ", seed);
  while (text.size() < 400) text += "A sturdy piece of equipment used by capsuleers across New Eden. ";
  return names_json(text);
}

constexpr int64_t FITTING_CATEGORIES[] = {6, 7, 8, 16, 18, 20, 32, 87};
// Eight categories of 40 groups take the ids 100 to 419. A ninth would reach 459 and run into the
// ore group, 450.
constexpr size_t GROUPS_PER_CATEGORY = 40;
constexpr size_t WORMHOLE_TYPES = 100;
constexpr size_t ORE_TYPES = 400;

class SyntheticWriter {
 public:
  SyntheticWriter(const std::filesystem::path& scratch, const SyntheticSdeSize& size) : scratch_(scratch), size_(size) {}

  SyntheticSdeCounts write(const std::filesystem::path& zip_path) {
    std::filesystem::create_directories(scratch_);
    file("categories.jsonl", [&](auto& out) {
      for (int64_t id : FITTING_CATEGORIES) line(out, R"({{"_key":{},"name":{},"published":true}})", id, names_json(fmt::format("Category {}", id)));
      // Categories 2 and 25 are the parents of the wormhole and ore groups below.
      for (int64_t id : {2, 4, 17, 25}) line(out, R"({{"_key":{},"name":{},"published":true}})", id, names_json(fmt::format("Category {}", id)));
    });
    file("groups.jsonl", [&](auto& out) {
      for (size_t c = 0; c < std::size(FITTING_CATEGORIES); ++c) {
        for (size_t g = 0; g < GROUPS_PER_CATEGORY; ++g) {
          line(out, R"({{"_key":{},"categoryID":{},"name":{},"published":true}})", group_id(c, g), FITTING_CATEGORIES[c],
               names_json(fmt::format("Group {}", group_id(c, g))));
        }
      }
      line(out, R"({{"_key":988,"categoryID":2,"name":{},"published":true}})", names_json("Wormhole"));
      line(out, R"({{"_key":450,"categoryID":25,"name":{},"published":true}})", names_json("Arkonor"));
    });
    file("types.jsonl", [&](auto& out) { write_types(out); });
    file("typeDogma.jsonl", [&](auto& out) { write_dogma(out); });
    file("dogmaAttributes.jsonl", [&](auto& out) {
      for (int64_t id = 1; id <= 3000; ++id) {
        line(out, R"({{"_key":{},"attributeID":{},"defaultValue":{},"highIsGood":{},"name":"attr{}","published":true,"stackable":{}}})", id, id, id % 7, id % 2 ? "true" : "false", id, id % 3 ? "true" : "false");
      }
    });
    file("dogmaEffects.jsonl", [&](auto& out) {
      for (int64_t id = 1; id <= 6000; ++id) {
        // Both attribute ids wrap into 1 to 3000, the range written just above: effect 2999
        // modifies attribute 3000, and effect 3000 modifies attribute 1.
        line(out, R"({{"_key":{},"effectCategoryID":{},"effectID":{},"modifierInfo":[{{"domain":"shipID","func":"ItemModifier","modifiedAttributeID":{},"modifyingAttributeID":{},"operation":6}}],"name":"effect{}"}})", id, id % 8, id, id % 3000 + 1, (id * 7) % 3000 + 1, id);
      }
    });
    file("mapRegions.jsonl", [&](auto& out) {
      for (size_t r = 0; r < regions(); ++r) {
        // Regions 9, 19, 29 and so on carry a wormhole class, 4 for region 9 and 2 for region 19.
        // With fewer than 800 systems there is no tenth region and so no class at all.
        line(out, R"({{"_key":{},"constellationIDs":[],"name":{}{}}})", 10000001 + r, names_json(fmt::format("Region {}", r)),
             r % 10 == 9 ? fmt::format(R"(,"wormholeClassID":{})", r % 6 + 1) : "");
      }
    });
    file("mapConstellations.jsonl", [&](auto& out) {
      for (size_t c = 0; c < constellations(); ++c) {
        line(out, R"({{"_key":{},"name":{},"regionID":{}}})", 20000001 + c, names_json(fmt::format("Constellation {}", c)), 10000001 + c % regions());
      }
    });
    file("mapSolarSystems.jsonl", [&](auto& out) {
      for (size_t s = 0; s < size_.systems; ++s) {
        // The region has to follow from the constellation by the same formula as in the
        // constellation file, or the two would disagree. With 160 systems there are 20
        // constellations and 2 regions: system 25 falls in constellation 20000006, and both files
        // put that in region 10000002.
        size_t c = s % constellations();
        // Security runs from -1.0 to 1.0 in steps of 0.1 and repeats every 21 systems.
        line(out, R"({{"_key":{},"constellationID":{},"name":{},"regionID":{},"securityStatus":{:.3f},"star":{{"id":{}}}}})", system_id(s),
             20000001 + c, names_json(fmt::format("System {}", s)), 10000001 + c % regions(), (static_cast<double>(s % 21) - 10) / 10.0, 40000000 + s);
      }
      counts_.systems = size_.systems;
    });
    file("mapStargates.jsonl", [&](auto& out) {
      int64_t gate = 50000001;
      for (size_t s = 0; s < size_.systems; ++s) {
        // Each system links to the next one and to the one 37 further on, wrapping at the end. The
        // first link joins all systems in a ring; the second adds shortcuts.
        for (size_t step : {size_t{1}, size_t{37}}) {
          size_t t = (s + step) % size_.systems;
          // A link is two gates naming each other as destination: 50000001 leads from system 0 to
          // system 1 and 50000002 leads back. The gates count therefore grows by one per pair, not
          // per line.
          line(out, R"({{"_key":{},"destination":{{"solarSystemID":{},"stargateID":{}}},"solarSystemID":{},"typeID":16}})", gate, system_id(t), gate + 1, system_id(s));
          line(out, R"({{"_key":{},"destination":{{"solarSystemID":{},"stargateID":{}}},"solarSystemID":{},"typeID":16}})", gate + 1, system_id(s), gate, system_id(t));
          gate += 2;
          ++counts_.gates;
        }
      }
    });
    file("mapPlanets.jsonl", [&](auto& out) {
      // Planets are numbered after the stars, which end at 40000000 + systems - 1. With 100
      // systems the last star is 40000099 and, as the id is raised before use, the first planet is
      // 40000101.
      int64_t id = 40000000 + static_cast<int64_t>(size_.systems);
      for (size_t s = 0; s < size_.systems; ++s) {
        for (size_t p = 1; p <= size_.planets_per_system; ++p) {
          line(out, R"({{"_key":{},"celestialIndex":{},"orbitID":{},"position":{{"x":1.5e11,"y":2.0e9,"z":-3.1e11}},"radius":6000000,"solarSystemID":{},"typeID":{}}})", ++id, p, 40000000 + s, system_id(s), 11 + p % 8);
          ++counts_.planets;
        }
      }
    });
    file("stationOperations.jsonl", [&](auto& out) {
      for (int64_t id = 1; id <= 50; ++id) {
        // The two middle services vary with the id: operation 1 offers 5, 14, 15 and 22, operation
        // 6 offers 5, 16, 17 and 22.
        line(out, R"({{"_key":{},"operationName":{},"services":[5,{},{},22]}})", id, names_json(fmt::format("Operation {}", id)), id % 2 ? 14 : 16, id % 3 ? 15 : 17);
      }
    });
    file("npcStations.jsonl", [&](auto& out) {
      for (size_t i = 0; i < stations(); ++i) {
        // The moduli match the 50 operations and the 300 corporations written in this method.
        // size_.systems has to be above zero, since one station is written even for the smallest
        // size.
        line(out, R"({{"_key":{},"operationID":{},"ownerID":{},"reprocessingEfficiency":0.5,"reprocessingStationsTake":0.05,"solarSystemID":{}}})", station_id(i), i % 50 + 1, 1000002 + i % 300, system_id(i * 3 % size_.systems));
      }
    });
    file("agentTypes.jsonl", [&](auto& out) {
      // The game's own names, so that its basic agents are found as such.
      const char* names[] = {"NonAgent", "BasicAgent", "TutorialAgent", "ResearchAgent", "CONCORDAgent",
                             "GenericStorylineMissionAgent", "StorylineMissionAgent", "EventMissionAgent",
                             "FactionalWarfareAgent", "EpicArcAgent", "AuraAgent", "CareerAgent"};
      for (size_t i = 0; i < std::size(names); ++i) line(out, R"({{"_key":{},"name":"{}"}})", i + 1, names[i]);
    });
    file("npcCorporationDivisions.jsonl", [&](auto& out) {
      for (int64_t id = 1; id <= 25; ++id) line(out, R"({{"_key":{},"internalName":"division{}","name":{}}})", id, id, names_json(fmt::format("Division {}", id)));
    });
    file("factions.jsonl", [&](auto& out) {
      const char* names[] = {"Caldari State", "Minmatar Republic", "Amarr Empire", "Gallente Federation", "Guristas Pirates", "Serpentis", "Angel Cartel", "Blood Raider Covenant", "Sansha's Nation"};
      for (size_t i = 0; i < std::size(names); ++i) line(out, R"({{"_key":{},"name":{}}})", 500001 + i, names_json(names[i]));
    });
    file("npcCorporations.jsonl", [&](auto& out) {
      // The 9 is the number of faction names above and has to change with it.
      for (size_t i = 0; i < 300; ++i) line(out, R"({{"_key":{},"factionID":{},"name":{}}})", 1000002 + i, 500001 + i % 9, names_json(fmt::format("Corp {}", i)));
    });
    file("npcCharacters.jsonl", [&](auto& out) {
      // Half as many characters again follow the agents without an agent block: for 10 agents, 15
      // lines of which the last 5 have none. The moduli 12 and 25 keep to the agent types and
      // divisions written earlier.
      for (size_t i = 0; i < size_.agents + size_.agents / 2; ++i) {
        std::string agent = i < size_.agents ? fmt::format(R"(,"agent":{{"agentTypeID":{},"divisionID":{},"isLocator":{},"level":{}}})", i % 12 + 1, i % 25 + 1, i % 5 == 0 ? "true" : "false", i % 5 + 1) : "";
        line(out, R"({{"_key":{},"corporationID":{},"locationID":{},"name":{}{}}})", 3000000 + i, 1000002 + i % 300, station_id(i % stations()), names_json(fmt::format("Agent {}", i)), agent);
      }
    });
    file("planetSchematics.jsonl", [&](auto& out) {
      for (int64_t id = 65; id < 135; ++id) {
        line(out, R"({{"_key":{},"cycleTime":3600,"name":{},"pins":[2469,2471],"types":[{{"_key":{},"isInput":true,"quantity":40}},{{"_key":{},"isInput":false,"quantity":5}}]}})", id, names_json(fmt::format("Schematic {}", id)), 2000 + id, 3000 + id);
      }
    });
    file("blueprints.jsonl", [&](auto& out) {
      for (size_t i = 0; i < size_.blueprints; ++i) {
        // Stepping by 7 spreads the products over the types: with 2000 types, blueprint 300 makes
        // index 100, which is type 1100. The invention products are numbered directly after the
        // blueprints.
        int64_t product = type_id(i * 7 % size_.types);
        line(out, R"({{"_key":{0},"activities":{{"copying":{{"time":4800}},"invention":{{"materials":[{{"quantity":2,"typeID":20410}}],"products":[{{"probability":0.3,"quantity":10,"typeID":{1}}}],"skills":[{{"level":1,"typeID":3400}}],"time":63900}},"manufacturing":{{"materials":[{{"quantity":100,"typeID":34}},{{"quantity":40,"typeID":35}},{{"quantity":8,"typeID":36}}],"products":[{{"quantity":1,"typeID":{2}}}],"skills":[{{"level":1,"typeID":3380}}],"time":6000}},"research_material":{{"time":2100}},"research_time":{{"time":2100}}}},"blueprintTypeID":{0},"maxProductionLimit":300}})", 900000 + i, 900000 + size_.blueprints + i, product);
      }
    });
    file("typeMaterials.jsonl", [&](auto& out) {
      // The last 400 types are the ones write_types can give the ore group. size_.types has to be
      // at least 400, because the unsigned subtraction would wrap below that.
      for (size_t i = 0; i < ORE_TYPES; ++i) {
        line(out, R"({{"_key":{},"materials":[{{"materialTypeID":34,"quantity":400}},{{"materialTypeID":35,"quantity":120}}]}})", type_id(size_.types - ORE_TYPES + i));
      }
    });
    write_zip(zip_path, [&](zip_t* archive) {
      for (const auto& [name, path] : scratch_files_) add_source(archive, name, zip_source_file(archive, path.c_str(), 0, -1));
    });
    // Removed only after write_zip has returned, as the archive reads them while closing.
    for (const auto& [name, path] : scratch_files_) std::filesystem::remove(path);
    counts_.types = size_.types;
    return counts_;
  }

 private:
  template <class... Args>
  void line(std::ofstream& out, fmt::format_string<Args...> format, Args&&... args) {
    std::string text = fmt::format(format, std::forward<Args>(args)...);
    out << text << '\n';
    // The extra byte is the newline. The stream is binary, so the sum equals the file's size.
    written_ += text.size() + 1;
  }

  // Runs `fill` on a new scratch file and records its size and path. written_ is shared with
  // line(), so calls can't be nested; the stream closes on return, which flushes it before the
  // archive is built.
  template <class Fill>
  void file(const std::string& name, Fill fill) {
    std::filesystem::path path = scratch_ / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    written_ = 0;
    fill(out);
    if (!out) throw std::runtime_error("could not write " + path.string());
    counts_.unpacked_bytes += written_;
    if (name == "typeDogma.jsonl") counts_.dogma_bytes = written_;
    scratch_files_.emplace_back(name, path);
  }

  void write_types(std::ofstream& out) {
    // With 1000 types and a share of 30 percent this is 300: indexes 0 to 99 are wormholes, 100 to
    // 299 fitting types, 300 to 599 get unknown groups and 600 to 999 are ore. The branches are
    // tested in that order, so a large share takes types away from the ore.
    size_t fitting = size_.types * size_.fitting_share_percent / 100;
    for (size_t i = 0; i < size_.types; ++i) {
      int64_t group = 0;
      std::string name = fmt::format("Item {}", i);
      if (i < WORMHOLE_TYPES) {
        group = 988;
        // The letter cycles through the alphabet while the number keeps names apart: index 27
        // becomes "Wormhole B027".
        name = fmt::format("Wormhole {}{:03}", static_cast<char>('A' + i % 26), i);
      } else if (i < fitting) {
        group = group_id(i % std::size(FITTING_CATEGORIES), i % GROUPS_PER_CATEGORY);
      } else if (i >= size_.types - ORE_TYPES) {
        group = 450;
      } else {
        group = 1000 + static_cast<int64_t>(i % 50);  // unknown groups
      }
      // Index 13 becomes a variation of type 1012, its predecessor. The smallest index that
      // qualifies is 3, so i - 1 can't go below zero.
      std::string variation = i % 10 == 3 ? fmt::format(R"(,"metaLevel":{},"variationParentTypeID":{})", i % 5, type_id(i - 1)) : "";
      line(out, R"({{"_key":{},"basePrice":1000.0,"capacity":125.0,"description":{},"graphicID":{},"groupID":{},"iconID":{},"marketGroupID":{},"mass":{},"metaGroupID":{},"name":{},"portionSize":{},"published":{},"radius":50.0,"volume":{}{}}})",
           type_id(i), description_json(i), i % 3000, group, i % 4000, 1000 + i % 2000, 1000.0 * static_cast<double>(i % 90 + 1), i % 6 + 1,
           names_json(name), i % 7 == 0 ? 100 : 1, i % 19 == 0 ? "false" : "true", 5.0 + static_cast<double>(i % 11), variation);
    }
  }

  void write_dogma(std::ofstream& out) {
    size_t fitting = size_.types * size_.fitting_share_percent / 100;
    // Fitting and wormhole types, plus a tenth of the rest that the import drops.
    for (size_t i = 0; i < size_.types; ++i) {
      // For 1000 types and a share of 30 percent, 300 fitting lines and 70 others remain.
      if (i >= fitting && i % 10 != 0) continue;
      std::string attributes;
      for (size_t a = 0; a < size_.dogma_attributes_per_type; ++a) {
        if (a) attributes += ',';
        // Wormholes get 1381 to 1385 in their first five places; other types start with 5, 42 and
        // 79.
        int64_t attribute = i < WORMHOLE_TYPES && a < 5 ? 1381 + static_cast<int64_t>(a) : static_cast<int64_t>(a * 37 % 3000 + 5);
        attributes += fmt::format(R"({{"attributeID":{},"value":{}}})", attribute, static_cast<double>((i + a) % 1000) * 1.5);
      }
      std::string effects;
      for (size_t e = 0; e < 5; ++e) {
        if (e) effects += ',';
        // Five effects 11 apart, wrapped into the 6000 written: type index 0 has 1, 12, 23, 34 and
        // 45, the first as default.
        effects += fmt::format(R"({{"effectID":{},"isDefault":{}}})", (i + e * 11) % 6000 + 1, e == 0 ? "true" : "false");
      }
      line(out, R"({{"_key":{},"dogmaAttributes":[{}],"dogmaEffects":[{}]}})", type_id(i), attributes, effects);
      ++counts_.dogma_lines;
    }
  }

  static int64_t type_id(size_t i) { return 1000 + static_cast<int64_t>(i); }
  static int64_t group_id(size_t category_index, size_t g) { return 100 + static_cast<int64_t>(category_index * GROUPS_PER_CATEGORY + g); }
  static int64_t system_id(size_t s) { return 30000001 + static_cast<int64_t>(s); }
  static int64_t station_id(size_t i) { return 60000001 + static_cast<int64_t>(i); }
  // At least one, because these counts serve as divisors. 8000 systems give 100 regions, 1000
  // constellations and 5000 stations.
  size_t regions() const { return std::max<size_t>(1, size_.systems / 80); }
  size_t constellations() const { return std::max<size_t>(1, size_.systems / 8); }
  size_t stations() const { return std::max<size_t>(1, size_.systems * 5 / 8); }

  std::filesystem::path scratch_;
  SyntheticSdeSize size_;
  SyntheticSdeCounts counts_;
  uint64_t written_ = 0;
  std::vector<std::pair<std::string, std::filesystem::path>> scratch_files_;
};

}  // namespace

// SyntheticWriter spells out the same 21 names in its own calls, so a new name belongs in both
// places.
const std::vector<std::string> SDE_FILE_NAMES = {
    "types.jsonl",          "mapRegions.jsonl",     "mapConstellations.jsonl", "mapSolarSystems.jsonl",
    "mapStargates.jsonl",   "npcStations.jsonl",    "agentTypes.jsonl",        "npcCorporationDivisions.jsonl",
    "factions.jsonl",       "npcCorporations.jsonl", "npcCharacters.jsonl",    "categories.jsonl",
    "groups.jsonl",         "planetSchematics.jsonl", "blueprints.jsonl",      "dogmaAttributes.jsonl",
    "dogmaEffects.jsonl",   "typeMaterials.jsonl",  "stationOperations.jsonl", "typeDogma.jsonl",
    "mapPlanets.jsonl"};

SdeArchiveBuilder::SdeArchiveBuilder() {
  for (const std::string& name : SDE_FILE_NAMES) files_[name] = "";
}

SdeArchiveBuilder& SdeArchiveBuilder::lines(const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its newline too. The result replaces the entry, and an empty list leaves an
  // empty file.
  for (const std::string& line : lines) text += line + "\n";
  return raw(name, std::move(text));
}

SdeArchiveBuilder& SdeArchiveBuilder::raw(const std::string& name, std::string bytes) {
  // The bytes aren't checked, so a test can store malformed content, or add a name outside the
  // usual list.
  files_[name] = std::move(bytes);
  return *this;
}

SdeArchiveBuilder& SdeArchiveBuilder::remove(const std::string& name) {
  // The archive then lacks the entry altogether, unlike one that is merely empty. An unknown name
  // changes nothing.
  files_.erase(name);
  return *this;
}

void SdeArchiveBuilder::write(const std::filesystem::path& zip_path) const {
  write_zip(zip_path, [&](zip_t* archive) {
    for (const auto& [name, bytes] : files_) {
      // The final 0 tells libzip not to free the buffer, which still belongs to files_.
      add_source(archive, name, zip_source_buffer(archive, bytes.data(), bytes.size(), 0));
    }
  });
}

SyntheticSdeCounts write_synthetic_sde_archive(const std::filesystem::path& zip_path,
                                               const std::filesystem::path& scratch_dir, const SyntheticSdeSize& size) {
  // A new writer for each call, since its counts and file list only grow.
  return SyntheticWriter(scratch_dir, size).write(zip_path);
}

}  // namespace brelvix::testing
