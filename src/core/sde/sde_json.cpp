#include "core/sde/sde_json.hpp"

#include <limits>

namespace brelvix::core {

std::optional<int64_t> sde_json_i64(const Json& value) {
  if (value.is_number_unsigned()) {
    auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

std::optional<double> sde_json_f64(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

bool sde_json_bool(const Json& value) { return value.is_boolean() && value.get<bool>(); }

std::optional<std::string> sde_json_name_en(const Json& value) {
  const Json* en = sde_member(value, "en");
  if (!en || !en->is_string()) return std::nullopt;
  return en->get<std::string>();
}

const Json* sde_member(const Json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto found = record.find(key);
  return found == record.end() ? nullptr : &*found;
}

std::optional<int64_t> sde_integer(const Json& record, std::string_view key) {
  const Json* value = sde_member(record, key);
  return value ? sde_json_i64(*value) : std::nullopt;
}

int64_t sde_integer_or(const Json& record, std::string_view key, int64_t fallback) {
  return sde_integer(record, key).value_or(fallback);
}

double sde_number_or(const Json& record, std::string_view key, double fallback) {
  const Json* value = sde_member(record, key);
  return value ? sde_json_f64(*value).value_or(fallback) : fallback;
}

std::optional<std::string> sde_string(const Json& record, std::string_view key) {
  const Json* value = sde_member(record, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<std::string> sde_english_name(const Json& record) {
  const Json* name = sde_member(record, "name");
  return name ? sde_json_name_en(*name) : std::nullopt;
}

std::optional<std::string> sde_localized_name(const Json& record, std::string_view key) {
  const Json* value = sde_member(record, key);
  if (!value) return std::nullopt;
  if (value->is_string()) {
    if (value->get_ref<const std::string&>().empty()) return std::nullopt;
    return value->get<std::string>();
  }
  auto en = sde_json_name_en(*value);
  if (!en || en->empty()) return std::nullopt;
  return en;
}

bool sde_flag(const Json& record, std::string_view key) {
  const Json* value = sde_member(record, key);
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  auto number = sde_json_i64(*value);
  return number && *number != 0;
}

std::optional<int64_t> sde_wormhole_class(const Json& record, std::string_view key) {
  auto number = sde_integer(record, key);
  if (!number || *number == 0) return std::nullopt;
  return number;
}

std::expected<Json, std::string> parse_sde_line(std::string_view line) {
  try {
    return Json::parse(line);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace brelvix::core
