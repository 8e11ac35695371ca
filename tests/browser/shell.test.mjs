// The page script and the shell in headless Chromium against the real `brelvix serve`.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { clickAndSee, openBrowser, openPage, startServer, withBody } from "./dashboard.mjs";

const ARTIFACTS = process.env.BRELVIX_ARTIFACTS || join(process.cwd(), "test-artifacts");

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const texts = (page, selector) => page.$$eval(selector, (els) => els.map((el) => el.textContent.trim()));

const PILOTS = [
  { id: 2112000001, name: "Ava Kestrel", account: "Main & Co", main: true, role: "trader" },
  { id: 2112000002, name: "Bo Tanaka", account: "Main & Co" },
  { id: 2112000003, name: "Cy Rook", account: "Hauler", role: "missions" },
  { id: 2112000004, name: "Dee Free" },
];

describe("shell", () => {
  test("the fleet overview at 1440x900, kept as a screenshot", async () => {
    const own = await startServer({ pilots: PILOTS });
    const page = await openPage(browser, own);
    await page.context().route("https://images.evetech.net/**", (route) => route.abort());
    await page.reload();
    assert.equal(await page.title(), "Fleet overview — Brelvix");
    assert.equal(await page.locator(".rail a.on").getAttribute("href"), "/");
    assert.deepEqual(await texts(page, ".fleet-acct-name"), ["Main & Co", "Unassigned", "Hauler"]);
    assert.deepEqual(await texts(page, ".fleet-end > *"), ["⚑", "▶ Play all", "+ Account"]);
    assert.equal(await page.locator(".add-sm").first().getAttribute("href"), "/access?account=Main%20%26%20Co");
    mkdirSync(ARTIFACTS, { recursive: true });
    await page.screenshot({ path: join(ARTIFACTS, "shell.png") });
    await page.context().close();
    await own.stop();
  });

  test("the rail toggle is remembered across reloads", async () => {
    const page = await openPage(browser, server);
    const toggle = page.locator("[data-rail-toggle]");
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains("rail-open")), true);
    assert.equal(await toggle.getAttribute("aria-label"), "Icons only");
    await toggle.click();
    assert.equal(await toggle.getAttribute("aria-expanded"), "false");
    assert.equal(await toggle.locator(".label").textContent(), "Show names");
    await page.reload();
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains("rail-open")), false);
    assert.equal(await page.evaluate(() => localStorage.getItem("brelvix.rail")), "closed");
    await toggle.click();
    await page.reload();
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains("rail-open")), true);
    assert.equal(await toggle.getAttribute("data-tip"), "Icons only");
    await page.context().close();
  });
});

