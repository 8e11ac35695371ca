// The Mining tab's query and stored choices, any text: the kind is always one of the table's,
// and the document stored for the choices reads back as the same choices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "domain/fitting/mining_fits.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The stored document on the first line, then "name=value" lines of the query.
  size_t line_end = input.find('\n');
  auto stored = nlohmann::json::parse(input.substr(0, line_end), nullptr, false);
  if (stored.is_discarded()) stored = nullptr;
  FormQuery query;
  while (line_end != std::string_view::npos) {
    size_t start = line_end + 1;
    line_end = input.find('\n', start);
    std::string_view line = input.substr(start, line_end == std::string_view::npos ? std::string_view::npos : line_end - start);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    query.insert_or_assign(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
  }
  MiningChoices choices = read_mining_choices(query, stored);
  if (static_cast<size_t>(choices.kind) >= MINING_KINDS.size()) std::abort();
  if (!brelvix::base::is_valid_utf8(choices.ship_class) || !brelvix::base::is_valid_utf8(choices.pilot)) return 0;
  auto document = nlohmann::json::parse(mining_choices_document(choices).dump());
  if (read_mining_choices({}, document) != choices) std::abort();
  return 0;
}
