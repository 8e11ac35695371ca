/*
 * Turns the reads that a scan couldn't make into sentences and a warning panel. The panel takes
 * the gaps first and then the notes, drops repeats and escapes last. The two remaining helpers
 * collect the gaps of a scan or ask whether one kind of read was left out.
 */
#include "app/industry/pilot_read_gaps.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/format.hpp"
#include "domain/access/scope_groups.hpp"
#include "domain/industry/scan_steps.hpp"

namespace brelvix::app {

using domain::PilotReadGap;

// Plain text with pilot names and error texts as they came, so a caller that puts it in a page has
// to escape it.
std::string pilot_read_gap_sentence(const PilotReadGap& gap) {
  switch (gap.cause) {
    case PilotReadGap::Cause::needs_login:
      return fmt::format("{} needs a new login.", gap.pilot);
    case PilotReadGap::Cause::login_unusable:
      return fmt::format("Couldn't use {}'s login.", gap.pilot);
    // Leaves the switch for the longer sentence below, which first looks up the permission's
    // group.
    case PilotReadGap::Cause::missing_scope:
      break;
    case PilotReadGap::Cause::failed:
      return fmt::format("{} {}: {}", gap.pilot, gap.read, gap.error);
  }
  // Null for a scope that belongs to no group, which then gets general words.
  const domain::ScopeGroup* group = domain::scope_group_of(gap.scope);
  const std::string lacks = group ? fmt::format("the {} permission", group->label)
                                  : std::string("the permission to read them");
  return fmt::format("{} {}: not read, as the login lacks {}. Update on EVE, on EVE access, grants it.", gap.pilot,
                     gap.read, lacks);
}

std::string render_read_gaps_panel(std::span<const PilotReadGap> gaps, std::span<const std::string> notes) {
  std::vector<std::string> sentences;
  for (const PilotReadGap& gap : gaps) sentences.push_back(pilot_read_gap_sentence(gap));
  sentences.insert(sentences.end(), notes.begin(), notes.end());
  domain::remove_consecutive_repeats(sentences);
  if (sentences.empty()) return {};
  // A line each: ESI's sentences end without a full stop.
  for (std::string& sentence : sentences) sentence = base::escape_html(sentence);
  return fmt::format(R"(<section class="panel"><div class="body"><p class="warnc">{}</p></div></section>)",
                     fmt::join(sentences, "<br>"));
}

std::vector<PilotReadGap> industry_read_gaps(const domain::IndustryScanResult& result) {
  std::vector<PilotReadGap> gaps;
  for (const domain::IndustryPilot& pilot : result.pilots) {
    gaps.insert(gaps.end(), pilot.unread.begin(), pilot.unread.end());
  }
  return gaps;
}

// False for a scan without pilots.
bool industry_read_left_out(const domain::IndustryScanResult& result, std::string_view read) {
  return std::ranges::any_of(result.pilots, [&](const domain::IndustryPilot& pilot) { return pilot.left_out(read); });
}

}  // namespace brelvix::app
