#include "core/sde/dogma_reading.hpp"

#include <fmt/format.h>

#include "core/sde/sde_record_reader.hpp"

namespace brelvix::core {
namespace {

bool is_list(std::string_view key) { return key == "dogmaAttributes" || key == "dogmaEffects"; }

class DogmaLineHandler final : public SdeRecordHandler {
 public:
  DogmaLine dogma;

  SdeKeyUse key_use(const SdePath& parent, std::string_view key) const override {
    if (parent.empty()) return key == "_key" || is_list(key) ? SdeKeyUse::ReadUnique : SdeKeyUse::Skip;
    if (parent.size() == 2 && parent[1].element) {
      bool attributes = parent[0].key == "dogmaAttributes";
      bool known = attributes ? key == "attributeID" || key == "value" : key == "effectID" || key == "isDefault";
      return known ? SdeKeyUse::ReadUnique : SdeKeyUse::Skip;
    }
    return SdeKeyUse::Skip;
  }

  // Values nested in `_key` (of the wrong kind) or deep in a list record stay unread.
  static bool ignored(const SdePath& path) { return path.size() > 3 || (path.size() >= 2 && !is_list(path[0].key)); }

  std::optional<std::string> on_open(const SdePath& path, SdeOpen kind) override {
    if (ignored(path)) return std::nullopt;
    switch (path.size()) {
      case 0:
        if (kind == SdeOpen::Object) return std::nullopt;
        return std::string("invalid type: sequence, expected a dogma record");
      case 1:
        if (!is_list(path[0].key) || kind == SdeOpen::Array) return std::nullopt;
        return fmt::format("invalid type: map, expected a sequence for `{}`", path[0].key);
      case 2:
        if (kind != SdeOpen::Object) {
          return fmt::format("invalid type: sequence, expected a record in `{}`", path[0].key);
        }
        if (path[0].key == "dogmaAttributes") {
          dogma.attributes.emplace_back();
        } else {
          dogma.effects.emplace_back();
        }
        return std::nullopt;
      default:
        return std::nullopt;  // a field of the wrong kind stays absent
    }
  }

  std::optional<std::string> on_scalar(const SdePath& path, const SdeScalar& value) override {
    if (ignored(path)) return std::nullopt;
    switch (path.size()) {
      case 0:
        return fmt::format("invalid type: {}, expected a dogma record", value.type_name());
      case 1:
        if (path[0].key == "_key") {
          dogma.type_id = value.as_i64();
          return std::nullopt;
        }
        return fmt::format("invalid type: {}, expected a sequence for `{}`", value.type_name(), path[0].key);
      case 2:
        return fmt::format("invalid type: {}, expected a record in `{}`", value.type_name(), path[0].key);
      default:
        set_field(path[2].key, value);
        return std::nullopt;
    }
  }

 private:
  void set_field(std::string_view key, const SdeScalar& value) {
    if (key == "attributeID") dogma.attributes.back().attribute_id = value.as_i64();
    else if (key == "value") dogma.attributes.back().value = value.as_f64();
    else if (key == "effectID") dogma.effects.back().effect_id = value.as_i64();
    else if (key == "isDefault") dogma.effects.back().is_default = value.is_true();
  }
};

}  // namespace

std::expected<DogmaLine, std::string> DogmaLine::deserialize(std::string_view line) {
  DogmaLineHandler handler;
  if (auto read = read_sde_record(line, handler); !read) return std::unexpected(read.error());
  return std::move(handler.dogma);
}

}  // namespace brelvix::core
