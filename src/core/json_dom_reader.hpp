// Large outside JSON (static data lines, ESI pages) read through simdjson's DOM with exactly
// nlohmann's acceptance, values and messages: text simdjson refuses is asked of nlohmann,
// whose message is the error, or whose reading is written back as JSON text that simdjson
// reads to the same values (nlohmann reads a byte order mark before the value, an integer
// beyond 64 bits and nesting deeper than simdjson's default; simdjson refuses them).
#pragma once

#include <simdjson.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::core {

// One reader per stream of documents: its buffers are sized once and reused.
class JsonDomReader {
 public:
  // The text's value, valid until the next call; or the message nlohmann gives for the text.
  std::expected<simdjson::dom::element, std::string> parse(std::string_view text);

 private:
  simdjson::dom::parser parser_;
  // Only for the rare text that needs the nlohmann reading; dropped at the next one.
  std::optional<simdjson::dom::parser> fallback_;
  std::string normalized_;
};

}  // namespace brelvix::core
