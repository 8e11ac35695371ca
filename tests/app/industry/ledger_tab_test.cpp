// The Ledger tab: the products built and sold from the archives, their order and figures, the
// scan's estimate, all job fees, and the courier contracts with their 30-day total.
#include "app/industry/ledger_tab.hpp"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "base/format.hpp"
#include "core/app_db.hpp"
#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

// Checks the HTML that render_ledger_tab builds from two separate sources. Products, sales and
// fees come from rows that the tests write into the app database, so the rows must be in place
// before the tab is rendered. The margin estimate, the hub's name and the courier contracts come
// from the scan, which is passed as a pointer and may be null. The expected figures follow from
// the inserted rows by plain arithmetic, with sales matched to earlier batches.
constexpr std::string_view NONE = "\xE2\x80\x94";

// Each insert opens the app database itself, so a test can add rows in any order without holding a
// connection. The INSERT statements name no columns: their values must stay in the order of the
// table's columns, and a change to the schema has to be repeated here.
class LedgerTabTest : public IndustryPageTest {
 protected:
  // Writes one job for the fixed character 91. The defaults describe a finished manufacturing job,
  // the sort that adds to a product's built units; its cost is the fee plus the materials, spread
  // over the units. Passing another status or activity makes a job that doesn't add to them.
  void archived_job(int64_t product, const char* end, int64_t units, double fee, double materials,
                    const char* status = "delivered", int64_t activity = 1) {
    auto db = core::open_app_db(core::app_db_path());
    SQLite::Statement insert(*db, "INSERT INTO industry_jobs VALUES (?1, 91, ?2, 1, ?3, 1, ?4, ?5, ?6, 60003760, "
                                  "'2026-01-01T00:00:00Z', ?7, ?8)");
    insert.bind(1, ++jobs_);
    insert.bind(2, activity);
    insert.bind(3, product);
    insert.bind(4, units);
    insert.bind(5, fee);
    insert.bind(6, materials);
    insert.bind(7, end);
    insert.bind(8, status);
    insert.exec();
  }
  // Writes one wallet entry; the price is per unit. Purchases matter as well as sales, since units
  // that were bought can use up part of a later sale.
  void transaction(const char* date, int64_t type, int64_t quantity, double price, bool is_buy = false) {
    auto db = core::open_app_db(core::app_db_path());
    SQLite::Statement insert(*db, "INSERT INTO transactions VALUES (?1, 91, ?2, ?3, ?4, ?5, ?6, 60003760, 1)");
    insert.bind(1, ++transactions_);
    insert.bind(2, date);
    insert.bind(3, type);
    insert.bind(4, quantity);
    insert.bind(5, price);
    insert.bind(6, is_buy ? 1 : 0);
    insert.exec();
  }
  // Leaves date_expired unset, so an outstanding contract counts as open until a test gives it an
  // expiry. The volume shows as 12,346 after rounding. The designated initialisers have to follow
  // the order in which the struct declares its fields.
  static domain::CourierContract contract(std::string issued, std::string status, double reward,
                                          std::optional<uint32_t> jumps = 4) {
    return {.issued = std::move(issued), .status = std::move(status), .jumps = jumps,
            .start_location_id = AMARR_STATION, .end_location_id = JITA_STATION, .volume = 12345.6,
            .collateral = 250e6, .reward = reward};
  }
  // Raised before each insert, so the first row gets id 1. GoogleTest builds a new fixture object
  // for each test, which starts both counters again at 0.
  int64_t jobs_ = 0;
  int64_t transactions_ = 0;
};

TEST_F(LedgerTabTest, AnUnopenableDatabaseGivesOnlyItsSentence) {
  std::filesystem::path db = core::app_db_path();
  // SQLite keeps recent writes in the -wal and -shm files beside the database, so these go too, or
  // they could be taken for part of the new file.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
  // Deleting the file would not be enough, since SQLite can create a missing one. 4,096 letters
  // are no valid database header, and that makes the opening fail.
  std::ofstream(db) << std::string(4096, 'x');
  EXPECT_EQ(render_ledger_tab(nullptr), "<p>Couldn't open the database.</p>");
}

