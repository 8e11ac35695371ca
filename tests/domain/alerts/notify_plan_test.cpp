// Which alerts the notifier toasts.
#include "domain/alerts/notify_plan.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(AlertKeyPilot, TheNumberAfterTheFirstColon) {
  EXPECT_EQ(alert_key_pilot("loss:5:77"), 5);
  EXPECT_EQ(alert_key_pilot("queue-empty:9"), 9);
  EXPECT_EQ(alert_key_pilot("staple"), std::nullopt);
  EXPECT_EQ(alert_key_pilot("staple:x"), std::nullopt);
}

TEST(NotifyToasts, NewAlertsOfCheckedPilotsOneToastPerTitleWithThreeBodies) {
  NotifyAlerts current{{"loss:5:1", {"Ava: ship lost", "Check the Alerts tab."}},
                       {"loss:5:2", {"Ava: ship lost", "Check the Alerts tab."}},
                       {"loss:5:3", {"Ava: ship lost", "Check the Alerts tab."}},
                       {"loss:5:4", {"Ava: ship lost", "Check the Alerts tab."}},
                       {"order:6:9", {"Bo: order outbid", "Tritanium: beat it with 5.01"}},
                       {"queue-empty:5", {"Ava: skill queue empty", "Nothing is training."}},
                       {"staple:34", {"Staple due: Tritanium", "Buy 1,000"}}};
  std::set<std::string> previous{"queue-empty:5"};
  std::vector<Toast> toasts = notify_toasts(current, previous, {6});
  EXPECT_EQ(toasts, (std::vector<Toast>{
                        {"Ava: ship lost", "Check the Alerts tab. · Check the Alerts tab. · Check the Alerts tab."},
                        {"Staple due: Tritanium", "Buy 1,000"}}));
}

}  // namespace
}  // namespace brelvix::domain
