/*
 * Checks the notification, loyalty and contract tables, first as plain functions from JSON to HTML
 * and then through the panel that fetches a pilot's data. Tests declared with TEST need no home or
 * fake service, because their input is passed in directly. Those on the PilotTabs fixture sign
 * pilots in and check how many pages each tab requests, which token it sends and how a failure is
 * shown. Time is passed to the contract table as a number, so expiry does not depend on the real
 * clock.
 */
#include "app/pilot/assets_tab.hpp"
#include "app/pilot/loyalty_contracts_tabs.hpp"
#include "app/pilot/notifications_tab.hpp"
#include "app/pilot/pilot_tab_panel.hpp"

#include <fmt/format.h>

#include "pilot_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using PilotTabs = PilotTest;

constexpr double NOW = 1787054400;  // 2026-08-18T12:00:00Z

// A null timestamp or an unset read flag leaves that key out altogether, which is how the cases
// below get undated notifications and ones with no read state.
json notification(const char* timestamp, const char* type, std::optional<bool> read = std::nullopt,
                  const char* text = "") {
  json n = {{"notification_id", 1}, {"type", type}, {"text", text}, {"sender_id", 1}};
  if (timestamp) n["timestamp"] = timestamp;
  if (read) n["is_read"] = *read;
  return n;
}

// Runs the three steps in the order they depend on each other: pick the newest, merge them into
// rows, then write the rows as HTML with ids replaced from names.
std::string table_of(const json& answer, const core::NameMap& names = {}) {
  std::vector<json> kept = newest_notifications(answer);
  return notifications_table(notification_rows(kept), names);
}

TEST(NotificationsTab, KeepsTheFiftyNewestAndMergesRunsOfOneDay) {
  json many = json::array();
  // Spreads 120 notifications over 28 days: i = 0 falls on 1 January at 10:00:00 and i = 28 on the
  // same day at 10:00:28. The formatted string is a temporary, which is fine because notification
  // copies it into the JSON before the statement ends.
  for (int i = 0; i < 120; ++i) many.push_back(notification(fmt::format("2025-01-{:02}T10:00:{:02}Z", i % 28 + 1, i % 60).c_str(), "SkillTrainingComplete"));
  EXPECT_EQ(newest_notifications(many).size(), 50u);
  EXPECT_TRUE(contains(table_of(many), R"(<p class="muted small">The 50 most recent in-game notifications)"));

  struct Case {
    const char* name;
    json answer;
    std::vector<const char*> rows;  // the Notification cells, in order
  };
  // Merging needs the same type, the same day and no other type in between once sorted by time. In
  // the first case the input is out of order, and the 11:02 entry, being newest and unread, makes
  // the merged row bold although an older one was read. In the third, the kill right at 10:00
  // splits the two skill notifications into separate rows.
  const Case cases[] = {
      {"three on one day, the newest unread",
       json::array({notification("2025-01-05T09:00:00Z", "SkillTrainingComplete", true),
                    notification("2025-01-05T11:02:33Z", "SkillTrainingComplete", false),
                    notification("2025-01-05T10:00:00Z", "SkillTrainingComplete")}),
       {"<td><b>Skill training complete &times;3</b></td>"}},
      {"the next day starts a new row",
       json::array({notification("2025-01-05T09:00:00Z", "SkillTrainingComplete"),
                    notification("2025-01-06T09:00:00Z", "SkillTrainingComplete")}),
       {"<td>Skill training complete</td>", "<td>Skill training complete</td>"}},
      {"another between them",
       json::array({notification("2025-01-05T09:00:00Z", "SkillTrainingComplete"),
                    notification("2025-01-05T10:00:00Z", "KillRightEarned"),
                    notification("2025-01-05T11:00:00Z", "SkillTrainingComplete")}),
       {"<td>Skill training complete</td>", "<td>Kill right earned</td>", "<td>Skill training complete</td>"}},
      {"undated ones last, sharing a day",
       json::array({notification(nullptr, "KillRightEarned"), notification("2025-01-05T10:00:00Z", "KillRightEarned"),
                    notification(nullptr, "KillRightEarned")}),
       {"<td>Kill right earned</td>", "<td>Kill right earned &times;2</td>"}},
  };
  for (const Case& c : cases) {
    std::string html = table_of(c.answer);
    size_t at = 0;
    for (const char* row : c.rows) {
      // Each search starts where the last match was found, so the cells must appear in the listed
      // order.
      at = html.find(row, at);
      ASSERT_NE(at, std::string::npos) << c.name << ": " << row << "\n" << html;
      // Steps past the match so that an equal cell has to be found again further on. In the
      // next-day case both cells are identical, and without this the first would satisfy both
      // searches.
      at += 1;
    }
    // The searches above would miss surplus rows, so the row count is compared too.
    EXPECT_EQ(occurrences(html, "<tr><td class=\"num\">"), c.rows.size()) << c.name;
  }
}