TEST_F(LedgerTabTest, WithoutJobsOrAScanTheTablesSayWhy) {
  // A null scan is an ordinary state, not an error: the totals are zeros, each table gives its
  // reason, and the sentence about sales names Jita for want of a chosen hub.
  std::string shown = render_ledger_tab(nullptr);
  EXPECT_TRUE(contains(shown, R"(<div class="kpis"><div class="kpi"><div class="big good">0</div><h3>Industry profit )"
                              R"((sold units)</h3></div><div class="kpi"><div class="big">0</div><h3>Sold</h3></div>)"));
  EXPECT_TRUE(contains(shown, R"(<tbody><tr><td colspan="9" class="muted">No finished manufacturing jobs archived yet. )"
                              R"(Jobs are recorded every 15 minutes while the app runs; sales come from the wallet )"
                              R"(archive (Finances).</td></tr></tbody>)"));
  EXPECT_TRUE(contains(shown, R"(<tbody><tr><td colspan="8" class="muted">Shown after the first scan.</td></tr></tbody>)"));
  EXPECT_TRUE(contains(shown, "each Jita sale is matched to the batch that made it"));
}

// Without a scan, the service that kept its contracts away is said in their place and their
// total is a dash, never a 0; the archive shows as before.
TEST_F(LedgerTabTest, WithoutAScanTheUnreadServiceStandsInForTheCouriers) {
  std::string shown = render_ledger_tab(nullptr, "ESI & co. can't be reached.");
  EXPECT_TRUE(contains(shown, R"(<div class="kpi"><div class="big">-</div><h3>Couriers, 30 days</h3></div>)")) << shown;
  EXPECT_TRUE(contains(
      shown, R"(<tbody><tr><td colspan="8" class="bad">ESI &amp; co. can&#39;t be reached.</td></tr></tbody>)"));
  EXPECT_FALSE(contains(shown, "Shown after the first scan."));
  EXPECT_TRUE(contains(shown, "No finished manufacturing jobs archived yet."));
}

