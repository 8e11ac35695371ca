// The pilot pages in headless Chromium against the real `brelvix serve` on the signed-in home:
// Ava's character page and its Assets tab, and the Clones and Alts screens with a pilot whose
// login expired.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { SIGNED_IN_PILOTS, openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const AVA = 2112000001;
const JITA_STATION = 60003760;
const AMARR_STATION = 60008494;
const PILOTS = SIGNED_IN_PILOTS.map((pilot) => (pilot.id === 2112000003 ? { ...pilot, needs_relogin: true } : pilot));
// The store's order: the main, then by account ("Hauler" before "Main & Co"), then by name.
const LISTED = ["Ava Kestrel", "Cy Rook", "Bo Tanaka"];
const aggregate = (sell, buy) => ({
  buy: { max: String(buy), orderCount: "5" },
  sell: { min: String(sell), orderCount: "5" },
});
// Ava is docked in Jita in a Rifter, with a jump clone in Amarr and goods in both hubs.
const ESI = [
  { path: `/characters/${AVA}`, json: { corporation_id: 1000035 } },
  { path: `/characters/${AVA}/online`, json: { online: true } },
  { path: `/characters/${AVA}/wallet`, json: 1500000000.5 },
  { path: `/characters/${AVA}/location`, json: { solar_system_id: 30000142, station_id: JITA_STATION } },
  { path: "/universe/systems/30000142", json: { name: "Jita" } },
  { path: `/characters/${AVA}/ship`, json: { ship_type_id: 587, ship_name: "Tiny" } },
  { path: `/characters/${AVA}/mail/labels`, json: { total_unread_count: 2 } },
  { path: `/characters/${AVA}/skills`, json: { total_sp: 5000000, unallocated_sp: 0,
    skills: [{ skill_id: 3300, trained_skill_level: 4, skillpoints_in_skill: 45255 }] } },
  { path: `/characters/${AVA}/attributes`, json: { intelligence: 20, perception: 27, charisma: 19, willpower: 21, memory: 17 } },
  { path: `/characters/${AVA}/skillqueue`, json: [{ skill_id: 3300, finished_level: 5, finish_date: "2030-01-01T00:00:00Z" }] },
  { path: `/characters/${AVA}/clones`, json: { home_location: { location_id: JITA_STATION },
    jump_clones: [{ location_id: AMARR_STATION, implants: [] }] } },
  { path: `/characters/${AVA}/implants`, json: [] },
  { path: `/characters/${AVA}/assets`, pages: [
    [{ item_id: 1, type_id: 587, location_id: JITA_STATION, quantity: 1, is_singleton: true },
     { item_id: 2, type_id: 439, location_id: 1, quantity: 2 }],
    [{ item_id: 3, type_id: 439, location_id: AMARR_STATION, quantity: 4 }],
  ] },
  { path: "/universe/names", method: "POST", json: [
    { id: 1000035, name: "Caldari Navy", category: "corporation" },
    { id: JITA_STATION, name: "Jita IV - Moon 4 - Caldari Navy Assembly Plant", category: "station" },
    { id: AMARR_STATION, name: "Amarr VIII (Oris) - Emperor Family Academy", category: "station" },
  ] },
  { path: "/aggregates/", query: { station: String(JITA_STATION) }, json: { 587: aggregate(400000, 350000), 439: aggregate(1000000, 900000) } },
  { path: "/aggregates/", query: { station: String(AMARR_STATION) }, json: { 439: aggregate(1100000, 900000) } },
];

let server;
let browser;

before(async () => {
  server = await startSignedInServer({ pilots: PILOTS, routes: ESI });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// The mail labels, since the location tracker also asks whether Ava is online on its own clock.
const reads = async () => (await server.fake.requests({ method: "GET", path: `/characters/${AVA}/mail/labels` })).length;

test("Ava's page shows her figures and alerts in the shell, the Assets tab its places, refresh reads again", async () => {
  const page = await openPage(browser, server, `/character/${AVA}`);
  const errors = watchErrors(page);
  await page.reload();
  assert.equal(await page.locator(".fleet a.pilot.on").getAttribute("href"), `/character/${AVA}`);
  assert.deepEqual(await page.locator(".kpi h3").allTextContents(), ["Wallet", "SP", "Ship", "Where"]);
  assert.deepEqual(await page.locator(".kpi .big").allTextContents(),
    ["1.50B", "5,000,000", "Rifter (Tiny)", "Jita IV - Moon 4 - Caldari Navy Assembly Plant"]);
  assert.equal(await page.locator(".panel h2").first().textContent(), "Ava Kestrel");
  assert.deepEqual(await page.locator(".panel li.info").allTextContents(), ["2 unread mail."]);
  const before = await reads();
  await page.reload();
  assert.equal(await reads(), before, "a second view within 120 s reads nothing");
  await page.goto(`${server.base}/character/${AVA}?refresh=1`);
  assert.equal(await reads(), before + 1);

  await page.locator("nav.subnav a", { hasText: "Assets" }).click();
  assert.equal(await page.locator("nav.subnav a.on").textContent(), "Assets");
  await page.waitForURL(/\/assets$/);
  assert.equal(await page.locator(".panel h2").first().textContent(), "Assets");
  assert.match(await page.locator("p.summary").textContent(), /^6\.40M in 2 places, valued at Jita's lowest sell price\./);
  const places = await page.locator(".panel h3").allTextContents();
  assert.deepEqual(places, [
    "Amarr VIII (Oris) - Emperor Family Academy 4.00M Amarr hub, 3 high-sec jumps to Jita: 1 worth hauling, 0 better sold here",
    "Jita IV - Moon 4 - Caldari Navy Assembly Plant 2.40M",
  ]);
  const amarr = page.locator(".panel table").first();
  assert.deepEqual(await amarr.locator("th").allTextContents(), ["Item", "Quantity", "Unit", "Value", "Sell here or haul"]);
  assert.match(await amarr.locator("tbody td").nth(4).textContent(), /^haul /);
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("the Clones and Alts screens list a signed-in pilot and one whose login expired", async () => {
  const page = await openPage(browser, server, "/clones");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/clones");
  assert.equal(await page.locator(".panel h2").textContent(), "Jump clones");
  assert.deepEqual(await page.locator(".panel h3").allTextContents(), LISTED);
  const text = await page.locator(".panel .scroll").textContent();
  assert.match(text, /Ava KestrelHome: Jita IV - Moon 4 - Caldari Navy Assembly PlantCloneImplantsAmarr VIII \(Oris\) - Emperor Family Academy/);
  assert.match(text, /Cy RookCy Rook's login has expired or was revoked\. Run `brelvix login`\./);
  assert.doesNotMatch(text, /Cy RookHome:/);

  await page.goto(`${server.base}/alts`);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/alts");
  assert.equal(await page.locator(".panel h2").textContent(), "What each alt is for");
  assert.deepEqual(await page.locator(".panel h3").allTextContents(), LISTED);
  const summaries = await page.locator(".panel h3 + p").allTextContents();
  assert.equal(summaries[0], "Your main.");
  // No job is judged on the skills of a login that ran out.
  assert.equal(summaries[1], "Cy Rook's login has expired or was revoked. Run `brelvix login`.");
  assert.equal(await page.locator(".panel h3:text-is('Cy Rook') + p + ul").count(), 0);
  assert.deepEqual(errors, []);
  await page.context().close();
});
