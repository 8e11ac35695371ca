// The industry screen's Settings, Research, Invention and Ledger tabs in headless Chromium
// against the real `brelvix serve` on the signed-in home. Ava can build the Rifter, owns its
// blueprint original and has the skills to invent the Wolf from it; Fuzzwork prices every
// input; the Wolf's history sits in the response cache only, as the invention scan reads it.
// Saving the settings starts the first scan; the other three tabs render from it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { SIGNED_IN_PILOTS, openBrowser, openPage, reloadUntil, startSignedInServer, watchErrors } from "./dashboard.mjs";
import { aggregates, emptyPilotReads, history } from "./industry_fakes.mjs";

const RIFTER = 587;
const WOLF = 11371;
const AVA = SIGNED_IN_PILOTS[0].id;
const SELL = {
  34: 5, 35: 10, 36: 50, 37: 100, 11399: 1000, 587: 20000000, 691: 2000000, 2873: 30000, 2874: 1000000,
  11371: 60000000, 20424: 100000, 20172: 100000,
};
// Industry 5 and the three skills of the Wolf's invention at 3.
const SKILLS = [[3380, 5], [3413, 3], [11445, 3], [21791, 3]].map(([skill_id, level]) => (
  { skill_id, trained_skill_level: level, active_skill_level: level }));

let server;
let browser;

before(async () => {
  server = await startSignedInServer({
    routes: [
      ...emptyPilotReads(SIGNED_IN_PILOTS),
      { path: `/characters/${AVA}/skills`, json: { skills: SKILLS, total_sp: 1 } },
      {
        path: `/characters/${AVA}/blueprints`,
        pages: [[{ item_id: 9002, type_id: 691, location_id: 60003760, location_flag: "Hangar", quantity: -1, runs: -1, material_efficiency: 4, time_efficiency: 8 }]],
      },
      { path: "/aggregates/", json: aggregates(SELL) },
      { path: "/markets/prices", json: [], delay_ms: 1500 },
      { path: "/industry/systems", json: [{ solar_system_id: 30000142, cost_indices: [{ activity: "manufacturing", cost_index: 0.02 }, { activity: "invention", cost_index: 0.02 }] }] },
      { path: "/markets/10000002/history", query: { type_id: String(RIFTER) }, json: history(20000000, 1000) },
    ],
    // What an earlier market scan left in the response cache: the Wolf's month in The Forge.
    env: (home) => {
      const cache = join(home, "data", "static_cache.db");
      execFileSync("mkdir", ["-p", join(home, "data")]);
      execFileSync("sqlite3", [cache, "CREATE TABLE IF NOT EXISTS ttl (key TEXT PRIMARY KEY, body TEXT NOT NULL, expires REAL NOT NULL); " +
        `INSERT INTO ttl VALUES ('history:${WOLF}', '${JSON.stringify(history(50000000, 20))}', ${Date.now() / 1000 + 43200})`]);
      return {};
    },
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const status = (page) => page.locator(".ind-bar > span").textContent();

async function submitBy(page, locator) {
  const loaded = page.waitForEvent("load");
  await locator.click();
  await loaded;
}

// Reloads until `ready` holds; a failure tells what the scan's bar said last.
const scanShows = (page, ready, what) => reloadUntil(page, ready, async () => `${what}: ${await status(page)}`);

test("Settings saves and rescans; Research, Invention and Ledger render from the scan, the invented Wolf priced from the cached history", async () => {
  const page = await openPage(browser, server, "/industry?tab=settings");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".tabs .tab.on").textContent(), "Settings");
  assert.equal(await page.locator('select[name="buy_hub"]').inputValue(), "60008494");
  assert.equal(await page.locator('input[name="share_pct"]').inputValue(), "10");

  await page.locator('select[name="buy_hub"]').selectOption("60003760");
  await page.locator('input[name="share_pct"]').fill("25");
  await submitBy(page, page.getByRole("button", { name: "Save and rescan" }));
  assert.match(page.url(), /\/industry\?tab=settings&note=Saved\./);
  assert.equal(await page.locator("p.alert").textContent(), "Saved. Rescanning with the new settings.");
  const progress = await status(page);
  assert.ok(progress && !progress.startsWith("Scanned") && !progress.startsWith("No scan"), `the scan runs: ${progress}`);
  await scanShows(page, async () => /^Scanned /.test(await status(page)), "the scan did not finish");
  assert.equal(await page.locator('select[name="buy_hub"]').inputValue(), "60003760");
  assert.equal(await page.locator('input[name="share_pct"]').inputValue(), "25");
  assert.match(await page.locator(".settings-form + p").textContent(), /wormholes\. The last scan built at NPC-station rates\.$/);

  await page.goto(`${server.base}/industry?tab=research`);
  const originals = page.locator("section.panel").filter({ hasText: "Your blueprint originals" }).locator("tbody tr");
  assert.deepEqual(await originals.locator("td").allTextContents().then((cells) => cells.slice(0, 4)),
    ["Rifter Blueprint", "Ava Kestrel", "4", "8"]);
  assert.match(await originals.locator("td").nth(4).textContent(), /^ME 4 → 10 about \d+ (min|h|days)$/);
  assert.match(await page.locator("dl.kv").textContent(), /Jita · Assembly Plant.*NPC lab · 0 jumps · 0\.9/);

  await page.goto(`${server.base}/industry?tab=invent`);
  await scanShows(page, async () => (await page.locator("table.sortable tbody tr").count()) > 0, "no invention result");
  const wolf = page.locator("table.sortable tbody tr").first().locator("td");
  assert.match(await wolf.nth(0).textContent(), /^Wolf T2$/);
  assert.equal(await wolf.nth(1).textContent(), "Ava Kestrel");
  assert.equal(await wolf.nth(7).textContent(), "50.00M", "the ask capped at the cached month's mean");
  assert.equal(await wolf.nth(9).textContent(), "20");
  assert.match(await page.locator("p.summary").first().textContent(), /^1 T2 or T3 item makes a profit to invent and build, out of 1 that Jita trades\./);

  execFileSync("sqlite3", [join(server.home, "data", "brelvix.db"),
    `INSERT INTO industry_jobs VALUES (78, ${AVA}, 1, 691, ${RIFTER}, 2, 2, 1000000, 9000000, 60003760, '2026-01-01T00:00:00Z', '2026-01-02T00:00:00Z', 'delivered'); ` +
    `INSERT INTO transactions VALUES (5, ${AVA}, '2026-01-03T10:00:00Z', ${RIFTER}, 1, 20000000, 0, 60003760, 1)`]);
  await page.goto(`${server.base}/industry?tab=ledger`);
  const rifter = page.locator("section.panel").filter({ hasText: "By product" }).locator("tbody tr").first().locator("td");
  assert.deepEqual((await rifter.allTextContents()).slice(0, 5), ["Rifter", "2", "1", "5.00M", "20.00M"]);
  assert.equal(await page.locator(".kpi").filter({ hasText: "All job fees paid" }).locator(".big").textContent(), "1.00M");
  assert.match(await page.locator("section.panel").filter({ hasText: "Courier contracts" }).textContent(), /No courier contracts from your pilots\./);

  assert.deepEqual(errors, []);
});