TEST(NotificationsTab, WhenKindAndDetailsAreWrittenFromTheNewest) {
  const char* text = "charID: 2112000001\nsolarSystemID: 30000142\n";
  // The second timestamp is not in the usual form and is shown unchanged, while the first is cut
  // to minutes. The system id in the text is replaced from the names map and then escaped.
  std::string html = table_of(json::array({notification("2025-01-05T11:02:33Z", "KillRightEarned", false, text),
                                           notification("20250105", "KillRightEarned")}),
                              {{30000142, "Jita <1>"}});
  EXPECT_TRUE(contains(html, R"(<tr><td class="num">2025-01-05 11:02</td><td class="muted">)")) << html;
  EXPECT_TRUE(contains(html, R"(<tr><td class="num">20250105</td>)"));
  EXPECT_TRUE(contains(html, "Jita &lt;1&gt;"));
  // An answer that is not an array is treated as an empty list.
  EXPECT_EQ(table_of(json::object()).find(R"(<tbody><tr><td colspan="4" class="muted">No notifications in the last 30 days.</td></tr></tbody>)") != std::string::npos, true);
}

TEST(LoyaltyAndContractsTabs, ReadWhatTheyCanAndShowTheRest) {
  // One good record and two flawed ones. Points sent as the string "7" count as 0, and a
  // corporation that is missing or has no known name reads "corp"; neither is dropped from the
  // table.
  json loyalty = json::parse(R"([{"corporation_id":1000035,"loyalty_points":12345},{"corporation_id":5,"loyalty_points":"7"},{"x":1}])");
  EXPECT_EQ(loyalty_table(loyalty, {{1000035, "Caldari <Navy>"}}),
            R"(<table><thead><tr><th>Corporation</th><th class="num">Points</th></tr></thead><tbody>)"
            R"(<tr><td>Caldari &lt;Navy&gt;</td><td class="num">12,345</td></tr>)"
            R"(<tr><td>corp</td><td class="num">0</td></tr><tr><td>corp</td><td class="num">0</td></tr></tbody></table>)");
  // A price that is not a number shows as 0, and missing fields leave their cells blank.
  EXPECT_EQ(contracts_table(json::parse(R"([{"status":"outstanding","type":"item_exchange","title":"A & B","price":1500000},{"price":"x"}])"), NOW),
            R"(<table><thead><tr><th>Status</th><th>Type</th><th>Title</th><th class="num">Price</th></tr></thead><tbody>)"
            R"(<tr><td>Outstanding</td><td>Item exchange</td><td>A &amp; B</td><td class="num">1.50M</td></tr>)"
            R"(<tr><td></td><td></td><td></td><td class="num">0</td></tr></tbody></table>)");
}

