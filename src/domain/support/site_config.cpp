/*
 * Reads the support character and the invite link from the site's JSON, and decides whether that
 * character may be shown and which pilot's client is used for a donation. Reading only checks the
 * form; the character must still pass resolve_support_name with the confirmed id and name. The
 * functions hold no state and report unusable input as an empty optional or as Nobody.
 */
#include "domain/support/site_config.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

constexpr std::string_view SHORT_INVITE_PREFIX = "https://discord.gg/";
constexpr std::string_view REGULAR_INVITE_PREFIX = "https://discord.com/invite/";
constexpr size_t MAX_INVITE_CODE = 32;

bool is_invite_code_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

std::string folded_name(std::string_view name) { return base::utf8_lower(base::trim(name)); }

}  // namespace

SiteConfig read_site_config(const nlohmann::json& config) {
  SiteConfig site;
  const nlohmann::json* support = json_member(config, "support");
  if (support) {
    const std::string* name = json_text(*support, "name");
    auto id = json_integer(*support, "character_id");
    // Half an entry is dropped whole: a name without an id, or the reverse, leaves `support`
    // empty.
    if (name && id) site.support = SupportCharacter{*name, *id};
  }
  if (const std::string* link = json_text(config, "community_invite_link")) {
    site.community_link = community_invite_link(*link);
  }
  return site;
}

std::optional<SupportCharacter> resolve_support_name(const std::optional<SupportCharacter>& support,
                                                     std::optional<int64_t> confirmed_id,
                                                     std::optional<std::string_view> confirmed_name) {
  if (!support) return std::nullopt;
  // The blank check matters because a blank confirmed name would otherwise equal a blank
  // configured one.
  bool confirmed = confirmed_id && *confirmed_id == support->character_id && confirmed_name &&
                   !base::trim(*confirmed_name).empty();
  // `confirmed` is tested first, which guarantees that `confirmed_name` holds a value when it is
  // read.
  if (!confirmed || folded_name(*confirmed_name) != folded_name(support->name)) return std::nullopt;
  return support;
}

std::optional<std::string> community_invite_link(std::string_view text) {
  text = base::trim(text);
  std::string_view code;
  if (text.starts_with(SHORT_INVITE_PREFIX)) {
    code = text.substr(SHORT_INVITE_PREFIX.size());
  } else if (text.starts_with(REGULAR_INVITE_PREFIX)) {
    code = text.substr(REGULAR_INVITE_PREFIX.size());
  } else {
    return std::nullopt;
  }
  if (code.empty() || code.size() > MAX_INVITE_CODE) return std::nullopt;
  if (!std::all_of(code.begin(), code.end(), is_invite_code_char)) return std::nullopt;
  return std::string(text);
}

// With `carry` false `next` stays untouched. Otherwise it must be an object or null, because
// nlohmann::json throws when other kinds are indexed by key. Missing members are written as null,
// which also overwrites older values in `next`.
void carry_support_name_check(bool carry, const nlohmann::json& previous, nlohmann::json& next) {
  if (!carry) return;
  for (const char* key : {"esi_id", "esi_name", "esi_at"}) {
    const nlohmann::json* value = json_member(previous, key);
    next[key] = value ? *value : nlohmann::json();
  }
}

DonationChoice order_pilots_for_donation(const std::vector<DonationCandidate>& candidates,
                                         const std::vector<std::string>& client_names) {
  // Holds positions and not copies, because the result must point into the caller's list.
  std::vector<size_t> running;
  for (size_t i = 0; i < candidates.size(); ++i) {
    std::string_view name = base::trim(candidates[i].name);
    bool has_client = std::any_of(client_names.begin(), client_names.end(), [&](const std::string& client) {
      return base::equals_ignore_ascii_case(base::trim(client), name);
    });
    if (has_client) running.push_back(i);
  }
  // The stable sort keeps the candidates' own order among mains and among the rest.
  std::stable_sort(running.begin(), running.end(),
                   [&](size_t a, size_t b) { return candidates[a].main && !candidates[b].main; });
  // Permission outweighs being main: if a running main can't open windows and a running second
  // pilot can, the second is used. The front of the list is reported only when none of them can.
  for (size_t index : running) {
    if (candidates[index].can_open) return {DonationChoice::Kind::Use, index};
  }
  if (!running.empty()) return {DonationChoice::Kind::NoPermission, running.front()};
  // The index is 0 here too, so check `kind` before using it.
  return {};
}

}  // namespace brelvix::domain
