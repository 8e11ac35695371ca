#include "core/sde/sde_element.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

namespace brelvix::core {
namespace {

using simdjson::dom::element_type;

// Rewrites the events of an nlohmann reading as JSON text that simdjson reads to the same
// values: keys in their order (a repeated key stays repeated), integers as integers, floating
// values with a fraction or exponent, strings escaped again. nlohmann reads some lines that
// simdjson refuses (a byte order mark before the value, an integer beyond 64 bits, nesting
// deeper than simdjson's default), and its message is the error text of every line it refuses.
class NormalizingSax final : public nlohmann::json_sax<Json> {
 public:
  explicit NormalizingSax(std::string& out) : out_(out) {}
  const std::optional<std::string>& error() const { return error_; }

  bool null() override { return literal("null"); }
  bool boolean(bool value) override { return literal(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return literal(fmt::format("{}", value)); }
  bool number_unsigned(number_unsigned_t value) override { return literal(fmt::format("{}", value)); }
  bool number_float(number_float_t value, const string_t&) override {
    std::string text = fmt::format("{}", value);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return literal(text);
  }
  bool string(string_t& value) override {
    separate();
    quote(value);
    return true;
  }
  bool binary(binary_t&) override { return literal("null"); }
  bool start_object(std::size_t) override { return open('{'); }
  bool start_array(std::size_t) override { return open('['); }
  bool end_object() override { return close('}'); }
  bool end_array() override { return close(']'); }
  bool key(string_t& key) override {
    separate();
    quote(key);
    out_ += ':';
    after_key_ = true;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    if (!error_) error_ = error.what();
    return false;
  }

 private:
  void separate() {
    if (after_key_) {
      after_key_ = false;
    } else if (!first_.empty()) {
      if (!first_.back()) out_ += ',';
      first_.back() = false;
    }
  }
  bool literal(std::string_view text) {
    separate();
    out_ += text;
    return true;
  }
  bool open(char bracket) {
    separate();
    out_ += bracket;
    first_.push_back(true);
    return true;
  }
  bool close(char bracket) {
    out_ += bracket;
    first_.pop_back();
    return true;
  }
  void quote(std::string_view text) {
    out_ += '"';
    for (char c : text) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        out_ += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }

  std::string& out_;
  std::vector<bool> first_;
  bool after_key_ = false;
  std::optional<std::string> error_;
};

}  // namespace

std::string_view sde_type_name(const SdeElement& value) {
  switch (value.type()) {
    case element_type::ARRAY:
      return "sequence";
    case element_type::OBJECT:
      return "map";
    case element_type::STRING:
      return "string";
    case element_type::BOOL:
      return "boolean";
    case element_type::NULL_VALUE:
      return "null";
    default:
      return "number";
  }
}

Json sde_element_json(const SdeElement& value) {
  switch (value.type()) {
    case element_type::ARRAY: {
      Json array = Json::array();
      SdeJsonAccess<SdeElement>::each_element(value, [&](const SdeElement& element) {
        array.push_back(sde_element_json(element));
      });
      return array;
    }
    case element_type::OBJECT: {
      Json object = Json::object();
      simdjson::dom::object fields = value.get_object().value_unsafe();
      for (simdjson::dom::key_value_pair field : fields) {
        object[std::string(field.key)] = sde_element_json(field.value);
      }
      return object;
    }
    case element_type::INT64:
      return value.get_int64().value_unsafe();
    case element_type::UINT64:
      return value.get_uint64().value_unsafe();
    case element_type::DOUBLE:
      return value.get_double().value_unsafe();
    case element_type::STRING:
      return std::string(value.get_string().value_unsafe());
    case element_type::BOOL:
      return value.get_bool().value_unsafe();
    default:
      return nullptr;
  }
}

std::expected<SdeElement, std::string> SdeLineParser::parse(std::string_view line) {
  fallback_.reset();
  SdeElement value;
  if (parser_.parse(line.data(), line.size()).get(value) == simdjson::SUCCESS) return value;
  normalized_.clear();
  NormalizingSax sax(normalized_);
  bool read = false;
  try {
    read = Json::sax_parse(line, &sax);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  if (sax.error()) return std::unexpected(*sax.error());
  if (!read) return std::unexpected(std::string("the line could not be parsed"));
  // Every bracket of the text may open one more level.
  fallback_.emplace();
  auto allocated = fallback_->allocate(normalized_.size(), std::max(normalized_.size(), simdjson::DEFAULT_MAX_DEPTH));
  if (allocated != simdjson::SUCCESS) return std::unexpected(std::string(simdjson::error_message(allocated)));
  auto reread = fallback_->parse(normalized_.data(), normalized_.size()).get(value);
  if (reread != simdjson::SUCCESS) return std::unexpected(std::string(simdjson::error_message(reread)));
  return value;
}

}  // namespace brelvix::core
