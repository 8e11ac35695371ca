// How pasted signatures and chain links find each other: which wormhole signature names a
// link, which links a paste ties to its signatures (with the exit side of a hole marked
// "K162"), and which links a paste shows collapsed or back again. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/chain/probe_scanner.hpp"
#include "domain/chain/star_map.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::domain {

inline constexpr std::string_view EXIT_SIDE_CODE = "K162";

// The signature on the system's end of the link: `sig_a` for a, `sig_b` for b; null when the
// system is on neither end.
const std::string* sig_on_side(const WhLink& link, int64_t system_id);

// The one free wormhole signature, or else the one whose code leads to a class labelled
// `other_label`; none when that doesn't single one out.
std::optional<std::string> pick_link_signature(std::span<const Signature> signatures,
                                               std::span<const std::string> used_ids, std::string_view other_label,
                                               const StarMap& map);

// The signatures on the system's end of the links other than `self`.
std::vector<std::string> used_signature_ids(int64_t system_id, const LinkKey& self, std::span<const WhLink> links);

// Names the link's hole in `system_id` with the pick among the system's signatures (the
// other end's class label decides between several) and, when that signature has a code,
// gives the link the hole's type. The id picked, or none with the link unchanged.
std::optional<std::string> name_link_signature(WhLink& link, int64_t system_id,
                                               std::span<const Signature> signatures,
                                               std::span<const std::string> used_ids, const StarMap& map);

// A link of the system given a signature by a paste.
struct SignatureTie {
  // With the signature on the system's end and, when it is known, the hole's type.
  WhLink link;
  std::string sig_id;
  // The signature had no code and is the exit side of the hole: store "K162" on it.
  bool marks_exit_side = false;
};

// Gives each link of the system that has no signature on its end one of the system's
// signatures, visiting the links in the given order; `links` are the live links.
std::vector<SignatureTie> tie_signatures_to_links(int64_t system_id, std::span<const WhLink> links,
                                                  std::span<const Signature> signatures, const StarMap& map,
                                                  double now);

// The links noted "probably-collapsed" whose signature on the system's end is in the paste,
// in the given order.
std::vector<LinkKey> collapsed_links_seen_again(int64_t system_id, std::span<const Signature> rows,
                                                std::span<const WhLink> links);

// The links whose signature on the system's end vanished with a code on it, sorted, once
// each; links noted "wh-gone" are left alone.
std::vector<LinkKey> links_on_vanished_signatures(int64_t system_id, std::span<const Signature> vanished,
                                                  std::span<const WhLink> links);

}  // namespace brelvix::domain
