// The market's alerts for the notifier: an outbid buy or undercut sell order of a pilot at
// the home hub, with the price to beat, and a staple that is due for a new buy order. Each
// check builds its map afresh; which alerts were shown before is the notifier's business.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace brelvix::app {

struct AlertText {
  std::string title;
  std::string body;
  bool operator==(const AlertText&) const = default;
};

// By alert key: "order:{character}:{order}" or "staple:{type}".
using AlertMap = std::map<std::string, AlertText>;

struct OrderAlerts {
  AlertMap alerts;
  // The pilots whose orders weren't read this run, so that their alerts don't count as gone.
  std::set<int64_t> unchecked_pilots;
};

// Orders re-priced through the dashboard within the last 25 minutes are left alone. Never
// fails: an unreadable character store gives nothing at all.
OrderAlerts check_order_alerts();

// One alert per staple whose status is due; none when the evaluation fails.
AlertMap check_staple_alerts();

}  // namespace brelvix::app