describe("tables", () => {
  const TABLE = `<table class="sortable"><thead><tr><th>Item</th><th class="num">Profit</th><th>Day</th><th></th></tr></thead><tbody>
    <tr data-key="a"><td>item 10</td><td>1,234.5</td><td>2026-01-03</td><td>x</td></tr>
    <tr data-key="b"><td>item 2</td><td>12.3M</td><td>2026-01-01</td><td>x</td></tr>
    <tr data-key="c"><td>Item 1</td><td>—</td><td>2026-01-02</td><td>x</td></tr>
    <tr class="total"><td>Total</td><td>99T</td><td></td><td></td></tr>
    <tr data-key="d"><td>item 3</td><td>4.5B</td><td>n/a</td><td>x</td></tr>
    <tr data-key="e"><td>item 1b</td><td>15%</td><td>2025-12-31</td><td>x</td></tr>
    <tr data-key="f"><td>item 20</td><td data-v="−3">minus three</td><td>2026-01-04</td><td>x</td></tr>
  </tbody></table>`;
  const column = (page, n) => page.$$eval(`tbody tr`, (rows, n) => rows.map((r) => r.cells[n].textContent), n);

  test("sorts K/M/B/T numbers, percents and dashes, dates as text, names naturally", async () => {
    const page = await openPage(browser, server);
    await withBody(page, server, "/lp", `<section class="panel">${TABLE}</section>`);
    const profit = page.locator("th").nth(1);
    assert.equal(await page.locator("th").nth(3).getAttribute("class"), "nosort");
    assert.equal(await profit.getAttribute("aria-sort"), "none");
    await profit.click();
    assert.deepEqual(await column(page, 1), ["4.5B", "12.3M", "1,234.5", "15%", "minus three", "—", "99T"]);
    assert.equal(await profit.getAttribute("aria-sort"), "descending");
    await profit.click();
    assert.deepEqual(await column(page, 1), ["minus three", "15%", "1,234.5", "12.3M", "4.5B", "—", "99T"]);
    assert.equal(await profit.getAttribute("class"), "num asc");
    await page.locator("th").nth(2).click();
    assert.deepEqual(await column(page, 2), ["2025-12-31", "2026-01-01", "2026-01-02", "2026-01-03", "2026-01-04", "n/a", ""]);
    await page.locator("th").first().click();
    assert.deepEqual(await column(page, 0), ["Item 1", "item 1b", "item 2", "item 3", "item 10", "item 20", "Total"]);
    assert.equal(await profit.getAttribute("aria-sort"), "none");
    await page.context().close();
  });

  test("group rows keep their rows under them", async () => {
    const page = await openPage(browser, server);
    await withBody(page, server, "/lp", `<section class="panel"><table class="sortable"><thead><tr><th>Qty</th></tr></thead><tbody>
      <tr><td>5</td></tr><tr class="group"><td>G1</td></tr><tr><td>1</td></tr><tr><td>3</td></tr>
      <tr class="group"><td>G2</td></tr><tr><td>2</td></tr><tr><td>9</td></tr></tbody></table></section>`);
    await page.locator("th").click();
    assert.deepEqual(await column(page, 0), ["5", "G1", "3", "1", "G2", "9", "2"]);
    await page.context().close();
  });

  test("rows are remembered per page and walked with the keyboard", async () => {
    const page = await openPage(browser, server);
    await page.route(`${server.base}/copy`, (route) => route.fulfill({ json: { ok: true } }));
    await page.addInitScript(() => {
      navigator.clipboard.writeText = () => Promise.reject(new Error("no focus"));
    });
    const body = TABLE.replace('data-key="b"', 'data-key="b" data-copyv="Tritanium"');
    await withBody(page, server, "/lp?tab=offers", `<section class="panel">${body}</section>`);
    const current = () => page.$$eval("tr.current", (rows) => rows.map((r) => r.dataset.key));
    const visited = () => page.$$eval("tr.visited", (rows) => rows.map((r) => r.dataset.key));
    await page.keyboard.press("ArrowUp");
    assert.deepEqual(await current(), ["a"], "with no current row, Arrow Up makes the first current");
    await page.keyboard.press("ArrowDown");
    assert.deepEqual(await current(), ["b"]);
    await page.keyboard.press("c");
    await page.locator("#notice").waitFor();
    assert.equal(await page.locator(".notice-text").textContent(), "Copied. Paste it with Ctrl+V.");
    await page.locator("td", { hasText: "item 3" }).click();
    assert.deepEqual(await current(), ["d"]);
    await page.reload();
    assert.deepEqual(await current(), ["d"]);
    assert.deepEqual(await visited(), ["a", "b"]);
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("opened:/lpoffers")));
    assert.deepEqual(stored, { current: "d", seen: ["a", "b", "d"] });
    await page.context().close();
  });
});

