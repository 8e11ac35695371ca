// The nine permission groups that the sign-in's scopes fall into, as players think of them,
// and which of them a pilot lacks. The EVE access page lists the missing ones per pilot.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

struct ScopeGroup {
  std::string_view id;
  std::string_view label;
  std::string_view purpose;
  std::span<const std::string_view> scopes;
};

extern const std::array<ScopeGroup, 9> SCOPE_GROUPS;

// The groups of which at least one scope is not granted, in table order; every group when the
// pilot must log in again. Scope names compare byte for byte.
std::vector<const ScopeGroup*> scope_groups(const std::vector<std::string>& granted, bool needs_relogin);

// The group a scope falls into; none for a scope of the sign-in that no group lists.
const ScopeGroup* scope_group_of(std::string_view scope);

}  // namespace brelvix::domain
