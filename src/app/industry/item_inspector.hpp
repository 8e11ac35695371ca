// The item inspector beside the Build list: what one run costs and earns, its materials, what
// the market takes, what limits the daily output, the blueprint, who can build it and a form
// that adds runs to the build plan. Also the builder chips and the blueprint badge that the
// Build list and the Supply tab show.
#pragma once

#include <span>
#include <string>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

// `share` is the player's share of the hub's daily sales (a fraction), read once per page.
std::string render_industry_inspector(const domain::CostedItem& item, const domain::IndustryScanResult& result,
                                      double share);

// The first three names as chips, then one "+N" chip titled with the rest.
std::string render_builder_chips(std::span<const std::string> names);

struct BlueprintBadge {
  std::string text;  // not escaped
  std::string css_class;  // "good" for an owned blueprint, else empty
};
BlueprintBadge format_blueprint_badge(const domain::CostedItem& item);

}  // namespace brelvix::app
