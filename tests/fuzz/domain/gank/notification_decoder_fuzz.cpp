// Notification types and texts of any shape: decoding never crashes, and every reference is a
// positive id listed once. The first line of the input is the type, the rest the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "domain/gank/notification_decoder.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t newline = input.find('\n');
  std::string_view type = input.substr(0, newline);
  std::string_view text = newline == std::string_view::npos ? "" : input.substr(newline + 1);
  DecodedNotice notice = notification_title(type, text);
  std::set<int64_t> ids;
  for (const auto& [label, id] : notice.references) {
    if (id <= 0 || !ids.insert(id).second) std::abort();
  }
  if (notice.has_amount && !(notice.amount > 0)) std::abort();
  humanize_notification_type(input);
  return 0;
}
