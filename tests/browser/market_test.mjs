// The Flip finder in headless Chromium against the real `brelvix serve` on the signed-in home:
// the fake base holds The Forge's orders and each item's history, the fixture universe names them.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, reloadUntil, startSignedInServer, watchErrors } from "./dashboard.mjs";
import { flip, history, order } from "./market_books.mjs";

const RIFTER = 587;
const WOLF = 11371;
const AUTOCANNON = 2873;

const PAGES = [
  [...flip(RIFTER, 400000, 500000)],
  [...flip(WOLF, 4000000, 5000000), order(AUTOCANNON, 20000, true, 100), order(AUTOCANNON, 15000, false, 20)],
];

let server;
let browser;

before(async () => {
  server = await startSignedInServer({
    routes: [
      { path: "/markets/10000002/orders", pages: PAGES },
      { path: "/markets/10000002/history", query: { type_id: String(RIFTER) }, json: history(480000, 1000) },
      { path: "/markets/10000002/history", query: { type_id: String(WOLF) }, json: history(4800000, 1000) },
      { path: "/markets/10000002/history", query: { type_id: String(AUTOCANNON) }, json: history(21000, 500) },
    ],
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const rows = (page) => page.locator("tbody tr[data-key]");

test("a rescan fills the Flips tab; filters are remembered, Ordered hides a row, Deals lists the cheap sells", async () => {
  const page = await openPage(browser, server, "/flips");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/flips");
  assert.equal(await page.locator('select[name="station_id"] option[selected]').textContent(), "Jita");

  await page.getByRole("button", { name: "Rescan" }).click();
  await page.waitForURL(/\/flips\?tab=flips$/);
  await reloadUntil(page, async () => (await rows(page).count()) >= 2, "the scan's rows did not appear");
  assert.deepEqual(await rows(page).locator("td:first-child a").allTextContents(), ["Wolf", "Rifter"]);
  assert.match(await page.locator(".kpi").nth(2).textContent(), /Bo Tanaka/);
  assert.equal((await server.fake.requests({ path: "/markets/10000002/orders" })).length >= 2, true);

  // A changed box submits the bar; a plain visit shows what was stored.
  const minVol = page.locator('input[name="min_vol"]');
  await minVol.fill("30");
  await minVol.dispatchEvent("change");
  await page.waitForURL(/min_vol=30/);
  await page.goto(`${server.base}/flips`);
  assert.equal(await page.locator('input[name="min_vol"]').inputValue(), "30");

  const wolf = rows(page).filter({ hasText: "Wolf" });
  await wolf.getByRole("button", { name: "✓ Ordered" }).click();
  await page.waitForFunction(() => document.querySelectorAll("tbody tr[data-key]").length === 1);
  await page.reload();
  assert.deepEqual(await rows(page).locator("td:first-child a").allTextContents(), ["Rifter"]);
  assert.match(await page.locator("details.hiding summary").textContent(), /1 you're buying/);

  await page.getByRole("link", { name: "Deals" }).click();
  await page.waitForURL(/tab=deals/);
  assert.equal(await rows(page).count(), 1);
  assert.match(await rows(page).first().textContent(), /125mm Gatling AutoCannon I/);
  assert.equal(await rows(page).first().locator("td").nth(1).textContent(), "instant");
  assert.deepEqual(errors, []);
  await page.context().close();
});
