/*
 * Builds a small game universe as an archive of JSON-lines files and installs the database
 * imported from it. Tables of plain rows hold the data, build_fixture turns them into export
 * files, and ImportedFixture runs that archive through the import into a database.
 * install_fixture_universe copies this database to where a test wants it, and
 * set_fixture_system_security edits such a copy. The archive and the import are made once per
 * process and shared. Rows refer to one another by bare ids that the tables don't check, so a new
 * row needs its group, system, corporation or attribute in the matching table.
 */
#include "support/fixture_universe.hpp"

#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include "base/format.hpp"
#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_zip.hpp"
#include "core/sde/universe_db.hpp"
#include "core/sde/universe_save.hpp"
#include "support/temp_home.hpp"

namespace brelvix::testing {
namespace {

using nlohmann::json;
using namespace fixture;

// Gives a name the shape of the export's localised texts: en("Jita") becomes {"en":"Jita"}.
// English is the only language the fixture writes, so a lookup in another language finds nothing.
json en(const char* name) { return {{"en", name}}; }

// ---- The map -------------------------------------------------------------------------------

struct RegionRow {
  // This and the other row structs are filled by position. Swapping two fields of the same type
  // still compiles and silently exchanges their values in the rows, so a new field belongs at the
  // end, or the rows must change with it.
  int64_t id;
  const char* name;
  int64_t wormhole_class;  // 0: none
};
// The first seven regions have no wormhole class, the three with ids from 11000001 on have one.
// The class is given for the region alone, as system lines carry none: J105443 gets its class 1
// only through region 11000001.
const RegionRow REGIONS[] = {
    {THE_FORGE, "The Forge", 0},   {DOMAIN, "Domain", 0}, {SINQ_LAISON, "Sinq Laison", 0},
    {HEIMATAR, "Heimatar", 0},     {METROPOLIS, "Metropolis", 0}, {THE_CITADEL, "The Citadel", 0},
    {DELVE, "Delve", 0},           {11000001, "A-R00001", 1},     {11000031, "G-R00031", 12},
    {11000004, "B-R00004", 2},
};

// Region lines are written with an empty constellationIDs list, so the region id here is what ties
// a constellation to its region.
struct ConstellationRow {
  int64_t id;
  const char* name;
  int64_t region;
};
const ConstellationRow CONSTELLATIONS[] = {
    {20000020, "Kimotoro", THE_FORGE},      {20000322, "Throne Worlds", DOMAIN}, {20000389, "Coriault", SINQ_LAISON},
    {20000371, "Frarn", HEIMATAR},          {20000304, "Hed", METROPOLIS},       {20000404, "Kainokai", THE_CITADEL},
    {20000696, "O-EIMK", DELVE},            {21000001, "A-C00001", 11000001},    {21000324, "G-C00324", 11000031},
    {21000030, "B-C00030", 11000004},
};

// The region repeats what the constellation already implies, and both are written out as given.
// They have to agree: a system in constellation 20000020 must name THE_FORGE, because that is the
// region of its row in CONSTELLATIONS.
struct SystemRow {
  int64_t id;
  const char* name;
  int64_t constellation;
  int64_t region;
  double security;
};
// Securities are kept unrounded, and several sit near the edge of high security. To one decimal,
// Ikuchi's 0.47 becomes 0.5 while Sirppala's 0.4499 becomes 0.4; compared raw with 0.5, both fall
// below it. The pair thus shows whether a caller rounds. Changing a number here can move a system
// into another band and alter which of the routes below count as high, low or null security.
const SystemRow SYSTEMS[] = {
    {JITA, "Jita", 20000020, THE_FORGE, 0.9459},
    {PERIMETER, "Perimeter", 20000020, THE_FORGE, 0.9574},
    {AMARR, "Amarr", 20000322, DOMAIN, 1.0},
    {NIARJA, "Niarja", 20000322, DOMAIN, 0.5},
    {DODIXIE, "Dodixie", 20000389, SINQ_LAISON, 0.8695},
    {RENS, "Rens", 20000371, HEIMATAR, 0.9},
    {HEK, "Hek", 20000304, METROPOLIS, 0.5266},
    {UEDAMA, "Uedama", 20000404, THE_CITADEL, 0.5},
    {TAMA, "Tama", 20000404, THE_CITADEL, 0.3},
    {SIVALA, "Sivala", 20000404, THE_CITADEL, 0.35},
    {ONE_DQ, "1DQ1-A", 20000696, DELVE, -0.39},
    {J105443, "J105443", 21000001, 11000001, -0.99},
    {J164417, "J164417", 21000030, 11000004, -0.99},
    {THERA, "Thera", 21000324, 11000031, -0.99},
    {OTELA, "Otela", 20000020, THE_FORGE, 0.5},
    {IKUCHI, "Ikuchi", 20000020, THE_FORGE, 0.47},
    {SIRPPALA, "Sirppala", 20000020, THE_FORGE, 0.4499},
    {KISOGO, "Kisogo", 20000020, THE_FORGE, 0.7},
};

// Each pair is one stargate link, written as the two gates of the export.
const std::pair<int64_t, int64_t> GATE_LINKS[] = {
    // High security: Jita - Perimeter - Niarja - Amarr, Perimeter - Uedama - Dodixie, Perimeter - Hek - Rens.
    {JITA, PERIMETER}, {PERIMETER, NIARJA}, {NIARJA, AMARR}, {PERIMETER, UEDAMA}, {UEDAMA, DODIXIE},
    {PERIMETER, HEK}, {HEK, RENS},
    // Low security: Jita - Tama - Amarr is shorter than the high route; Tama - Sivala - Dodixie.
    {JITA, TAMA}, {TAMA, AMARR}, {TAMA, SIVALA}, {SIVALA, DODIXIE},
    // Null security: Dodixie - 1DQ1-A - Rens is shorter than the high route.
    {DODIXIE, ONE_DQ}, {ONE_DQ, RENS},
    // The agents' spur off Jita, a dead end that shortens no route.
    {JITA, OTELA}, {OTELA, IKUCHI}, {IKUCHI, SIRPPALA}, {JITA, KISOGO},
};

// The celestial index counts planets within one system and starts again at 1 in the next: Jita has
// 1 and 2, and so has Tama.
struct PlanetRow {
  int64_t id;
  int64_t system;
  int64_t type;
  int64_t celestial_index;
};
// Jita and Tama have the same two planet types, one in high and one in low security, so a
// comparison between them turns on the system and not on the planet. J105443 and 1DQ1-A have a
// temperate planet only.
const PlanetRow PLANETS[] = {
    {40009077, JITA, PLANET_TEMPERATE, 1}, {40009078, JITA, PLANET_BARREN, 2},
    {40178001, TAMA, PLANET_TEMPERATE, 1}, {40178002, TAMA, PLANET_BARREN, 2},
    {40500001, J105443, PLANET_TEMPERATE, 1}, {40475901, ONE_DQ, PLANET_TEMPERATE, 1},
};

// ---- Stations, corporations, agents ---------------------------------------------------------

struct FactionRow {
  int64_t id;
  const char* name;
};
const FactionRow FACTIONS[] = {
    {CALDARI_STATE, "Caldari State"}, {500002, "Minmatar Republic"}, {500003, "Amarr Empire"},
    {500004, "Gallente Federation"},  {GURISTAS, "Guristas Pirates"},
};

// A faction of 0 means none. The line for CONCORD then has no factionID member at all, instead of
// one that points at a faction 0 which FACTIONS doesn't hold.
struct CorporationRow {
  int64_t id;
  const char* name;
  int64_t faction;
};
const CorporationRow CORPORATIONS[] = {
    {CALDARI_NAVY, "Caldari Navy", CALDARI_STATE}, {1000086, "Emperor Family", 500003},
    {1000120, "Federation Navy", 500004},          {1000049, "Brutor Tribe", 500002},
    {1000057, "Boundless Creation", 500002},       {1000127, "Guristas", GURISTAS},
    {1000125, "CONCORD", 0},                       {GURISTAS_PRODUCTION, "Guristas Production", GURISTAS},
};

struct StationOperationRow {
  int64_t id;
  const char* name;
  std::vector<int64_t> services;  // 14: factory, 15: laboratory
};
// The three operations cover the industry cases: 26 offers factory and laboratory, 46 a factory
// only, and 27 neither. Stations take their services from here, so AMARR_STATION, the one station
// on 27, is the one without a factory.
const StationOperationRow STATION_OPERATIONS[] = {
    {26, "Assembly Plant", {5, 14, 15, 22}},
    {27, "Academy", {5, 22}},
    {46, "Treasury", {5, 14}},
};

// No name is kept here, and the line written from a row has none either. The owner must be a row
// of CORPORATIONS and the operation a row of STATION_OPERATIONS, since the services are found
// through the latter.
struct StationRow {
  int64_t id;
  int64_t system;
  int64_t owner;
  int64_t operation;
};
const StationRow STATIONS[] = {
    {JITA_STATION, JITA, CALDARI_NAVY, 26},     {AMARR_STATION, AMARR, 1000086, 27},
    {DODIXIE_STATION, DODIXIE, 1000120, 26},    {RENS_STATION, RENS, 1000049, 46},
    {HEK_STATION, HEK, 1000057, 26},
    {OTELA_STATION, OTELA, CALDARI_NAVY, 46},   {IKUCHI_STATION, IKUCHI, CALDARI_NAVY, 46},
    {SIRPPALA_STATION, SIRPPALA, GURISTAS_PRODUCTION, 46}, {KISOGO_STATION, KISOGO, CALDARI_NAVY, 46},
};

// The corporation is stored beside the station because it can't be taken for granted from it by
// the export's readers: both are written to the agent's line. In this table the two agree, so an
// agent's corporation is also the owner of its station.
struct AgentRow {
  int64_t id;
  const char* name;
  int64_t corporation;
  int64_t station;
  int64_t level;
  int64_t division;  // 22 Distribution, 24 Security
  bool locator;
};
// The agents around Otela differ by few traits at a time. Abe Kaito and Ano Hoshi share
// corporation, station, level 4 and division 24. Oda Ren differs from them by division 22, Oto Sen
// by being a locator, and Siri Kurosawa by corporation and station. A search that loses one of
// these conditions can therefore return a name too many, and a new agent in Otela can change the
// results of such searches.
const AgentRow AGENTS[] = {
    {AGENT_LEVEL_4, "Aika Kuromaru", CALDARI_NAVY, JITA_STATION, 4, 24, false},
    {AGENT_LEVEL_2, "Oshiro Tanaka", CALDARI_NAVY, JITA_STATION, 2, 22, false},
    {AGENT_LOCATOR, "Hiroshi Saito", CALDARI_NAVY, JITA_STATION, 3, 24, true},
    {AGENT_OTELA_ABE, "Abe Kaito", CALDARI_NAVY, OTELA_STATION, 4, 24, false},
    {AGENT_OTELA_ANO, "Ano Hoshi", CALDARI_NAVY, OTELA_STATION, 4, 24, false},
    {AGENT_OTELA_DISTRIBUTION, "Oda Ren", CALDARI_NAVY, OTELA_STATION, 4, 22, false},
    {AGENT_OTELA_LOCATOR, "Oto Sen", CALDARI_NAVY, OTELA_STATION, 4, 24, true},
    {AGENT_IKUCHI, "Iku Mori", CALDARI_NAVY, IKUCHI_STATION, 4, 24, false},
    {AGENT_SIRPPALA, "Siri Kurosawa", GURISTAS_PRODUCTION, SIRPPALA_STATION, 4, 24, false},
    {AGENT_KISOGO, "Kiso Aoki", CALDARI_NAVY, KISOGO_STATION, 4, 24, false},
};

// ---- Items ---------------------------------------------------------------------------------

struct CategoryRow {
  int64_t id;
  const char* name;
};
const CategoryRow CATEGORIES[] = {
    {2, "Celestial"}, {4, "Material"}, {6, "Ship"}, {7, "Module"}, {8, "Charge"}, {9, "Blueprint"}, {16, "Skill"},
    {18, "Drone"},
    {17, "Commodity"}, {20, "Implant"}, {25, "Asteroid"}, {41, "Planetary Interaction"}, {42, "Planetary Resources"},
    {43, "Planetary Commodities"}, {2118, "Special Edition Assets"},
};

// The category is how a type gets its kind, since a type names only its group: Rifter is in group
// 25, and group 25 is in category 6, Ship. A group with the wrong category moves its types to
// another kind.
struct GroupRow {
  int64_t id;
  const char* name;
  int64_t category;
};
const GroupRow GROUPS[] = {
    {7, "Planet", 2},           {988, "Wormhole", 2},           {18, "Mineral", 4},
    {25, "Frigate", 6},         {324, "Assault Frigate", 6},   {29, "Capsule", 6},
    {55, "Projectile Weapon", 7}, {46, "Propulsion Module", 7}, {60, "Damage Control", 7},
    {5140, "Rig Synchronizer", 7}, {285, "CPU Enhancer", 7}, {766, "Power Manager", 7}, {745, "Cyber Engineering", 20},
    {303, "Booster", 20},
    {105, "Frigate Blueprint", 9}, {136, "Projectile Weapon Blueprint", 9},
    {255, "Gunnery", 16},       {257, "Spaceship Command", 16}, {268, "Production", 16},
    {270, "Science", 16},       {275, "Navigation", 16},        {333, "Datacores", 17},
    {462, "Veldspar", 25},      {1028, "Processors", 41},       {1035, "Planet Organic - Raw Resource", 42},
    {1042, "Basic Commodities - Tier 1", 43}, {1034, "Refined Commodities - Tier 2", 43},
    {1875, "PLEX", 2118},       {1241, "Planet Management", 16},
    {27, "Battleship", 6},      {900, "Marauder", 6},           {963, "Strategic Cruiser", 6},
    {28, "Industrial", 6},      {380, "Deep Space Transport", 6}, {1202, "Blockade Runner", 6},
    {830, "Covert Ops", 6},     {274, "Trade", 16},
    {1283, "Expedition Frigate", 6}, {463, "Mining Barge", 6}, {543, "Exhumer", 6},
    {941, "Industrial Command Ship", 6}, {883, "Capital Industrial Ship", 6},
    {54, "Mining Laser", 7},    {464, "Strip Miner", 7},        {737, "Gas Cloud Scoops", 7},
    {101, "Mining Drone", 18},  {482, "Mining Crystal", 8},     {663, "Mercoxit Mining Crystal", 8},
    {1030, "Spaceports", 41},   {1063, "Extractor Control Units", 41},
};

// With market false the written line has no marketGroupID. The members of extra are merged in
// after the common ones, so mass, metaGroupID or variationParentTypeID go there. Because rows are
// filled by position, a row that needs extra has to spell out market as well, even when it is
// true.
struct TypeRow {
  int64_t id;
  const char* name;
  int64_t group;
  double volume;
  bool market = true;
  json extra = json::object();  // more members of the type record
};
// The table is built on the first call and lives until the process ends, so the returned reference
// stays valid. Some rows lean on others: variationParentTypeID names another type of this table,
// so taking out RIFTER, AFTERBURNER or AUTOCANNON would leave their variants pointing at nothing.
// Blueprints, schematics and dogma rows refer to these ids too.
const std::vector<TypeRow>& types() {
  static const std::vector<TypeRow> rows = {
      {TRITANIUM, "Tritanium", 18, 0.01},
      {PYERITE, "Pyerite", 18, 0.01},
      {MEXALLON, "Mexallon", 18, 0.01},
      {ISOGEN, "Isogen", 18, 0.01},
      {MORPHITE, "Morphite", 18, 0.01},
      {VELDSPAR, "Veldspar", 462, 0.1, true, {{"portionSize", 100}}},
      {PLEX, "PLEX", 1875, 0.01},
      {RIFTER, "Rifter", 25, 27289, true, {{"mass", 1067000}, {"metaGroupID", 1}}},
      {WOLF, "Wolf", 324, 27289, true, {{"mass", 1309000}, {"metaGroupID", 2}, {"variationParentTypeID", RIFTER}}},
      {CAPSULE, "Capsule", 29, 500, false, {{"mass", 32000}}},
      {AUTOCANNON, "125mm Gatling AutoCannon I", 55, 5, true, {{"metaGroupID", 1}}},
      {AFTERBURNER, "1MN Afterburner I", 46, 5, true, {{"metaGroupID", 1}}},
      {AFTERBURNER_II, "1MN Afterburner II", 46, 5, true,
       {{"metaGroupID", 2}, {"variationParentTypeID", AFTERBURNER}, {"metaLevel", 5}}},
      {DAMAGE_CONTROL, "Damage Control I", 60, 5, true, {{"metaGroupID", 1}}},
      {REPUBLIC_FLEET_AFTERBURNER, "Republic Fleet 1MN Afterburner", 46, 5, true,
       {{"metaGroupID", 4}, {"variationParentTypeID", AFTERBURNER}, {"metaLevel", 8}}},
      {FEDERATION_NAVY_AFTERBURNER, "Federation Navy 1MN Afterburner", 46, 5, true,
       {{"metaGroupID", 4}, {"variationParentTypeID", AFTERBURNER}, {"metaLevel", 8}}},
      {REPUBLIC_FLEET_AUTOCANNON, "Republic Fleet 125mm Gatling AutoCannon", 55, 5, true,
       {{"metaGroupID", 4}, {"variationParentTypeID", AUTOCANNON}, {"metaLevel", 8}}},
      {SMALL_REPUBLIC_FLEET_SYNCHRONIZER, "Small Republic Fleet Synchronizer", 5140, 5},
      {MEDIUM_REPUBLIC_FLEET_SYNCHRONIZER, "Medium Republic Fleet Synchronizer", 5140, 10},
      {SMALL_FEDERATION_NAVY_SYNCHRONIZER, "Small Federation Navy Synchronizer", 5140, 5},
      {MEDIUM_FEDERATION_NAVY_SYNCHRONIZER, "Medium Federation Navy Synchronizer", 5140, 10},
      {CPU_IMPLANT_EE603, "Zainou 'Gypsy' CPU Management EE-603", 745, 1},
      {GRID_IMPLANT_EG603, "Inherent Implants 'Squire' Power Grid Management EG-603", 745, 1},
      {BLUE_PILL_BOOSTER, "Standard Blue Pill Booster", 303, 1, false},
      {CO_PROCESSOR_II, "Co-Processor II", 285, 5, true, {{"metaGroupID", 2}}},
      {REACTOR_CONTROL_UNIT_II, "Reactor Control Unit II", 766, 5, true, {{"metaGroupID", 2}}},
      {RIFTER_BLUEPRINT, "Rifter Blueprint", 105, 0.01},
      {WOLF_BLUEPRINT, "Wolf Blueprint", 105, 0.01, false},
      {AUTOCANNON_BLUEPRINT, "125mm Gatling AutoCannon I Blueprint", 136, 0.01},
      {DATACORE_MECHANICAL, "Datacore - Mechanical Engineering", 333, 0.1},
      {DATACORE_MINMATAR, "Datacore - Minmatar Starship Engineering", 333, 0.1},
      {GUNNERY, "Gunnery", 255, 0.01},
      {SMALL_PROJECTILE_TURRET, "Small Projectile Turret", 255, 0.01},
      {MINMATAR_FRIGATE, "Minmatar Frigate", 257, 0.01},
      {AFTERBURNER_SKILL, "Afterburner", 275, 0.01},
      {INDUSTRY, "Industry", 268, 0.01},
      {ADVANCED_INDUSTRY, "Advanced Industry", 268, 0.01},
      {MECHANICAL_ENGINEERING, "Mechanical Engineering", 270, 0.01},
      {MINMATAR_STARSHIP_ENGINEERING, "Minmatar Starship Engineering", 270, 0.01},
      {MINMATAR_ENCRYPTION, "Minmatar Encryption Methods", 270, 0.01},
      {CUSTOMS_CODE_EXPERTISE, "Customs Code Expertise", 1241, 0.01},
      {COMMAND_CENTER_UPGRADES, "Command Center Upgrades", 1241, 0.01},
      {INTERPLANETARY_CONSOLIDATION, "Interplanetary Consolidation", 1241, 0.01},
      {MICROORGANISMS, "Microorganisms", 1035, 0.005},
      {COMPLEX_ORGANISMS, "Complex Organisms", 1035, 0.005},
      {BACTERIA, "Bacteria", 1042, 0.38},
      {PROTEINS, "Proteins", 1042, 0.38},
      {FERTILIZER, "Fertilizer", 1034, 1.5},
      {2480, "Temperate Advanced Industry Facility", 1028, 0, false},
      {2481, "Temperate Basic Industry Facility", 1028, 0, false},
      {TEMPERATE_LAUNCHPAD, "Temperate Launchpad", 1030, 0, false},
      {TEMPERATE_EXTRACTOR, "Temperate Extractor Control Unit", 1063, 0, false},
      {PLANET_TEMPERATE, "Planet (Temperate)", 7, 1, false},
      {PLANET_BARREN, "Planet (Barren)", 7, 1, false},
      // The hulls the pilot pages judge pilots by: the level-4 mission hulls, then the alts'.
      {638, "Raven", 27, 486000},
      {17636, "Raven Navy Issue", 27, 486000},
      {32309, "Scorpion Navy Issue", 27, 468000},
      {17918, "Rattlesnake", 27, 486000},
      {645, "Dominix", 27, 454500},
      {17728, "Megathron Navy Issue", 27, 486000},
      {17726, "Apocalypse Navy Issue", 27, 495000},
      {32305, "Armageddon Navy Issue", 27, 486000},
      {32311, "Typhoon Fleet Issue", 27, 414000},
      {17736, "Nightmare", 27, 495000},
      {17738, "Machariel", 27, 595000},
      {17740, "Vindicator", 27, 486000},
      {BARGHEST, "Barghest", 27, 486000},
      {28710, "Golem", 900, 486000},
      {28661, "Kronos", 900, 486000},
      {28659, "Paladin", 900, 495000},
      {28665, "Vargur", 900, 450000},
      {29984, "Tengu", 963, 92000},
      {NOCTIS, "Noctis", 28, 270000},
      {12753, "Impel", 380, 205000},
      {12731, "Bustard", 380, 200000},
      {12745, "Occator", 380, 180000},
      {12747, "Mastodon", 380, 210000},
      {12733, "Prorator", 1202, 115000},
      {CRANE, "Crane", 1202, 115000},
      {12743, "Viator", 1202, 113000},
      {12735, "Prowler", 1202, 113000},
      {11188, "Anathema", 830, 23000},
      {11192, "Buzzard", 830, 23000},
      {11172, "Helios", 830, 23000},
      {11182, "Cheetah", 830, 23000},
      // The Retriever and the strip miner are off the market here, so that the market's type
      // search for "tri" still finds only Tritanium.
      {VENTURE, "Venture", 25, 29500},
      {PROSPECT, "Prospect", 1283, 29500},
      {RETRIEVER, "Retriever", 463, 150000, false},
      {HULK, "Hulk", 543, 200000},
      {PORPOISE, "Porpoise", 941, 500000},
      {ORCA, "Orca", 883, 10250000},
      {MINER, "Miner I", 54, 5},
      {STRIP_MINER, "Strip Miner I", 464, 25, false},
      {ICE_HARVESTER, "Ice Harvester I", 464, 25},
      {GAS_SCOOP, "Gas Cloud Scoop I", 737, 5},
      {MINING_DRONE, "Mining Drone I", 101, 5},
      {VELDSPAR_CRYSTAL, "Veldspar Mining Crystal I", 482, 6},
      {MOON_CRYSTAL, "Ubiquitous Moon Ore Mining Crystal Type A I", 482, 10},
      {MERCOXIT_CRYSTAL, "Mercoxit Mining Crystal I", 663, 10},
      {TRADE, "Trade", 274, 0.01},
      {RETAIL, "Retail", 274, 0.01},
      {WHOLESALE, "Wholesale", 274, 0.01},
      {TYCOON, "Tycoon", 274, 0.01},
      {ACCOUNTING, "Accounting", 274, 0.01},
      {BROKER_RELATIONS, "Broker Relations", 274, 0.01},
      {ADVANCED_BROKER_RELATIONS, "Advanced Broker Relations", 274, 0.01},
      {30583, "Wormhole Z060", 988, 0, false},
      {30579, "Wormhole K162", 988, 0, false},
      {B274, "Wormhole B274", 988, 0, false},
      {O477, "Wormhole O477", 988, 0, false},
  };
  return rows;
}

// Reprocessing yields of the ores (per portion).
const std::pair<int64_t, std::vector<std::pair<int64_t, int64_t>>> TYPE_MATERIALS[] = {
    {VELDSPAR, {{TRITANIUM, 400}}},
};

// ---- Industry ------------------------------------------------------------------------------

struct Amount {
  // The meaning of the number depends on the list it stands in: a quantity for materials and
  // schematics, a level for a blueprint's skills. The type is then the skill's own type id.
  int64_t type;
  int64_t quantity;
};
// The time is that of manufacturing; build_fixture works out the copying and research times from
// it. The invention member is the finished activity object in the export's shape and is written
// unchanged, while null leaves the activity out of the line.
struct BlueprintRow {
  int64_t id;
  int64_t product;
  int64_t time;
  std::vector<Amount> materials;
  std::vector<Amount> skills;  // (skill, level)
  json invention = nullptr;    // the export's invention activity, when the blueprint has one
};
// The first two rows form a chain. The Rifter blueprint can be invented into WOLF_BLUEPRINT with
// probability 0.3, and the Wolf is then built from one Rifter, 40000 Tritanium and 20 Morphite.
// Costing a Wolf down to minerals therefore passes through both rows. The autocannon is the plain
// case, with minerals only and no invention.
const std::vector<BlueprintRow>& blueprints() {
  static const std::vector<BlueprintRow> rows = {
      {RIFTER_BLUEPRINT, RIFTER, 6000,
       {{TRITANIUM, 25000}, {PYERITE, 6000}, {MEXALLON, 2500}, {ISOGEN, 500}},
       {{INDUSTRY, 1}},
       {{"materials", {{{"quantity", 2}, {"typeID", DATACORE_MECHANICAL}}, {{"quantity", 2}, {"typeID", DATACORE_MINMATAR}}}},
        {"products", {{{"probability", 0.3}, {"quantity", 10}, {"typeID", WOLF_BLUEPRINT}}}},
        {"skills",
         {{{"level", 1}, {"typeID", MECHANICAL_ENGINEERING}},
          {{"level", 1}, {"typeID", MINMATAR_STARSHIP_ENGINEERING}},
          {{"level", 1}, {"typeID", MINMATAR_ENCRYPTION}}}},
        {"time", 63900}}},
      {WOLF_BLUEPRINT, WOLF, 18000, {{RIFTER, 1}, {TRITANIUM, 40000}, {MORPHITE, 20}}, {{INDUSTRY, 5}, {ADVANCED_INDUSTRY, 1}}},
      {AUTOCANNON_BLUEPRINT, AUTOCANNON, 600, {{TRITANIUM, 2000}, {PYERITE, 500}}, {{INDUSTRY, 1}}},
  };
  return rows;
}

struct SchematicRow {
  int64_t id;
  const char* name;
  int64_t cycle;
  std::vector<Amount> inputs;
  Amount output;
};
// The quantities are in balance. In a time of 3600, a facility for Bacteria and one for Proteins
// each run two cycles of 1800 and make 2 x 20 = 40, which is just what one Fertilizer cycle takes
// to make 5. Changing a cycle or a quantity upsets this, and with it any sum a test bases on it.
const std::vector<SchematicRow>& schematics() {
  static const std::vector<SchematicRow> rows = {
      {SCHEMATIC_BACTERIA, "Bacteria", 1800, {{MICROORGANISMS, 3000}}, {BACTERIA, 20}},
      {SCHEMATIC_PROTEINS, "Proteins", 1800, {{COMPLEX_ORGANISMS, 3000}}, {PROTEINS, 20}},
      {SCHEMATIC_FERTILIZER, "Fertilizer", 3600, {{BACTERIA, 40}, {PROTEINS, 40}}, {FERTILIZER, 5}},
  };
  return rows;
}
// The facility that runs each schematic: basic for tier 1, advanced for tier 2.
int64_t schematic_pin(const SchematicRow& schematic) { return schematic.id == SCHEMATIC_FERTILIZER ? 2480 : 2481; }

// ---- Dogma ---------------------------------------------------------------------------------

struct AttributeRow {
  int64_t id;
  const char* name;
  double default_value;
  bool high_is_good;
  bool stackable;
};
// An id used in dogma() or in a modifier needs its row here, or its name and rules are missing
// from the export. The defaults are all 0, so an attribute that a type doesn't list has 0 to fall
// back on. Only maxVelocity has stackable false, which in the game's rules puts several bonuses to
// it under the stacking penalty.
const AttributeRow ATTRIBUTES[] = {
    {4, "mass", 0, true, true},          {11, "powerOutput", 0, true, true},
    {12, "lowSlots", 0, true, true},     {13, "medSlots", 0, true, true},
    {14, "hiSlots", 0, true, true},      {30, "power", 0, false, true},
    {37, "maxVelocity", 0, true, false}, {48, "cpuOutput", 0, true, true},
    {50, "cpu", 0, false, true},         {101, "launcherSlotsLeft", 0, true, true},
    {70, "agility", 0, false, true},     {73, "duration", 0, false, true},
    {77, "miningAmount", 0, true, true}, {1556, "specialOreHoldCapacity", 0, true, true},
    {102, "turretSlotsLeft", 0, true, true}, {182, "requiredSkill1", 0, true, true},
    {277, "requiredSkill1Level", 0, true, true}, {1132, "upgradeCapacity", 0, true, true},
    {1137, "rigSlots", 0, true, true},   {1547, "rigSize", 0, true, true},
    {1153, "upgradeCost", 0, false, true}, {1154, "upgradeSlotsLeft", 0, true, true},
    {331, "implantness", 0, true, true},
    {6314, "federationNavyModule", 0, true, true}, {6315, "republicFleetModule", 0, true, true},
    {6318, "federationNavySynchronizer", 0, true, true}, {6319, "republicFleetSynchronizer", 0, true, true},
    {90900, "synchronizerSpeedBonus", 0, true, true}, {90901, "cpuOutputBonus", 0, true, true},
    {90902, "powerOutputBonus", 0, true, true},
    {1381, "wormholeTargetSystemClass", 0, true, true}, {1382, "wormholeMaxStableTime", 0, true, true},
    {1383, "wormholeMaxStableMass", 0, true, true},     {1384, "wormholeMassRegeneration", 0, true, true},
    {1385, "wormholeMaxJumpMass", 0, true, true},
};

// An effect without modifiers, such as the slot effects, is written with an empty modifierInfo
// list. Such an effect marks what a type is or where it fits, and changes no attribute by itself.
struct EffectRow {
  int64_t id;
  const char* name;
  int64_t category;
  // The export's modifierInfo. A list of one is written json::array({...}): braces around one
  // json value make a list of it for GCC but the value itself for clang.
  json modifiers = json::array();
};
// Makes one entry of an effect's modifierInfo. The modifying attribute belongs to the item that
// has the effect, and domain and func say where the modified one is found. The two ids stand next
// to each other with the modified one first, so swapping them still compiles but turns the
// modifier round. A group of 0 leaves groupID out; the LocationGroupModifier entries below pass
// 5140, the group of the Synchronizer rigs.
json modifier(const char* domain, const char* func, int64_t modified, int64_t modifying, int64_t operation,
              int64_t group = 0) {
  json m = {{"domain", domain}, {"func", func}, {"modifiedAttributeID", modified},
            {"modifyingAttributeID", modifying}, {"operation", operation}};
  if (group) m["groupID"] = group;
  return m;
}
// The Synchronizer bonus takes three steps joined only by ids. Effect 90910 brings a module's 6315
// to attribute 6319 of fitted items in group 5140, then 90912 brings 6319 to the rig's own 90900
// and 90900 to the ship's 37. The federation chain runs the same way through 6314, 6318 and
// effects 90911 and 90913, so neither faction's modules raise the other's counter. One wrong id
// breaks the chain without an error here.
const std::vector<EffectRow>& effects() {
  static const std::vector<EffectRow> rows = {
      {11, "loPower", 0}, {12, "hiPower", 0}, {13, "medPower", 0}, {16, "online", 4}, {42, "turretFitted", 0},
      {67, "miningLaser", 1},
      // The lab's: a faction module raises its counter on a fitted Synchronizer, the counter the
      // rig's speed bonus, the bonus the ship's speed; implants and fitting modules add outputs.
      {2663, "rigSlot", 0},
      {90910, "republicFleetModuleCounts", 0,
       json::array({modifier("shipID", "LocationGroupModifier", 6319, 6315, 2, 5140)})},
      {90911, "federationNavyModuleCounts", 0,
       json::array({modifier("shipID", "LocationGroupModifier", 6318, 6314, 2, 5140)})},
      {90912, "republicFleetSynchronizer", 0,
       {modifier("itemID", "ItemModifier", 90900, 6319, 2), modifier("shipID", "ItemModifier", 37, 90900, 6)}},
      {90913, "federationNavySynchronizer", 0,
       {modifier("itemID", "ItemModifier", 90900, 6318, 2), modifier("shipID", "ItemModifier", 37, 90900, 6)}},
      {90914, "cpuOutputBonus", 0, json::array({modifier("shipID", "ItemModifier", 48, 90901, 6)})},
      {90915, "powerOutputBonus", 0, json::array({modifier("shipID", "ItemModifier", 11, 90902, 6)})},
  };
  return rows;
}

struct DogmaRow {
  int64_t type;
  std::vector<std::pair<int64_t, double>> attributes;
  std::vector<int64_t> effects;  // the first is the default one
};
// A type without a row gets no line in typeDogma.jsonl, which is not the same as a row with an
// empty effect list, as the hulls have. Synchronizers start with their counter at 0 and 90900 at
// 2. Rig size 1547 is 1 for the small ones, equal to that of Rifter and Wolf, and 2 for the medium
// ones, which don't match these hulls. Three small rigs at 100 each take 300 of the Rifter's 400
// upgradeCapacity, so its three rig slots run out first.
const std::vector<DogmaRow>& dogma() {
  static const std::vector<DogmaRow> rows = {
      {RIFTER,
       {{4, 1067000}, {11, 41}, {12, 3}, {13, 3}, {14, 4}, {37, 355}, {48, 130}, {101, 1}, {102, 3},
        {182, MINMATAR_FRIGATE}, {277, 1}, {1132, 400}, {1137, 3}, {1154, 3}, {1547, 1}},
       {}},
      {WOLF,
       {{4, 1309000}, {11, 47}, {12, 5}, {13, 2}, {14, 4}, {37, 335}, {48, 150}, {101, 0}, {102, 4},
        {182, MINMATAR_FRIGATE}, {277, 5}, {1132, 400}, {1137, 2}, {1547, 1}},
       {}},
      {AUTOCANNON, {{30, 1}, {50, 4}, {182, SMALL_PROJECTILE_TURRET}, {277, 1}}, {12, 42, 16}},
      {AFTERBURNER, {{30, 12}, {50, 15}, {182, AFTERBURNER_SKILL}, {277, 1}}, {13, 16}},
      {AFTERBURNER_II, {{30, 13}, {50, 18}, {182, AFTERBURNER_SKILL}, {277, 5}}, {13, 16}},
      {DAMAGE_CONTROL, {{30, 1}, {50, 15}}, {11, 16}},
      // The mining hulls: slots, outputs, mass and agility, and the ore hold.
      {VENTURE, {{4, 1200000}, {11, 30}, {12, 1}, {13, 2}, {14, 3}, {48, 200}, {70, 3}, {1556, 5000}}, {}},
      {PROSPECT, {{4, 1400000}, {11, 45}, {12, 2}, {13, 4}, {14, 3}, {48, 300}, {70, 3}, {1556, 10000}}, {}},
      {RETRIEVER, {{4, 20000000}, {11, 60}, {12, 1}, {13, 3}, {14, 2}, {48, 250}, {70, 1.2}, {1556, 27500}}, {}},
      {HULK, {{4, 40000000}, {11, 90}, {12, 2}, {13, 4}, {14, 3}, {48, 400}, {70, 1}, {1556, 11500}}, {}},
      {PORPOISE, {{4, 80000000}, {11, 900}, {12, 3}, {13, 4}, {14, 3}, {48, 500}, {70, 0.5}, {1556, 50000}}, {}},
      {ORCA, {{4, 250000000}, {11, 3000}, {12, 3}, {13, 5}, {14, 3}, {48, 600}, {70, 0.3}, {1556, 150000}}, {}},
      {MINER, {{30, 2}, {50, 60}, {73, 60000}, {77, 40}}, {67, 12, 16}},
      {STRIP_MINER, {{30, 1}, {50, 60}, {73, 180000}, {77, 540}}, {67, 12, 16}},
      {ICE_HARVESTER, {{30, 1}, {50, 60}, {73, 200000}, {77, 1000}}, {67, 12, 16}},
      {GAS_SCOOP, {{30, 1}, {50, 30}, {73, 30000}, {77, 10}}, {67, 12, 16}},
      {REPUBLIC_FLEET_AFTERBURNER, {{30, 12}, {50, 17}, {182, AFTERBURNER_SKILL}, {277, 1}, {6315, 1}}, {13, 16, 90910}},
      {FEDERATION_NAVY_AFTERBURNER, {{30, 12}, {50, 17}, {182, AFTERBURNER_SKILL}, {277, 1}, {6314, 1}}, {13, 16, 90911}},
      {REPUBLIC_FLEET_AUTOCANNON, {{30, 1}, {50, 5}, {182, SMALL_PROJECTILE_TURRET}, {277, 1}, {6315, 1}},
       {12, 42, 16, 90910}},
      {SMALL_REPUBLIC_FLEET_SYNCHRONIZER, {{1547, 1}, {1153, 100}, {6319, 0}, {90900, 2}}, {2663, 90912}},
      {MEDIUM_REPUBLIC_FLEET_SYNCHRONIZER, {{1547, 2}, {1153, 100}, {6319, 0}, {90900, 2}}, {2663, 90912}},
      {SMALL_FEDERATION_NAVY_SYNCHRONIZER, {{1547, 1}, {1153, 100}, {6318, 0}, {90900, 2}}, {2663, 90913}},
      {MEDIUM_FEDERATION_NAVY_SYNCHRONIZER, {{1547, 2}, {1153, 100}, {6318, 0}, {90900, 2}}, {2663, 90913}},
      {CPU_IMPLANT_EE603, {{331, 6}, {90901, 3}}, {90914}},
      {GRID_IMPLANT_EG603, {{331, 9}, {90902, 3}}, {90915}},
      {CO_PROCESSOR_II, {{30, 1}, {50, 1}, {90901, 10}}, {11, 16, 90914}},
      {REACTOR_CONTROL_UNIT_II, {{30, 1}, {50, 15}, {90902, 10}}, {11, 16, 90915}},
      {30583, {{1381, 1}, {1382, 960}, {1383, 500000000}, {1384, 0}, {1385, 20000000}}, {}},
      {30579, {{1382, 960}, {1383, 500000000}, {1384, 0}, {1385, 20000000}}, {}},
      // J164417's statics: 7 is high-sec, 8 low-sec.
      {B274, {{1381, 7}, {1382, 1440}, {1383, 2000000000}, {1384, 0}, {1385, 300000000}}, {}},
      {O477, {{1381, 8}, {1382, 1440}, {1383, 2000000000}, {1384, 0}, {1385, 300000000}}, {}},
  };
  return rows;
}

// ---- Writing the export's files ------------------------------------------------------------

template <class Rows, class Line>
std::vector<std::string> lines_of(const Rows& rows, Line line) {
  std::vector<std::string> out;
  // Without an indent, dump puts a record on a single line and escapes line breaks inside strings,
  // as JSON lines require. The objects are sorted by key, so the order of members in the braces
  // below has no effect on the file. Lines keep the order of the rows.
  for (const auto& row : rows) out.push_back(line(row).dump());
  return out;
}

// The caller names the member that holds the number: "quantity" for materials, "level" for skills,
// so {INDUSTRY, 5} becomes an object with level 5 and the typeID of INDUSTRY. Starting from
// json::array() makes an empty list come out as [] and not as null.
json amounts(const std::vector<Amount>& list, const char* amount_key) {
  json out = json::array();
  for (const Amount& a : list) out.push_back({{amount_key, a.quantity}, {"typeID", a.type}});
  return out;
}

// Turns a link into two gates with neighbouring ids, each naming the other as its destination, so
// a link can be travelled both ways. Link n, counted from 0, gets 50000001 + 2n and 50000002 + 2n:
// Niarja to Amarr is n = 2 and gets 50000005 and 50000006. The ids follow from the place in
// GATE_LINKS, so a link added anywhere but at the end renumbers the gates after it.
std::vector<std::string> gate_lines() {
  std::vector<std::string> out;
  int64_t gate = 50000001;
  for (auto [a, b] : GATE_LINKS) {
    out.push_back(json{{"_key", gate}, {"destination", {{"solarSystemID", b}, {"stargateID", gate + 1}}},
                       {"solarSystemID", a}, {"typeID", 16}}
                      .dump());
    out.push_back(json{{"_key", gate + 1}, {"destination", {{"solarSystemID", a}, {"stargateID", gate}}},
                       {"solarSystemID", b}, {"typeID", 16}}
                      .dump());
    gate += 2;
  }
  return out;
}

// Each call to lines makes one file of the archive from one table, with ids copied as they stand.
// Values that no test row varies, such as published or the reprocessing rates, are written here as
// constants; to vary one, add a field to the row struct.
SdeArchiveBuilder build_fixture() {
  SdeArchiveBuilder b;
  b.lines("mapRegions.jsonl", lines_of(REGIONS, [](const RegionRow& r) {
    json line = {{"_key", r.id}, {"constellationIDs", json::array()}, {"name", en(r.name)}};
    if (r.wormhole_class) line["wormholeClassID"] = r.wormhole_class;
    return line;
  }));
  b.lines("mapConstellations.jsonl", lines_of(CONSTELLATIONS, [](const ConstellationRow& c) {
    return json{{"_key", c.id}, {"name", en(c.name)}, {"regionID", c.region}};
  }));
  b.lines("mapSolarSystems.jsonl", lines_of(SYSTEMS, [](const SystemRow& s) {
    // The star's id is made from the last six digits of the system's: a system 30000142 would get
    // star 40000142. Two systems whose ids differ by a whole number of millions would share a star
    // id, so a new system should avoid that.
    return json{{"_key", s.id},         {"constellationID", s.constellation}, {"name", en(s.name)},
                {"regionID", s.region}, {"securityStatus", s.security},       {"star", {{"id", 40000000 + s.id % 1000000}}}};
  }));
  b.lines("mapStargates.jsonl", gate_lines());
  b.lines("mapPlanets.jsonl", lines_of(PLANETS, [](const PlanetRow& p) {
    return json{{"_key", p.id}, {"celestialIndex", p.celestial_index}, {"solarSystemID", p.system}, {"typeID", p.type}};
  }));
  b.lines("factions.jsonl", lines_of(FACTIONS, [](const FactionRow& f) { return json{{"_key", f.id}, {"name", en(f.name)}}; }));
  b.lines("npcCorporations.jsonl", lines_of(CORPORATIONS, [](const CorporationRow& c) {
    json line = {{"_key", c.id}, {"name", en(c.name)}};
    if (c.faction) line["factionID"] = c.faction;
    return line;
  }));
  b.lines("stationOperations.jsonl", lines_of(STATION_OPERATIONS, [](const StationOperationRow& o) {
    return json{{"_key", o.id}, {"operationName", en(o.name)}, {"services", o.services}};
  }));
  b.lines("npcStations.jsonl", lines_of(STATIONS, [](const StationRow& s) {
    return json{{"_key", s.id},
                {"operationID", s.operation},
                {"ownerID", s.owner},
                {"reprocessingEfficiency", 0.5},
                {"reprocessingStationsTake", 0.05},
                {"solarSystemID", s.system}};
  }));
  b.lines("agentTypes.jsonl", {R"({"_key":2,"name":"BasicAgent"})", R"({"_key":4,"name":"ResearchAgent"})"});
  b.lines("npcCorporationDivisions.jsonl",
          {R"({"_key":22,"internalName":"Distribution","name":{"en":"Distribution"}})",
           R"({"_key":24,"internalName":"Security","name":{"en":"Security"}})"});
  b.lines("npcCharacters.jsonl", lines_of(AGENTS, [](const AgentRow& a) {
    // The agent type is fixed at 2, BasicAgent, which leaves type 4 of agentTypes.jsonl without an
    // agent. The line gives the station but no system, which has to be found through the station's
    // own line.
    return json{{"_key", a.id},
                {"agent", {{"agentTypeID", 2}, {"divisionID", a.division}, {"isLocator", a.locator}, {"level", a.level}}},
                {"corporationID", a.corporation},
                {"locationID", a.station},
                {"name", en(a.name)}};
  }));
  b.lines("categories.jsonl", lines_of(CATEGORIES, [](const CategoryRow& c) {
    return json{{"_key", c.id}, {"name", en(c.name)}, {"published", true}};
  }));
  b.lines("groups.jsonl", lines_of(GROUPS, [](const GroupRow& g) {
    return json{{"_key", g.id}, {"categoryID", g.category}, {"name", en(g.name)}, {"published", true}};
  }));
  b.lines("types.jsonl", lines_of(types(), [](const TypeRow& t) {
    json line = {{"_key", t.id}, {"groupID", t.group}, {"name", en(t.name)}, {"published", true}, {"volume", t.volume}};
    // The market group is made up from the type's group, so types of one group share it:
    // Tritanium, in group 18, gets 1018. No file of this archive describes these market groups.
    if (t.market) line["marketGroupID"] = 1000 + t.group;
    // The merge comes last, so a key in extra replaces a common member of the same name. The
    // default empty object changes nothing, but extra must stay an object: update throws on null
    // or on a list.
    line.update(t.extra);
    return line;
  }));
  b.lines("typeMaterials.jsonl", lines_of(TYPE_MATERIALS, [](const auto& entry) {
    json materials = json::array();
    // The quantity is for a whole portion, whose size stands in the type's extra members. Veldspar
    // has portionSize 100 and yields 400 Tritanium, so one unit is worth 4 before any losses.
    for (auto [material, quantity] : entry.second) materials.push_back({{"materialTypeID", material}, {"quantity", quantity}});
    return json{{"_key", entry.first}, {"materials", materials}};
  }));
  b.lines("blueprints.jsonl", lines_of(blueprints(), [](const BlueprintRow& bp) {
    // The other activities' times are fractions of the manufacturing time in whole numbers.
    // Multiplying comes first, because 4 / 5 alone would be 0 in integer division. The Rifter
    // blueprint's 6000 gives 6000 * 4 / 5 = 4800 for copying and 6000 * 7 / 20 = 2100 for either
    // research. A time that doesn't divide evenly loses its fraction.
    json activities = {
        {"copying", {{"time", bp.time * 4 / 5}}},
        {"manufacturing",
         {{"materials", amounts(bp.materials, "quantity")},
          {"products", {{{"quantity", 1}, {"typeID", bp.product}}}},
          {"skills", amounts(bp.skills, "level")},
          {"time", bp.time}}},
        {"research_material", {{"time", bp.time * 7 / 20}}},
        {"research_time", {{"time", bp.time * 7 / 20}}},
    };
    if (!bp.invention.is_null()) activities["invention"] = bp.invention;
    // A blueprint is a type itself, so its type id serves both as the line's key and as
    // blueprintTypeID. It therefore needs a row in types() as well.
    return json{{"_key", bp.id}, {"activities", activities}, {"blueprintTypeID", bp.id}, {"maxProductionLimit", 30}};
  }));
  b.lines("planetSchematics.jsonl", lines_of(schematics(), [](const SchematicRow& s) {
    json items = json::array();
    for (const Amount& input : s.inputs) items.push_back({{"_key", input.type}, {"isInput", true}, {"quantity", input.quantity}});
    // Inputs and output share one list, and only isInput tells them apart. Fertilizer gets three
    // entries: 40 Bacteria and 40 Proteins with true, then 5 Fertilizer with false.
    items.push_back({{"_key", s.output.type}, {"isInput", false}, {"quantity", s.output.quantity}});
    return json{{"_key", s.id}, {"cycleTime", s.cycle}, {"name", en(s.name)}, {"pins", {schematic_pin(s)}}, {"types", items}};
  }));
  b.lines("dogmaAttributes.jsonl", lines_of(ATTRIBUTES, [](const AttributeRow& a) {
    return json{{"_key", a.id},         {"attributeID", a.id}, {"defaultValue", a.default_value},
                {"highIsGood", a.high_is_good}, {"name", a.name}, {"published", true}, {"stackable", a.stackable}};
  }));
  b.lines("dogmaEffects.jsonl", lines_of(effects(), [](const EffectRow& e) {
    return json{{"_key", e.id}, {"effectCategoryID", e.category}, {"effectID", e.id}, {"modifierInfo", e.modifiers},
                {"name", e.name}};
  }));
  b.lines("typeDogma.jsonl", lines_of(dogma(), [](const DogmaRow& d) {
    json attributes = json::array();
    for (auto [id, value] : d.attributes) attributes.push_back({{"attributeID", id}, {"value", value}});
    json effects = json::array();
    // The place in the list decides the default effect. For AUTOCANNON's {12, 42, 16} only 12 is
    // marked, so putting 16 first would make "online" the default. An empty list writes no
    // entries, and so no default.
    for (size_t i = 0; i < d.effects.size(); ++i) effects.push_back({{"effectID", d.effects[i]}, {"isDefault", i == 0}});
    return json{{"_key", d.type}, {"dogmaAttributes", attributes}, {"dogmaEffects", effects}};
  }));
  return b;
}

// The fixture read through the import once per process, into a folder removed at exit; later
// installs copy that file, which is far quicker than importing again.
class ImportedFixture {
 public:
  // Takes the fixture through every step of the import: write the archive, open it, read it, save
  // the database. The first of the last three to fail leaves its error in imported_ for
  // install_fixture_universe to report. Returning early instead of throwing matters, as the
  // destructor doesn't run for an object whose constructor threw, and the folder would stay
  // behind.
  ImportedFixture() : dir_(make_temp_dir("brelvix-fixture-sde-")) {
    std::filesystem::path zip = dir_ / "sde.zip";
    fixture_universe().write(zip);
    auto archive = core::SdeArchive::open(zip);
    if (!archive) {
      imported_ = std::unexpected(archive.error());
      return;
    }
    auto data = core::read_sde_zip(*archive);
    if (!data) {
      imported_ = std::unexpected(data.error());
      return;
    }
    imported_ = core::save_universe_db(path(), SDE_BUILD, *data);
  }
  // The error_code form keeps remove_all from throwing out of a destructor while the process
  // exits. A folder that can't be removed is left where it is.
  ~ImportedFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path path() const { return dir_ / "universe.db"; }
  // Holds no error only when the database at path() was saved, so it has to be checked before that
  // file is copied.
  const std::expected<void, std::string>& imported() const { return imported_; }

