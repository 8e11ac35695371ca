/*
 * Parses JSON with simdjson and falls back to nlohmann for text simdjson refuses. In the fallback,
 * nlohmann's parser drives NormalizingSax, which writes each event into normalized_ as plain JSON
 * text, and a second simdjson parser reads that text. The result is a simdjson element on either
 * path, and it lives in the parser that produced it, parser_ or fallback_.
 */
#include "core/json_dom_reader.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace brelvix::core {
namespace {

// Rewrites the events of an nlohmann reading as JSON text that simdjson reads to the same
// values: keys in their order (a repeated key stays repeated), integers as integers, floating
// values with a fraction or exponent, strings escaped again.
class NormalizingSax final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit NormalizingSax(std::string& out) : out_(out) {}
  const std::optional<std::string>& error() const { return error_; }

  bool null() override { return literal("null"); }
  bool boolean(bool value) override { return literal(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return literal(fmt::format("{}", value)); }
  bool number_unsigned(number_unsigned_t value) override { return literal(fmt::format("{}", value)); }
  // A whole value such as 1.0 is formatted as "1", which simdjson would read back as an integer;
  // the added ".0" keeps it floating. Text like "1e+20" already has its mark.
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
  // Keeps the first message; returning false stops the parse.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    if (!error_) error_ = error.what();
    return false;
  }

 private:
  // Called before every key and value to write the comma that may be due. For {"a":[1,2]} the key
  // "a" is first in its object and gets none, the array follows a key and gets none, 1 is first in
  // the array, and 2 gets the comma.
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
  // No separate() here: a closing bracket takes no comma before it, and an empty container closes
  // right after it opens.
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
  // One entry per open container, true until its first key or element is written; empty at the top
  // level, where no comma is due.
  std::vector<bool> first_;
  // Set between a key and its value, so that the value follows the colon directly and leaves
  // first_ alone.
  bool after_key_ = false;
  std::optional<std::string> error_;
};

}  // namespace

std::expected<simdjson::dom::element, std::string> JsonDomReader::parse(std::string_view text) {
  fallback_.reset();
  simdjson::dom::element value;
  if (parser_.parse(text.data(), text.size()).get(value) == simdjson::SUCCESS) return value;
  // clear() keeps the capacity for later texts. The sax object appends to this string by
  // reference, so it must start empty.
  normalized_.clear();
  NormalizingSax sax(normalized_);
  bool read = false;
  try {
    read = nlohmann::json::sax_parse(text, &sax);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  if (sax.error()) return std::unexpected(*sax.error());
  if (!read) return std::unexpected(std::string("the text could not be parsed"));
  // Every bracket of the text may open one more level.
  fallback_.emplace();
  // The depth limit is simdjson's default or the text's length, whichever is larger; a level takes
  // at least one byte, so nesting can't exceed it.
  auto allocated = fallback_->allocate(normalized_.size(), std::max(normalized_.size(), simdjson::DEFAULT_MAX_DEPTH));
  if (allocated != simdjson::SUCCESS) return std::unexpected(std::string(simdjson::error_message(allocated)));
  auto reread = fallback_->parse(normalized_.data(), normalized_.size()).get(value);
  if (reread != simdjson::SUCCESS) return std::unexpected(std::string(simdjson::error_message(reread)));
  return value;
}

}  // namespace brelvix::core
