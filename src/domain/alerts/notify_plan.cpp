/*
 * Picks the alerts that are new since the last run and folds them into one toast per title. The
 * key decides whether an alert is new and which pilot it belongs to; the title only decides which
 * toast its body joins.
 */
#include "domain/alerts/notify_plan.hpp"

#include "base/text.hpp"

namespace brelvix::domain {
namespace {

constexpr size_t BODIES_SHOWN = 3;

}  // namespace

std::optional<int64_t> alert_key_pilot(std::string_view key) {
  size_t first = key.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = key.substr(first + 1);
  // For "kind:42:x" the rest is "42:x" and the cut leaves "42"; without a second colon the whole
  // rest is parsed.
  return base::parse_i64(rest.substr(0, rest.find(':')));
}

std::vector<Toast> notify_toasts(const NotifyAlerts& current, const std::set<std::string>& previous,
                                 const std::set<int64_t>& unchecked) {
  std::map<std::string, std::vector<std::string>> bodies;  // by title; the keys come in order
  for (const auto& [key, alert] : current) {
    if (previous.contains(key)) continue;
    std::optional<int64_t> pilot = alert_key_pilot(key);
    // An alert whose key holds no pilot id can't be tied to an unchecked pilot, so it is kept.
    if (pilot && unchecked.contains(*pilot)) continue;
    bodies[alert.title].push_back(alert.body);
  }
  std::vector<Toast> toasts;
  for (const auto& [title, texts] : bodies) {
    std::string body;
    for (size_t i = 0; i < texts.size() && i < BODIES_SHOWN; ++i) body += (i ? " · " : "") + texts[i];
    toasts.push_back({title, body});
  }
  return toasts;
}

}  // namespace brelvix::domain
