// ESI answers of any shape for a pilot snapshot and the Alerts, Loyalty and Contracts tabs:
// every reader and row builder runs without failing, against a fixed name map whose names
// need escaping, and no text of the input or the names reaches the page unescaped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/pilot/loyalty_contracts_tabs.hpp"
#include "app/pilot/notifications_tab.hpp"
#include "app/pilot/snapshot_answers.hpp"

using namespace brelvix;
using namespace brelvix::app;

namespace {

const core::NameMap& names() {
  static const core::NameMap map = {{1, "<x>One"}, {2, "Two & <x>"}, {1000035, "Caldari <x>Navy"},
                                    {30000142, "Jita"}, {60003760, "Jita 4-4 <x>"}};
  return map;
}

// None of the pages' own markup starts with "<x", so any such text came in unescaped.
void check_escaped(const std::string& html) {
  if (html.find("<x") != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json answer = nlohmann::json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return 0;

  PilotSnapshot snapshot;
  public_record_ids(answer);
  read_public_record(answer, names(), snapshot);
  read_online(answer, 1787054400, snapshot);
  read_wallet(answer, snapshot);
  location_place_id(answer);
  read_location(answer, names(), snapshot);
  ship_ids(answer);
  read_ship(answer, names(), snapshot);
  read_mail_labels(answer, snapshot);
  skill_ids(answer);
  read_skills(answer, names(), snapshot);
  read_attributes(answer, snapshot);
  queue_skill_ids(answer);
  read_skill_queue(answer, names(), 1787054400, snapshot);
  clone_ids(answer);
  read_clones(answer, names(), snapshot);
  implant_ids(answer);
  read_implants(answer, names(), snapshot);
  if (snapshot.queue_minutes_left < 0) std::abort();
  if (snapshot.attributes.size() != 5) std::abort();
  snapshot_alerts(snapshot);

  std::vector<nlohmann::json> kept = newest_notifications(answer);
  if (kept.size() > NOTIFICATIONS_KEPT) std::abort();
  std::vector<NotificationRow> rows = notification_rows(kept);
  notification_reference_ids(rows);
  check_escaped(notifications_table(rows, names()));
  loyalty_corporation_ids(answer);
  check_escaped(loyalty_table(answer, names()));
  check_escaped(contracts_table(answer, 1787054400));
  return 0;
}
