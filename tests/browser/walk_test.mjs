// Every page of the navigation rail and every pilot tab in headless Chromium against the real
// `brelvix serve` on the one seeded home (tests/support/seeded_home.hpp): each renders inside the
// shell with its own content, the status bar shows no failure, the page script logs no error and
// no request fails on its own (page_problems.mjs), and each page's main action answers with its
// notice. A 1440x900 screenshot of every page lands in test-artifacts/walk/, with an index.html
// that shows them side by side.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { SEEDED_PILOTS, answerThenReload, openBrowser, openPage, reloadUntil, startSignedInServer } from "./dashboard.mjs";
import { watchProblems } from "./page_problems.mjs";

const ARTIFACTS = join(process.env.BRELVIX_ARTIFACTS || join(process.cwd(), "test-artifacts"), "walk");
const [ava] = SEEDED_PILOTS;

const panel = (page, heading) => page.locator("section.panel", { has: page.locator(`h2:text-is("${heading}")`) });
const kpi = (page, caption) => page.locator(".kpi", { has: page.locator(`h3:text-is("${caption}")`) }).locator(".big");

// A click that loads another page; returns when it has loaded.
async function submitBy(page, locator) {
  const loaded = page.waitForEvent("load");
  await locator.click();
  await loaded;
}

// The note a form's answer shows above the page, or the notice toast. A page's own alerts (the
// gank watch's "Ganking now") are no answer.
async function noticeText(page) {
  const shown = page.locator('main.content [role="status"], #notice:not([hidden]) .notice-text').first();
  await shown.waitFor();
  assert.equal(await page.locator(`main.content [role="status"].bad`).count(), 0, "the answer is no failure");
  return (await shown.textContent()).trim();
}

// A page whose main action is its Rescan: the answer is the scan's result in its content. While
// the new scan runs, a page may show the last one's result and reload itself (the script in its
// bar), so the walk waits for that to end.
const rescanned = (path, content) => ({
  path,
  action: async (page) => submitBy(page, page.locator(`form[action="${path}/rescan"] button`)),
  notice: false,
  content: async (page) => (await page.locator(".ind-bar script").count()) === 0 && content(page),
});

const rowsOf = (page, selector) => page.locator(selector).count();
const REPRICE_BUTTON = "main.content tr[data-key] [data-mark]";

// The pilot tabs, each with what proves its own content.
const panelText = async (page, heading) => (await panel(page, heading).textContent()) ?? "";
const PILOT_TABS = {
  "": async (page) => (await kpi(page, "Ship").textContent()).startsWith("Rifter") &&
    (await page.locator("main.content").textContent()).includes("2 unread mail."),
  "/skills": async (page) => (await panel(page, "Skills").locator("tbody tr").count()) > 0,
  "/assets": async (page) => /in \d+ places?,/.test(await page.locator("p.summary").textContent()),
  "/wallet": async (page) => (await kpi(page, "Wallet").textContent()) !== "0",
  "/fittings": async (page) => (await panelText(page, "Fittings")).includes("Tackle"),
  "/loyalty": async (page) => (await panelText(page, "Loyalty")).includes("Caldari Navy"),
  "/contracts": async (page) => (await panelText(page, "Contracts")).includes("Spare Rifter"),
  "/alerts": async (page) => (await panelText(page, "Alerts")).includes("Skill training complete"),
};

