// The money screens in headless Chromium against the real `brelvix serve` on the signed-in
// home: the fleet overview's figures and accounts, Sync now on Finances and Mining with their
// notes, a pilot's Wallet tab, and the PLEX vault saved and totalled.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { SIGNED_IN_PILOTS, openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const [ava, bo, cy] = SIGNED_IN_PILOTS;
const today = new Date().toISOString().slice(0, 10);

// Ava earns 2.5M in bounties today; every pilot has a wallet, no orders and no assets.
function walletRoutes(pilot, journal) {
  const at = `/characters/${pilot.id}`;
  return [
    { path: `${at}/wallet/journal`, json: journal },
    { path: `${at}/wallet/transactions`, json: [] },
    { path: `${at}/wallet`, json: pilot === ava ? 3500000 : 1000000 },
    { path: `${at}/orders`, json: [] },
    { path: `${at}/assets`, json: [] },
    { path: `${at}/mining`, json: [{ date: today, type_id: 1230, solar_system_id: 30000142, quantity: 1000 }] },
  ];
}

let server;
let browser;

before(async () => {
  const bounty = { id: 1, date: `${today}T01:00:00Z`, ref_type: "bounty_prizes", amount: 2500000, balance: 3500000 };
  server = await startSignedInServer({
    routes: [
      ...walletRoutes(ava, [bounty]),
      ...walletRoutes(bo, []),
      ...walletRoutes(cy, []),
      { path: "/markets/19000001/history", json: [] },
    ],
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const kpi = (page, caption) => page.locator(".kpi", { has: page.locator(`h3:text-is("${caption}")`) }).locator(".big");

test("Sync now archives the wallets, and Finances and the fleet overview show them", async () => {
  const page = await openPage(browser, server, "/finances");
  const errors = watchErrors(page);
  await page.locator('form[action="/finances/sync"] button').click();
  await page.waitForURL(/\/finances\?note=/);
  assert.match(await page.locator("body").textContent(), /Wallet archive updated\./);
  assert.match(await page.locator(".muted.small", { hasText: "Synced" }).textContent(), /^Synced \d{4}-\d\d-\d\d \d\d:\d\d\. /);
  assert.equal(await kpi(page, "Earned today").textContent(), "2.50M");
  assert.equal(await kpi(page, "Net worth").textContent(), "5.50M");
  const earned = page.locator("section.panel", { has: page.locator('h2:text-is("What you earned")') });
  assert.equal(await earned.locator("tbody tr").count(), 4);
  const byPilot = page.locator("section.panel", { has: page.locator('h2:text-is("By pilot")') });
  assert.equal(await byPilot.locator("tbody tr").first().locator("a").textContent(), ava.name);

  await page.goto(`${server.base}/`);
  assert.equal(await kpi(page, "Net worth").textContent(), "5.50M");
  assert.equal(await kpi(page, "Earned today").getAttribute("class"), "big good");
  assert.equal(await kpi(page, "Pilots").textContent(), "3");
  const accounts = page.locator("section.panel", { has: page.locator('h2:text-is("Accounts")') });
  assert.equal(await accounts.locator(`a[href="/character/${ava.id}"]`).textContent(), `${ava.name} ★`);
  const boRow = accounts.locator("tr", { has: page.locator(`a[href="/character/${bo.id}"]`) });
  assert.deepEqual(await boRow.locator("td").allTextContents(), [bo.name, bo.account, bo.role, "1.00M"]);
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("a pilot's Wallet tab shows the archived wallet, worth and month", async () => {
  const page = await openPage(browser, server, `/character/${ava.id}/wallet`);
  const errors = watchErrors(page);
  assert.equal(await kpi(page, "Wallet").textContent(), "3.50M");
  assert.equal(await kpi(page, "Worth").textContent(), "3.50M");
  assert.equal(await kpi(page, "30-day net").textContent(), "2.50M");
  assert.equal(await page.locator("p.muted.small", { hasText: "From the local journal archive" }).textContent(),
    `From the local journal archive for ${ava.name}.`);
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("Sync now on Mining checks the ledgers and says so", async () => {
  const page = await openPage(browser, server, "/mining");
  const errors = watchErrors(page);
  await page.locator('form[action="/mining/sync"] button').click();
  await page.waitForURL(/\/mining\?note=/);
  assert.match(await page.locator("body").textContent(), /Mining ledger checked\./);
  const pilots = page.locator("section.panel", { has: page.locator('h2:text-is("Pilots")') });
  assert.equal(await pilots.locator("tbody tr").count(), 3);
  assert.equal(await page.locator("section.panel", { has: page.locator('h2:text-is("Ore")') }).locator("tbody tr").count(), 1);
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("PLEX invest saves the vault counts and shows their total", async () => {
  const page = await openPage(browser, server, "/plex");
  const errors = watchErrors(page);
  assert.match(await page.locator("body").textContent(), /Not enough archived PLEX history yet/);
  const fields = page.locator('form[action="/plex/vault"] input');
  assert.deepEqual(await fields.evaluateAll((inputs) => inputs.map((input) => input.name)), ["vault:Hauler", "vault:Main & Co"]);
  await page.locator('input[name="vault:Main & Co"]').fill("1,200");
  await page.locator('input[name="vault:Hauler"]').fill("35");
  await page.locator('form[action="/plex/vault"] button').click();
  await page.waitForURL(`${server.base}/plex`);
  assert.match(await page.locator("section.panel", { has: page.locator('h2:text-is("Vault")') }).textContent(),
    /1235 PLEX recorded\./);
  assert.equal(await page.locator('input[name="vault:Main & Co"]').inputValue(), "1200");
  assert.deepEqual(errors, []);
  await page.context().close();
});
