// The mass that has gone through each live link: the ship types the tracker saw jump it,
// their hull masses from ESI's type records (read once, then kept for good in the response
// cache), and the hole's total and per-jump mass when its code is a known wormhole type.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"
#include "core/esi/static_cache.hpp"
#include "domain/chain/star_map.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::app {

using LinkMassTallies = std::unordered_map<domain::LinkKey, domain::LinkMassTally, domain::LinkKeyHash>;

// "/universe/types/{id}", the path and the key of the kept record.
std::string esi_type_path(int64_t type_id);

// The record's "mass" when it is a number, else 0.
double esi_type_mass(const nlohmann::json& record);

// One tally per link; without a star map no hole's mass is known, and without ESI every hull
// counts 0.
LinkMassTallies link_mass_tallies(std::span<const domain::WhLink> links, const domain::StarMap* map,
                                  const std::filesystem::path& app_db);

}  // namespace brelvix::app
