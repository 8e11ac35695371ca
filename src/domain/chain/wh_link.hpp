// WhLink: one known wormhole connection between two solar systems, keyed by the ordered pair
// of system ids, with its expiry rule and the small edits that signatures, codes and the
// player's marks make to it. Storage lives in the live feature; this is the record alone.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "domain/chain/star_map.hpp"

namespace brelvix::domain {

inline constexpr double DEFAULT_LINK_LIFE = 86400;
inline constexpr std::string_view NOTE_WH_GONE = "wh-gone";
inline constexpr std::string_view NOTE_PROBABLY_COLLAPSED = "probably-collapsed";

// (a, b) with a the smaller system id.
struct LinkKey {
  int64_t a = 0;
  int64_t b = 0;
  // By a, then b.
  friend auto operator<=>(const LinkKey&, const LinkKey&) = default;
};

// The key of two systems in either order.
LinkKey link_key(int64_t one, int64_t other);

struct LinkKeyHash {
  size_t operator()(const LinkKey& key) const {
    return std::hash<int64_t>{}(key.a) * 1000003u ^ std::hash<int64_t>{}(key.b);
  }
};

struct WhLink {
  int64_t a = 0;
  int64_t b = 0;
  // "wormhole", "unconfirmed", or whatever chain text brought.
  std::string kind;
  // Unix seconds with a fraction.
  double first_seen = 0;
  double last_seen = 0;
  int64_t character_id = 0;
  std::optional<double> eol_at;
  // At most one of the two mass marks is set.
  bool critical = false;
  bool reduced = false;
  // Free text, or the markers NOTE_WH_GONE and NOTE_PROBABLY_COLLAPSED.
  std::string note;
  std::string code;
  std::string sig_a;
  std::string sig_b;
  // The whole lifetime counted from first_seen, in seconds.
  double life = DEFAULT_LINK_LIFE;

  LinkKey key() const { return {a, b}; }
  // An end-of-life mark leaves at most four more hours.
  double expires_at() const;
  bool live_at(double now) const { return now < expires_at(); }
  // The wormhole type of a signature's code; unknown codes change nothing, and a type that
  // leads nowhere in particular never replaces a known code.
  void set_code(std::string_view new_code, const StarMap& map);
  // The signature of the hole in that system: `sig_a` for system a, `sig_b` otherwise.
  void set_sig(int64_t system_id, std::string sig_id);
  void mark_gone();
  // Never overwrites "wh-gone".
  void mark_probably_collapsed();

  friend bool operator==(const WhLink&, const WhLink&) = default;
};

// The links of memory, without order.
using LinkMap = std::unordered_map<LinkKey, WhLink, LinkKeyHash>;

// The mass that has gone through one link.
struct LinkMassTally {
  std::optional<double> total_mass;
  std::optional<double> jump_mass;
  double mass_through = 0;
  size_t ship_count = 0;

  static LinkMassTally make(std::span<const double> ship_masses, std::optional<double> total_mass,
                            std::optional<double> jump_mass);
};

// The links whose note is not exactly "wh-gone", in the given order.
std::vector<WhLink> live_links_without_gone(std::span<const WhLink> links);

}  // namespace brelvix::domain
