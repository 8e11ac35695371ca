// The signed-in home in headless Chromium against the real `brelvix serve`: pilots with sealed
// tokens, the fixture universe and every outside service on the one fake base.
import assert from "node:assert/strict";
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { SIGNED_IN_PILOTS, openBrowser, openPage, startSignedInServer } from "./dashboard.mjs";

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

test("the fleet strip shows every pilot signed in, portraits from the fake image base", async () => {
  const page = await openPage(browser, server);
  const errors = [];
  page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  await page.reload();
  await page.waitForFunction(() => [...document.querySelectorAll(".fleet .pilot img")].every((img) => img.complete));
  for (const pilot of SIGNED_IN_PILOTS) {
    const link = page.locator(`.fleet a.pilot[href="/character/${pilot.id}"]`);
    assert.equal(await link.locator(".who b").textContent(), pilot.name + (pilot.main ? " ★" : ""));
    assert.equal(await link.locator(".who > span").textContent(), pilot.role || "signed in");
    const portrait = link.locator("img");
    assert.equal(await portrait.getAttribute("src"), `${server.fake.url}/characters/${pilot.id}/portrait?size=64`);
    assert.equal(await portrait.evaluate((img) => img.naturalWidth), 1, `${pilot.name}'s portrait loaded`);
  }
  assert.deepEqual(errors, []);

  // Signed in with every permission: EVE access calls each one ready.
  await page.goto(`${server.base}/access`);
  for (const pilot of SIGNED_IN_PILOTS) {
    const row = page.locator("tr", { has: page.locator(`a[href="/character/${pilot.id}"]`) });
    assert.equal(await row.locator("td").nth(4).textContent(), "Ready", pilot.name);
  }
  await page.context().close();
});

test("a test adds its own answers to the fake base and reads what arrived", async () => {
  await server.fake.on(
    { path: "/fixture/one/", json: { n: 1 } },
    { path: "/fixture/one/", query: { page: "2" }, responses: [{ json: { n: 2 } }, { status: 503, body: "busy" }] },
  );
  const get = async (path) => {
    const answer = await fetch(server.fake.url + path);
    return `${answer.status} ${await answer.text()}`;
  };
  assert.deepEqual([await get("/fixture/one/"), await get("/fixture/one/?page=2"), await get("/fixture/one/?page=2")],
    ['200 {"n":1}', '200 {"n":2}', "503 busy"]);
  const asked = await server.fake.requests({ path: "/fixture/one/" });
  assert.deepEqual(asked.map((r) => r.params.page ?? ""), ["", "2", "2"]);
  await assert.rejects(server.fake.on({ path: "no-slash" }), /a route needs a \\"path\\"/);
});

test("a stopped server and its fake base leave nothing in the temporary folder", async () => {
  const folder = mkdtempSync(join(tmpdir(), "brelvix-tmp-"));
  const outer = process.env.TMPDIR;
  process.env.TMPDIR = folder;  // the home, the server and the fake base all take it from here
  try {
    const own = await startSignedInServer();
    await own.stop();
  } finally {
    if (outer === undefined) delete process.env.TMPDIR;
    else process.env.TMPDIR = outer;
  }
  assert.deepEqual(readdirSync(folder), []);
  rmSync(folder, { recursive: true, force: true });
});
