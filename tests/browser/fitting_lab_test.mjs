// The Lab tab in headless Chromium against the real `brelvix serve` on the signed-in home: the
// Fit tab's fit picked as the start of a hull, compared on plain Tech II with the fixture's two
// factions' Synchronizer sets, and a faction's column opened in the Fit tab.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const FIT = `[Rifter, Tackle]
Damage Control I

1MN Afterburner I

125mm Gatling AutoCannon I
125mm Gatling AutoCannon I`;

let server;
let browser;

before(async () => {
  server = await startSignedInServer({ routes: [] });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test("a hull's stored fit against each faction's Synchronizer set, opened in the Fit tab", async () => {
  const page = await openPage(browser, server, "/fittings?tab=fit");
  const errors = watchErrors(page);
  await page.locator('textarea[name="eft"]').fill(FIT);
  await page.getByRole("button", { name: "Calculate" }).click();
  await page.waitForURL(/\/fittings\?tab=fit$/);

  await page.goto(`${server.base}/fittings`);
  assert.equal(await page.locator("a.tab.on").textContent(), "Lab");
  await Promise.all([page.waitForURL(/hull=587/), page.locator('select[name="hull"]').selectOption({ label: "Rifter" })]);
  assert.equal(await page.locator('select[name="start"] option:checked').textContent(), "The Fit tab's fit (Tackle)");
  const headers = await page.locator("table.lab thead th").allTextContents();
  assert.equal(headers[1], "Plain (Tech II)");
  const republic = headers.findIndex((text) => text.startsWith("Republic Fleet"));
  assert.ok(republic > 1, headers.join(" | "));
  assert.ok(headers.some((text) => text.startsWith("Federation Navy")), headers.join(" | "));

  const buttons = page.locator("table.lab tbody tr").last().locator("td");
  await Promise.all([page.waitForURL(/\/fittings\?tab=fit$/), buttons.nth(republic).getByRole("button", { name: "Open" }).click()]);
  const eft = await page.locator('textarea[name="eft"]').inputValue();
  assert.match(eft, /^\[Rifter, Lab Republic Fleet maxed \+ Synchronizer\]/);
  assert.match(eft, /Republic Fleet 1MN Afterburner/);
  assert.match(eft, /Small Republic Fleet Synchronizer/);
  assert.deepEqual(errors, []);
  await page.context().close();
});