TEST_F(LedgerTabTest, ProductsShowTheirFiguresBestProfitFirst) {
  universe();
  // The Rifter: 10 built for 1,000 + 4,000, 4 of them sold at 2,000 (5% fees) after 2 bought and resold.
  archived_job(RIFTER, "2026-05-01T10:00:00Z", 10, 1000, 4000);
  archived_job(RIFTER, "2026-05-09T10:00:00Z", 5, 100, 400, "active");  // not finished: not counted
  archived_job(RIFTER, "2026-05-01T10:00:00Z", 5, 70, 0, "delivered", 8);  // invention: its fee only
  transaction("2026-05-02T10:00:00Z", RIFTER, 2, 900, true);
  transaction("2026-05-03T10:00:00Z", RIFTER, 6, 2000);
  transaction("2026-05-03T10:00:00Z", PYERITE, 100, 5);  // never built: not read
  // Built, never sold; and two products of equal profit (0) in ascending type id.
  archived_job(WOLF, "2026-05-01T10:00:00Z", 3, 300, 600, "ready");
  archived_job(TRITANIUM, "2026-05-01T10:00:00Z", 0, 0, 0);
  archived_job(999999, "2026-05-01T10:00:00Z", 1, 10, 0);
  transaction("2026-04-30T10:00:00Z", 999999, 1, 50);  // the day before its job ended
  std::string shown = render_ledger_tab(nullptr);

  // Of the 6 sold, 2 are set against the 2 bought earlier, which leaves 4 from the batch. A unit
  // cost 5,000 / 10 = 500. The 4 bring 8,000, less 5% is 7,600, less their cost of 2,000 is 5,600,
  // or 70.0% of 8,000. The 6 unsold units stand at 3,000.
  EXPECT_TRUE(contains(shown, R"(<tr><td>Rifter</td><td class="num">10</td><td class="num">4</td><td class="num">500)"
                              R"(</td><td class="num">2.00K</td><td class="num good">5.60K</td><td class="num">70.0%</td>)"
                              R"(<td class="num">3.00K</td><td class="num">)" + std::string(NONE) + "</td></tr>"))
      << shown;
  // A job that yielded no units has nothing to divide by, so its unit cost and margin show as
  // zeros.
  EXPECT_TRUE(contains(shown, R"(<tr><td>Tritanium</td><td class="num">0</td><td class="num">0</td><td class="num">0</td>)"
                              R"(<td class="num">0</td><td class="num good">0</td><td class="num">0.0%</td>)"
                              R"(<td class="num">0</td>)"));
  EXPECT_TRUE(contains(shown, R"(<tr><td>Wolf</td><td class="num">3</td><td class="num">0</td><td class="num">300</td>)"
                              R"(<td class="num">0</td><td class="num good">0</td><td class="num">0.0%</td>)"
                              R"(<td class="num">900</td><td class="num">)" + std::string(NONE) + "</td></tr>"))
      << "an unsold batch shows what a unit cost to build";
  // The id is unknown to the universe tables, hence the question mark. Its one sale came before
  // the job ended, so it can't be from that batch, and the unit counts as unsold.
  EXPECT_TRUE(contains(shown, R"(<tr><td>?</td><td class="num">1</td><td class="num">0</td>)"));
  std::vector<size_t> at;
  for (std::string_view row : {"<tr><td>Rifter</td>", "<tr><td>Tritanium</td>", "<tr><td>Wolf</td>", "<tr><td>?</td>"}) {
    at.push_back(shown.find(row));
  }
  EXPECT_TRUE(std::ranges::is_sorted(at)) << "profit first, then ascending type id";
  EXPECT_TRUE(contains(shown, R"(<div class="big good">5.60K</div><h3>Industry profit (sold units)</h3>)"));
  EXPECT_TRUE(contains(shown, R"(<div class="big">8.00K</div><h3>Sold</h3>)"));
  EXPECT_TRUE(contains(shown, R"(<div class="big">2.00K</div><h3>Cost of what sold</h3>)"));
  // This total takes in each archived job whatever its state or kind: 1,000 + 100 + 70 + 300 + 0 +
  // 10 = 1,480, with the active job and the invention included.
  EXPECT_TRUE(contains(shown, R"(<div class="big">1.48K</div><h3>All job fees paid</h3>)"));
  // Rifter 3,000, Wolf 900 and the unnamed product 10. The Rifters still in production are not
  // stock yet.
  EXPECT_TRUE(contains(shown, R"(<div class="big">3.91K</div><h3>Unsold stock at cost</h3>)"));
}

