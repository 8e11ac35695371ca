// The previews' settings are read back from the database as JSON of any shape.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/previews/preview_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::domain;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return 0;
  PreviewSettings settings = parse_preview_settings(value);
  // Whatever was stored, the record is normalised and survives its own stored form.
  if (settings.v != 3 || settings.width < PREVIEW_MIN_WIDTH || settings.width > PREVIEW_MAX_WIDTH) __builtin_trap();
  if (deserialize_preview_settings(serialize_preview_settings(settings)) != settings) __builtin_trap();
  if (auto strict = deserialize_preview_settings(value)) {
    if (deserialize_preview_settings(serialize_preview_settings(*strict)) != *strict) __builtin_trap();
  }
  return 0;
}
