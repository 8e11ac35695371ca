// The readers of the wiki's answers over any JSON: a parse answer becomes a storable page or a
// refusal with the wiki's message, and every reader of stored values and lists answers.
#include <cstddef>
#include <cstdint>

#include "app/wiki/wiki_answers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::app;
  auto value = nlohmann::json::parse(data, data + size, nullptr, false);
  auto page = read_parse_answer(value, "Asked Title");
  if (page) {
    WikiPage stored = read_wiki_page(*page, "Asked Title");
    if (*page != nlohmann::json({{"title", stored.title}, {"wikitext", stored.wikitext}})) __builtin_trap();
  } else if (!page.error().message.starts_with("EVE University wiki: ")) {
    __builtin_trap();
  }
  (void)read_wiki_page(value, "Asked Title");
  (void)stored_missing_message(value);
  for (const char* list : {"prefixsearch", "search"}) (void)wiki_query_titles(value, list);
  (void)json_text_elements(value);
  return 0;
}