TEST_F(LedgerTabTest, TheScanGivesTheEstimateAndTheCourierContracts) {
  archived_job(RIFTER, "2026-05-01T10:00:00Z", 10, 1000, 4000);
  transaction("2026-05-03T10:00:00Z", RIFTER, 5, 200);  // a loss: -1,550 on 1,000
  IndustryScanResult result = scan_of({costed(RIFTER, "Rifter", 1000)});  // estimated 40% margin
  result.hub = domain::TRADE_HUBS[1];
  result.names[AMARR_STATION] = "Amarr VIII (Oris) - Emperor <Family> Academy";
  // The total covers the 30 days before the moment of rendering, so the dates are worked out from
  // the clock; fixed ones would drop out of the window as time passes. A contract from exactly 30
  // days ago still counts, one from 31 days ago doesn't.
  const std::string today = base::format_ymd_date(base::unix_now());
  const std::string cut_off = base::format_ymd_date(base::unix_now() - 30 * 86400);
  const std::string before = base::format_ymd_date(base::unix_now() - 31 * 86400);
  result.courier_contracts = {contract(today, "in_progress", 1'000'000), contract(cut_off, "finished", 2'000'000),
                              contract(before, "finished", 4'000'000), contract(today, "deleted", 8'000'000, 0),
                              contract(today, "outstanding", 16'000'000, std::nullopt)};
  // An id without a name is shown as "structure". Named stations are cut to the part before the
  // dash, which is why "Emperor <Family> Academy" doesn't appear in the route.
  result.courier_contracts[1].end_location_id = 1'035'000'000'001;
  // Brings the list to 45, five more than the table shows, so the last five of these are cut off.
  for (int i = 0; i < 40; ++i) result.courier_contracts.push_back(contract(today, "outstanding", 100'000'000));
  std::string shown = render_ledger_tab(&result);

  // The 5 sold bring 1,000, less 5% is 950, against a cost of 2,500: a loss of 1,550, or -155.0%.
  // The last cell is the distance from the scan's estimate, -155 - 40 = -195 points.
  EXPECT_TRUE(contains(shown, R"(<td class="num bad">-1.55K</td><td class="num">-155.0%</td><td class="num">2.50K</td>)"
                              R"(<td class="num"><span class="bad">-195.0%</span></td></tr>)"))
      << shown;
  EXPECT_TRUE(contains(shown, R"(<div class="big bad">-1.55K</div>)"));
  EXPECT_TRUE(contains(shown, "each Amarr sale is matched"));
  EXPECT_TRUE(contains(shown, fmt::format(R"(<tr><td>{}</td><td>Amarr VIII (Oris) → Jita IV</td><td class="num">12,346)"
                                          R"(</td><td class="num">250.00M</td><td class="num">1.00M</td><td class="num">4)"
                                          R"(</td><td class="num">250.00K</td><td class="muted">in progress</td></tr>)",
                                          today)));
  EXPECT_TRUE(contains(shown, R"(<td>Amarr VIII (Oris) → structure</td>)"));
  // The reward per jump needs a jump count above zero. A count of 0 and an unknown one both give a
  // dash there, but the jumps cell itself tells them apart as 0 and "?".
  EXPECT_TRUE(contains(shown, R"(<td class="num">0</td><td class="num">)" + std::string(NONE) +
                                  R"(</td><td class="muted">deleted</td></tr>)"));
  EXPECT_TRUE(contains(shown, R"(<td class="num">?</td><td class="num">)" + std::string(NONE) +
                                  R"(</td><td class="muted">outstanding</td></tr>)"));
  // Each route cell holds one arrow, so counting arrows counts the courier rows.
  EXPECT_EQ(occurrences(shown, "→"), 40u);
  // 1M + 2M on the cut-off day + 16M + the 35 listed at 100M; not the older one, the deleted one or those past 40.
  EXPECT_TRUE(contains(shown, R"(<div class="big">3.52B</div><h3>Couriers, 30 days</h3>)"));

  // A scan without contracts gets a message of its own, different from the one for no scan at all.
  result.courier_contracts.clear();
  EXPECT_TRUE(contains(render_ledger_tab(&result),
                       R"(<tbody><tr><td colspan="8" class="muted">No courier contracts from your pilots.</td></tr>)"));
}

TEST_F(LedgerTabTest, AnOutstandingCourierPastItsExpiryIsExpiredAndNotPaid) {
  IndustryScanResult result = scan_of({});
  // Read once, so that both expiry times are offsets from the same instant: one a day ahead, the
  // other a minute past.
  const double now = base::unix_now();
  const std::string today = base::format_ymd_date(now);
  result.courier_contracts = {contract(today, "outstanding", 1'000'000), contract(today, "outstanding", 2'000'000)};
  result.courier_contracts[0].date_expired = base::format_utc_datetime(now + 86400);
  result.courier_contracts[1].date_expired = base::format_utc_datetime(now - 60);
  std::string shown = render_ledger_tab(&result);

  EXPECT_TRUE(contains(shown, R"(<td class="num">1.00M</td><td class="num">4</td><td class="num">250.00K</td>)"
                              R"(<td class="muted">outstanding</td></tr>)"))
      << shown;
  // The stored status is still "outstanding"; the past expiry alone changes what is shown. The row
  // keeps its reward and its 500.00K a jump, but the 2M stay out of the total.
  EXPECT_TRUE(contains(shown, R"(<td class="num">2.00M</td><td class="num">4</td><td class="num">500.00K</td>)"
                              R"(<td class="muted">expired</td></tr>)"));
  EXPECT_TRUE(contains(shown, R"(<div class="big">1.00M</div><h3>Couriers, 30 days</h3>)"));
}

}  // namespace
}  // namespace brelvix::app
