// The Fit tab's stored fit and a posted calc form, any text: the document stored for the form
// reads back with the posted fit and pilot and with limits that are never negative.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "domain/fitting/fitting_last.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The stored document, then the five posted fields, one a line.
  std::vector<std::string> parts;
  size_t start = 0;
  while (parts.size() < 6) {
    size_t end = input.find('\n', start);
    parts.emplace_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  parts.resize(6);
  auto stored = nlohmann::json::parse(parts[0], nullptr, false);
  if (stored.is_discarded()) stored = nullptr;
  FitCalcForm form{parts[1], parts[2], parts[3], parts[4], parts[5]};
  // Posted forms reach the store as UTF-8 (the form reader replaces other bytes).
  std::string written = next_fitting_last(stored, form).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  FittingLast next = read_fitting_last_value(nlohmann::json::parse(written));
  if (!brelvix::base::is_valid_utf8(*form.eft) || !brelvix::base::is_valid_utf8(*form.pilot)) return 0;
  if (next.eft != form.eft || next.pilot != form.pilot) std::abort();
  if (!(next.options.max_each >= 0) || !(next.options.budget >= 0)) std::abort();
  return 0;
}
