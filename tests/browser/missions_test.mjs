// The Mission helper in headless Chromium against the real `brelvix serve` on the signed-in home,
// the fake base standing for the EVE University wiki.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { SIGNED_IN_PILOTS, openBrowser, openPage, startSignedInServer, watchErrors } from "./dashboard.mjs";

const TITLE = "The Blockade (Guristas) (Level 4)";
const PAGE = `{{Missiondetails
|name=The Blockade
|Faction=Guristas
|Objective=Kill the [[Commander|commander]]
|DamageToResist=Kinetic, Thermal
}}
{{NPCTableHead|Initial group}}
{{NPCTableRow|Pithi Despoiler|2|Frigate}}
{{NPCTableRow|Pithi Arrogator|1|Frigate|ewar=Warp Disruptor|point=Yes}}
|}
== Blitz ==
* Kill the {{sh|Dire Pithi Wrecker}} and warp out.
`;
const titles = (list, ...found) => ({ batchcomplete: true, query: { [list]: found.map((title) => ({ ns: 0, title })) } });
const AVA = 2112000001;
// Ava is online in Jita with a good standing towards the Caldari Navy, whose agent sits there,
// and no social skill trained yet.
const ESI = [
  { path: `/characters/${AVA}/online`, json: { online: true } },
  { path: `/characters/${AVA}/skills`, json: { total_sp: 0, skills: [] } },
  { path: `/characters/${AVA}/location`, json: { solar_system_id: 30000142 } },
  { path: `/characters/${AVA}/standings`, json: [{ from_id: 1000035, from_type: "npc_corp", standing: 5.5 }] },
];
const WIKI = [
  { path: "/api.php", query: { list: "prefixsearch", pssearch: "the" }, json: titles("prefixsearch") },
  { path: "/api.php", query: { list: "prefixsearch", pssearch: "The" }, json: titles("prefixsearch", TITLE, "The Score (Level 1)") },
  { path: "/api.php", query: { list: "prefixsearch", pssearch: "The Blockade" }, json: titles("prefixsearch", TITLE) },
  { path: "/api.php", query: { action: "parse", page: TITLE }, json: { parse: { title: TITLE, pageid: 1, wikitext: PAGE } } },
];

let server;
let browser;

