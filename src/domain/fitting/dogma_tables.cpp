#include "domain/fitting/dogma_tables.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "domain/fitting/unicode_lower.hpp"

namespace brelvix::domain {
namespace {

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
    return key_ == ModifierKey::other || optional;  // absent and null read alike
  }
  bool boolean(bool) override { return skipping() || (in_value() && key_ == ModifierKey::other); }
  bool number_integer(number_integer_t value) override {
    if (skipping()) return true;
    return in_value() && store_integer(value);
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (skipping()) return true;
    if (!in_value()) return false;
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return key_ == ModifierKey::other;
    }
    return store_integer(static_cast<int64_t>(value));
  }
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
    constexpr unsigned required = (1u << static_cast<unsigned>(ModifierKey::domain)) |
                                  (1u << static_cast<unsigned>(ModifierKey::func));
    if ((seen_ & required) != required) return false;
    modifiers.push_back(std::move(current_));
    depth_ = 1;
    return true;
  }
  bool start_array(std::size_t) override {
    if (skipping() || (in_value() && key_ == ModifierKey::other)) return ++skip_depth_, true;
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
      default: return false;
    }
  }

  int depth_ = 0;  // 0 outside, 1 in the list, 2 in a modifier object
  int skip_depth_ = 0;  // nesting inside the value of a key that is not read
  bool expecting_value_ = false;
  ModifierKey key_ = ModifierKey::other;
  unsigned seen_ = 0;
  Modifier current_;
};

}  // namespace

int64_t saturating_i64(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

std::optional<std::vector<Modifier>> parse_modifiers(std::string_view json_text) {
  ModifierListReader reader;
  try {
    if (!nlohmann::json::sax_parse(json_text, &reader) || !reader.complete) return std::nullopt;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return std::move(reader.modifiers);
}

const double* TypeAttributes::find(int64_t attribute) const {
  auto it = std::lower_bound(values_.begin(), values_.end(), attribute,
                             [](const auto& entry, int64_t id) { return entry.first < id; });
  return it != values_.end() && it->first == attribute ? &it->second : nullptr;
}

double DogmaTables::type_attribute(int64_t type_id, int64_t attribute) const {
  return find_type_attribute(type_id, attribute).value_or(0.0);
}

std::optional<double> DogmaTables::find_type_attribute(int64_t type_id, int64_t attribute) const {
  auto it = type_attrs.find(type_id);
  if (it == type_attrs.end()) return std::nullopt;
  const double* value = it->second.find(attribute);
  if (!value) return std::nullopt;
  return *value;
}

bool DogmaTables::type_has_effect(int64_t type_id, int64_t effect_id) const {
  auto it = type_effects.find(type_id);
  return it != type_effects.end() &&
         std::find(it->second.begin(), it->second.end(), effect_id) != it->second.end();
}

std::optional<TypeGroup> DogmaTables::type_group(int64_t type_id) const {
  auto it = type_groups.find(type_id);
  if (it == type_groups.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string_view> DogmaTables::type_name(int64_t type_id) const {
  auto it = type_names.find(type_id);
  if (it == type_names.end()) return std::nullopt;
  return std::string_view(it->second);
}

void DogmaTables::add_type_attribute(int64_t type_id, int64_t attribute, double value) {
  type_attrs[type_id].values_.emplace_back(attribute, value);
}

void DogmaTables::finish_attributes() {
  for (auto& [type_id, attrs] : type_attrs) {
    auto& values = attrs.values_;
    std::stable_sort(values.begin(), values.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A pair listed twice keeps the value read later.
    std::vector<std::pair<int64_t, double>> unique;
    unique.reserve(values.size());
    for (const auto& entry : values) {
      if (!unique.empty() && unique.back().first == entry.first) unique.back() = entry;
      else unique.push_back(entry);
    }
    values = std::move(unique);
  }
}

void DogmaTables::add_type_info(int64_t type_id, const std::string& name, TypeGroup group,
                                std::optional<int64_t> meta_group, const std::string& group_name) {
  type_groups[type_id] = group;
  if (meta_group) meta_groups[type_id] = *meta_group;
  type_names[type_id] = name;
  group_names.try_emplace(group.group_id, group_name);
  types_by_name[unicode_lower(name)] = type_id;
}

void DogmaTables::add_variant(int64_t type_id, int64_t parent_id) {
  variant_parents[type_id] = parent_id;
  variants[parent_id].push_back(type_id);
}

}  // namespace brelvix::domain
