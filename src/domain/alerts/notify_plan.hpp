// What the notifier toasts: the alerts that have appeared since its last run, grouped by title
// into one toast each. Pure.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelvix::domain {

struct NotifyAlert {
  std::string title;
  std::string body;
  bool operator==(const NotifyAlert&) const = default;
};

using NotifyAlerts = std::map<std::string, NotifyAlert>;

// The pilot id of "kind:{pilot}..." keys; none for a key without one.
std::optional<int64_t> alert_key_pilot(std::string_view key);

struct Toast {
  std::string title;
  std::string body;
  bool operator==(const Toast&) const = default;
};

// The alerts not among `previous` and not keyed to an unchecked pilot, by key; one toast per
// title with its first three bodies joined by " · ", in title order.
std::vector<Toast> notify_toasts(const NotifyAlerts& current, const std::set<std::string>& previous,
                                 const std::set<int64_t>& unchecked);

}  // namespace brelvix::domain
