// The PI screen in headless Chromium against the real `brelvix serve` on the signed-in home:
// the fixture universe's Temperate planets make Fertilizer from Microorganisms and Complex
// Organisms, Fuzzwork and The Forge's history price it, and Ava's skills let her run colonies.
// Rescan fills the planner; the settings form goes back unchanged (its number steps match the
// values it shows), Plan here keeps one system, and the sections opened stay open.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { SIGNED_IN_PILOTS, eventually, openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const FERTILIZER = 3693;
const COMMAND_CENTER_UPGRADES = 2520;
const INTERPLANETARY_CONSOLIDATION = 2495;
const CUSTOMS_CODE_EXPERTISE = 2505;
const [AVA] = SIGNED_IN_PILOTS;

function history(price, volume) {
  const day = 86400000;
  return Array.from({ length: 30 }, (_, i) => ({
    date: new Date(Date.now() - (i + 1) * day).toISOString().slice(0, 10), average: price, volume,
    highest: price, lowest: price, order_count: 50,
  }));
}

const side = (price) => ({ min: String(price), max: String(price), volume: "5000", orderCount: "5", percentile: String(price) });
const trained = (skill_id, level) => ({ skill_id, trained_skill_level: level, active_skill_level: level });

let server;
let browser;

before(async () => {
  server = await startSignedInServer({
    routes: [
      ...SIGNED_IN_PILOTS.flatMap(({ id }) => [
        { path: `/characters/${id}/planets`, json: [] },
        { path: `/characters/${id}/skills`, json: { skills: [], total_sp: 1 } },
      ]),
      {
        path: `/characters/${AVA.id}/skills`,
        json: {
          skills: [trained(COMMAND_CENTER_UPGRADES, 4), trained(INTERPLANETARY_CONSOLIDATION, 2), trained(CUSTOMS_CODE_EXPERTISE, 3)],
          total_sp: 1,
        },
      },
      { path: "/aggregates/", json: { [FERTILIZER]: { buy: side(9000), sell: side(10000) } } },
      { path: "/markets/10000002/history", query: { type_id: String(FERTILIZER) }, json: history(9500, 5000) },
      { path: "/markets/prices", json: [] },
    ],
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const status = (page) => page.locator(".ind-bar > span").first().textContent();

// Reloads /pi until the scan that is running (or about to) has finished.
async function scanned(page) {
  let text;
  await eventually(async () => {
    await page.goto(`${server.base}/pi`);
    text = await status(page);
    return /^Scanned /.test(text) && !(await page.locator(".ind-bar script").count());
  }, () => `the PI scan did not finish: ${text}`);
}

// A click that submits a form; returns once the page it leads to has loaded.
async function submitBy(page, locator) {
  const loaded = page.waitForEvent("load");
  await locator.click();
  await loaded;
}

const section = (page, key) => page.locator(`details[data-pi="${key}"]`);

test("after a scan /pi plans inside the shell; the settings go back unchanged, Plan here keeps a system and opened sections stay open", async () => {
  const page = await openPage(browser, server, "/pi");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/pi");
  assert.equal(await status(page), "No scan yet: Rescan reads the planets, recipes and trade hub prices.");
  assert.equal(await page.locator(".pi-top").count(), 0, "no planner before a scan");

  await submitBy(page, page.getByRole("button", { name: "Rescan" }));
  assert.equal(page.url(), `${server.base}/pi`);
  await scanned(page);
  assert.match(await page.locator(".pi-top p").textContent(), /^Suggested: .+ is the best system for your pilots\. .*make Fertilizer \(P2\)/);
  const finder = section(page, "finder");
  assert.equal(await finder.getAttribute("open"), "", "with no systems of its own the finder opens");
  const jita = finder.locator("tbody tr").filter({ has: page.locator("td:first-child", { hasText: /^Jita$/ }) });
  assert.equal(await jita.count(), 1);

  // Sent exactly as shown: every number's step fits its value, so the browser sends the form.
  await section(page, "settings").locator("summary").click();
  const settings = page.locator('form[action="/pi/settings"]');
  await submitBy(page, settings.getByRole("button", { name: "Save and rescan" }));
  assert.equal(page.url(), `${server.base}/pi?note=Saved.%20Rescanning.`);
  assert.equal(await page.locator("p.alert").textContent(), "Saved. Rescanning.");
  // A stored tax of one decimal beside the default per-head figures goes back unchanged too.
  await page.locator('input[name="tax_pct"]').fill("7.3");
  await submitBy(page, settings.getByRole("button", { name: "Save and rescan" }));
  await scanned(page);
  assert.equal(await page.locator('input[name="tax_pct"]').inputValue(), "7.3");
  await submitBy(page, settings.getByRole("button", { name: "Save and rescan" }));
  assert.equal(await page.locator("p.alert").textContent(), "Saved. Rescanning.");
  assert.equal(await page.locator('input[name="tax_pct"]').inputValue(), "7.3");
  assert.equal(await page.locator('input[name="per_head"]').inputValue(), "400");

  // The opened settings section stays open through reloads, as the finder does.
  assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem("brelvix.pi.open"))).sort(), ["finder", "settings"]);
  await scanned(page);
  assert.equal(await section(page, "settings").getAttribute("open"), "");
  assert.equal(await section(page, "planet-guide").getAttribute("open"), null);

  await submitBy(page, jita.getByRole("button", { name: "Plan here" }));
  assert.equal(await page.locator("p.alert").textContent(), "Planning in Jita. Rescanning.");
  await scanned(page);
  assert.equal(await page.locator('input[name="systems"]').inputValue(), "Jita");
  assert.match(await page.locator(".pi-top > span").textContent(), /^Best move in Jita$/);
  assert.equal(await jita.locator("td").last().locator("button").textContent(), "Remove");
  assert.equal(await section(page, "settings").getAttribute("open"), "", "still open after the plan changed");

  assert.deepEqual(errors, []);
});
