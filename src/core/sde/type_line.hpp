// One line of "types.jsonl": the eleven fields the import uses, each read leniently. Shared by
// the map reading (wormhole and market types) and the item tables.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace simdjson::dom {
class element;
}

namespace brelvix::core {

struct TypeLine {
  std::optional<int64_t> type_id;
  std::optional<std::string> name;
  std::optional<int64_t> group_id;
  bool published = false;
  std::optional<int64_t> market_group_id;
  std::optional<double> volume;
  std::optional<int64_t> meta_group_id;
  std::optional<int64_t> portion_size;
  std::optional<int64_t> variation_parent_type_id;
  std::optional<int64_t> meta_level;
  std::optional<double> mass;

  // A line that is not a JSON object, or names one of the eleven keys twice, is bad: the
  // error is the parser's message.
  static std::expected<TypeLine, std::string> deserialize(std::string_view line);
  // The same for a line already read.
  static std::expected<TypeLine, std::string> from_json(const simdjson::dom::element& line);
};

}  // namespace brelvix::core
