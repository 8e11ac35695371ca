// The template finder and parameter splitter over any bytes; the first line names the template.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/missions/wiki_templates.hpp"

// Finds the calls of the named template in the text, traps on a range that is empty or runs past
// the text, then splits each call's parameters and walks its numbered values until none is
// returned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix::domain;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t line_end = input.find('\n');
  std::string_view name = input.substr(0, line_end);
  // Without a line break the whole input serves as both name and text.
  std::string_view text = line_end == std::string_view::npos ? input : input.substr(line_end + 1);
  for (const WikiTemplate& call : find_wiki_templates(text, name)) {
    if (call.start >= call.end || call.end > text.size()) __builtin_trap();
    TemplateParams params = split_template_params(call.params);
    NamedParamWalk walk(params.named);
    while (next_numbered_param_value(walk, "Rewards")) {
    }
  }
  return 0;
}