// Each page: where it is, what proves its own content, and its main action with the notice it
// answers (a Rescan and a search answer with the content they fill), after what that action
// needs when the page fills it in later. Pages without an action of their own have none.
const PAGES = [
  {
    path: "/",
    content: async (page) => (await panel(page, "Accounts").locator("tbody tr").count()) === 3 &&
      (await kpi(page, "Net worth").textContent()) !== "0",
  },
  {
    path: "/previews",
    content: async (page) => (await page.locator('form[action="/previews/settings"]').count()) === 1,
    action: async (page) => page.getByRole("button", { name: "Save" }).click(),
    expect: /^Saved\. Previews run in the desktop app\./,
  },
  {
    path: "/access",
    content: async (page) => (await page.locator('form[action="/access/pilot"]').count()) >= 3,
    action: async (page) => submitBy(page, page.locator('form[action="/access/pilot"]', { hasText: "Save" }).first().locator("button", { hasText: "Save" })),
  },
  rescanned("/flips", async (page) => (await rowsOf(page, "main.content table tbody tr[data-key]")) > 0),
  {
    path: "/flips?tab=orders",
    // Only an order with a price to beat carries the re-price button, and marking it takes the
    // button away: the walk waits for one before it marks it, and then for the mark.
    ready: async (page) => (await rowsOf(page, REPRICE_BUTTON)) > 0,
    action: async (page) => page.locator(REPRICE_BUTTON).first().click(),
    expect: /^Marked re-priced\./,
    content: async (page) => (await page.locator("main.content tr[data-key] td").allTextContents()).includes("Re-priced"),
  },
  {
    path: "/market",
    action: async (page) => {
      await page.locator('form[action="/market"] input').first().fill("Rifter");
      await submitBy(page, page.locator('form[action="/market"] button'));
    },
    content: async (page) => (await page.locator("main.content").textContent()).includes("Rifter") &&
      (await rowsOf(page, "main.content table tbody tr")) > 0,
    notice: false,
  },
  {
    path: "/plex",
    content: async (page) => (await kpi(page, "Price").count()) === 1,
    action: async (page) => {
      await page.locator('input[name="vault:Main & Co"]').fill("120");
      await submitBy(page, page.locator('form[action="/plex/vault"] button'));
    },
    notice: false, // the vault's own panel says what was recorded
    vaultNote: /PLEX recorded\./,
  },
  {
    path: "/mining",
    action: async (page) => submitBy(page, page.locator('form[action="/mining/sync"] button')),
    expect: /Mining ledger checked\./,
    content: async (page) => (await panel(page, "Pilots").locator("tbody tr").count()) === 3,
  },
  rescanned("/industry", async (page) => (await panel(page, "What to make").locator("tbody tr").count()) > 0),
  rescanned("/pi", async (page) => (await page.locator("main.content").textContent()).includes("Best move in Jita")),
  rescanned("/lp", async (page) => (await panel(page, "What to buy").locator("tbody tr").count()) > 0),
  {
    path: "/finances",
    action: async (page) => submitBy(page, page.locator('form[action="/finances/sync"] button')),
    expect: /Wallet archive updated\./,
    content: async (page) => (await kpi(page, "Last 30 days").textContent()) !== "0",
  },
  { path: "/alts", content: async (page) => (await panel(page, "What each alt is for").locator("h3").count()) === 3 },
  { path: "/clones", content: async (page) => (await panel(page, "Jump clones").locator("h3").count()) === 3 },
  {
    path: "/missions",
    action: async (page) => {
      await page.locator('form[action="/missions"] input[name]').first().fill("The Blockade (Guristas) (Level 4)");
      await submitBy(page, page.locator('form[action="/missions"] button'));
    },
    content: async (page) => (await page.locator("main.content").textContent()).includes("The Blockade"),
    notice: false,
  },
  {
    path: "/fittings",
    // Choosing a hull and a start loads their table.
    action: async (page) => {
      await Promise.all([page.waitForURL(/hull=587/), page.locator('select[name="hull"]').selectOption({ label: "Rifter" })]);
      await Promise.all([page.waitForURL(/start=pvp/),
        page.locator('select[name="start"]').selectOption({ label: "Popular PvP fit #1 (zKillboard losses)" })]);
    },
    notice: false,
    content: async (page) => (await page.locator("table.lab tbody tr").count()) > 0,
  },
  {
    path: "/gankers",
    content: async (page) => (await page.locator(".kpi h3").first().textContent()) === "On the list",
    action: async (page) => {
      await page.locator('#gw-form input[name="center"]').fill("Jita");
      assert.match(await answerThenReload(page, page.getByRole("button", { name: "Save" }), "/gankers/settings"),
        /^Saved\. Watching \d+ high-sec systems? within \d+ jumps? of Jita\.$/);
    },
    notice: false, // read from the answer: the page reloads itself after showing it
  },
  {
    path: "/routes",
    content: async (page) => (await panel(page, "Places").locator("h3").allTextContents()).includes("Trade hubs"),
    action: async (page) => {
      const add = page.locator('form[action="/bookmarks/add"]');
      await add.locator('input[name="name"]').fill("Kisogo market");
      await add.locator('input[name="location_id"]').fill("60001804");
      await add.locator('input[name="system_id"]').fill("30000154");
      await submitBy(page, add.getByRole("button"));
    },
    expect: /^Bookmark saved\.$/,
  },
  {
    path: "/map",
    // Ava's last jump is on the chain, so the shot shows the panel of the system she is in.
    content: async (page) => (await page.locator(".whtree .node b").allTextContents()).includes("J164417"),
    action: async (page) => {
      const now = Math.floor(Date.now() / 1000) - 60;
      const times = `first=${now} last=${now} life=86400 eol=- mass=fresh kind=wormhole | `;
      await page.locator('form.chain-import textarea[name="text"]').fill(`Brelvix chain v1\nAmarr > J105443 | - > - | - | ${times}\n`);
      await submitBy(page, page.getByRole("button", { name: "Import chain" }));
    },
  },
  {
    path: "/search",
    action: async (page) => {
      await page.locator('main.content input[name="q"]').fill("Rifter");
      await submitBy(page, page.locator("main.content form button").first());
    },
    notice: false,
    content: async (page) => (await page.locator("main.content table tbody tr").first().textContent()).includes("Rifter"),
  },
  ...Object.entries(PILOT_TABS).map(([tab, content]) => ({ path: `/character/${ava.id}${tab}`, content })),
];

