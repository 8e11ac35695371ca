/*
 * Reads one dogma record from parsed JSON into a DogmaLine. from_json walks the record's known
 * keys: `_key` supplies the type id, and the two lists go to read_list, which adds one entry per
 * element. Each step returns a problem text or nothing, and a problem fails the whole line, so a
 * caller gets no half-read record.
 */
#include <array>

#include <fmt/format.h>

#include "core/sde/dogma_reading.hpp"
#include "core/sde/sde_element.hpp"

namespace brelvix::core {
namespace {

using Access = SdeJsonAccess<SdeElement>;

constexpr std::string_view ATTRIBUTES = "dogmaAttributes";
constexpr std::string_view EFFECTS = "dogmaEffects";
// The order matters here and in EFFECT_KEYS: the field callbacks receive a key's position, so
// index 0 must stay the id.
constexpr std::array<std::string_view, 2> ATTRIBUTE_KEYS = {"attributeID", "value"};
constexpr std::array<std::string_view, 2> EFFECT_KEYS = {"effectID", "isDefault"};

// A `_key` of the wrong kind reads as no id; its records are held to the effect keys' rule of
// naming each once, as the record reader has always done.
std::optional<std::string> check_key_records(const SdeElement& key) {
  std::optional<std::string> problem;
  Access::each_element(key, [&](const SdeElement& element) {
    simdjson::dom::object object;
    // The first problem is kept and later elements are passed over. Elements that are not objects
    // are ignored, not reported.
    if (problem || element.get_object().get(object) != simdjson::SUCCESS) return;
    problem = sde_read_fields(object, EFFECT_KEYS, [](size_t, const SdeElement&) {});
  });
  return problem;
}

std::optional<std::string> read_list(std::string_view key, const SdeElement& list, DogmaLine& dogma) {
  simdjson::dom::array array;
  if (list.get_array().get(array) != simdjson::SUCCESS) {
    return fmt::format("invalid type: {}, expected a sequence for `{}`", sde_type_name(list), key);
  }
  for (SdeElement element : array) {
    simdjson::dom::object object;
    if (element.get_object().get(object) != simdjson::SUCCESS) {
      return fmt::format("invalid type: {}, expected a record in `{}`", sde_type_name(element), key);
    }
    std::optional<std::string> problem;
    if (key == ATTRIBUTES) {
      // The entry is added before its fields are read, so an element without known keys still
      // leaves an entry with nothing filled in. The reference stays valid because the list doesn't
      // grow again until the next element.
      DogmaAttr& attribute = dogma.attributes.emplace_back();
      problem = sde_read_fields(object, ATTRIBUTE_KEYS, [&](size_t index, const SdeElement& value) {
        if (index == 0) attribute.attribute_id = Access::i64(value);
        else attribute.value = Access::f64(value);
      });
    } else {
      // Every key other than ATTRIBUTES lands here; from_json passes only the two list keys.
      DogmaEffect& effect = dogma.effects.emplace_back();
      problem = sde_read_fields(object, EFFECT_KEYS, [&](size_t index, const SdeElement& value) {
        if (index == 0) effect.effect_id = Access::i64(value);
        else effect.is_default = sde_json_bool(value);
      });
    }
    if (problem) return problem;
  }
  return std::nullopt;
}

}  // namespace

std::expected<DogmaLine, std::string> DogmaLine::deserialize(std::string_view line) {
  return sde_deserialize<DogmaLine>(line);
}

std::expected<DogmaLine, std::string> DogmaLine::from_json(const SdeElement& line) {
  simdjson::dom::object object;
  if (line.get_object().get(object) != simdjson::SUCCESS) {
    return std::unexpected(fmt::format("invalid type: {}, expected a dogma record", sde_type_name(line)));
  }
  DogmaLine dogma;
  constexpr std::array<std::string_view, 3> keys = {"_key", ATTRIBUTES, EFFECTS};
  auto problem = sde_read_fields(object, keys, [&](size_t index, const SdeElement& value) {
    if (index == 0) {
      dogma.type_id = Access::i64(value);
      // The id is already stored by now; this only looks for problems in records nested under the
      // key.
      return check_key_records(value);
    }
    return read_list(keys[index], value, dogma);
  });
  if (problem) return std::unexpected(std::move(*problem));
  return dogma;
}

}  // namespace brelvix::core
