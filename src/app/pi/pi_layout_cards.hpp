// How to lay a colony out: one card per planet type of each plan system with its best chain,
// the chain's diagram and the seven steps that set the colony up in the game.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "domain/pi/pi_scan_result.hpp"
#include "domain/pi/pi_settings.hpp"
#include "domain/pi/planet_economics.hpp"

namespace brelvix::app {

// "{resource} ({heads} heads)"; the resource's type id when the scan has no name for it.
std::string describe_extractor_heads(const domain::PiScanResult& result, int64_t type_id, uint32_t heads);

// The seven steps as an `ol` of class `pi-steps`.
std::string render_pi_setup_steps(const domain::ChainRow& row, const domain::PiScanResult& result,
                                  const domain::PiSettings& settings);

// The heading label of the card of a plan system's planet type (the system's name first when
// the plan has more than one) and its best chain; none for a type without chains.
std::optional<std::pair<std::string, const domain::ChainRow*>> pi_layout_card_label(
    const domain::PiScanResult& result, size_t plan_system, std::string_view planet_type,
    std::span<const domain::ChainRow> chains);

// Every card, plan system by plan system and planet type by name; empty without chains.
std::string render_pi_layout_cards(const domain::PiScanResult& result, const domain::PiSettings& settings);

}  // namespace brelvix::app