 private:
  std::filesystem::path dir_;
  std::expected<void, std::string> imported_;
};

}  // namespace

// Built on the first call and then shared by the whole process. The reference is const, so one
// test can't change the universe that others see or that the import reads.
const SdeArchiveBuilder& fixture_universe() {
  static const SdeArchiveBuilder built = build_fixture();
  return built;
}

// Puts a fresh copy of the imported universe at the given path and returns the first error as
// text. The import behind it runs on the first call only, and its outcome stands for the rest of
// the process: after a failed import, later calls return the same error without another try.
std::expected<void, std::string> install_fixture_universe(const std::filesystem::path& universe_db) {
  static const ImportedFixture fixture;
  if (!fixture.imported()) return fixture.imported();
  std::error_code failed;
  std::filesystem::create_directories(universe_db.parent_path(), failed);
  // The result of create_directories isn't looked at separately. If the folder is missing after
  // all, this copy fails and sets the same error code, while a copy that succeeds clears it, as
  // for a bare file name without a parent folder. An existing database is overwritten, which also
  // undoes changes a test made to it, such as another system security.
  std::filesystem::copy_file(fixture.path(), universe_db, std::filesystem::copy_options::overwrite_existing, failed);
  if (failed) return std::unexpected(failed.message());
  // The stamp is set on the copy at each install, because the file it came from may have been made
  // much earlier in the process and its own time would grow old.
  return core::write_universe_meta(universe_db, "checked_at", std::to_string(base::unix_now()));
}

// Changes one system in an installed copy, leaving the shared import and later installs as they
// were. Only the security column is touched. An id that isn't in the table updates no row and
// raises no error, so a mistyped system shows up only as a test that sees the old value.
void set_fixture_system_security(const std::filesystem::path& universe_db, int64_t system_id, double security) {
  // Opened for writing but without the create flag, so a path where nothing was installed throws
  // an SQLite exception instead of leaving a new empty database there.
  SQLite::Database db(universe_db.string(), SQLite::OPEN_READWRITE);
  SQLite::Statement update(db, "UPDATE systems SET security = ?1 WHERE id = ?2");
  update.bind(1, security);
  update.bind(2, system_id);
  // No transaction is opened, so SQLite commits the change as this statement ends, and connections
  // that read afterwards see it.
  update.exec();
}

}  // namespace brelvix::testing
