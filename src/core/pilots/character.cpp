/*
 * Converts character records to and from JSON and words the store's errors. A record can be read
 * from an object by field name or from an array by position; both ways go through read_field,
 * which picks the member by the field's index in FIELD_NAMES. The first error ends the reading and
 * is returned as text, so no half-filled record reaches the caller.
 */
#include "core/pilots/character.hpp"

#include <array>
#include <limits>
#include <string_view>

#include <fmt/format.h>

namespace brelvix::core {
namespace {

using Json = nlohmann::json;

// The order matters three times: it gives the case numbers in read_field, the positions in the
// array form, and the required fields, which must stay the first REQUIRED_FIELDS entries. A name
// moved or inserted here needs the switch changed with it.
constexpr std::array<std::string_view, 12> FIELD_NAMES = {
    "character_id", "name", "refresh_token", "owner_hash", "scopes", "access_token",
    "expires_at", "account", "main", "needs_relogin", "role", "goals"};
constexpr size_t REQUIRED_FIELDS = 4;

std::string invalid_type(const Json& value, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", value.type_name(), expected);
}

// Reads one field's value into the record; the error is the reader's message.
std::expected<void, std::string> read_field(Character& c, size_t field, const Json& value) {
  // These two helpers check the type before get(), which would throw on a mismatch; the caller
  // gets an error value instead.
  auto text = [&](std::string& into) -> std::expected<void, std::string> {
    if (!value.is_string()) return std::unexpected(invalid_type(value, "a string"));
    into = value.get<std::string>();
    return {};
  };
  auto flag = [&](bool& into) -> std::expected<void, std::string> {
    if (!value.is_boolean()) return std::unexpected(invalid_type(value, "a boolean"));
    into = value.get<bool>();
    return {};
  };
  switch (field) {
    case 0:
      // nlohmann's parser stores an integer without a minus sign as unsigned, so the upper bound
      // is checked here before the cast: 9223372036854775808, one above the int64_t maximum, is
      // refused instead of turning negative.
      if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
          return std::unexpected(fmt::format("invalid value: integer `{}`, expected i64", value.get<uint64_t>()));
        }
        c.character_id = static_cast<int64_t>(value.get<uint64_t>());
        return {};
      }
      // Negative integers pass this test; a floating value does not, even a whole one such as 5.0.
      if (!value.is_number_integer()) return std::unexpected(invalid_type(value, "i64"));
      c.character_id = value.get<int64_t>();
      return {};
    case 1: return text(c.name);
    case 2: return text(c.refresh_token);
    case 3: return text(c.owner_hash);
    case 4:
      if (!value.is_array()) return std::unexpected(invalid_type(value, "a sequence"));
      c.scopes.clear();
      for (const Json& scope : value) {
        if (!scope.is_string()) return std::unexpected(invalid_type(scope, "a string"));
        c.scopes.push_back(scope.get<std::string>());
      }
      return {};
    case 5: return text(c.access_token);
    case 6:
      // Accepts integers as well as floating values, so both 1700000000 and 1700000000.5 are read.
      if (!value.is_number()) return std::unexpected(invalid_type(value, "f64"));
      c.expires_at = value.get<double>();
      return {};
    case 7: return text(c.account);
    case 8: return flag(c.main);
    case 9: return flag(c.needs_relogin);
    case 10: return text(c.role);
    // Index 11, the goals. The elements are kept as raw JSON, with no check of their shape.
    default:
      if (!value.is_array()) return std::unexpected(invalid_type(value, "a sequence"));
      c.goals.assign(value.begin(), value.end());
      return {};
  }
}

}  // namespace

// Writes all twelve fields, defaults included, under the names from_json_map looks up.
Json Character::to_json() const {
  return Json{{"character_id", character_id}, {"name", name},       {"refresh_token", refresh_token},
              {"owner_hash", owner_hash},     {"scopes", scopes},   {"access_token", access_token},
              {"expires_at", expires_at},     {"account", account}, {"main", main},
              {"needs_relogin", needs_relogin}, {"role", role},     {"goals", Json(goals)}};
}

// Unknown keys are ignored, and absent optional fields keep the defaults of Character. A key that
// is present with null is not absent: it goes to read_field and fails on its type.
std::expected<Character, std::string> Character::from_json_map(const Json& object) {
  if (!object.is_object()) return std::unexpected(invalid_type(object, "struct Character"));
  Character c;
  std::string_view first_missing;
  for (size_t field = 0; field < FIELD_NAMES.size(); ++field) {
    auto found = object.find(FIELD_NAMES[field]);
    if (found == object.end()) {
      // Only remembered here, so a wrong type in a later field is reported ahead of the missing
      // one. Without "name" and with "role" set to 5, the error is about the type of "role".
      if (field < REQUIRED_FIELDS && first_missing.empty()) first_missing = FIELD_NAMES[field];
      continue;
    }
    if (auto read = read_field(c, field, *found); !read) return std::unexpected(read.error());
  }
  if (!first_missing.empty()) return std::unexpected(fmt::format("missing field `{}`", first_missing));
  return c;
}

// Element i is read as FIELD_NAMES[i]. Between 4 and 12 elements are accepted, and the fields past
// the array's end keep their defaults.
std::expected<Character, std::string> Character::from_json_seq(const Json& array) {
  if (!array.is_array()) return std::unexpected(invalid_type(array, "struct Character"));
  if (array.size() < REQUIRED_FIELDS) {
    return std::unexpected(fmt::format("invalid length {}, expected struct Character with 12 elements", array.size()));
  }
  if (array.size() > FIELD_NAMES.size()) {
    return std::unexpected(fmt::format("invalid length {}, expected fewer elements in array", array.size()));
  }
  Character c;
  for (size_t field = 0; field < array.size(); ++field) {
    if (auto read = read_field(c, field, array[field]); !read) return std::unexpected(read.error());
  }
  return c;
}

// Io and Json errors get a prefix that says what failed; a Message error is shown as its detail
// alone.
std::string StoreError::display_text() const {
  switch (kind) {
    case Kind::Io: return "character file: " + detail;
    case Kind::Json: return "character file is not valid JSON: " + detail;
    case Kind::Message: break;
  }
  return detail;
}

}  // namespace brelvix::core
