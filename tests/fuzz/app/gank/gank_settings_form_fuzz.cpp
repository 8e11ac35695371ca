// The gank watch settings form of any body: reading never crashes and every setting it stores
// is within its bounds, the managed pilots once each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "app/gank/gank_settings_actions.hpp"

using namespace brelvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  app::FormPairs form = app::read_form_pairs(body);
  for (bool store_read : {true, false}) {
    domain::Cfg cfg;
    cfg.jumps = -7;  // a hand-edited value is held within bounds too
    std::optional<std::vector<int64_t>> stored;
    if (store_read) stored = std::vector<int64_t>{1, 2, 3};
    app::apply_gank_settings_form(cfg, form, stored);
    if (cfg.jumps < 0 || cfg.jumps > 30 || cfg.days < 1 || cfg.days > 365) std::abort();
    if (cfg.min_group < 1 || cfg.min_group > 50 || cfg.alert_jumps < 0 || cfg.alert_jumps > 10) std::abort();
    if (cfg.alert_hours < 1 || cfg.alert_hours > 24) std::abort();
    std::set<int64_t> distinct(cfg.characters.begin(), cfg.characters.end());
    if (distinct.size() != cfg.characters.size()) std::abort();
    if (!cfg.center.empty() && (cfg.center.front() == ' ' || cfg.center.back() == ' ')) std::abort();
  }
  return 0;
}
