// The My orders and Staples tabs in headless Chromium against the real `brelvix serve` on the
// signed-in home: the outbid order's price to beat and its re-price mark, the add box's name
// suggestions, and adding and removing a staple.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const JITA_STATION = 60003760;
const order = (id, type, price, buy, location = JITA_STATION) => ({
  order_id: id, type_id: type, price, is_buy_order: buy, location_id: location, volume_remain: 10,
  volume_total: 10, region_id: 10000002, issued: "2026-08-01T10:00:00Z", duration: 90, range: "station",
});

let server;
let browser;

before(async () => {
  const avaBuy = order(1002, 35, 100, true);
  server = await startSignedInServer({
    routes: [
      { path: "/characters/2112000001/orders", json: [avaBuy] },
      { path: "/markets/10000002/orders", query: { type_id: "35" }, json: [avaBuy, order(7, 35, 100.01, true)] },
      { path: "/markets/10000002/orders", query: { type_id: "34" },
        json: [order(8, 34, 4.99, true), order(9, 34, 6, false)] },
    ],
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test("My orders from the rail shows the outbid order's price to beat, and a re-price mark dims and removes it", async () => {
  const page = await openPage(browser, server);
  const errors = watchErrors(page);
  await page.locator('.rail a[href="/flips?tab=orders"]').click();
  const row = page.locator('tr[data-key="1002"]');
  await row.waitFor();
  assert.equal(await row.getAttribute("data-copyv"), "100.10");
  assert.equal(await row.locator("td.bad").textContent(), "Outbid");
  assert.equal(await row.locator("td.num").nth(1).textContent(), "100.10");
  assert.equal(await row.locator("[data-open-type]").getAttribute("data-price"), "100.10");

  const marked = page.waitForResponse((response) => response.url().endsWith("/flips/repriced"));
  await row.locator("[data-mark]").click();
  assert.deepEqual(await (await marked).json(),
    { ok: true, message: "Marked re-priced. It stays quiet until the market data catches up." });
  await page.waitForFunction(() => !document.querySelector('tr[data-key="1002"]'));

  // The mark holds: the order shows dimmed as re-priced without the button.
  await page.reload();
  assert.equal(await row.getAttribute("class"), "dim");
  assert.equal(await row.locator("td.muted").textContent(), "Re-priced");
  assert.equal(await row.locator("[data-mark]").count(), 0);
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("the staples add box suggests names once typing pauses, and staples are added and removed", async () => {
  const page = await openPage(browser, server, "/flips?tab=staples");
  const errors = watchErrors(page);
  const asked = [];
  page.on("request", (request) => request.url().includes("/market/types") && asked.push({ url: request.url(), at: Date.now() }));
  const input = page.locator("form.staple-add input[name=item]");
  assert.equal(await page.locator("tbody td[colspan]").textContent(), "No staples yet. Add a type id, or pin one of the suggestions.");

  await input.pressSequentially("t");
  await page.waitForTimeout(600);
  assert.deepEqual(asked, [], "one character asks nothing");

  await input.fill("");
  // Three keys typed in one task of the page: keys sent one by one wait on the driver, which on
  // a busy machine can leave a pause between two of them. The last key's time is the page's.
  const lastKey = await input.evaluate((box) => {
    for (const key of "tri") {
      box.value += key;
      box.dispatchEvent(new Event("input", { bubbles: true }));
    }
    return Date.now();
  });
  await page.waitForFunction(() => document.querySelectorAll("#staple-types option").length > 0);
  await page.waitForTimeout(400);
  assert.equal(asked.length, 1, "three quick keys ask once");
  assert.match(asked[0].url, /\/market\/types\?q=tri$/);
  assert.ok(asked[0].at - lastKey >= 250, `asked ${asked[0].at - lastKey} ms after the last key`);
  assert.deepEqual(await page.locator("#staple-types option").evaluateAll((options) => options.map((o) => o.value)),
    ["Tritanium"]);

  await input.fill("Tritanium");
  await Promise.all([page.waitForURL(/tab=staples&note=/), page.locator("form.staple-add button").click()]);
  assert.equal(await page.locator(".alert").textContent(), "Tritanium added to your staples.");
  const staple = page.locator("tbody tr", { hasText: "Tritanium" });
  assert.equal(await staple.locator("td").nth(2).textContent(), "5.00");

  await Promise.all([page.waitForURL((url) => !url.search.includes("note")), staple.locator("button", { hasText: "Remove" }).click()]);
  assert.equal(await page.locator("tbody tr", { hasText: "Tritanium" }).count(), 0);
  assert.equal(await page.locator("tbody td[colspan]").count(), 1);
  assert.deepEqual(errors, []);
  await page.context().close();
});
