// Acting in the game and the places, in headless Chromium against the real `brelvix serve` on
// the signed-in home: the Places screen with a saved place and its autopilot button, the Item
// search, and the fleet rail's "Invite all to fleet" and Play.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const AVA = 2112000001;
const BO = 2112000002;
const CY = 2112000003;
const JITA_STATION = 60003760;
const AMARR_STATION = 60008494;
// Ava bosses fleet 77 with her clone in Amarr and Tritanium in Jita; Bo is online outside it.
const ESI = [
  { path: `/characters/${AVA}/clones`, json: { home_location: { location_id: JITA_STATION }, jump_clones: [{ location_id: AMARR_STATION }] } },
  { path: `/characters/${AVA}/assets`, pages: [[{ item_id: 1, type_id: 34, location_id: JITA_STATION, quantity: 1000 }]] },
  { path: `/characters/${AVA}/online`, json: { online: true } },
  { path: `/characters/${AVA}/fleet`, json: { fleet_id: 77, fleet_boss_id: AVA, role: "fleet_commander" } },
  { path: `/characters/${BO}/online`, json: { online: true } },
  { path: `/characters/${CY}/online`, json: { online: false } },
  { path: "/fleets/77/members", method: "POST", status: 204 },
  { path: "/ui/autopilot/waypoint", method: "POST", status: 204 },
  { path: "/universe/names", method: "POST", json: [
    { id: JITA_STATION, name: "Jita IV - Moon 4 - Caldari Navy Assembly Plant", category: "station" },
    { id: AMARR_STATION, name: "Amarr VIII (Oris) - Emperor Family Academy", category: "station" },
  ] },
];

let server;
let browser;

before(async () => {
  server = await startSignedInServer({ routes: ESI });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const noticeIs = (page, text) =>
  page.waitForFunction((wanted) => document.querySelector(".notice-text").textContent === wanted, text);

test("a place is saved, sets the destination in place and is removed again", async () => {
  const page = await openPage(browser, server, "/routes");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/routes");
  assert.equal(await page.locator(".panel h2").textContent(), "Places");
  assert.deepEqual(await page.locator(".panel h3").allTextContents(), ["Trade hubs", "Home", "Jump clones"]);
  assert.equal(await page.locator(".panel h3", { hasText: "Jump clones" }).locator("+ table td").first().textContent(),
    "Amarr VIII (Oris) - Emperor Family Academy Ava Kestrel");

  const add = page.locator('form[action="/bookmarks/add"]');
  await add.locator('input[name="name"]').fill("Kisogo market");
  await add.locator('input[name="location_id"]').fill("60001804");
  await add.locator('input[name="system_id"]').fill("30000154");
  await add.getByRole("button").click();
  await page.waitForURL(/note=/);
  assert.equal(await page.locator("p.alert").textContent(), "Bookmark saved.");
  const saved = page.locator("tr", { hasText: "Kisogo market" });
  assert.equal(await saved.count(), 1);

  await saved.getByRole("button", { name: "Set destination" }).click();
  await noticeIs(page, "Destination set in Ava Kestrel's client.");
  const [set] = await server.fake.requests({ method: "POST", path: "/ui/autopilot/waypoint" });
  assert.equal(set.query, "destination_id=60001804&add_to_beginning=false&clear_other_waypoints=true");
  assert.match(page.url(), /\/routes/);

  await saved.getByRole("button", { name: "Remove" }).click();
  await page.waitForURL(/Bookmark%20removed|Bookmark\+removed/);
  assert.equal(await page.locator("p.alert").textContent(), "Bookmark removed.");
  assert.equal(await page.locator("tr", { hasText: "Kisogo market" }).count(), 0);
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("item search finds the market type and the stack in Ava's hangar", async () => {
  const page = await openPage(browser, server, "/search?q=Tritanium");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/search");
  assert.equal(await page.locator('input[name="q"]').inputValue(), "Tritanium");
  const market = page.locator(".panel table").first().locator("tbody tr").first();
  assert.equal(await market.locator("td").first().textContent(), "Tritanium");
  assert.equal(await market.locator("a").getAttribute("href"), "/market?q=Tritanium");
  const hangar = page.locator("h3 + table tbody tr");
  assert.deepEqual(await hangar.first().locator("td").allTextContents(), ["Ava Kestrel", "Tritanium", "1,000"]);
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("the fleet rail invites the online pilots and Play says what the launcher can do here", async () => {
  const page = await openPage(browser, server, "/");
  const errors = watchErrors(page);
  await page.locator("[data-fleet-invite]").click();
  await noticeIs(page, "Invited Bo Tanaka to Ava Kestrel's fleet: accept in each client. Offline: Cy Rook.");
  const [invite] = await server.fake.requests({ method: "POST", path: "/fleets/77/members" });
  assert.deepEqual(JSON.parse(invite.body), { character_id: BO, role: "squad_member" });

  await page.locator("[data-play-all]").click();
  // No launcher is installed in this home; one may run on the machine all the same.
  const said = /^(Couldn't start the EVE launcher\.|Launcher automation failed: pressing Play isn't available on this platform)$/;
  await page.waitForFunction(() => document.querySelector(".notice-text").textContent.startsWith("Main & Co: "));
  const [main, hauler] = (await page.locator(".notice-text").textContent()).split(" · ");
  assert.match(main.replace("Main & Co: ", ""), said);
  assert.match(hauler.replace("Hauler: ", ""), said);
  assert.deepEqual(errors, []);
  await page.context().close();
});