let server;
let browser;

before(async () => {
  mkdirSync(ARTIFACTS, { recursive: true });
  server = await startSignedInServer({ seeded: true });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const shotName = (path) => (path === "/" ? "dashboard" : path.slice(1).replace(/[/?=]/g, "-")) + ".png";

test("every page of the rail and every pilot tab works on the seeded home", async () => {
  const page = await openPage(browser, server, "/");
  // The walk leaves pages with portraits and the icon still loading: that is no failure.
  const problems = watchProblems(page);

  // The walk covers the rail and the pilot tabs exactly.
  const rail = await page.locator("nav.rail a[href]:not(.logo)").evaluateAll((links) => links.map((link) => link.getAttribute("href")));
  const titles = await page.locator("nav.rail a[href]:not(.logo)").evaluateAll((links) => links.map((link) => link.getAttribute("aria-label")));
  // `brelvix screens` lists the rail's pages, in its order, with their names.
  const screens = execFileSync(process.env.BRELVIX_BIN, ["screens"], { encoding: "utf8" });
  assert.deepEqual(screens.trimEnd().split("\n"), rail.map((href, i) => `${href}\t${titles[i]}`));
  await page.goto(`${server.base}/character/${ava.id}`);
  const tabs = await page.locator("nav.subnav a[href]")
    .evaluateAll((links) => links.map((link) => link.getAttribute("href")));
  assert.deepEqual(PAGES.map((p) => p.path).sort(), [...new Set([...rail, ...tabs])].sort());

  const shots = [];
  for (const entry of PAGES) {
    await visit(entry).catch((error) => {
      error.message = `${entry.path}: ${error.message}`;
      throw error;
    });
  }

  async function visit(entry) {
    const at = `${entry.path}: `;
    await page.goto(server.base + entry.path);
    assert.equal(await page.locator("nav.rail").count(), 1, `${at}inside the shell`);
    assert.equal(await panel(page, "No such page").count(), 0, `${at}its own screen`);
    if (entry.ready) await reloadUntil(page, entry.ready, `${page.url()} never showed what its action needs`, 500);
    if (entry.action) {
      await entry.action(page);
      if (entry.notice !== false) {
        const text = await noticeText(page);
        if (entry.expect) assert.match(text, entry.expect, at);
        assert.ok(text.length > 0, `${at}the action's notice`);
      }
      if (entry.vaultNote) assert.match(await panel(page, "Vault").textContent(), entry.vaultNote, at);
    }
    if (entry.content) await reloadUntil(page, entry.content, `${page.url()} never showed its content`, 500);
    const status = (await page.locator(".statusbar .status-note").textContent()).trim();
    assert.doesNotMatch(status, /fail|error|couldn't|could not|problem/i, `${at}the status bar`);
    const file = shotName(entry.path);
    await page.screenshot({ path: join(ARTIFACTS, file) });
    shots.push({ path: entry.path, file });
    assert.deepEqual(problems, [], at);
  }

  // Every request reached a route of the seeded home (tests/support/seeded_home.cpp answers
  // them). While pages are still to land, their features may ask what it does not answer yet:
  // then the test only reports them.
  const unrouted = (await server.fake.unrouted()).map((r) => `${r.method} ${r.path}?${r.query}`);
  assert.deepEqual([...new Set(unrouted)], [], "requests the seeded home does not answer");

  const figures = shots.map(({ path, file }) =>
    `<figure><a href="${file}"><img src="${file}" alt="${path}" loading="lazy"></a><figcaption>${path}</figcaption></figure>`).join("\n");
  writeFileSync(join(ARTIFACTS, "index.html"), `<!doctype html><meta charset="utf-8"><title>Brelvix, every page</title>
<style>body{font:14px sans-serif;background:#111;color:#ddd;margin:16px}main{display:grid;grid-template-columns:repeat(auto-fill,minmax(480px,1fr));gap:16px}
figure{margin:0}img{width:100%;border:1px solid #333}figcaption{padding:4px 0}</style>
<h1>Brelvix on the seeded home</h1><main>
${figures}
</main>
`);
  await page.context().close();
});
