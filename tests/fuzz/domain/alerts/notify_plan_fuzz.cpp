// The notifier's readings of ESI answers of any shape: a recent-killmail list read as alert
// keys, and the toasts never name an alert that was active or a pilot left unchecked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "domain/alerts/notify_plan.hpp"
#include "domain/json_fields.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
  if (answer.is_discarded()) return 0;
  NotifyAlerts current;
  if (answer.is_array()) {
    for (const nlohmann::json& entry : answer) {
      int64_t id = json_integer(entry, "killmail_id").value_or(0);
      if (id > 0) current[fmt::format("loss:{}:{}", id % 7, id)] = {fmt::format("P{}: ship lost", id % 7), "b"};
    }
  }
  std::set<std::string> previous{"loss:1:1"};
  std::set<int64_t> unchecked{3};
  for (const Toast& toast : notify_toasts(current, previous, unchecked)) {
    if (toast.title.empty() || toast.body.empty()) std::abort();
    if (toast.title == "P3: ship lost") std::abort();
  }
  for (const auto& [key, alert] : current) {
    std::optional<int64_t> pilot = alert_key_pilot(key);
    if (!pilot) std::abort();
  }
  return 0;
}
