// Reads one JSON line straight into a typed record through the parser's event interface, so
// that the streamed files ("types.jsonl", "typeDogma.jsonl", "mapPlanets.jsonl") never become
// generic JSON values. The record's handler says which keys it reads; everything else is
// checked for syntax only, and a read key named twice in one object makes the line bad.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::core {

struct SdeScalar {
  enum class Kind { Null, Boolean, Integer, Unsigned, Float, String };
  Kind kind = Kind::Null;
  bool boolean = false;
  int64_t integer = 0;
  uint64_t unsigned_integer = 0;
  double floating = 0.0;
  std::string_view text{};

  // A number written without fraction or exponent that fits in a signed 64-bit value.
  std::optional<int64_t> as_i64() const;
  // Any number, as a double.
  std::optional<double> as_f64() const;
  bool is_true() const { return kind == Kind::Boolean && boolean; }
  // The JSON type's name, for error texts.
  std::string_view type_name() const;
};

enum class SdeOpen { Object, Array };

// One step from the line's own object down: a key, or an element of an array.
struct SdeSegment {
  std::string key;
  bool element = false;
};
using SdePath = std::vector<SdeSegment>;

enum class SdeKeyUse { Skip, Read, ReadUnique };

class SdeRecordHandler {
 public:
  virtual ~SdeRecordHandler() = default;
  // How a key of the object at `parent` is used; skipped values are never handed over.
  virtual SdeKeyUse key_use(const SdePath& parent, std::string_view key) const = 0;
  // A scalar, or the start of an object or array, at `path` (empty for the line's value). An
  // error text makes the line bad.
  virtual std::optional<std::string> on_scalar(const SdePath& path, const SdeScalar& value) = 0;
  virtual std::optional<std::string> on_open(const SdePath& path, SdeOpen kind) = 0;
};

// Parses the line into `handler`; the error is the parser's message or the handler's text.
std::expected<void, std::string> read_sde_record(std::string_view line, SdeRecordHandler& handler);

}  // namespace brelvix::core
