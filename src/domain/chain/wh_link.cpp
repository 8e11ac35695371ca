/*
 * Holds the rules by which a wormhole link ages and is marked. Expiry is worked out on demand from
 * first_seen, life and the end-of-life mark, so a change to one of them takes effect at once.
 */
#include "domain/chain/wh_link.hpp"

#include <algorithm>

namespace brelvix::domain {
namespace {

constexpr double EOL_GRACE = 14400;

}  // namespace

LinkKey link_key(int64_t one, int64_t other) { return {std::min(one, other), std::max(one, other)}; }

double WhLink::expires_at() const {
  double end = first_seen + life;
  // Marked 50000 s after first_seen, a default link ends at 64400 s; marked at 80000 s, it still
  // ends at 86400 s.
  if (eol_at) end = std::min(end, *eol_at + EOL_GRACE);
  return end;
}

void WhLink::set_code(std::string_view new_code, const StarMap& map) {
  const WhType* type = map.wh_type(new_code);
  if (!type) return;
  if (!type->target_class && !code.empty()) return;
  code = std::string(new_code);
  // Minutes become seconds; a missing or zero lifetime leaves the current life in place.
  if (type->lifetime_min && *type->lifetime_min != 0) life = *type->lifetime_min * 60;
}

void WhLink::set_sig(int64_t system_id, std::string sig_id) {
  (system_id == a ? sig_a : sig_b) = std::move(sig_id);
}

void WhLink::mark_gone() { note = NOTE_WH_GONE; }

void WhLink::mark_probably_collapsed() {
  if (note != NOTE_WH_GONE) note = NOTE_PROBABLY_COLLAPSED;
}

LinkMassTally LinkMassTally::make(std::span<const double> ship_masses, std::optional<double> total_mass,
                                  std::optional<double> jump_mass) {
  LinkMassTally tally{total_mass, jump_mass, 0, ship_masses.size()};
  for (double mass : ship_masses) tally.mass_through += mass;
  return tally;
}

std::vector<WhLink> live_links_without_gone(std::span<const WhLink> links) {
  std::vector<WhLink> kept;
  for (const WhLink& link : links) {
    if (link.note != NOTE_WH_GONE) kept.push_back(link);
  }
  return kept;
}

}  // namespace brelvix::domain