describe("actions", () => {
  test("copy falls back to the server's /copy", async () => {
    const page = await openPage(browser, server);
    await page.addInitScript(() => {
      navigator.clipboard.writeText = () => Promise.reject(new Error("no focus"));
      document.execCommand = () => false;
    });
    const posted = [];
    let answer = { json: { ok: true } };
    await page.route(`${server.base}/copy`, (route) => {
      posted.push(route.request().postData());
      return answer ? route.fulfill(answer) : route.abort();
    });
    await withBody(page, server, "/routes", `<section class="panel"><button class="btn sm" data-copy="Jita IV & 4">Copy</button></section>`);
    const button = page.locator("[data-copy]");
    const label = (text) => document.querySelector("[data-copy]").textContent === text;
    await clickAndSee(page, button, label, "Copied");
    assert.deepEqual(posted, ["text=Jita+IV+%26+4"]);
    await page.waitForFunction(label, "Copy");
    answer = null;
    await clickAndSee(page, button, label, "Copy failed");
    await page.context().close();
  });

  test("action answers show as notices, with the sign-in link when offered", async () => {
    const page = await openPage(browser, server);
    const replies = {
      "/launch/all": { json: { href: "/access", label: "EVE access", message: "Sign in first.", ok: false } },
      "/fleet/invite": { status: 500, body: "" },
      "/launch/account": { json: { ok: true, message: "" } },
    };
    const bodies = [];
    for (const [path, reply] of Object.entries(replies)) {
      await page.route(server.base + path, (route) => {
        bodies.push(route.request().postData());
        return route.fulfill(reply);
      });
    }
    await page.goto(server.base + "/");
    await page.locator("[data-play-all]").click();
    await page.waitForFunction(() => document.querySelector(".notice-text").textContent === "Sign in first.");
    assert.equal(await page.locator(".notice-action").getAttribute("href"), "/access");
    assert.equal(await page.locator(".notice-action").textContent(), "EVE access");
    await page.locator("[data-fleet-invite]").click();
    await page.waitForFunction(() => document.querySelector(".notice-text").textContent === "Error 500");
    assert.equal(await page.locator(".notice-action").isHidden(), true);
    await page.locator(".notice-close").click();
    assert.equal(await page.locator("#notice").isHidden(), true);
    assert.deepEqual(bodies, [null, null]);
    await page.context().close();
  });

  test("a confirm button needs a second click", async () => {
    const page = await openPage(browser, server);
    let posts = 0;
    await page.route(`${server.base}/previews/focus`, (route) => {
      posts++;
      return route.fulfill({ json: { ok: true, message: "Focused." } });
    });
    await withBody(page, server, "/previews", `<section class="panel"><button data-focus="Ava" data-confirm="Sure?">Focus</button></section>`);
    const button = page.locator("[data-focus]");
    await button.click();
    assert.equal(await button.textContent(), "Sure?");
    assert.equal(posts, 0);
    await button.click();
    await page.waitForFunction(() => document.querySelector(".notice-text").textContent === "Focused.");
    assert.equal(posts, 1);
    await page.context().close();
  });
});

describe("market rows", () => {
  test("marking the last row dims it, removes it and makes the row above current", async () => {
    const page = await openPage(browser, server);
    const posted = [];
    await page.route(`${server.base}/flips/placed`, (route) => {
      posted.push(route.request().postData());
      return route.fulfill({ json: { ok: true, message: "" } });
    });
    await withBody(page, server, "/flips", `<section class="panel"><table><tbody>
      <tr data-key="1"><td>One</td></tr>
      <tr data-key="2"><td>Two <button data-mark="/flips/placed" data-type="34" data-price="5.5" data-order="77"><span data-open-char="9">Mark</span></button></td></tr>
      </tbody></table></section>`);
    await page.locator("[data-mark]").click();
    await page.waitForFunction(() => document.querySelectorAll("tr[data-key]").length === 1);
    assert.deepEqual(await page.$$eval("tr.current", (rows) => rows.map((r) => r.dataset.key)), ["1"]);
    assert.equal(await page.locator(".notice-text").textContent(), "Marked. It stays hidden until the market data catches up.");
    assert.deepEqual(posted, ["type_id=34&price=5.5&character=9&order_id=77"]);
    await page.context().close();
  });

  test("open in game copies the price and says so", async () => {
    const page = await openPage(browser, server);
    await page.route(`${server.base}/orders/open`, (route) => route.fulfill({ json: { ok: true, message: "", copied: true } }));
    await withBody(page, server, "/flips", `<section class="panel"><table><tbody>
      <tr data-key="1"><td><button data-open-type="34" data-price="1234567.891">Open</button></td></tr></tbody></table></section>`);
    await page.locator("tr[data-key] td").click();
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelector(".notice-text").textContent.startsWith("Opened."));
    assert.equal(await page.locator(".notice-text").textContent(),
      "Opened. Price 1,234,567.89 copied: paste it into the order with Ctrl+V.");
    await page.context().close();
  });

  test("chart tooltips follow the keys", async () => {
    const page = await openPage(browser, server);
    const points = [{ x: 0, y: 80, label: "1.00M", date: "2026-01-01" }, { x: 50, y: 40, label: "2.00M", date: "2026-01-02" },
      { x: 100, y: 10, label: "3.00M", date: "2026-01-03" }];
    await withBody(page, server, "/finances", `<section class="panel"><div class="chart" data-chart tabindex="0">
      <div class="chart-plot"><div class="chart-cross" hidden></div><div class="chart-dot" hidden></div></div>
      <div class="tooltip" hidden></div><script type="application/json" class="chart-data">${JSON.stringify(points)}</script></div></section>`);
    const tip = () => page.locator(".tooltip").textContent();
    await page.locator(".chart").focus();
    assert.equal(await tip(), "3.00M2026-01-03");
    await page.keyboard.press("ArrowLeft");
    assert.equal(await tip(), "2.00M2026-01-02");
    assert.equal(await page.locator(".chart-dot").evaluate((d) => d.style.top), "40%");
    await page.keyboard.press("Home");
    assert.equal(await tip(), "1.00M2026-01-01");
    await page.locator(".chart").blur();
    assert.equal(await page.locator(".tooltip").isHidden(), true);
    await page.context().close();
  });
});

