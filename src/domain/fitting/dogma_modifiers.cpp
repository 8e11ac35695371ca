/*
 * Parses the JSON text of an effect's modifiers, an array of flat objects, into a list of
 * Modifier. The JSON library calls the reader for each token, and the reader tracks its depth, the
 * key last read and the keys already seen. A handler that returns false ends the parse, and one
 * bad modifier rejects the whole list. Unknown keys are accepted, and their values, however
 * nested, are skipped.
 */
#include "domain/fitting/dogma_modifiers.hpp"

#include <limits>

#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

// The position of each enumerator is also its bit in seen_, so there must not be more of them than
// an unsigned has bits.
enum class ModifierKey { domain, func, modified, modifying, operation, group, skill, other };

ModifierKey modifier_key(std::string_view key) {
  if (key == "domain") return ModifierKey::domain;
  if (key == "func") return ModifierKey::func;
  if (key == "modifiedAttributeID") return ModifierKey::modified;
  if (key == "modifyingAttributeID") return ModifierKey::modifying;
  if (key == "operation") return ModifierKey::operation;
  if (key == "groupID") return ModifierKey::group;
  if (key == "skillTypeID") return ModifierKey::skill;
  return ModifierKey::other;
}

// Reads the stored modifier array event by event, so that a repeated key and a fraction where
// an integer is due are caught (a document model keeps only the last of two keys).
class ModifierListReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<Modifier> modifiers;
  bool complete = false;

  bool null() override {
    if (skipping()) return true;
    if (!in_value()) return false;
    bool optional = key_ == ModifierKey::group || key_ == ModifierKey::skill;
    // Null is accepted for the two optional ids and for unread keys. For any other key it rejects
    // the list.
    return key_ == ModifierKey::other || optional;  // absent and null read alike
  }
  bool boolean(bool) override { return skipping() || (in_value() && key_ == ModifierKey::other); }
  bool number_integer(number_integer_t value) override {
    if (skipping()) return true;
    return in_value() && store_integer(value);
  }
  // The library reports non-negative integers here and negative ones through number_integer, so
  // both handlers lead to store_integer. A value above the int64 range would change in the cast
  // and is accepted only under an unread key.
  bool number_unsigned(number_unsigned_t value) override {
    if (skipping()) return true;
    if (!in_value()) return false;
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return key_ == ModifierKey::other;
    }
    return store_integer(static_cast<int64_t>(value));
  }
  // A number written with a fraction or exponent is refused for every key that is read, even 4.0.
  bool number_float(number_float_t, const string_t&) override {
    return skipping() || (in_value() && key_ == ModifierKey::other);
  }
  bool string(string_t& value) override {
    if (skipping()) return true;
    if (!in_value()) return false;
    if (key_ == ModifierKey::domain) current_.domain = std::move(value);
    else if (key_ == ModifierKey::func) current_.func = std::move(value);
    else if (key_ != ModifierKey::other) return false;
    return true;
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override {
    // Opening a container under an unread key starts the skipping, and each one nested inside adds
    // a level. The matching end calls take the count back to 0, where normal reading resumes.
    if (skipping() || (in_value() && key_ == ModifierKey::other)) return ++skip_depth_, true;
    if (depth_ != 1) return false;
    depth_ = 2;
    current_ = Modifier{};
    seen_ = 0;
    return true;
  }
  bool key(string_t& key) override {
    if (skipping()) return true;
    if (depth_ != 2) return false;
    key_ = modifier_key(key);
    if (key_ != ModifierKey::other) {
      // With domain as bit 1 and func as bit 2, a second func finds its bit set and ends the
      // parse.
      unsigned bit = 1u << static_cast<unsigned>(key_);
      if (seen_ & bit) return false;
      seen_ |= bit;
    }
    expecting_value_ = true;
    return true;
  }
  bool end_object() override {
    if (skipping()) return end_skipped();
    if (depth_ != 2) return false;
    constexpr unsigned required =
        (1u << static_cast<unsigned>(ModifierKey::domain)) | (1u << static_cast<unsigned>(ModifierKey::func));
    // Only domain and func are mandatory; other fields that are missing keep the defaults of
    // Modifier.
    if ((seen_ & required) != required) return false;
    modifiers.push_back(std::move(current_));
    depth_ = 1;
    return true;
  }
  bool start_array(std::size_t) override {
    if (skipping() || (in_value() && key_ == ModifierKey::other)) return ++skip_depth_, true;
    // Accepts a single outermost array; an array in place of a modifier object is refused.
    if (depth_ != 0 || complete) return false;
    depth_ = 1;
    return true;
  }
  bool end_array() override {
    if (skipping()) return end_skipped();
    if (depth_ != 1) return false;
    depth_ = 0;
    complete = true;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    complete = false;
    return false;
  }

 private:
  bool skipping() const { return skip_depth_ > 0; }
  // A scalar inside a modifier object is the value of the key just read.
  bool in_value() {
    if (depth_ != 2 || !expecting_value_) return false;
    expecting_value_ = false;
    return true;
  }
  bool end_skipped() {
    --skip_depth_;
    return true;
  }
  bool store_integer(int64_t value) {
    switch (key_) {
      case ModifierKey::modified: current_.modifiedAttributeID = value; return true;
      case ModifierKey::modifying: current_.modifyingAttributeID = value; return true;
      case ModifierKey::operation: current_.operation = value; return true;
      case ModifierKey::group: current_.groupID = value; return true;
      case ModifierKey::skill: current_.skillTypeID = value; return true;
      case ModifierKey::other: return true;
      // Reached for domain and func, which take text and not numbers.
      default: return false;
    }
  }

  int depth_ = 0;       // 0 outside, 1 in the list, 2 in a modifier object
  int skip_depth_ = 0;  // nesting inside the value of a key that is not read
  bool expecting_value_ = false;
  ModifierKey key_ = ModifierKey::other;
  unsigned seen_ = 0;
  Modifier current_;
};

}  // namespace

// Returns the complete list or nothing. An empty array is a valid, empty list, while malformed
// text and a top-level value other than an array give nullopt.
std::optional<std::vector<Modifier>> parse_modifiers(std::string_view json_text) {
  ModifierListReader reader;
  try {
    if (!nlohmann::json::sax_parse(json_text, &reader) || !reader.complete) return std::nullopt;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return std::move(reader.modifiers);
}

}  // namespace brelvix::domain
