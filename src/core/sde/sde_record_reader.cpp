/*
 * Reads one JSON line as a stream of parser events and passes its values to a handler, each with
 * the path that leads to it, without building a document. `RecordSax` keeps a stack of open
 * containers and the current path, asks the handler about each key, and passes over what it
 * declines. Returning false from an event stops the parser, so the first error text ends the line.
 */
#include "core/sde/sde_record_reader.hpp"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace brelvix::core {
namespace {

using Json = nlohmann::json;

class RecordSax final : public nlohmann::json_sax<Json> {
 public:
  explicit RecordSax(SdeRecordHandler& handler) : handler_(handler) {}

  const std::optional<std::string>& error() const { return error_; }

  bool null() override { return scalar(SdeScalar{}); }
  bool boolean(bool value) override { return scalar(SdeScalar{.kind = SdeScalar::Kind::Boolean, .boolean = value}); }
  bool number_integer(number_integer_t value) override {
    return scalar(SdeScalar{.kind = SdeScalar::Kind::Integer, .integer = value});
  }
  bool number_unsigned(number_unsigned_t value) override {
    return scalar(SdeScalar{.kind = SdeScalar::Kind::Unsigned, .unsigned_integer = value});
  }
  bool number_float(number_float_t value, const string_t&) override {
    return scalar(SdeScalar{.kind = SdeScalar::Kind::Float, .floating = value});
  }
  bool string(string_t& value) override { return scalar(SdeScalar{.kind = SdeScalar::Kind::String, .text = value}); }
  bool binary(binary_t&) override { return scalar(SdeScalar{}); }

  bool start_object(std::size_t) override { return open(SdeOpen::Object); }
  bool start_array(std::size_t) override { return open(SdeOpen::Array); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& key) override {
    // Skipped containers get no frame, so `frames_.back()` would be the object around them, and
    // the handler must not be asked about keys inside.
    if (skip_depth_ > 0) return true;
    Frame& frame = frames_.back();
    // `path_` leads to the object that holds the key; the key itself is added only when its value
    // arrives.
    SdeKeyUse use = handler_.key_use(path_, key);
    skip_next_ = use == SdeKeyUse::Skip;
    if (use == SdeKeyUse::ReadUnique) {
      for (const std::string& seen : frame.unique_keys) {
        if (seen == key) return fail(fmt::format("duplicate field `{}`", key));
      }
      // The list belongs to one open object, so the same key may appear again in a sibling object.
      // Keys with any other use are not checked and may repeat.
      frame.unique_keys.push_back(key);
    }
    frame.key = key;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    if (!error_) error_ = error.what();
    return false;
  }

 private:
  struct Frame {
    bool array = false;
    std::string key;
    std::vector<std::string> unique_keys;
  };

  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // The step to the value now arriving.
  void enter() {
    if (frames_.empty()) return;
    const Frame& frame = frames_.back();
    // In {"a":[5]} the array arrives at path "a", and the 5 one array step below it.
    path_.push_back(frame.array ? SdeSegment{{}, true} : SdeSegment{frame.key, false});
  }
  void leave() {
    if (!path_.empty()) path_.pop_back();
  }

  // True when the value now arriving is skipped; a skipped container is followed to its end.
  bool skipping(bool opens) {
    // With "a" skipped in {"a":{"b":[1]},"c":2}, the depth goes 1, 2, 1, 0, and "c" is the next
    // key the handler sees.
    if (skip_depth_ > 0) {
      if (opens) ++skip_depth_;
      return true;
    }
    if (!skip_next_) return false;
    // Cleared at once, as the mark holds for one value only; the depth takes over if that value is
    // a container.
    skip_next_ = false;
    if (opens) skip_depth_ = 1;
    return true;
  }

  bool scalar(const SdeScalar& value) {
    if (skipping(false)) return true;
    enter();
    auto problem = handler_.on_scalar(path_, value);
    leave();
    return problem ? fail(std::move(*problem)) : true;
  }

  bool open(SdeOpen kind) {
    if (skipping(true)) return true;
    enter();
    if (auto problem = handler_.on_open(path_, kind)) return fail(std::move(*problem));
    // The step added by `enter` stays on the path while the container is open; `close` removes it.
    frames_.push_back(Frame{kind == SdeOpen::Array, {}, {}});
    return true;
  }

  bool close() {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    frames_.pop_back();
    // The line's own value has no step of its own.
    if (!frames_.empty()) leave();
    return true;
  }

  SdeRecordHandler& handler_;
  std::vector<Frame> frames_;
  SdePath path_;
  std::optional<std::string> error_;
  bool skip_next_ = false;
  int skip_depth_ = 0;
};

}  // namespace

std::optional<int64_t> SdeScalar::as_i64() const {
  if (kind == Kind::Integer) return integer;
  // Without this bound the cast would turn 9223372036854775808 into a negative number.
  if (kind == Kind::Unsigned && unsigned_integer <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return static_cast<int64_t>(unsigned_integer);
  }
  return std::nullopt;
}

std::optional<double> SdeScalar::as_f64() const {
  switch (kind) {
    case Kind::Integer:
      // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
      return static_cast<double>(integer);
    case Kind::Unsigned:
      return static_cast<double>(unsigned_integer);
    case Kind::Float:
      return floating;
    default:
      return std::nullopt;
  }
}

std::string_view SdeScalar::type_name() const {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Boolean:
      return "boolean";
    case Kind::String:
      return "string";
    default:
      return "number";
  }
}

// Values reach the handler while the line is still being parsed, so after an error it may already
// hold part of a record, which the caller must not use as a whole one.
std::expected<void, std::string> read_sde_record(std::string_view line, SdeRecordHandler& handler) {
  RecordSax sax(handler);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(line, &sax);
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  // Looked at before `parsed`, which is false for a handler's refusal as well as for bad JSON and
  // carries no cause.
  if (sax.error()) return std::unexpected(*sax.error());
  if (!parsed) return std::unexpected(std::string("the line could not be parsed"));
  return {};
}

}  // namespace brelvix::core
