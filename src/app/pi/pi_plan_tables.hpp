// The tables and sentences of the PI planner once the plan systems are known: the planet guide,
// the office-tax rows, each plan system's terms sentence, the pilots with their slot total and
// every chain by planet type. Each reads only the last scan result (and the settings where
// said) and never fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "domain/pi/pi_scan_result.hpp"
#include "domain/pi/pi_settings.hpp"
#include "domain/pi/planet_economics.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::app {

// "Extractors: {name} ({heads} heads), …. Factories: {count} × {schematic}, …. Plus 1 launchpad."
std::string describe_pi_chain(const domain::ChainRow& row, const domain::PiScanResult& result);

// The whole planet guide section; empty when no planet of the plan has a chain.
std::string render_pi_planet_guide(const domain::PiScanResult& result);

// One row of the office-tax form per plan planet.
std::string render_pi_office_tax_rows(const domain::PiScanResult& result);

// "{name}: {per_head} raw units per head an hour (…), export tax …, {route}." as plain text.
std::string pi_terms_sentence(const domain::PiSystemRates& terms, uint32_t customs_level, std::string_view hub);

struct PiPilotRows {
  std::string html;
  double slot_total = 0;  // every slot of the pilots who can plant on the best chain, ISK a day
};

// One row per pilot; `best_net` is the best move's net a day.
PiPilotRows render_pi_pilot_rows(const domain::PiScanResult& result, double best_net);

// Every chain of every plan system's planet types, with its layout.
std::string render_pi_chain_rows(const domain::PiScanResult& result, const domain::PiSettings& settings);

}  // namespace brelvix::app
