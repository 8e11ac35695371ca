// The Market hubs page and the Flip finder's Hauling tab in headless Chromium against the real
// `brelvix serve` on the signed-in home: the fake base holds The Forge's orders and histories,
// Fuzzwork's figures per station and the Rifter's packaged volume; the fixture universe names
// the items and joins the hubs with gates.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, reloadUntil, startSignedInServer, watchErrors } from "./dashboard.mjs";
import { JITA, flip, history, order } from "./market_books.mjs";

const RIFTER = 587;
const TRITANIUM = 34;

// Fuzzwork's figures of one type, as texts the way it sends them.
const aggregate = (sellMin, buyMax) => ({
  buy: { max: String(buyMax), min: String(buyMax * 0.9), volume: "1000", orderCount: "10", percentile: String(buyMax) },
  sell: { min: String(sellMin), max: String(sellMin * 1.2), volume: "1000", orderCount: "10", percentile: String(sellMin) },
});

let server;
let browser;

before(async () => {
  server = await startSignedInServer({
    routes: [
      { path: "/markets/10000002/orders", pages: [flip(RIFTER, 400000, 500000)] },
      { path: "/markets/10000002/history", query: { type_id: String(RIFTER) }, json: history(480000, 1000) },
      { path: "/markets/10000002/orders", query: { type_id: String(TRITANIUM) },
        pages: [[order(TRITANIUM, 5.5, false), order(TRITANIUM, 4.8, true)]] },
      { path: "/markets/10000002/history", query: { type_id: String(TRITANIUM) }, json: history(5.2, 1e9) },
      // Jita pays more for a Rifter than the other four hubs ask.
      { path: "/aggregates/", query: { station: String(JITA) }, json: { [RIFTER]: aggregate(600000, 550000) } },
      { path: "/aggregates/", json: { [RIFTER]: aggregate(400000, 350000) } },
      { path: `/universe/types/${RIFTER}`, json: { type_id: RIFTER, packaged_volume: 10 } },
    ],
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test("Market hubs finds Tritanium by name and quotes it at the five hubs", async () => {
  const page = await openPage(browser, server, "/market");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/market");
  await page.locator('input[name="q"]').fill("tritanium");
  await page.getByRole("button", { name: "Find" }).click();
  await page.waitForURL(/\/market\?q=tritanium$/);
  assert.equal(await page.locator("h3").textContent(), "Tritanium");

  await page.getByRole("link", { name: "Quote" }).click();
  await page.waitForURL(/\/market\?type_id=34$/);
  const hubs = page.locator("thead:has(th:text-is('Daily volume')) + tbody tr");
  assert.deepEqual(await hubs.locator("td:first-child").allTextContents(), ["Jita", "Amarr", "Dodixie", "Rens", "Hek"]);
  const sell = hubs.first().locator('button[title="Copy the sell price"]');
  assert.equal(await sell.textContent(), "5.50");
  assert.equal(await sell.getAttribute("data-copy"), "5.50");
  assert.equal(await hubs.first().locator("td").nth(4).textContent(), "1,000,000,000");
  assert.equal(await page.locator(".spark-wrap h4").textContent(), "30 days in The Forge");
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("after a flip scan cached the history, Rescan on the Hauling tab leads to hauling rows", async () => {
  const page = await openPage(browser, server, "/flips");
  const errors = watchErrors(page);
  await page.getByRole("button", { name: "Rescan" }).click();
  await page.waitForURL(/\/flips\?tab=flips$/);
  await reloadUntil(page, async () => (await page.locator("tbody tr[data-key]").count()) >= 1, "the flip scan's rows did not appear");

  await page.getByRole("link", { name: "Hauling" }).click();
  await page.waitForURL(/tab=haul$/);
  await page.getByRole("button", { name: "Rescan" }).click();
  await page.waitForURL(/\/flips\?tab=haul$/);
  const hauls = page.locator("table.sortable tbody tr");
  await reloadUntil(page, async () => (await page.locator("h2", { hasText: "Hauling into Jita" }).count()) > 0,
    "the hauling scan's result did not appear");
  // Hek is a jump nearer, so its courier costs less; the others tie in hub order.
  assert.deepEqual(await hauls.locator("td:nth-child(2)").allTextContents(), ["Hek 2j", "Amarr 3j", "Dodixie 3j", "Rens 3j"]);
  assert.deepEqual([...new Set(await hauls.locator("td:first-child").allTextContents())], ["Rifter"]);
  assert.match(await page.locator("p.summary").textContent(), /^4 items clear 5% after fees and courier/);
  assert.deepEqual(errors, []);
  await page.context().close();
});