describe("palette", () => {
  test("Ctrl+K opens it, typing filters, Enter goes", async () => {
    const page = await openPage(browser, server);
    await page.keyboard.press("Control+k");
    assert.equal(await page.locator("#palette").isVisible(), true);
    assert.equal(await page.evaluate(() => document.activeElement.id), "palette-q");
    const labels = () => texts(page, "#palette-list .palette-label");
    assert.deepEqual(await labels(), [
      "Fleet overview", "Client previews", "EVE access", "Flip finder", "My orders",
      "Market hubs", "PLEX invest", "Mining", "Industry",
    ]);
    await page.keyboard.type("map");
    assert.deepEqual(await labels(), ["Chain map", 'Search items for "map"', 'Market hubs for "map"']);
    assert.deepEqual(await texts(page, "#palette-list .palette-kind"), ["Screen", "Items", "Market"]);
    await page.keyboard.press("ArrowDown");
    assert.equal(await page.locator("#palette-list li.on .palette-label").textContent(), 'Search items for "map"');
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Enter");
    await page.waitForURL(`${server.base}/map`);
    assert.equal(await page.title(), "Chain map — Brelvix");
    await page.keyboard.press("Control+k");
    await page.keyboard.type("zzz");
    assert.deepEqual(await labels(), ['Search items for "zzz"', 'Market hubs for "zzz"']);
    await page.keyboard.press("Escape");
    assert.equal(await page.locator("#palette").isHidden(), true);
    await page.context().close();
  });
});

describe("timers", () => {
  test("relative times are shown from their date-time", async () => {
    const page = await openPage(browser, server);
    const now = Date.now();
    const at = (ms) => new Date(now - ms).toISOString();
    await withBody(page, server, "/finances", `<section class="panel">
      <span id="a" data-ago="${at(20e3)}"></span><span id="b" data-ago="${at(5 * 60e3)}"></span>
      <span id="c" data-ago="${at(90 * 60e3)}"></span><span id="d" data-ago="${at(-3600e3)}"></span></section>`);
    assert.deepEqual(await texts(page, "[data-ago]"), ["just now", "5m ago", "1h 30m ago", "just now"]);
    await page.context().close();
  });

  test("the status poll updates the status note and the update link", async () => {
    const page = await openPage(browser, server);
    await page.route(`${server.base}/ui/status`, (route) =>
      route.fulfill({ json: { note: "Saving the star map…", update: "Update 0.8.0 available" } }));
    await page.goto(server.base + "/");
    await page.waitForFunction(() => document.querySelector(".status-note").textContent === "Saving the star map…");
    assert.equal(await page.locator(".status-note").getAttribute("class"), "status-note info");
    assert.equal(await page.locator(".status-update").textContent(), "Update 0.8.0 available");
    assert.equal(await page.locator(".status-update").isVisible(), true);
    await page.context().close();
  });

  test("with the server gone an action says it couldn't reach the app", async () => {
    const own = await startServer();
    const page = await openPage(browser, own);
    await own.stop();
    await page.locator("[data-launch]").click();
    await page.waitForFunction(() => document.querySelector(".notice-text").textContent === "Couldn't reach the app.");
    assert.equal(await page.locator("[data-launch]").isDisabled(), false);
    await page.context().close();
  });
});
