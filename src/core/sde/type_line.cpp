#include "core/sde/type_line.hpp"

#include <array>

#include <fmt/format.h>

#include "core/sde/sde_record_reader.hpp"

namespace brelvix::core {
namespace {

constexpr std::array<std::string_view, 11> TYPE_KEYS = {
    "_key",        "name",        "groupID",      "published", "marketGroupID",        "volume",
    "metaGroupID", "portionSize", "variationParentTypeID", "metaLevel", "mass"};

class TypeLineHandler final : public SdeRecordHandler {
 public:
  TypeLine type;

  SdeKeyUse key_use(const SdePath& parent, std::string_view key) const override {
    if (parent.empty()) {
      for (std::string_view known : TYPE_KEYS) {
        if (known == key) return SdeKeyUse::ReadUnique;
      }
      return SdeKeyUse::Skip;
    }
    // Inside `name` only `en` counts, and a later one replaces an earlier one.
    if (parent.size() == 1 && parent[0].key == "name" && key == "en") return SdeKeyUse::Read;
    return SdeKeyUse::Skip;
  }

  static bool is_name_en(const SdePath& path) {
    return path.size() == 2 && path[0].key == "name" && !path[1].element && path[1].key == "en";
  }

  std::optional<std::string> on_open(const SdePath& path, SdeOpen kind) override {
    if (path.empty()) {
      if (kind == SdeOpen::Object) return std::nullopt;
      return std::string("invalid type: sequence, expected a type record");
    }
    if (is_name_en(path)) type.name.reset();  // a later `en` that is no string
    return std::nullopt;
  }

  std::optional<std::string> on_scalar(const SdePath& path, const SdeScalar& value) override {
    if (path.empty()) return fmt::format("invalid type: {}, expected a type record", value.type_name());
    if (is_name_en(path)) {
      if (value.kind == SdeScalar::Kind::String) {
        type.name = std::string(value.text);
      } else {
        type.name.reset();
      }
      return std::nullopt;
    }
    if (path.size() != 1) return std::nullopt;  // inside a field of the wrong kind
    const std::string& key = path[0].key;
    if (key == "_key") type.type_id = value.as_i64();
    else if (key == "groupID") type.group_id = value.as_i64();
    else if (key == "published") type.published = value.is_true();
    else if (key == "marketGroupID") type.market_group_id = value.as_i64();
    else if (key == "volume") type.volume = value.as_f64();
    else if (key == "metaGroupID") type.meta_group_id = value.as_i64();
    else if (key == "portionSize") type.portion_size = value.as_i64();
    else if (key == "variationParentTypeID") type.variation_parent_type_id = value.as_i64();
    else if (key == "metaLevel") type.meta_level = value.as_i64();
    else if (key == "mass") type.mass = value.as_f64();
    return std::nullopt;
  }
};

}  // namespace

std::expected<TypeLine, std::string> TypeLine::deserialize(std::string_view line) {
  TypeLineHandler handler;
  if (auto read = read_sde_record(line, handler); !read) return std::unexpected(read.error());
  return std::move(handler.type);
}

}  // namespace brelvix::core
