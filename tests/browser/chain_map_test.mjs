// The chain map in headless Chromium against the real `brelvix serve` on the signed-in home
// (the fixture universe holds Jita, the class 1 hole J105443 and Thera), the fake base standing
// for ESI, EVE-Scout and zKillboard.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const J105443 = 31000007;

let server;
let browser;

before(async () => {
  server = await startSignedInServer({
    routes: [
      { path: "/v2/public/signatures", json: [] },
      { path: `/systemID/${J105443}/`, json: [] },
    ],
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

function chainText() {
  const now = Math.floor(Date.now() / 1000) - 60;
  const times = `first=${now} last=${now} life=86400 eol=- mass=fresh kind=wormhole | `;
  return `Brelvix chain v1\nJita > J105443 | - > - | - | ${times}\nJ105443 > Thera | - > - | - | ${times}\n`;
}

async function importChain(page, text) {
  await page.locator('form.chain-import textarea[name="text"]').fill(text);
  await page.getByRole("button", { name: "Import chain" }).click();
  await page.waitForURL(/note=/);
}

test("an imported chain shows as a tree whose Copy text imports back", async () => {
  const page = await openPage(browser, server, "/map");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/map");
  assert.equal(await page.locator(".chain-page .panel .sub").first().textContent(), "0 systems in 0 chains");

  await importChain(page, chainText());
  assert.equal(await page.locator(".chain-page .panel .sub").first().textContent(), "3 systems in 1 chain");
  assert.deepEqual(await page.locator(".whtree .node b").allTextContents(), ["Jita", "J105443", "Thera"]);
  const copy = await page.locator('.chain-tools button[title^="Copy this chain"]').getAttribute("data-copy");
  assert.match(copy, /^Brelvix chain v1\n/);

  // Remove asks first, then goes.
  // The browser closes the tools paragraph before its form.
  const remove = page.locator('.one-chain form[action="/map/chain"] button[value="delete"]');
  await remove.click();
  assert.equal(await remove.textContent(), "Remove this chain?");
  await remove.click();
  await page.waitForURL(/note=Removed/);
  assert.equal(await page.locator(".chain-page .panel .sub").first().textContent(), "0 systems in 0 chains");

  await importChain(page, copy);
  assert.equal(await page.locator(".chain-page .panel .sub").first().textContent(), "3 systems in 1 chain");
  assert.equal(await page.locator("h2:text('Thera & Turnur')").count(), 1);
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("a wormhole system's panel stores a probe-scanner paste", async () => {
  const page = await openPage(browser, server, "/map");
  const errors = watchErrors(page);
  if ((await page.locator(".whtree").count()) === 0) await importChain(page, chainText());
  await page.locator(`.whtree a.node[href="/map?sys=${J105443}"]`).first().click();
  await page.waitForURL(new RegExp(`sys=${J105443}`));
  assert.equal(await page.locator(`.whtree a.node.on`).getAttribute("href"), `/map?sys=${J105443}`);
  assert.equal(await page.locator(".facts").textContent(), "C1 · statics Z060 C1");
  assert.equal(await page.locator("td.muted[colspan='6']").textContent(), "None stored. Paste the probe scanner.");

  const paste = "ABC-123\tCosmic Signature\tWormhole\t\t100,0%\t2,1 AU\nDEF-456\tCosmic Signature\t\t\t12,5%\t8 AU\n";
  await page.locator('form[action="/map/sigs"] textarea[name="text"]').fill(paste);
  await page.getByRole("button", { name: "Save signatures" }).click();
  await page.waitForURL(/note=/);
  assert.equal(await page.locator('p.alert[role="status"]').textContent(), "Saved 2 signature(s). Linked ABC-123. New wormhole: ABC-123.");
  const rows = page.locator("table:has(th:text('Bookmark')) tbody tr");
  assert.deepEqual(await rows.locator("td:first-child").allTextContents(), ["ABC-123", "DEF-456"]);
  assert.equal(await page.locator("p.muted.small:text('1 signature still unscanned')").count(), 1);
  assert.equal(await page.locator("h2:text('Who lives here') + .sub").textContent(), "zKillboard, last 30 days");
  assert.equal(await page.locator("h2:text('D-scan')").count(), 1);
  assert.deepEqual(errors, []);
  await page.context().close();
});
