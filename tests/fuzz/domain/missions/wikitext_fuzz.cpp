// The markup cleaner over any bytes: no crash, no undefined behaviour, no slow input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/missions/wikitext.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  brelvix::domain::clean_wikitext(text);
  brelvix::domain::replace_tag_with_newline(text, "<BR/>");
  return 0;
}
