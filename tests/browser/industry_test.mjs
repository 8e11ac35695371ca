// The industry screen in headless Chromium against the real `brelvix serve` on the signed-in
// home: Fuzzwork prices the fixture universe's Rifter and autocannon with their materials, The
// Forge's history sells Rifters, Ava can build both and owns a copy of the autocannon's
// blueprint. Rescan fills What to make; a card opens the Build list on its item. The second
// test goes on from the first one's scan and plan to the Slots and Supply tabs.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { SIGNED_IN_PILOTS, clickAndSee, openBrowser, openPage, reloadUntil, startSignedInServer, watchErrors } from "./dashboard.mjs";
import { aggregates, emptyPilotReads, history } from "./industry_fakes.mjs";

const RIFTER = 587;
const AUTOCANNON = 2873;
const AVA = SIGNED_IN_PILOTS[0].id;
const ONE_PIXEL_PNG =
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

// Fuzzwork's answer for every type the scan asks about, at every station.
const SELL = { 34: 5, 35: 10, 36: 50, 37: 100, 11399: 1000, 587: 20000000, 691: 2000000, 2873: 30000, 2874: 1000000 };

let server;
let browser;

before(async () => {
  server = await startSignedInServer({
    routes: [
      ...emptyPilotReads(SIGNED_IN_PILOTS),
      { path: `/characters/${AVA}/skills`, json: { skills: [{ skill_id: 3380, trained_skill_level: 5, active_skill_level: 5 }], total_sp: 1 } },
      {
        path: `/characters/${AVA}/blueprints`,
        pages: [[{ item_id: 9001, type_id: 2874, location_id: 60003760, location_flag: "Hangar", quantity: -2, runs: 40, material_efficiency: 10, time_efficiency: 20 }]],
      },
      { path: "/aggregates/", json: aggregates(SELL) },
      { path: "/markets/prices", json: [] },
      { path: "/industry/systems", json: [{ solar_system_id: 30000142, cost_indices: [{ activity: "manufacturing", cost_index: 0.02 }] }] },
      { path: "/markets/10000002/history", query: { type_id: String(RIFTER) }, json: history(20000000, 1000) },
      { path: `/types/${RIFTER}/icon`, body_base64: ONE_PIXEL_PNG, content_type: "image/png" },
      { path: `/types/${AUTOCANNON}/icon`, body_base64: ONE_PIXEL_PNG, content_type: "image/png" },
    ],
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const visibleRows = (page) => page.locator("#ind-list tbody tr[data-key]:visible");
const inspectorName = (page) => page.locator("#ind-insp h3").textContent();
const keys = (rows) => rows.evaluateAll((found) => found.map((row) => row.dataset.key));

// A click that submits a form; returns once the page it leads to has loaded.
async function submitBy(page, locator) {
  const loaded = page.waitForEvent("load");
  await locator.click();
  await loaded;
}

test("Rescan fills What to make; a card opens the Build list, rows swap the inspector in the page, the plan takes runs and a kind hides its rows", async () => {
  const page = await openPage(browser, server, "/industry");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".tabs .tab.on").textContent(), "What to make");
  assert.equal(await page.locator(".ind-bar > span").textContent(), "No scan yet: Rescan reads prices and your pilots (about a minute).");

  await page.getByRole("button", { name: "Rescan" }).click();
  await page.waitForURL(/\/industry\?tab=make$/);
  const bar = page.locator(".ind-bar > span");
  await reloadUntil(page, async () => /^Scanned /.test(await bar.textContent()),
    async () => `the scan did not finish: ${await bar.textContent()}`);
  assert.equal(await page.locator(".make-card").count(), 5, "no materials on hand: no Ready now card");
  assert.match(await page.locator(".lp-best p").textContent(), /^Ava Kestrel: build \d+ runs? of Rifter a day/);
  assert.deepEqual(await page.locator("#make-list tbody td:first-child > a").allTextContents(), ["Rifter"],
    "the autocannon sells nothing in Jita");

  // A card opens the Build list on its item, with that item's inspector.
  await page.locator(".make-card").first().click();
  await page.waitForURL(new RegExp(`/industry\\?tab=build&type_id=${RIFTER}$`));
  assert.equal(await page.locator(".tabs .tab.on").textContent(), "Build list");
  assert.equal(await inspectorName(page), "Rifter");
  assert.equal(await page.locator("#ind-list tr.current").getAttribute("data-key"), String(RIFTER));
  // The owned autocannon shows although it sells less than the daily minimum of 5.
  assert.equal(await visibleRows(page).count(), 2);

  // Another row swaps its inspector in without asking the server.
  const asked = [];
  page.on("request", (request) => asked.push(request.url()));
  await page.locator(`#ind-list tr[data-key="${AUTOCANNON}"] td`).nth(2).click();
  assert.equal(await inspectorName(page), "125mm Gatling AutoCannon I");
  assert.equal(await page.locator("#ind-list tr.current").getAttribute("data-key"), String(AUTOCANNON));
  assert.match(await page.locator("#ind-insp").textContent(), /Limited byJita volume/);
  assert.deepEqual(asked.filter((url) => url.startsWith(server.base)), []);

  // The page's own filters: owned blueprints only, then a search.
  await page.locator('[data-f="own"]').check();
  assert.deepEqual(await keys(visibleRows(page)), [String(AUTOCANNON)]);
  await page.locator('[data-f="own"]').uncheck();
  await page.locator('[data-f="q"]').fill("rift");
  assert.deepEqual(await keys(visibleRows(page)), [String(RIFTER)]);
  await page.locator('[data-f="q"]').fill("");

  // The inspector's form adds the runs to the build plan.
  await page.locator("#ind-insp input[name=runs]").fill("3");
  await page.locator("#ind-insp").getByRole("button", { name: "+ Add to plan" }).click();
  await page.waitForURL(/\/industry\?tab=supply&note=/);
  assert.equal(await page.locator("p.alert").textContent(), "Added to the plan.");

  // Unticking a kind hides its items from the Build list and What to make.
  await page.goto(`${server.base}/industry?tab=build`);
  assert.equal(await visibleRows(page).count(), 2);
  await submitBy(page, page.locator('form[action="/industry/kinds"] input[value="Modules"][type=checkbox]'));
  assert.equal(page.url(), `${server.base}/industry?tab=build`);
  assert.deepEqual(await keys(page.locator("#ind-list tbody tr")), [String(RIFTER)]);
  assert.equal(await page.locator('input[value="Modules"][type=checkbox]').isChecked(), false);
  await submitBy(page, page.locator('input[value="Ships"][type=checkbox]'));
  assert.equal(await page.locator("#ind-insp").textContent(), "No items yet.");
  await page.goto(`${server.base}/industry`);
  assert.match(await page.locator("section.panel").textContent(), /Nothing passes the bar right now/);

  assert.deepEqual(errors, []);
});

// The end date of a job `minutes` from now as ESI writes it.
const inMinutes = (minutes) => new Date(Date.now() + minutes * 60000).toISOString().replace(/\.\d{3}Z$/, "Z");

test("Slots fills the free slot and counts down to a running job, its form retunes the runs; Supply removes a line, sets a target and copies the multibuy", async () => {
  const page = await openPage(browser, server, "/industry?tab=build", { permissions: ["clipboard-read", "clipboard-write"] });
  const errors = watchErrors(page);
  for (const kind of ["Ships", "Modules"]) {
    const box = page.locator(`form[action="/industry/kinds"] input[value="${kind}"][type=checkbox]`);
    if (!(await box.isChecked())) await submitBy(page, box);
  }
  execFileSync("sqlite3", [join(server.home, "data", "brelvix.db"),
    `INSERT INTO industry_jobs VALUES (77, ${AVA}, 1, 691, 587, 1, 1, 0, 0, 60003760, '2026-01-01T00:00:00Z', '${inMinutes(200.2)}', 'active')`]);

  await page.goto(`${server.base}/industry?tab=slots`);
  const group = page.locator("#slot-plan tr.group").first();
  assert.match(await group.textContent(), /^Ava Kestrel 1 slot · 0 free now · 0 running · frees up in 3h 20m · /);
  const runs = () => page.locator(`#slot-plan tr[data-key="${RIFTER}"] td`).nth(2).textContent();
  const before = Number(await runs());
  assert.ok(before >= 1);
  await page.locator('input[name="away_hours"]').fill("48");
  await submitBy(page, page.getByRole("button", { name: "Update" }));
  assert.equal(await page.locator("p.alert").textContent(), "Slot plan updated.");
  assert.equal(await page.locator('input[name="away_hours"]').inputValue(), "48");
  // Twice the hours: twice the units, each rounded up to whole runs.
  const after = Number(await runs());
  assert.ok(after > before && after >= 2 * before - 1, `${before} runs, then ${after}`);

  await submitBy(page, page.locator(`#slot-plan tr[data-key="${RIFTER}"]`).getByRole("button", { name: "+ Plan" }));
  assert.match(page.url(), /\/industry\?tab=supply&note=/);
  assert.equal(await page.locator("p.alert").textContent(), "Added to the plan.");
  const planRows = page.locator("section.panel").filter({ hasText: "Build plan" }).locator("tbody tr");
  assert.equal(await planRows.count(), 2, "the first test's autocannon and the Rifter");
  await submitBy(page, planRows.filter({ hasText: "125mm" }).getByRole("button", { name: "Remove" }));
  assert.equal(await page.locator("p.alert").textContent(), "Removed from the plan.");
  assert.deepEqual(await planRows.locator("td:first-child").allTextContents(), [" Rifter"]);

  await page.locator('select[name="type_id"]').selectOption(String(RIFTER));
  await submitBy(page, page.getByRole("button", { name: "Set target" }));
  assert.equal(await page.locator("p.alert").textContent(), "Target saved.");
  const stocked = page.locator("section.panel").filter({ hasText: "Keep Jita stocked" }).locator("tbody tr");
  assert.match(await stocked.first().textContent(), /^Rifter20/);

  const copy = page.getByRole("button", { name: "Copy multibuy" });
  const lines = await copy.getAttribute("data-copy");
  assert.match(lines, /^Tritanium \d+\nPyerite \d+\nMexallon \d+\nIsogen \d+$/);
  await clickAndSee(page, copy, () => [...document.querySelectorAll("button")].some((b) => b.textContent === "Copied"));
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), lines);

  assert.deepEqual(errors, []);
});
