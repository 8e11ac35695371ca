// The Gank Watch page in headless Chromium against the real `brelvix serve` on the signed-in
// home (the fixture universe around Jita), the fake base standing for ESI and zKillboard.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, startSignedInServer } from "./dashboard.mjs";

let server;
let browser;

before(async () => {
  server = await startSignedInServer({ routes: [{ path: "/universe/system_kills", json: [] }] });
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

test("the page saves its settings and its live box is fetched again every 10 s", async () => {
  const page = await openPage(browser, server, "/gankers");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/gankers");
  assert.equal(await page.locator(".kpi h3").first().textContent(), "On the list");
  assert.equal(await page.locator("td.muted[colspan='9']").textContent(), "No gankers on the list yet.");

  await page.locator('#gw-form input[name="center"]').fill("Jita");
  await page.locator('#gw-form input[name="alert_jumps"]').fill("2");
  await page.getByRole("button", { name: "Save" }).click();
  await page.waitForFunction(() => /^Saved\. Watching \d+ high-sec systems within \d+ jumps of Jita\.$/
    .test(document.querySelector("#notice .notice-text")?.textContent || ""));
  await page.waitForLoadState("load");
  await page.waitForFunction(() => document.querySelector("#gw-live h2")?.textContent === "Ganking near Jita");
  assert.equal(await page.locator('#gw-form input[name="center"]').inputValue(), "Jita");

  const box = page.locator("#gw-alerts .gw-alert");
  await box.waitFor();
  assert.match(await box.locator(".alert").textContent(), /^Quiet: no ganks within 2 jumps of Jita in the last 2 h\.$/);
  await page.waitForFunction(() => /^updated \d\d:\d\d:\d\d, every 10 s$/.test(document.getElementById("gw-updated").textContent),
    null, { timeout: 15000 });
  assert.deepEqual(errors, []);
  await page.context().close();
});
