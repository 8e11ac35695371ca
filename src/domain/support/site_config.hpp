// The product site's configuration as the pages use it: the support character and the
// community invite link read from `app.json`, the rule that shows the support character only
// under the name ESI confirmed, and the choice of the pilot whose client opens its info.
//
// `app.json`: {"support": {"name": "…", "character_id": 123}, "community_invite_link": "…"}.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct SupportCharacter {
  std::string name;
  int64_t character_id = 0;
  friend bool operator==(const SupportCharacter&, const SupportCharacter&) = default;
};

struct SiteConfig {
  std::optional<SupportCharacter> support;
  std::optional<std::string> community_link;
};

// From the stored `config` object; members of the wrong type read as missing.
SiteConfig read_site_config(const nlohmann::json& config);

// The support character to show: only one whose id ESI confirmed under the same name (trimmed,
// lower-cased), so a site that names someone else's id never gets their ISK.
std::optional<SupportCharacter> resolve_support_name(const std::optional<SupportCharacter>& support,
                                                     std::optional<int64_t> confirmed_id,
                                                     std::optional<std::string_view> confirmed_name);

// The trimmed text when it is a Discord invite address with a code of 1 to 32 letters,
// digits and "-".
std::optional<std::string> community_invite_link(std::string_view text);

// Copies `esi_id`, `esi_name` and `esi_at` of `previous` (null when missing) into `next`.
void carry_support_name_check(bool carry, const nlohmann::json& previous, nlohmann::json& next);

struct DonationCandidate {
  std::string name;
  bool main = false;
  bool can_open = false;  // signed in and allowed to open windows in the client
};

struct DonationChoice {
  enum class Kind { Nobody, Use, NoPermission };
  Kind kind = Kind::Nobody;
  size_t index = 0;
  friend bool operator==(const DonationChoice&, const DonationChoice&) = default;
};

// Among the candidates with a running client (names trimmed, ASCII case ignored), main pilots
// first: the first that can open, else the first without permission, else nobody.
DonationChoice order_pilots_for_donation(const std::vector<DonationCandidate>& candidates,
                                         const std::vector<std::string>& client_names);

}  // namespace brelvix::domain
