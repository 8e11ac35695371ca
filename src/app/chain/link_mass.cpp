/*
 * Adds up what is known of the mass that went through each link. The ships are gathered link by
 * link, their distinct types are looked up together, and a tally is then made from the masses and
 * the hole's type. Whatever can't be read counts as 0 or as an unknown limit, so a tally comes
 * back for each link key regardless.
 */
#include "app/chain/link_mass.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "app/live/jump_store.hpp"
#include "core/esi/client_builders.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

// Every id's mass, 0 where ESI gives none; the kept records are read in one go.
std::unordered_map<int64_t, double> hull_masses(const std::vector<int64_t>& type_ids) {
  std::unordered_map<int64_t, double> masses;
  if (type_ids.empty()) return masses;
  auto client = core::esi_client_public();
  // Without a client the kept records aren't read either, so all hulls count 0.
  if (!client) return masses;
  core::StaticCacheDb cache = core::open_static_cache();
  std::vector<std::string> paths;
  for (int64_t id : type_ids) paths.push_back(esi_type_path(id));
  std::map<std::string, nlohmann::json> kept = core::static_get_many(cache, paths);
  // paths[i] belongs to type_ids[i]; a record that wasn't kept is fetched singly.
  for (size_t i = 0; i < type_ids.size(); ++i) {
    auto found = kept.find(paths[i]);
    if (found != kept.end()) {
      masses[type_ids[i]] = esi_type_mass(found->second);
    } else if (auto record = core::static_get_or_fetch(cache, *client, paths[i])) {
      masses[type_ids[i]] = esi_type_mass(*record);
    }
  }
  return masses;
}

}  // namespace

std::string esi_type_path(int64_t type_id) { return fmt::format("/universe/types/{}", type_id); }

double esi_type_mass(const nlohmann::json& record) { return domain::json_number(record, "mass").value_or(0); }

LinkMassTallies link_mass_tallies(std::span<const domain::WhLink> links, const domain::StarMap* map,
                                  const std::filesystem::path& app_db) {
  std::vector<std::vector<int64_t>> ships;
  std::vector<int64_t> all;
  if (auto db = core::open_app_db(app_db)) {
    for (const domain::WhLink& link : links) {
      ships.push_back(ships_through_link(*db, link));
      all.insert(all.end(), ships.back().begin(), ships.back().end());
    }
  }
  // If the database didn't open, the list is still empty; this gives each link an empty entry, so
  // ships[i] below stays in range.
  ships.resize(links.size());
  // std::unique drops just neighbouring repeats, hence the sort: 5, 9, 5 becomes 5, 5, 9 and then
  // 5, 9. The lists per link keep their repeats, so two passages of one ship type count twice.
  std::ranges::sort(all);
  all.erase(std::unique(all.begin(), all.end()), all.end());
  std::unordered_map<int64_t, double> masses = hull_masses(all);

  LinkMassTallies tallies;
  for (size_t i = 0; i < links.size(); ++i) {
    std::vector<double> through;
    for (int64_t ship : ships[i]) {
      auto mass = masses.find(ship);
      through.push_back(mass == masses.end() ? 0 : mass->second);
    }
    const domain::WhType* type = map ? map->wh_type(links[i].code) : nullptr;
    tallies[links[i].key()] = domain::LinkMassTally::make(through, type ? type->total_mass : std::nullopt,
                                                          type ? type->jump_mass : std::nullopt);
  }
  return tallies;
}

}  // namespace brelvix::app
