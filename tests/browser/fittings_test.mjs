// The Fittings screen in headless Chromium against the real `brelvix serve` on the signed-in
// home: a pasted fit calculated on the Fit tab, and a hull's popular fits from the fake
// zKillboard and ESI opened in the Fit tab.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, startSignedInServer } from "./dashboard.mjs";

const FIT = `[Rifter, Tackle]
Damage Control I

1MN Afterburner I

125mm Gatling AutoCannon I
125mm Gatling AutoCannon I`;
const HASH = "0123456789abcdef0123456789abcdef01234567";
const KILLMAIL = {
  killmail_id: 501,
  killmail_time: "2026-12-20T10:00:00Z",
  victim: {
    ship_type_id: 587,
    items: [
      { item_type_id: 2873, flag: 27, quantity_destroyed: 1 },
      { item_type_id: 2046, flag: 11, quantity_dropped: 1 },
    ],
  },
};
const ROUTES = [
  { path: "/losses/shipTypeID/587/", json: [{ killmail_id: 501, zkb: { hash: HASH, npc: false, totalValue: 12000000 } }] },
  { path: `/killmails/501/${HASH}`, json: KILLMAIL },
];

let server;
let browser;

before(async () => {
  server = await startSignedInServer({ routes: ROUTES });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

function watchErrors(page) {
  const errors = [];
  page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  page.on("pageerror", (error) => errors.push(error.message));
  return errors;
}

test("a pasted fit calculated with all skills V", async () => {
  const page = await openPage(browser, server, "/fittings?tab=fit");
  const errors = watchErrors(page);
  assert.equal(await page.locator("a.tab.on").textContent(), "Fit");
  await page.locator('textarea[name="eft"]').fill(FIT);
  await page.locator('select[name="max_each"]').selectOption({ label: "No limit" });
  await page.getByRole("button", { name: "Calculate" }).click();
  await page.waitForURL(/\/fittings\?tab=fit$/);
  const stats = page.locator("section.panel", { has: page.locator("h2", { hasText: "Stats" }) });
  assert.equal(await stats.locator("p.good").first().textContent(), "All skills V can fly this fit.");
  assert.match(await stats.locator("table").first().textContent(), /CPU.*\/ 130\.0 tf/);
  assert.deepEqual(await stats.locator("tbody tr td:first-child").allTextContents().then((cells) => cells.slice(3, 6)),
    ["Shield", "Armor", "Hull"]);
  assert.equal(await page.locator('select[name="max_each"] option:checked').textContent(), "No limit");
  assert.equal(await page.locator('textarea[name="eft"]').inputValue(), FIT);
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("a hull's popular fits open in the Fit tab", async () => {
  const page = await openPage(browser, server, "/fittings?tab=popular");
  const errors = watchErrors(page);
  await page.locator('input[name="ship"]').fill("rifter");
  await page.getByRole("button", { name: "Show popular fits" }).click();
  await page.waitForURL(/ship=rifter/);
  assert.match(await page.locator(".panel h3").first().textContent(), /^Rifter 1 recent losses on zKillboard$/);
  const row = page.locator("tbody tr").first();
  assert.equal(await row.locator("td").nth(1).textContent(), "1");
  assert.equal(await row.locator("a", { hasText: "Example loss" }).getAttribute("href"), `${server.fake.url}/kill/501/`);
  await row.getByRole("button", { name: "Open in Fittings" }).click();
  await page.waitForURL(/\/fittings\?tab=fit$/);
  assert.match(await page.locator('textarea[name="eft"]').inputValue(), /^\[Rifter, Popular PvP #1\]/);
  assert.equal(await page.locator('select[name="pilot"] option:checked').textContent(), "All skills V");
  assert.deepEqual(errors, []);
  await page.context().close();
});
