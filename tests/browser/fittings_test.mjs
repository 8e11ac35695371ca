// The Fittings screen in headless Chromium against the real `brelvix serve` on the signed-in
// home: a pasted fit calculated on the Fit tab, a hull's popular fits from the fake zKillboard
// and ESI opened in the Fit tab, and the Mining tab filling up as its reader reads the losses.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const FIT = `[Rifter, Tackle]
Damage Control I

1MN Afterburner I

125mm Gatling AutoCannon I
125mm Gatling AutoCannon I

Zainou 'Gypsy' CPU Management EE-603`;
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
// A Retriever lost with two strip miners, for the Mining tab; the other mining hulls have none.
const ORE_HASH = "89abcdef0123456789abcdef0123456789abcdef";
const ORE_KILLMAIL = {
  killmail_id: 601,
  killmail_time: "2026-12-21T10:00:00Z",
  victim: {
    ship_type_id: 17478,
    items: [
      { item_type_id: 17482, flag: 27, quantity_destroyed: 1 },
      { item_type_id: 17482, flag: 28, quantity_dropped: 1 },
    ],
  },
};
const ROUTES = [
  { path: "/losses/shipTypeID/587/", json: [{ killmail_id: 501, zkb: { hash: HASH, npc: false, totalValue: 12000000 } }] },
  { path: `/killmails/501/${HASH}`, json: KILLMAIL },
  { path: "/losses/shipTypeID/17478/", json: [{ killmail_id: 601, zkb: { hash: ORE_HASH, npc: false, totalValue: 90000000 } }] },
  { path: `/killmails/601/${ORE_HASH}`, json: ORE_KILLMAIL },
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
  const implants = stats.locator("p.small", { hasText: "Implants" });
  assert.ok(await implants.isVisible());
  assert.equal(await implants.textContent(), "Implants Zainou 'Gypsy' CPU Management EE-603");
  assert.match(await stats.locator("table").first().textContent(), /CPU.*\/ 133\.9 tf/);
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

test("the Mining tab reads the losses it lacks, then shows their fits", async () => {
  const page = await openPage(browser, server, "/fittings?tab=mining");
  const errors = watchErrors(page);
  assert.equal(await page.locator("a.tab.on").textContent(), "Mining");
  assert.match(await page.locator("p.warnc").textContent(),
    /^Reading recent losses for Hulk, Orca, Porpoise, Prospect, Retriever, Venture from zKillboard and CCP;/);
  // The page reloads itself every 15 seconds until every hull's losses are read, listing the
  // hulls read so far under the note that names the rest: the end is the note gone with the
  // Retriever's row there, on one page.
  await page.waitForFunction(() => !document.querySelector("p.warnc") &&
    [...document.querySelectorAll("tbody tr td b")].some((name) => name.textContent.includes("Retriever")));
  const row = page.locator("tbody tr", { has: page.locator("td b", { hasText: "Retriever" }) });
  assert.equal(await row.locator("td.num b").textContent(), "21,600 m³/h");
  assert.equal(await row.locator("td.good").textContent(), "can fly");
  await row.getByRole("button", { name: "Open in Fittings" }).click();
  await page.waitForURL(/\/fittings\?tab=fit$/);
  const eft = await page.locator('textarea[name="eft"]').inputValue();
  assert.match(eft, /^\[Retriever, ore fit\]/);
  assert.match(eft, /^Strip Miner I\nStrip Miner I$/m);
  assert.deepEqual(errors, []);
  await page.context().close();
});
