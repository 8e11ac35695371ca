// The trade ticket panel in headless Chromium against the real `brelvix serve` on the signed-in
// home: after a flip scan, Next opens the best flip in the trader's client through the fake ESI
// and puts its price on the clipboard through a stand-in `xclip`; Mode switches to selling.
import assert from "node:assert/strict";
import { chmodSync, mkdirSync, readFileSync, writeFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { openBrowser, openPage, reloadUntil, startSignedInServer, watchErrors } from "./dashboard.mjs";
import { flip, history } from "./market_books.mjs";

const RIFTER = 587;

let server;
let browser;
let copies;

before(async () => {
  server = await startSignedInServer({
    routes: [
      { path: "/markets/10000002/orders", pages: [flip(RIFTER, 400000, 500000)] },
      { path: "/markets/10000002/history", query: { type_id: String(RIFTER) }, json: history(480000, 1000) },
      { method: "POST", path: "/ui/openwindow/marketdetails", status: 204 },
    ],
    env: (home) => {
      const tools = join(home, "tools");
      mkdirSync(tools, { recursive: true });
      copies = join(home, "copies");
      writeFileSync(join(tools, "xclip"), `#!/bin/sh\ncat >> '${copies}'\nprintf '\\n' >> '${copies}'\n`);
      chmodSync(join(tools, "xclip"), 0o755);
      return { PATH: `${tools}:${process.env.PATH}`, DISPLAY: ":97", WAYLAND_DISPLAY: undefined };
    },
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test("Next opens the best flip in the trader's client and copies its price; Mode turns to selling", async () => {
  const page = await openPage(browser, server, "/flips");
  const errors = watchErrors(page);
  await page.getByRole("button", { name: "Rescan" }).click();
  await page.waitForURL(/\/flips\?tab=flips$/);
  await reloadUntil(page, async () => (await page.locator("tbody tr[data-key]").count()) >= 1, "the scan's rows did not appear");
  const price = await page.locator("tbody tr[data-key] [data-open-type]").first().getAttribute("data-price");

  await page.getByRole("link", { name: "Trade ticket" }).click();
  await page.waitForURL(/\/ticket$/);
  assert.equal(await page.locator(".kpi .big").first().textContent(), "Nothing queued");
  await page.getByRole("button", { name: "Next" }).click();
  await page.waitForURL(/\/ticket\?note=/);
  const note = await page.locator("p.alert").textContent();
  const shown = Number(price).toLocaleString("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 });
  assert.equal(note, `Buy (Best flips) — Rifter Opened in Bo Tanaka's client. price ${shown} copied.`);
  assert.equal(await page.locator("p.alert.bad").count(), 0);
  assert.equal(await page.locator(".kpi .big").first().textContent(), "Rifter");
  assert.ok(existsSync(copies), "the clipboard tool never ran");
  assert.deepEqual(readFileSync(copies, "utf8").split("\n").filter(Boolean), [Number(price).toFixed(2)]);
  const opened = await server.fake.requests({ method: "POST", path: "/ui/openwindow/marketdetails" });
  assert.equal(opened.length, 1);

  await page.getByRole("button", { name: "Mode" }).click();
  await page.waitForURL(/\/ticket\?note=/);
  assert.equal(await page.locator(".kpi h3").first().textContent(), "Sell (Ready to sell)");
  assert.match(await page.locator("p.alert").textContent(), /^Sell \(Ready to sell\) — Sell \(Ready to sell\): press Next/);
  assert.deepEqual(errors, []);
  await page.context().close();
});
