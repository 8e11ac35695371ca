// Mission agents from the NPC files: each agent with its station's system, its corporation,
// faction (and whether that is a pirate faction), agent type and division.
#pragma once

#include <array>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_data.hpp"

namespace brelvix::core {

// The export's English faction names, compared byte for byte.
inline constexpr std::array<std::string_view, 5> PIRATE_FACTION_NAMES = {
    "Guristas Pirates", "Serpentis", "Angel Cartel", "Blood Raider Covenant", "Sansha's Nation"};

// Reads "npcStations.jsonl", "agentTypes.jsonl", "npcCorporationDivisions.jsonl",
// "factions.jsonl", "npcCorporations.jsonl" and "npcCharacters.jsonl", in that order.
std::expected<std::vector<AgentRow>, std::string> read_sde_agents(const SdeArchive& archive);

}  // namespace brelvix::core
