// Feeds one input to the previews page's settings form as a posted body: the pairs read as
// the server reads them, every value through the hotkey reader, and the form applied to the
// stored defaults. What the form lets through must store and read back, and every hotkey it
// keeps must read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/server/form_reader.hpp"
#include "domain/previews/preview_hotkeys.hpp"
#include "domain/previews/preview_settings_form.hpp"

using namespace brelvix;

namespace {

void check_combination(std::string_view text) {
  auto read = domain::parse_hotkey_text(text);
  if (!read) return;
  uint32_t key = read->virtual_key;
  bool known = (key >= 0x70 && key <= 0x87) || (key >= 0x41 && key <= 0x5A) || (key >= 0x30 && key <= 0x39);
  if (!known || (read->modifiers & ~0x7u)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  app::FormPairs pairs = app::read_form_pairs(body);
  for (const auto& [name, value] : pairs) check_combination(value);
  auto applied = domain::apply_preview_settings_form(domain::preview_settings_default(), pairs);
  if (!applied) return 0;
  domain::PreviewSettings settings = domain::normalize_preview_settings(*applied);
  for (const std::string& text : {settings.next_key, settings.prev_key}) {
    if (!text.empty() && !domain::parse_hotkey_text(text)) __builtin_trap();
  }
  for (const auto& [client, text] : settings.keys) {
    if (text.empty() || !domain::parse_hotkey_text(text)) __builtin_trap();
  }
  auto stored = domain::deserialize_preview_settings(domain::serialize_preview_settings(settings));
  if (!stored || !(*stored == settings)) __builtin_trap();
  return 0;
}
