/*
 * Fills a TypeLine from one JSON object through a table that pairs each key with the function
 * storing its value. `from_json` rejects anything but an object, then has `sde_read_fields` match
 * the keys and call back with a table index. `deserialize` serves callers that hold only the
 * line's text.
 */
#include "core/sde/type_line.hpp"

#include <fmt/format.h>

#include "core/sde/sde_element.hpp"

namespace brelvix::core {
namespace {

using Access = SdeJsonAccess<SdeElement>;

// Inside `name` only `en` counts, and a later one replaces an earlier one.
std::optional<std::string> name_of(const SdeElement& name) {
  simdjson::dom::object object;
  if (name.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;
  std::optional<std::string> en;
  for (simdjson::dom::key_value_pair field : object) {
    if (field.key != "en") continue;
    auto text = Access::string(field.value);
    // A later `en` that is no string clears an earlier one: "A" followed by 5 leaves no name. The
    // text is copied because simdjson's strings live in a buffer owned by the parser.
    en = text ? std::optional<std::string>(*text) : std::nullopt;
  }
  return en;
}

// The eleven keys the import reads, each with where it goes; a value of another kind leaves the
// field empty.
using Setter = void (*)(TypeLine&, const SdeElement&);
// The lambdas capture nothing, which lets them convert to plain function pointers and the table be
// constexpr. A new field needs a member in TypeLine and one row here.
constexpr std::pair<std::string_view, Setter> TYPE_FIELDS[] = {
    {"_key", [](TypeLine& t, const SdeElement& v) { t.type_id = Access::i64(v); }},
    {"name", [](TypeLine& t, const SdeElement& v) { t.name = name_of(v); }},
    {"groupID", [](TypeLine& t, const SdeElement& v) { t.group_id = Access::i64(v); }},
    {"published", [](TypeLine& t, const SdeElement& v) { t.published = sde_json_bool(v); }},
    {"marketGroupID", [](TypeLine& t, const SdeElement& v) { t.market_group_id = Access::i64(v); }},
    {"volume", [](TypeLine& t, const SdeElement& v) { t.volume = Access::f64(v); }},
    {"metaGroupID", [](TypeLine& t, const SdeElement& v) { t.meta_group_id = Access::i64(v); }},
    {"portionSize", [](TypeLine& t, const SdeElement& v) { t.portion_size = Access::i64(v); }},
    {"variationParentTypeID", [](TypeLine& t, const SdeElement& v) { t.variation_parent_type_id = Access::i64(v); }},
    {"metaLevel", [](TypeLine& t, const SdeElement& v) { t.meta_level = Access::i64(v); }},
    {"mass", [](TypeLine& t, const SdeElement& v) { t.mass = Access::f64(v); }},
};

}  // namespace

std::expected<TypeLine, std::string> TypeLine::deserialize(std::string_view line) {
  return sde_deserialize<TypeLine>(line);
}

std::expected<TypeLine, std::string> TypeLine::from_json(const SdeElement& line) {
  simdjson::dom::object object;
  if (line.get_object().get(object) != simdjson::SUCCESS) {
    return std::unexpected(fmt::format("invalid type: {}, expected a type record", sde_type_name(line)));
  }
  TypeLine type;
  // The index passed to the callback is the row in TYPE_FIELDS, so the key list and the setters
  // cannot drift apart. The last argument tells the reader which half of a row holds the key.
  auto problem = sde_read_fields(
      object, TYPE_FIELDS, [&](size_t index, const SdeElement& value) { TYPE_FIELDS[index].second(type, value); },
      &std::pair<std::string_view, Setter>::first);
  if (problem) return std::unexpected(std::move(*problem));
  return type;
}

}  // namespace brelvix::core
