// The Gank Watch page in headless Chromium against the real `brelvix serve` on the signed-in
// home (the fixture universe around Jita), the fake base standing for ESI and zKillboard.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { SIGNED_IN_PILOTS, answerThenReload, eventually, openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const JITA = 30000142;
const GANKER = 2112009999;
const KILL = 130000001;
const HASH = "0123456789abcdef0123456789abcdef01234567";

let server;
let browser;

before(async () => {
  // The pilots in an NPC corporation with no contacts, so the ranking can confirm their side;
  // the one answer also serves the ganker's, without a group that would count as the pilots'.
  const sides = SIGNED_IN_PILOTS.map((pilot) => ({ character_id: pilot.id, corporation_id: 1000167 }))
    .concat([{ character_id: GANKER }]);
  server = await startSignedInServer({
    routes: [
      { path: "/universe/system_kills", json: [] },
      { method: "POST", path: "/characters/affiliation", json: sides },
      ...SIGNED_IN_PILOTS.map((pilot) => ({ path: `/characters/${pilot.id}/contacts`, json: [] })),
    ],
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test("the page saves its settings and its live box is fetched again every 10 s", async () => {
  const page = await openPage(browser, server, "/gankers");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/gankers");
  assert.equal(await page.locator(".kpi h3").first().textContent(), "On the list");
  assert.equal(await page.locator("td.muted[colspan='9']").textContent(), "No gankers on the list yet.");

  await page.locator('#gw-form input[name="center"]').fill("Jita");
  await page.locator('#gw-form input[name="alert_jumps"]').fill("2");
  assert.match(await answerThenReload(page, page.getByRole("button", { name: "Save" }), "/gankers/settings"),
    /^Saved\. Watching \d+ high-sec systems? within \d+ jumps? of Jita\.$/);
  await page.waitForFunction(() => document.querySelector("#gw-live h2")?.textContent === "Ganking near Jita");
  assert.equal(await page.locator('#gw-form input[name="center"]').inputValue(), "Jita");

  const box = page.locator("#gw-alerts .gw-alert");
  await box.waitFor();
  assert.match(await box.locator(".alert").textContent(), /^Quiet: no ganks within 2 jumps of Jita in the last 2 h\.$/);
  await page.waitForFunction(() => /^updated \d\d:\d\d:\d\d, every 10 s$/.test(document.getElementById("gw-updated").textContent));
  assert.deepEqual(errors, []);
  await page.context().close();
});

// Asks for the page every half second until it ranks the ganker (the sweep runs in the background).
async function untilRanked(page, id) {
  const ranked = async () => (await (await page.context().request.get(`${server.base}/gankers`)).text())
    .includes(`data-gw-never="${id}"`);
  await eventually(ranked, `ganker ${id} not ranked`, 500);
}

test("a ganker the sweep found is ranked, and Never mark takes its row off the list", async () => {
  const time = new Date(Date.now() - 3600 * 1000).toISOString().replace(/\.\d+Z$/, "Z");
  await server.fake.on([
    { path: `/systemID/${JITA}/ganked/page/1/`, json: [{ killmail_id: KILL, zkb: { hash: HASH, labels: ["ganked"], totalValue: 2.5e7 } }] },
    {
      path: `/killmails/${KILL}/${HASH}`,
      json: { killmail_id: KILL, killmail_time: time, solar_system_id: JITA, victim: { character_id: 2112000777 },
        attackers: [{ character_id: GANKER, corporation_id: 1000166, security_status: -9.2 }] },
    },
  ]);
  const page = await openPage(browser, server, "/gankers");
  const errors = watchErrors(page);
  await page.locator('#gw-form input[name="enabled"]').check();
  await page.locator('#gw-form input[name="center"]').fill("Jita");
  await page.locator('#gw-form input[name="jumps"]').fill("0");
  assert.equal(await answerThenReload(page, page.getByRole("button", { name: "Save" }), "/gankers/settings"),
    "Saved. Watching 1 high-sec system within 0 jumps of Jita.");
  await untilRanked(page, GANKER);
  await page.reload();
  const row = page.locator("tr", { has: page.locator(`[data-gw-never="${GANKER}"]`) });
  assert.equal(await row.locator("td").nth(2).textContent(), "1");
  assert.equal(await row.locator("td").nth(3).textContent(), "Orange");

  await row.getByRole("button", { name: "Never mark" }).click();
  await page.waitForFunction(() => document.querySelector("#notice .notice-text")?.textContent ===
    "Kept off the list. Its contact is being removed.");
  await row.waitFor({ state: "detached" });
  await page.reload();
  assert.equal(await page.locator(`[data-gw-never="${GANKER}"]`).count(), 0);
  assert.equal(await page.locator("td.muted[colspan='9']").textContent(), "No gankers on the list yet.");
  assert.equal(await page.locator(`[data-gw-allow="${GANKER}"]`).textContent(), "Put back");
  assert.deepEqual(errors, []);
  await page.context().close();
});
