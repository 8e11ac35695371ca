// The small universe that the feature tests, browser tests and benchmarks share: one static
// data archive, made once, that the import reads into universe.db like a real export. A feature
// that needs more of the game adds its rows to the tables in fixture_universe.cpp (never a copy
// of its own), and names what its tests use through the constants below.
//
// What it holds: the five trade hubs in their regions, their systems at 0.5 or more, gates that
// give each pair of hubs a high-security route and some a shorter one through low or null
// security, three wormhole systems (class 1, class 2 and Thera) and four wormhole types, NPC
// stations with the hubs' owners, an LP corporation with agents, minerals, an ore, a Rifter with
// modules, its skills and blueprint
// (with invention into a Wolf), the hulls the pilot pages judge pilots by and the trade skills,
// PI schematics from raw resources to a refined commodity with a Temperate colony's structures
// and the planetary skills, planets, PLEX, and the dogma rows
// that make the Rifter fit. Ids follow the game where it has them.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "support/sde_archive_builder.hpp"

namespace brelvix::testing {

namespace fixture {

// Regions.
inline constexpr int64_t THE_FORGE = 10000002;
inline constexpr int64_t DOMAIN = 10000043;
inline constexpr int64_t SINQ_LAISON = 10000032;
inline constexpr int64_t HEIMATAR = 10000030;
inline constexpr int64_t METROPOLIS = 10000042;
inline constexpr int64_t THE_CITADEL = 10000033;
inline constexpr int64_t DELVE = 10000060;

// Systems: the hubs, then the ones between them.
inline constexpr int64_t JITA = 30000142;
inline constexpr int64_t AMARR = 30002187;
inline constexpr int64_t DODIXIE = 30002659;
inline constexpr int64_t RENS = 30002510;
inline constexpr int64_t HEK = 30002053;
inline constexpr int64_t PERIMETER = 30000144;  // 0.96, next to Jita
inline constexpr int64_t NIARJA = 30003504;     // 0.5, on the high route to Amarr
inline constexpr int64_t UEDAMA = 30002768;     // 0.5, on the high route to Dodixie
inline constexpr int64_t TAMA = 30002813;       // 0.3, the low-security shortcut to Amarr
inline constexpr int64_t SIVALA = 30002769;     // 0.35, low security
inline constexpr int64_t ONE_DQ = 30004759;     // 1DQ1-A, -0.39, the null shortcut from Dodixie to Rens
inline constexpr int64_t J105443 = 31000007;    // wormhole class 1
inline constexpr int64_t J164417 = 31000355;    // wormhole class 2, statics B274 (to high-sec) and O477 (to low-sec)
inline constexpr int64_t THERA = 31000005;      // wormhole class 12
// A spur off Jita for the level-4 agent finder: Jita - Otela (0.5) - Ikuchi (0.47) - Sirppala
// (0.4499), and Kisogo (0.7) beside Otela, one jump from Jita too.
inline constexpr int64_t OTELA = 30000151;
inline constexpr int64_t IKUCHI = 30000152;
inline constexpr int64_t SIRPPALA = 30000153;
inline constexpr int64_t KISOGO = 30000154;

// Wormhole types beside the fixture's Z060 and K162: J164417's statics, by the fixture's own ids.
inline constexpr int64_t B274 = 30584;
inline constexpr int64_t O477 = 30585;

// Stations of the hubs.
inline constexpr int64_t JITA_STATION = 60003760;
inline constexpr int64_t AMARR_STATION = 60008494;
inline constexpr int64_t DODIXIE_STATION = 60011866;
inline constexpr int64_t RENS_STATION = 60004588;
inline constexpr int64_t HEK_STATION = 60005686;
inline constexpr int64_t OTELA_STATION = 60001801;
inline constexpr int64_t IKUCHI_STATION = 60001802;
inline constexpr int64_t SIRPPALA_STATION = 60001803;
inline constexpr int64_t KISOGO_STATION = 60001804;

// Corporations and factions.
inline constexpr int64_t CALDARI_NAVY = 1000035;  // the LP corporation, with agents in Jita
inline constexpr int64_t CALDARI_STATE = 500001;
inline constexpr int64_t GURISTAS = 500010;  // a pirate faction
inline constexpr int64_t AGENT_LEVEL_4 = 3008416;  // Security, level 4, at Jita's station
inline constexpr int64_t AGENT_LEVEL_2 = 3008417;  // Distribution, level 2, at Jita's station
inline constexpr int64_t AGENT_LOCATOR = 3008418;  // Security, level 3, a locator, at Jita's station
inline constexpr int64_t GURISTAS_PRODUCTION = 1000141;  // a pirate corporation with an agent in Sirppala
// Level-4 agents on the spur, Security unless named otherwise, Caldari Navy unless named otherwise.
inline constexpr int64_t AGENT_OTELA_ABE = 3019001;
inline constexpr int64_t AGENT_OTELA_ANO = 3019002;
inline constexpr int64_t AGENT_OTELA_DISTRIBUTION = 3019003;
inline constexpr int64_t AGENT_OTELA_LOCATOR = 3019004;
inline constexpr int64_t AGENT_IKUCHI = 3019005;
inline constexpr int64_t AGENT_SIRPPALA = 3019006;  // Guristas Production
inline constexpr int64_t AGENT_KISOGO = 3019007;

// Items.
inline constexpr int64_t TRITANIUM = 34;
inline constexpr int64_t PYERITE = 35;
inline constexpr int64_t MEXALLON = 36;
inline constexpr int64_t ISOGEN = 37;
inline constexpr int64_t MORPHITE = 11399;
inline constexpr int64_t VELDSPAR = 1230;  // an ore that reprocesses into Tritanium
inline constexpr int64_t PLEX = 44992;
inline constexpr int64_t RIFTER = 587;  // category Ship, group Frigate
inline constexpr int64_t WOLF = 11371;  // the Rifter's Tech II version
inline constexpr int64_t CAPSULE = 670;
inline constexpr int64_t AUTOCANNON = 2873;          // 125mm Gatling AutoCannon I, a high slot
inline constexpr int64_t AFTERBURNER = 439;          // 1MN Afterburner I, a mid slot
inline constexpr int64_t AFTERBURNER_II = 438;       // its Tech II variant
inline constexpr int64_t DAMAGE_CONTROL = 2046;      // Damage Control I, a low slot
// The fitting lab's pieces: Republic Fleet and Federation Navy versions of the afterburner (and a
// Republic Fleet autocannon), each raising its faction's counter on a fitted Synchronizer; the
// two factions' Synchronizers in small and medium, whose speed bonus grows a point a matching
// module; fitting implants and modules under the names the lab looks for.
inline constexpr int64_t REPUBLIC_FLEET_AFTERBURNER = 90501;
inline constexpr int64_t FEDERATION_NAVY_AFTERBURNER = 90502;
inline constexpr int64_t REPUBLIC_FLEET_AUTOCANNON = 90503;
inline constexpr int64_t SMALL_REPUBLIC_FLEET_SYNCHRONIZER = 90601;
inline constexpr int64_t MEDIUM_REPUBLIC_FLEET_SYNCHRONIZER = 90602;
inline constexpr int64_t SMALL_FEDERATION_NAVY_SYNCHRONIZER = 90603;
inline constexpr int64_t MEDIUM_FEDERATION_NAVY_SYNCHRONIZER = 90604;
inline constexpr int64_t CPU_IMPLANT_EE603 = 90701;   // Zainou 'Gypsy' CPU Management EE-603
inline constexpr int64_t GRID_IMPLANT_EG603 = 90702;  // Inherent Implants 'Squire' Power Grid Management EG-603
inline constexpr int64_t BLUE_PILL_BOOSTER = 10156;  // Standard Blue Pill Booster, off the market: a fit counts no booster
inline constexpr int64_t CO_PROCESSOR_II = 90801;
inline constexpr int64_t REACTOR_CONTROL_UNIT_II = 90802;
inline constexpr int64_t RIFTER_BLUEPRINT = 691;     // manufactures a Rifter; invents Wolf Blueprints
inline constexpr int64_t WOLF_BLUEPRINT = 11372;     // manufactures a Wolf
inline constexpr int64_t AUTOCANNON_BLUEPRINT = 2874; // manufactures autocannons, no invention
inline constexpr int64_t DATACORE_MECHANICAL = 20424;
inline constexpr int64_t DATACORE_MINMATAR = 20172;

// Skills.
inline constexpr int64_t GUNNERY = 3300;
inline constexpr int64_t SMALL_PROJECTILE_TURRET = 3302;
inline constexpr int64_t MINMATAR_FRIGATE = 3329;
inline constexpr int64_t AFTERBURNER_SKILL = 3450;
inline constexpr int64_t INDUSTRY = 3380;
inline constexpr int64_t ADVANCED_INDUSTRY = 3388;
inline constexpr int64_t MECHANICAL_ENGINEERING = 3413;
inline constexpr int64_t MINMATAR_STARSHIP_ENGINEERING = 11445;
inline constexpr int64_t MINMATAR_ENCRYPTION = 21791;
inline constexpr int64_t CUSTOMS_CODE_EXPERTISE = 2505;
inline constexpr int64_t COMMAND_CENTER_UPGRADES = 2520;       // the fixture's own id
inline constexpr int64_t INTERPLANETARY_CONSOLIDATION = 2495;
// The seven trade skills.
inline constexpr int64_t TRADE = 3443;
inline constexpr int64_t RETAIL = 3444;
inline constexpr int64_t WHOLESALE = 16596;
inline constexpr int64_t TYCOON = 18580;
inline constexpr int64_t ACCOUNTING = 16622;
inline constexpr int64_t BROKER_RELATIONS = 3446;
inline constexpr int64_t ADVANCED_BROKER_RELATIONS = 3447;

// Hulls: the eighteen level-4 mission hulls and the alts' thirteen are all in the universe by
// their game names and ids (their skill requirements come from ESI's type records); these are
// the ones tests name.
inline constexpr int64_t BARGHEST = 33820;
inline constexpr int64_t NOCTIS = 2998;
inline constexpr int64_t CRANE = 12729;
// Mining hulls, one of each mining class group, and the Venture (a Frigate by group), each with
// an ore hold; the modules, drones and crystals miners fit, under their game group names.
inline constexpr int64_t VENTURE = 32880;
inline constexpr int64_t PROSPECT = 33697;   // Expedition Frigate
inline constexpr int64_t RETRIEVER = 17478;  // Mining Barge
inline constexpr int64_t HULK = 22544;       // Exhumer
inline constexpr int64_t PORPOISE = 42244;   // Industrial Command Ship
inline constexpr int64_t ORCA = 28606;       // Capital Industrial Ship
inline constexpr int64_t MINER = 483;                 // Miner I, 40 m3 a minute
inline constexpr int64_t STRIP_MINER = 17482;         // Strip Miner I, 540 m3 in 3 minutes
inline constexpr int64_t ICE_HARVESTER = 16278;       // Ice Harvester I, 1000 m3 in 200 s
inline constexpr int64_t GAS_SCOOP = 25266;           // Gas Cloud Scoop I
inline constexpr int64_t MINING_DRONE = 10246;        // Mining Drone I
inline constexpr int64_t VELDSPAR_CRYSTAL = 18066;    // Veldspar Mining Crystal I
inline constexpr int64_t MOON_CRYSTAL = 46365;        // a moon ore crystal, the fixture's own id
inline constexpr int64_t MERCOXIT_CRYSTAL = 18036;    // Mercoxit Mining Crystal I

// Planetary industry.
inline constexpr int64_t MICROORGANISMS = 2073;    // raw
inline constexpr int64_t COMPLEX_ORGANISMS = 2287; // raw
inline constexpr int64_t BACTERIA = 2393;          // tier 1
inline constexpr int64_t PROTEINS = 2395;          // tier 1
inline constexpr int64_t FERTILIZER = 3693;        // tier 2
inline constexpr int64_t SCHEMATIC_BACTERIA = 131;
inline constexpr int64_t SCHEMATIC_PROTEINS = 134;
inline constexpr int64_t SCHEMATIC_FERTILIZER = 66;
inline constexpr int64_t PLANET_TEMPERATE = 11;
inline constexpr int64_t PLANET_BARREN = 2016;
// Temperate planets: Jita I, Tama I, 1DQ1-A I and J105443 I; Barren: Jita II and Tama II.
inline constexpr int64_t JITA_I = 40009077;
inline constexpr int64_t JITA_II = 40009078;
inline constexpr int64_t TAMA_I = 40178001;
inline constexpr int64_t ONE_DQ_I = 40475901;
// The structures of a Temperate colony: these two and the facilities 2481 (basic) and 2480
// (advanced); no high-tech plant.
inline constexpr int64_t TEMPERATE_LAUNCHPAD = 2256;
inline constexpr int64_t TEMPERATE_EXTRACTOR = 3068;
inline constexpr int64_t TEMPERATE_BASIC_FACILITY = 2481;
inline constexpr int64_t TEMPERATE_ADVANCED_FACILITY = 2480;

// The build the installed fixture reports.
inline constexpr int64_t SDE_BUILD = 3100001;

}  // namespace fixture

// The fixture universe's archive: made on first use, the same object for every caller.
const SdeArchiveBuilder& fixture_universe();

// Reads the fixture archive through the import into a fresh database at `universe_db` (the
// file of `core::universe_db_path()` for a test home), at build fixture::SDE_BUILD and checked
// now, so the star-map check finds it current. The error is the import's text.
std::expected<void, std::string> install_fixture_universe(const std::filesystem::path& universe_db);

// Gives one system of an installed fixture another stored security, for the pages that show it.
void set_fixture_system_security(const std::filesystem::path& universe_db, int64_t system_id, double security);

}  // namespace brelvix::testing
