// The LP store in headless Chromium against the real `brelvix serve` on the signed-in home: the
// fake base holds the pilots' LP, two corporations' stores (one named with markup), Fuzzwork's
// figures and The Forge's histories; the fixture universe names the items and the stations.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { eventually, openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const NAVY = 1000035;
const GURISTAS = 1000141;
const TRITANIUM = 34;
const RIFTER = 587;

function history(price, volume) {
  const day = 86400000;
  return Array.from({ length: 30 }, (_, i) => ({
    date: new Date(Date.now() - (i + 1) * day).toISOString().slice(0, 10), average: price, volume,
    highest: price, lowest: price, order_count: 50,
  }));
}

const aggregate = (sellMin, buyMax) => ({
  buy: { max: String(buyMax), volume: "1000", orderCount: "10", percentile: String(buyMax) },
  sell: { min: String(sellMin), volume: "1000", orderCount: "10", percentile: String(sellMin) },
});

// The image server's item icons: one transparent pixel.
const PIXEL = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=";
const icon = (type) => ({ path: `/types/${type}/icon`, body_base64: PIXEL, content_type: "image/png" });

let server;
let browser;

before(async () => {
  server = await startSignedInServer({
    routes: [
      { path: "/characters/2112000001/loyalty/points", json: [{ corporation_id: NAVY, loyalty_points: 100000 }] },
      { path: "/characters/2112000002/loyalty/points", json: [{ corporation_id: GURISTAS, loyalty_points: 40000 }] },
      { path: "/characters/2112000003/loyalty/points", json: [] },
      { path: "/universe/factions", json: [{ faction_id: 500001, name: "Caldari State" }, { faction_id: 500010, name: "Guristas Pirates" }] },
      { path: `/corporations/${NAVY}`, json: { name: "Caldari Navy", faction_id: 500001 } },
      { path: `/corporations/${GURISTAS}`, json: { name: "<b>Evil</b>", faction_id: 500010 } },
      { path: `/loyalty/stores/${NAVY}/offers`, json: [
        { offer_id: 1, type_id: TRITANIUM, quantity: 10000, lp_cost: 1000, isk_cost: 1000 },
      ] },
      { path: `/loyalty/stores/${GURISTAS}/offers`, json: [
        { offer_id: 7, type_id: RIFTER, quantity: 1, lp_cost: 2000, isk_cost: 10000 },
      ] },
      { path: "/aggregates/", json: { [TRITANIUM]: aggregate(5, 4), [RIFTER]: aggregate(500000, 400000) } },
      { path: "/markets/10000002/history", query: { type_id: String(TRITANIUM) }, json: history(5, 1e8) },
      { path: "/markets/10000002/history", query: { type_id: String(RIFTER) }, json: history(450000, 200) },
      icon(TRITANIUM),
      icon(RIFTER),
    ],
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// Rescan, then reload until the scan's rows are there.
async function scanned(page) {
  await page.getByRole("button", { name: "Rescan" }).click();
  await page.waitForURL(/\/lp\?tab=buy$/);
  await eventually(async () => {
    if ((await page.locator("tbody tr[data-best]").count()) >= 2) return true;
    await page.goto(server.base + "/lp?tab=buy");
    return false;
  }, "the LP scan's rows did not appear");
}

test("after a scan the LP store shows its three tabs, filters by faction and pilot, and inspects an offer", async () => {
  const page = await openPage(browser, server, "/lp");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/lp");
  await scanned(page);
  assert.deepEqual(await page.locator("nav.tabs a").allTextContents(), ["What to buy", "All offers", "Your points"]);

  // The corporation's name stays text in the best move.
  const best = page.locator("[data-lp-best]");
  await page.locator("[data-lp-pilot]").selectOption("Bo Tanaka");
  assert.match(await best.textContent(), /^Bo Tanaka: redeem 20 × Rifter from <b>Evil<\/b> at /);
  assert.equal(await best.locator("b").count(), 0);

  // The chosen pilot survives a reload.
  await page.reload();
  assert.equal(await page.locator("[data-lp-pilot]").inputValue(), "Bo Tanaka");
  assert.equal(await page.evaluate(() => localStorage.getItem("brelvix.lp.pilot")), "Bo Tanaka");
  await page.locator("[data-lp-pilot]").selectOption("");

  await page.getByRole("button", { name: "None", exact: true }).click();
  assert.equal(await best.textContent(), "Nothing to buy for this pilot and these factions.");
  assert.equal(await page.locator("[data-lp-count]").textContent(), "0");
  assert.match(await page.locator("p.summary:has([data-lp-count])").textContent(), /^0 purchases · /);
  await page.getByRole("button", { name: "All", exact: true }).click();

  await page.getByRole("link", { name: "All offers" }).click();
  await page.waitForURL(/tab=offers$/);
  const rows = page.locator("#lp-list tbody tr");
  assert.equal(await rows.count(), 2);
  for (const index of [1, 0]) {
    const row = rows.nth(index);
    await row.click();
    assert.equal(await page.locator("#lp-insp h3").textContent(), await row.getAttribute("data-copyv"));
    assert.match(await row.getAttribute("class"), /\bcurrent\b/);
  }

  await page.getByRole("link", { name: "Your points" }).click();
  await page.waitForURL(/tab=points$/);
  assert.equal(await page.locator("tbody tr[data-faction]").count(), 2);
  assert.deepEqual(errors, []);
  await page.context().close();
});
