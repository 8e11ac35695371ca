// The "Client previews" page in headless Chromium against the real `brelvix serve` on the
// signed-in home, where no previews thread runs: the page renders in the shell, the form saves
// for the desktop app, a key that doesn't read says so, and Forget positions asks for a second
// click.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

let server;
let browser;

before(async () => {
  server = await startSignedInServer();
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test("the page saves its settings, refuses a bad key and forgets positions only on a second click", async () => {
  const page = await openPage(browser, server, "/previews");
  const errors = watchErrors(page);
  await page.reload();
  assert.equal(await page.title(), "Client previews — Brelvix");
  assert.match(await page.locator("tbody").textContent(), /No EVE client is running\./);
  assert.match(await page.locator("p.summary").first().textContent(), /Thumbnails only run in the desktop app/);
  assert.equal(await page.locator('p.summary a[href="/character/2112000001"]').textContent(), "Ava Kestrel");
  const notice = page.locator("#notice .notice-text");

  await page.getByRole("button", { name: "Save" }).click();
  await assert.doesNotReject(notice.filter({ hasText: "Saved. Previews run in the desktop app." }).waitFor());

  await page.locator('input[name="next_key"]').fill("Ctrl+Alt+F99");
  await page.getByRole("button", { name: "Save" }).click();
  await notice.filter({ hasText: "Not a key combination: Ctrl+Alt+F99 (try Ctrl+Alt+F5 or Ctrl+Shift+1)." }).waitFor();

  const forget = page.locator("[data-pv-reset]");
  await forget.click();
  assert.equal(await forget.textContent(), "Click again to forget");
  await forget.click();
  await notice.filter({ hasText: "Previews only run in the desktop app." }).waitFor();
  assert.equal(await forget.textContent(), "Forget positions");
  assert.deepEqual(errors, []);
  await page.context().close();
});