TEST(LoyaltyAndContractsTabs, ContractsReadAsTheGameNamesThemAndCouriersShowTheirReward) {
  struct Case {
    const char* contract;
    const char* row;
  };
  // For couriers the last cell holds the reward instead of the price, with collateral added when
  // there is some, and "-" when no reward is given. Other types show their price: 1000 becomes
  // 1.00K, while 900 stays below the first suffix.
  const Case cases[] = {
      {R"({"status":"in_progress","type":"courier","price":0,"reward":2500000,"collateral":40000000})",
       R"(<tr><td>In progress</td><td>Courier</td><td></td><td class="num">2.50M reward <span class="muted small">40.00M )"
       R"(collateral</span></td></tr>)"},
      {R"({"status":"outstanding","type":"courier","reward":900})",
       R"(<tr><td>Outstanding</td><td>Courier</td><td></td><td class="num">900 reward</td></tr>)"},
      {R"({"type":"courier","price":0})", R"(<tr><td></td><td>Courier</td><td></td><td class="num">-</td></tr>)"},
      {R"({"type":"auction","price":1000,"title":"<b>"})",
       R"(<tr><td></td><td>Auction</td><td>&lt;b&gt;</td><td class="num">1.00K</td></tr>)"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(contracts_table(json::array({json::parse(c.contract)}), NOW).find(c.row), std::string::npos) << c.contract;
  }
}

TEST(LoyaltyAndContractsTabs, AnOutstandingContractPastItsExpiryReadsExpired) {
  struct Case {
    const char* contract;
    const char* status;
  };
  // NOW is 12:00:00, so an expiry at that very second already reads Expired and one a second later
  // does not. Only an outstanding contract changes; finished and in-progress ones keep their
  // status, and a missing or unreadable date leaves it alone.
  const Case cases[] = {
      {R"({"status":"outstanding","date_expired":"2026-08-18T12:00:01Z"})", "<tr><td>Outstanding</td>"},
      {R"({"status":"outstanding","date_expired":"2026-08-18T12:00:00Z"})", "<tr><td>Expired</td>"},
      {R"({"status":"outstanding","date_expired":"2026-08-11T09:30:00Z"})", "<tr><td>Expired</td>"},
      {R"({"status":"finished","date_expired":"2026-08-11T09:30:00Z"})", "<tr><td>Finished</td>"},
      {R"({"status":"in_progress","date_expired":"2026-08-11T09:30:00Z"})", "<tr><td>In progress</td>"},
      {R"({"status":"outstanding"})", "<tr><td>Outstanding</td>"},
      {R"({"status":"outstanding","date_expired":"soon"})", "<tr><td>Outstanding</td>"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(contains(contracts_table(json::array({json::parse(c.contract)}), NOW), c.status)) << c.contract;
  }
}

TEST_F(PilotTabs, AssetsAndContractsReadEveryPageAlertsAndLoyaltyOne) {
  sign_in({pilot(AVA, "Ava")});
  // Builds one page of contracts numbered from from: pages_of(30, 25) gives c30 to c54. They carry
  // no expiry, so they stay Outstanding.
  auto pages_of = [](int from, int count) {
    json page = json::array();
    for (int i = from; i < from + count; ++i) page.push_back({{"contract_id", i}, {"status", "outstanding"}, {"title", fmt::format("c{}", i)}});
    return page.dump();
  };
  fake_.on_pages("GET", pilot_path(AVA, "/contracts"), {pages_of(0, 30), pages_of(30, 25)});
  // Two pages are offered even though both are empty, so the request counts below show whether a
  // tab went on to the second.
  fake_.on_pages("GET", pilot_path(AVA, "/notifications"), {"[]", "[]"});
  fake_.on_pages("GET", pilot_path(AVA, "/loyalty/points"), {"[]", "[]"});
  fake_.on_pages("GET", pilot_path(AVA, "/assets"), {"[]", "[]"});

  std::string contracts =
      render_pilot_tab_panel(AVA, "Contracts", "/contracts", json_tab(render_pilot_contracts, TabPages::EveryJoined));
  // The two pages hold 55 contracts and the table stops at 40. Since c39 is on the second page,
  // its presence shows that the pages were joined before the cut.
  EXPECT_EQ(occurrences(contracts, "<tr><td>Outstanding</td>"), 40u);
  EXPECT_TRUE(contains(contracts, "<td>c39</td>"));
  EXPECT_FALSE(contains(contracts, "<td>c40</td>"));
  // Without a TabPages argument, json_tab reads just the first page.
  render_pilot_tab_panel(AVA, "Alerts", "/notifications", json_tab(render_pilot_notifications));
  render_pilot_tab_panel(AVA, "Loyalty", "/loyalty/points", json_tab(render_pilot_loyalty));
  render_pilot_tab_panel(AVA, "Assets", "/assets", read_pilot_assets_tab);
  EXPECT_EQ(fake_.count("GET", pilot_path(AVA, "/contracts")), 2u);
  EXPECT_EQ(fake_.count("GET", pilot_path(AVA, "/assets")), 2u);
  EXPECT_EQ(fake_.count("GET", pilot_path(AVA, "/notifications")), 1u);
  EXPECT_EQ(fake_.count("GET", pilot_path(AVA, "/loyalty/points")), 1u);
  for (const auto& request : fake_.requests("GET", pilot_path(AVA, "/contracts"))) {
    EXPECT_EQ(request.header("Authorization"), "Bearer access-90000001");
  }
}

TEST_F(PilotTabs, AFailureIsItsTextInABadParagraphOfThePanel) {
  auto expired = pilot(BO, "Bo");
  expired.expires_at = 0;  // the refresh goes to an SSO that answers nothing
  sign_in({pilot(AVA, "Ava"), expired});
  testing::ScopedEnv client_id{"EVE_CLIENT_ID", "client"};
  // Has to follow the variable above, so that the configuration is read with the client id set.
  core::config_reload();
  fake_.on("GET", pilot_path(AVA, "/notifications"), testing::json_answer(R"({"error":"forbidden"})", 403));
  std::string refused = render_pilot_tab_panel(AVA, "Alerts", "/notifications", json_tab(render_pilot_notifications));
  EXPECT_TRUE(refused.starts_with(R"(<section class="panel"><header><h2>Alerts</h2></header><div class="scroll"><p class="bad">ESI 403 on /characters/90000001/notifications: )"))
      << refused;
  std::string no_token = render_pilot_tab_panel(BO, "Loyalty", "/loyalty/points", json_tab(render_pilot_loyalty));
  EXPECT_TRUE(no_token.starts_with(R"(<section class="panel"><header><h2>Loyalty</h2></header><div class="scroll"><p class="bad">)"))
      << no_token;
  // With no usable token the panel stops before asking ESI, so the failure shown is that of the
  // login refresh.
  EXPECT_EQ(fake_.count("GET", pilot_path(BO, "/loyalty/points")), 0u);
}

}  // namespace
}  // namespace brelvix::app