before(async () => {
  server = await startSignedInServer({ routes: [...WIKI, ...ESI] });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test("suggestions while typing, a guide from the wiki, and a Favourite mark", async () => {
  const page = await openPage(browser, server, "/missions");
  const errors = watchErrors(page);
  assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/missions");
  assert.equal(await page.locator("a.tab.on").textContent(), "Look up");
  assert.equal(await page.locator('input[name="level"]').inputValue(), "4");

  const box = page.locator('input[name="q"]');
  const suggestions = page.locator("#mission-suggest-line");
  assert.equal(await suggestions.isVisible(), false, "no lead-in without suggestions");
  assert.equal(await page.locator("main.content p.muted.small").first().innerText(), "Type at least 3 characters.");
  await box.pressSequentially("th");
  await page.waitForTimeout(500);
  assert.equal(await page.locator("#mission-suggest").textContent(), "");
  assert.equal(await suggestions.isVisible(), false);
  assert.equal((await server.fake.requests({ path: "/api.php" })).length, 0, "two letters ask nothing");
  await box.pressSequentially("e");
  await page.waitForFunction(() => document.getElementById("mission-suggest").textContent !== "");
  assert.equal(await page.locator("#mission-suggest").textContent(), "The Blockade, The Score");
  assert.equal((await suggestions.innerText()).trim(), "Suggestions: The Blockade, The Score");

  await box.fill("The Blockade");
  await page.getByRole("button", { name: "Look up" }).click();
  await page.waitForURL(/q=The\+Blockade/);
  assert.equal(await page.locator(".panel h3").first().textContent(), TITLE);
  assert.match(await page.locator("table").first().textContent(), /ObjectiveKill the commander/);
  assert.match(await page.locator("h3:text('Blitz') + ul").textContent(), /Kill the Dire Pithi Wrecker and warp out\./);
  assert.doesNotMatch(await page.locator("h3:text('Blitz') + ul").textContent(), /\u2022/, "the list item is the bullet");
  assert.deepEqual(await page.locator("h4:text('Initial group') + ol li").allTextContents(), [
    "Frigate Pithi Arrogator — first: warp scrambles, Warp Disruptor",
    "Frigate Pithi Despoiler — ",
  ]);
  assert.match(await page.locator("p:has(b)").first().textContent(), /^Guristas — tank Kinetic hardener, Thermal hardener\./);

  await page.locator('input[name="note"]').fill("bring kinetic");
  await page.getByRole("button", { name: "Favourite" }).click();
  await page.waitForURL(/note=Mark%20saved\./);
  assert.equal(await page.locator('p.alert[role="status"]').textContent(), "Mark saved.");
  assert.match(await page.locator("p.muted.small:has(a[target=_blank])").textContent(), /CC BY-SA · marked as a favourite$/);
  assert.equal(await page.locator('input[name="note"]').inputValue(), "bring kinetic");

  await page.getByRole("link", { name: "Favourites" }).click();
  await page.waitForURL(/tab=fav/);
  const row = page.locator("tbody tr").first();
  assert.equal(await row.locator("td a").textContent(), TITLE);
  assert.equal(await row.locator("td").nth(1).textContent(), "bring kinetic");
  assert.deepEqual(errors, []);
  await page.context().close();
});

test("the Level 4 tab lists every pilot and the agents Ava can take; Combat sites shows six tables", async () => {
  const page = await openPage(browser, server, "/missions?tab=level4&jumps=0");
  const errors = watchErrors(page);
  assert.equal(await page.locator("a.tab.on").textContent(), "Level 4");
  assert.equal(await page.locator('input[name="jumps"]').inputValue(), "0");
  const roster = page.locator(".panel table").first().locator("tbody tr");
  const pilots = await roster.locator("td:first-child").allTextContents();
  assert.deepEqual(pilots.sort(), SIGNED_IN_PILOTS.map((p) => p.name).sort());
  const ava = await roster.filter({ hasText: "Ava Kestrel" }).locator("td").allTextContents();
  assert.deepEqual(ava.slice(0, 4), ["Ava Kestrel", "Yes", "Caldari Navy 5.5", "Connections 0 reaches 5.0 with Caldari Navy"]);
  assert.match(ava[4], /^\d+ of 18$/);
  // The server's tracker may have placed her already; either way she is measured from Jita.
  assert.match(await page.locator(`#agents-${AVA} .muted`).textContent(),
    /^Jita \(0\.9\), measured from (where they are|the tracker)$/);
  const agent = page.locator(`#agents-${AVA} + table tbody tr`);
  assert.equal(await agent.count(), 1);
  assert.equal(await agent.locator("td").nth(4).textContent(), "Aika Kuromaru");
  // The button posts to /bookmarks/go, which the shell script answers with a notice.
  const form = agent.locator('form[action="/bookmarks/go"]');
  assert.equal(await form.locator('input[name="location_id"]').inputValue(), "60003760");
  assert.equal(await form.locator('input[name="mode"]').inputValue(), "destination");
  assert.equal(await form.getByRole("button").textContent(), "Set destination");
  await server.fake.on({ method: "POST", path: "/ui/autopilot/waypoint", status: 204 });
  await form.getByRole("button").click();
  await page.waitForFunction(() => document.querySelector(".notice-text").textContent !== "");
  assert.equal(await page.locator(".notice-text").textContent(), "Destination set in Ava Kestrel's client.");
  const [set] = await server.fake.requests({ method: "POST", path: "/ui/autopilot/waypoint" });
  assert.equal(set.query, "destination_id=60003760&add_to_beginning=false&clear_other_waypoints=true");
  assert.match(await page.url(), /tab=level4/, "the page stays");

  // The typed radius goes into the tab links before the form is sent.
  await page.locator('input[name="jumps"]').fill("7");
  assert.match(await page.getByRole("link", { name: "Level 4" }).getAttribute("href"), /jumps=7/);

  await page.getByRole("link", { name: "Combat sites" }).click();
  await page.waitForURL(/tab=sites/);
  assert.equal(await page.locator(".panel table").count(), 6);
  assert.deepEqual(await page.locator(".panel h3").allTextContents(),
    ["DED 1/10", "DED 2/10", "DED 3/10", "DED 4/10", "DED 5/10", "Unrated complexes"]);
  assert.deepEqual(errors, []);
  await page.context().close();
});
