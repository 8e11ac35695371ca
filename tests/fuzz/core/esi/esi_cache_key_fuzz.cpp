// Cache keys and query strings are built from paths and pairs that users type (`get -p`):
// "\n" splits the input into a path and pairs, "=" a pair into its name and value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/form_encoding.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/esi_memory_cache.hpp"
#include "core/esi/esi_paging.hpp"
#include "core/esi/name_order.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::core;
  namespace base = brelvix::base;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t line = text.find('\n');
  std::string path = esi_request_path(text.substr(0, line));
  base::QueryPairs pairs;
  for (std::string_view rest = line == std::string_view::npos ? "" : text.substr(line + 1); !rest.empty();) {
    size_t end = rest.find('\n');
    std::string_view pair = rest.substr(0, end);
    size_t eq = pair.find('=');
    pairs.emplace_back(std::string(pair.substr(0, eq)), eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1)));
    rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
  }
  std::string key = esi_cache_key("", path, pairs);
  if (!key.starts_with(path + "?")) __builtin_trap();
  for (char c : base::www_form_urlencode(pairs) + base::percent_encode(text)) {
    if (c == ' ' || c == '\n' || c == '#') __builtin_trap();
  }
  (void)remove_page_param(pairs);
  (void)compare_names_ignoring_case(text, path);
  return 0;
}
