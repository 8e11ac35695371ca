// One signed-in pilot as the character store keeps it, its JSON object in the character file,
// and StoreError, the error of reading or writing that file. Tokens are plain here; only the
// file holds them sealed.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace brelvix::core {

struct Character {
  int64_t character_id = 0;
  std::string name;
  std::string refresh_token;
  std::string owner_hash;
  std::vector<std::string> scopes;
  std::string access_token;
  // When the access token expires, in seconds since 1970 UTC.
  double expires_at = 0;
  std::string account;
  bool main = false;
  bool needs_relogin = false;
  // Empty, "missions" or "trader".
  std::string role;
  // Kept verbatim for the pilot; nothing here reads them.
  std::vector<nlohmann::json> goals;

  // The twelve keys; the object keeps them in byte order of their names.
  nlohmann::json to_json() const;
  // An object with at least character_id, name, refresh_token and owner_hash; other keys are
  // skipped. The error is the reader's message ("missing field `owner_hash`", ...).
  static std::expected<Character, std::string> from_json_map(const nlohmann::json& object);
  // The fields in declaration order, four to twelve of them.
  static std::expected<Character, std::string> from_json_seq(const nlohmann::json& array);

  friend bool operator==(const Character&, const Character&) = default;
};

struct StoreError {
  enum class Kind {
    Io,       // file system or sealing: "character file: {}"
    Json,     // syntax or a pilot entry of the wrong shape: "character file is not valid JSON: {}"
    Message,  // a ready sentence, shown as it is
  };
  Kind kind = Kind::Message;
  std::string detail;

  static StoreError io(std::string detail) { return {Kind::Io, std::move(detail)}; }
  static StoreError json(std::string detail) { return {Kind::Json, std::move(detail)}; }
  static StoreError message(std::string sentence) { return {Kind::Message, std::move(sentence)}; }

  // What the player sees.
  std::string display_text() const;
};

}  // namespace brelvix::core
