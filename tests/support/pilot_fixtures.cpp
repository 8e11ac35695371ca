/*
 * Makes pilots with predictable credentials and puts them on disk by two routes. write_pilots
 * writes the JSON file itself and drops what it held, while save_pilots goes through the store:
 * load, upsert, save. Both throw when a step reports failure, so a test ends in its setup.
 */
#include "support/pilot_fixtures.hpp"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/pilots/character_store.hpp"
#include "core/sso_scopes.hpp"

namespace brelvix::testing {

std::vector<std::string> all_sso_scopes() { return {core::SSO_SCOPES.begin(), core::SSO_SCOPES.end()}; }

core::Character signed_in_pilot(int64_t character_id, std::string name, std::vector<std::string> scopes,
                                std::string account) {
  // The id makes each credential unique per pilot: 90000001 gives "access-90000001",
  // "refresh-90000001" and "owner-90000001".
  std::string id = std::to_string(character_id);
  core::Character pilot;
  pilot.character_id = character_id;
  pilot.name = std::move(name);
  pilot.refresh_token = "refresh-" + id;
  pilot.owner_hash = "owner-" + id;
  pilot.scopes = std::move(scopes);
  pilot.access_token = "access-" + id;
  pilot.expires_at = FAR_EXPIRY;
  pilot.account = std::move(account);
  return pilot;
}

void write_pilots(const std::filesystem::path& characters_json, const std::vector<core::Character>& pilots) {
  nlohmann::json list = nlohmann::json::array();
  for (const core::Character& pilot : pilots) list.push_back(pilot.to_json());
  // Opening the stream creates the file but not its folder.
  std::filesystem::create_directories(characters_json.parent_path());
  std::ofstream out(characters_json, std::ios::binary | std::ios::trunc);
  out << nlohmann::json{{"characters", list}}.dump(2);
  if (!out) throw std::runtime_error("could not write " + characters_json.string());
}

void write_pilots(const TempHome& home, const std::vector<core::Character>& pilots) {
  write_pilots(home.data() / "characters.json", pilots);
}

void save_pilots(const std::vector<core::Character>& pilots) {
  auto store = core::load_character_store();
  // A store that can't be loaded ends the call before anything is saved over it.
  if (!store) throw std::runtime_error(store.error().display_text());
  for (const core::Character& pilot : pilots) store->upsert(pilot);
  if (auto saved = store->save(); !saved) throw std::runtime_error(saved.error().display_text());
}

}  // namespace brelvix::testing
