/*
 * Matches a system's scanned signatures with the chain links that touch it. Tying goes through the
 * links in order, and for each one collects the ids taken by the other links, picks a free
 * wormhole signature and writes it and its code onto a working copy. Two further functions compare
 * the signatures of a paste with the links and return the keys of those seen again or gone. The
 * caller's links change only through name_link_signature, which edits the link it is given.
 */
#include "domain/chain/signature_links.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "domain/chain/chain_graph.hpp"

namespace brelvix::domain {
namespace {

bool is_wormhole(const StarMap& map, int64_t system_id) {
  const StarSystem* system = map.system(system_id);
  return system && is_wormhole_system(*system);
}

// Links from each system to its chain's root in safe space; a system met in a later chain
// keeps the later depth, and one in no chain counts 0.
std::unordered_map<int64_t, int> chain_depths(std::span<const WhLink> links, const StarMap& map, double now) {
  std::unordered_map<int64_t, int> depths;
  for (const WhChain& chain : group_links_into_chains(links, now, {})) {
    for (const auto& [system, depth] : wh_chain_root(chain, map).systems) depths[system] = depth;
  }
  return depths;
}

int depth_of(const std::unordered_map<int64_t, int>& depths, int64_t system_id) {
  auto found = depths.find(system_id);
  return found == depths.end() ? 0 : found->second;
}

// The hole in this system is the far end's exit (a K162): a wormhole leading out to known
// space or deeper into the chain, or known space seen from further down the chain.
bool is_exit_side(bool this_wh, bool other_wh, int d_this, int d_other) {
  // From a wormhole at depth 2, a hole to a wormhole at depth 1 is the exit side, and so is any
  // hole to known space. A hole to an equal or greater depth isn't, which covers two wormholes in
  // no chain, both at 0.
  if (this_wh) return !(other_wh && d_this <= d_other);
  // A hole from known space into a wormhole is never the exit side, whatever the depths.
  return !other_wh && d_this > d_other;
}

// The view points into `signatures`. It is empty both for an unknown id and for a row without a
// code.
std::string_view code_of(std::span<const Signature> signatures, std::string_view sig_id) {
  for (const Signature& row : signatures) {
    if (row.sig_id == sig_id) return row.code;
  }
  return {};
}

// The set holds views of the rows' ids, so the rows must outlive it.
std::unordered_set<std::string_view> ids_of(std::span<const Signature> rows, bool coded_only) {
  std::unordered_set<std::string_view> ids;
  for (const Signature& row : rows) {
    if (!coded_only || !row.code.empty()) ids.insert(row.sig_id);
  }
  return ids;
}

}  // namespace

const std::string* sig_on_side(const WhLink& link, int64_t system_id) {
  if (system_id == link.a) return &link.sig_a;
  if (system_id == link.b) return &link.sig_b;
  return nullptr;
}

std::optional<std::string> pick_link_signature(std::span<const Signature> signatures,
                                               std::span<const std::string> used_ids, std::string_view other_label,
                                               const StarMap& map) {
  std::vector<const Signature*> free;
  for (const Signature& row : signatures) {
    if (row.grp == WORMHOLE_GROUP && std::ranges::find(used_ids, row.sig_id) == used_ids.end()) free.push_back(&row);
  }
  // A lone free signature is taken without a look at its code, even if that code leads to another
  // class.
  if (free.size() == 1) return free.front()->sig_id;
  const Signature* leads_there = nullptr;
  for (const Signature* row : free) {
    const WhType* type = map.wh_type(row->code);
    if (!type || wh_class_label(*type) != other_label) continue;
    // A second match means the code can't decide, so nothing is picked. With free codes leading to
    // C3, C3 and C5, the label "C3" gives none and "C5" gives the third.
    if (leads_there) return std::nullopt;
    leads_there = row;
  }
  if (!leads_there) return std::nullopt;
  return leads_there->sig_id;
}

std::vector<std::string> used_signature_ids(int64_t system_id, const LinkKey& self, std::span<const WhLink> links) {
  std::vector<std::string> used;
  for (const WhLink& other : links) {
    // The link itself is left out by key, so its own signature doesn't count as taken.
    const std::string* taken = other.key() == self ? nullptr : sig_on_side(other, system_id);
    if (taken && !taken->empty()) used.push_back(*taken);
  }
  return used;
}

std::optional<std::string> name_link_signature(WhLink& link, int64_t system_id,
                                               std::span<const Signature> signatures,
                                               std::span<const std::string> used_ids, const StarMap& map) {
  // Expects system_id to be an end of the link; any other id would be treated as end b.
  const StarSystem* other = map.system(link.a == system_id ? link.b : link.a);
  // An unknown far system gives an empty label, which no wormhole type's label equals, so then
  // only a lone free signature can be picked.
  auto picked = pick_link_signature(signatures, used_ids, other ? system_class_label(*other) : std::string(), map);
  if (!picked) return std::nullopt;
  link.set_sig(system_id, *picked);
  std::string_view code = code_of(signatures, *picked);
  if (!code.empty()) link.set_code(code, map);
  return picked;
}

std::vector<SignatureTie> tie_signatures_to_links(int64_t system_id, std::span<const WhLink> links,
                                                  std::span<const Signature> signatures, const StarMap& map,
                                                  double now) {
  std::unordered_map<int64_t, int> depths = chain_depths(links, map, now);
  // The working copy, so that a signature given to one link counts as used for the next.
  std::vector<WhLink> working(links.begin(), links.end());
  std::vector<SignatureTie> ties;
  for (WhLink& link : working) {
    const std::string* own = sig_on_side(link, system_id);
    // Skips links that don't touch the system and links whose end already has a signature.
    if (!own || !own->empty()) continue;
    // The used ids are read afresh from the working copy, so order matters. Take one signature
    // coded for C3 and one without a code: a C3 link visited first takes the coded one and leaves
    // the other as the lone pick for a C5 link. With the C5 link first, that link gets nothing and
    // isn't visited again.
    auto picked = name_link_signature(link, system_id, signatures, used_signature_ids(system_id, link.key(), working),
                                      map);
    if (!picked) continue;
    int64_t other = link.a == system_id ? link.b : link.a;
    // A code already on the signature is never replaced by K162; the exit side is worked out only
    // for a signature without one.
    bool marks_exit_side = code_of(signatures, *picked).empty() &&
                           is_exit_side(is_wormhole(map, system_id), is_wormhole(map, other),
                                        depth_of(depths, system_id), depth_of(depths, other));
    if (marks_exit_side) link.set_code(EXIT_SIDE_CODE, map);
    ties.push_back({link, *picked, marks_exit_side});
  }
  return ties;
}

std::vector<LinkKey> collapsed_links_seen_again(int64_t system_id, std::span<const Signature> rows,
                                                std::span<const WhLink> links) {
  std::unordered_set<std::string_view> pasted = ids_of(rows, false);
  std::vector<LinkKey> keys;
  for (const WhLink& link : links) {
    const std::string* own = sig_on_side(link, system_id);
    // Any pasted row counts here, with or without a code. Links with another note, "wh-gone"
    // included, are passed over.
    if (own && link.note == NOTE_PROBABLY_COLLAPSED && pasted.contains(*own)) keys.push_back(link.key());
  }
  return keys;
}

std::vector<LinkKey> links_on_vanished_signatures(int64_t system_id, std::span<const Signature> vanished,
                                                  std::span<const WhLink> links) {
  // Only signatures with a code count as gone, so a vanished row without one leaves its link
  // alone.
  std::unordered_set<std::string_view> gone = ids_of(vanished, true);
  std::vector<LinkKey> keys;
  for (const WhLink& link : links) {
    const std::string* own = sig_on_side(link, system_id);
    if (own && !own->empty() && gone.contains(*own) && link.note != NOTE_WH_GONE) keys.push_back(link.key());
  }
  std::ranges::sort(keys);
  // std::unique removes only neighbouring repeats, so it depends on the sort before it.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

}  // namespace brelvix::domain
