/*
 * Turns the character file's JSON into a map of pilots, and such a map back into text. Reading
 * goes from path to bytes to parsed document, where an object entry has its tokens unsealed in
 * place before Character reads it. Writing seals the tokens in each pilot's JSON copy and dumps
 * the whole list. Nothing here takes a lock, so the caller must keep a read and the write that
 * follows it together.
 */
#include "core/pilots/character_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/log.hpp"
#include "core/pilots/token_seal.hpp"

namespace brelvix::core {
namespace {

using Json = nlohmann::json;

// Runs before the entry's shape is checked, so a missing, non-integer or too large id gives 0 for
// the log line instead of an error.
int64_t logged_id(const Json& entry) {
  auto found = entry.find("character_id");
  if (found == entry.end()) return 0;
  // The parser keeps non-negative integers as unsigned, and is_number_integer is true for those
  // too, so this case comes first: 9223372036854775808 would otherwise wrap to a negative id.
  if (found->is_number_unsigned()) {
    uint64_t id = found->get<uint64_t>();
    return id <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? static_cast<int64_t>(id) : 0;
  }
  return found->is_number_integer() ? found->get<int64_t>() : 0;
}

// Replaces both stored tokens by their plain form; a pilot whose tokens can't be opened keeps
// none and must sign in again, so one damaged value never costs the other pilots.
void unseal_entry(Json& entry) {
  for (const char* key : {"refresh_token", "access_token"}) {
    auto found = entry.find(key);
    std::string stored = found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
    auto plain = unseal_token(stored);
    if (plain) {
      entry[key] = *plain;
      continue;
    }
    log("brelvix_core::store")
        ->warn("Can't decrypt saved tokens for character {}: {}. Log in again.", logged_id(entry), plain.error());
    // One token that fails blanks both, even when the other was opened. An expiry of 0 can't beat
    // a positive one when the store's merge compares expiries.
    entry["refresh_token"] = "";
    entry["access_token"] = "";
    entry["expires_at"] = 0;
    entry["needs_relogin"] = true;
    return;
  }
}

}  // namespace

std::expected<PilotMap, StoreError> read_character_text(std::string_view text) {
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::exception& e) {
    return std::unexpected(StoreError::json(e.what()));
  }
  PilotMap pilots;
  if (!document.is_object()) return pilots;
  auto list = document.find("characters");
  if (list == document.end() || !list->is_array()) return pilots;
  for (Json& entry : *list) {
    std::expected<Character, std::string> pilot;
    if (entry.is_object()) {
      unseal_entry(entry);
      pilot = Character::from_json_map(entry);
    } else {
      pilot = Character::from_json_seq(entry);
    }
    if (!pilot) return std::unexpected(StoreError::json(pilot.error()));
    // With two entries of the same id, the later one wins.
    pilots.insert_or_assign(pilot->character_id, std::move(*pilot));
  }
  return pilots;
}

std::expected<PilotMap, StoreError> read_character_file(const std::filesystem::path& path) {
  std::error_code ec;
  // When the check itself fails, the code goes on to open the file, so that failure isn't taken
  // for a missing file with no pilots.
  if (!std::filesystem::exists(path, ec) && !ec) return PilotMap{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(StoreError::io(std::strerror(errno)));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::unexpected(StoreError::io(std::strerror(errno)));
  return read_character_text(bytes.str());
}

std::expected<std::string, StoreError> character_file_text(const PilotMap& pilots) {
  Json list = Json::array();
  for (const auto& [id, pilot] : pilots) {
    Json object = pilot.to_json();
    for (const char* key : {"refresh_token", "access_token"}) {
      auto sealed = seal_token(object[key].get<std::string>());
      // One token that can't be sealed fails the whole text, so no plain token is written in its
      // place.
      if (!sealed) return std::unexpected(StoreError::io(sealed.error()));
      object[key] = *sealed;
    }
    list.push_back(std::move(object));
  }
  Json document = {{"characters", std::move(list)}};
  try {
    // Invalid UTF-8 can only come from a label typed on the command line; it is written as
    // U+FFFD rather than losing the whole file.
    return document.dump(2, ' ', false, Json::error_handler_t::replace);
  } catch (const Json::exception& e) {
    return std::unexpected(StoreError::json(e.what()));
  }
}

}  // namespace brelvix::core
