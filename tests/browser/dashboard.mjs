// Starts the real `brelvix serve` in a temporary home on a free loopback port and opens it
// in headless Chromium with the session cookie set.
//
// Two homes:
// - `startServer({ pilots, env })`: signed-out pilots, no universe, outside services as the
//   environment has them (a test points them where it wants through `env`).
// - `startSignedInServer({ pilots, routes, env })`: the home of a player who has signed in. The
//   fake-base program (tests/support/programs/fake_base_main.cpp) seals the pilots' tokens into
//   the character file (every scope of a sign-in unless a pilot names its `scopes`; the access
//   tokens already expired, so the first ESI call refreshes them against the fake SSO), installs
//   the fixture universe (tests/support/fixture_universe.hpp: the five trade hubs, gates, a
//   Rifter, blueprints, PI schematics, ...), and then stands for every outside service: each
//   BRELVIX_*_URL points at its one base address, images included. The server it returns has
//   `fake`, the control of that base:
//
//     const server = await startSignedInServer({
//       routes: [{ path: "/markets/10000002/orders/", query: { type_id: "34" }, pages: [[...], [...]] }],
//     });
//     await server.fake.on({ path: "/characters/2112000001/wallet/", json: 1500.25 });
//     await server.fake.on({ method: "POST", path: "/ui/autopilot/waypoint/", status: 204 });
//     await server.fake.on({ path: "/status/", responses: [{ json: { players: 1 } }, { status: 503, body: "down" }] });
//     const asked = await server.fake.requests({ path: "/characters/2112000001/wallet/" });
//
//   A route: `method` ("GET" when left out), `path` (exact, without the query), `query` (pairs the
//   request must carry; the route naming the most of them wins), and one of: `pages` (JSON values,
//   one per ESI page, with X-Pages), `responses` (answers served in turn, the last again), or the
//   members of one answer: `status` (200), `headers` ({name: value}), `json` (any JSON value),
//   `body` (text) or `body_base64` (bytes, such as an image), `content_type`, `delay_ms`, `gzip`
//   (compressed when the request accepts it). Each pilot's portrait is answered already.
//   An answer carrying an `ETag` header is 304 to a request that sends that tag back. Requests
//   without a route get 404. `requests()` gives {method, path, query, params, headers, body} in
//   the order they came; `clear()` forgets them.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { chromium } from "playwright-core";

// How long ctest lets this test run (tests/browser/CMakeLists.txt hands it over), and what the
// test needs after its last wait: stopping the server and the fake base, each given five
// seconds before SIGKILL, and closing the browser.
const TEST_MS = (Number(process.env.BRELVIX_TEST_SECONDS) || 300) * 1000;
const TEARDOWN_MS = 20000;

// The time left for a wait: up to shortly before ctest's limit for the test, counted from the
// start of its process. A background result on a busy machine may take most of that.
export function waitLeftMs() {
  // Never 0, which Playwright reads as no limit at all.
  return Math.max(performance.timeOrigin + TEST_MS - TEARDOWN_MS - Date.now(), 1);
}

// Polls `done` every `everyMs` until it holds, for as long as the test may still run; fails
// with `what` (a text, or a function that gives one) when it never does.
export async function eventually(done, what, everyMs = 200) {
  while (!(await done())) {
    if (waitLeftMs() < everyMs) assert.fail(typeof what === "function" ? await what() : what);
    await new Promise((resolve) => setTimeout(resolve, everyMs));
  }
}

// Reloads the page until `ready(page)` holds: a background scan fills its page when it ends.
export async function reloadUntil(page, ready, what, everyMs = 200) {
  let first = true;
  await eventually(async () => {
    if (!first) await page.reload();
    first = false;
    return ready(page);
  }, what, everyMs);
}

// A port for a program the test starts, which binds it later. It comes from below the kernel's
// ephemeral range, so neither another test's listen(0) nor an outgoing connection can take it
// in the meantime.
const SPARE_PORTS = { first: 20000, count: 12000 };

function bindable(port) {
  return new Promise((resolve) => {
    const server = createServer();
    server.once("error", () => resolve(false));
    server.listen(port, "127.0.0.1", () => server.close(() => resolve(true)));
  });
}

export async function freePort() {
  for (let attempt = 0; attempt < 100; attempt++) {
    const port = SPARE_PORTS.first + Math.floor(Math.random() * SPARE_PORTS.count);
    if (await bindable(port)) return port;
  }
  throw new Error("no free port below the ephemeral range");
}

// The pilots of the signed-in home: two accounts, a main, a trader and a missions pilot.
export const SIGNED_IN_PILOTS = [
  { id: 2112000001, name: "Ava Kestrel", account: "Main & Co", main: true },
  { id: 2112000002, name: "Bo Tanaka", account: "Main & Co", role: "trader" },
  { id: 2112000003, name: "Cy Rook", account: "Hauler", role: "missions" },
];

// The pilots of the seeded home (tests/support/seeded_home.hpp): the signed-in home's three,
// Cy needing a new login.
export const SEEDED_PILOTS = SIGNED_IN_PILOTS.map((pilot) => (pilot.role === "missions" ? { ...pilot, needs_relogin: true } : pilot));

// Every outside service the dashboard reaches, by the name in its BRELVIX_*_URL variable.
const OUTSIDE_SERVICES = ["ESI", "SSO", "STATIC_DATA", "IMAGE", "FUZZWORK", "ZKB_API", "ZKB_SITE", "ZKB_FEED", "EVESCOUT", "WIKI"];

function programNear(name) {
  const program = process.env.BRELVIX_BIN;
  if (!program) throw new Error("BRELVIX_BIN names the brelvix program");
  return name ? join(dirname(program), name) : program;
}

// The first `count` lines a child prints; fails when it ends first.
function linesOf(child, count) {
  return new Promise((resolve, reject) => {
    let printed = "";
    child.stdout.on("data", (chunk) => {
      printed += chunk;
      const lines = printed.split("\n");
      if (lines.length > count) resolve(lines.slice(0, count));
    });
    child.once("exit", (code) => reject(new Error(`${child.spawnfile} ended with ${code}: ${printed}`)));
  });
}

// Ends a child with `signal`, and with SIGKILL when it hasn't ended five seconds later.
async function stopChild(child, signal) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((r) => child.once("exit", r));
  child.kill(signal);
  const overdue = setTimeout(() => child.kill("SIGKILL"), 5000);
  await exited;
  clearTimeout(overdue);
}

// Both end on SIGTERM as a player's stop ends them, removing what they keep in the temporary
// folder (the fake base's imported fixture universe, the server's download on its way); a
// SIGKILL would leave that behind.
const stopFakeBase = (child) => stopChild(child, "SIGTERM");
const stopServer = (child) => stopChild(child, "SIGTERM");

// The home folder's variables: the same for the server and the fake base, so that both find
// the one seal key.
function homeVariables(home, port) {
  return { ...process.env, BRELVIX_HOME: home, BRELVIX_PORT: String(port), XDG_CONFIG_HOME: home, XDG_DATA_HOME: home };
}

function withoutUnset(variables) {
  for (const [name, value] of Object.entries(variables)) if (value === undefined) delete variables[name];
  return variables;
}

// Runs `brelvix serve` with the variables and waits for /health.
async function serve(home, variables, stopAlso = async () => {}) {
  const child = spawn(programNear(), ["serve"], { env: withoutUnset(variables), stdio: ["ignore", "pipe", "inherit"] });
  const token = await new Promise((resolve, reject) => {
    let printed = "";
    child.stdout.on("data", (chunk) => {
      printed += chunk;
      const match = /k=([0-9a-f]{64})/.exec(printed);
      if (match) resolve(match[1]);
    });
    child.once("exit", (code) => reject(new Error(`serve ended with ${code}: ${printed}`)));
  });
  const base = `http://127.0.0.1:${variables.BRELVIX_PORT}`;
  const healthy = () => fetch(`${base}/health`).then((answer) => answer.ok, () => false);
  await eventually(healthy, "serve did not answer /health", 25);
  return {
    base,
    token,
    home,
    async stop() {
      await stopServer(child);
      await stopAlso();
      rmSync(home, { recursive: true, force: true });
    },
  };
}

// `pilots` become the character file: objects with id, name, account, main and role.
// `env(home)` may prepare the home folder and returns variables to add (undefined removes one).
export async function startServer({ pilots = [], env = () => ({}) } = {}) {
  const home = mkdtempSync(join(tmpdir(), "brelvix-browser-"));
  if (pilots.length) {
    mkdirSync(join(home, "data"), { recursive: true });
    const characters = pilots.map((p) => ({
      character_id: p.id, name: p.name, account: p.account || "", main: !!p.main, role: p.role || "",
      refresh_token: "", owner_hash: "fixture", scopes: [], access_token: "", expires_at: 0,
      needs_relogin: true, goals: [],
    }));
    writeFileSync(join(home, "data", "characters.json"), JSON.stringify({ characters }, null, 2));
  }
  const variables = homeVariables(home, await freePort());
  return serve(home, { ...variables, ...(await env(home)) });
}

// The control of a running fake base.
function fakeControl(url) {
  const call = async (method, path, body) => {
    const answer = await fetch(url + path, { method, body: body === undefined ? undefined : JSON.stringify(body) });
    const text = await answer.text();
    if (!answer.ok) throw new Error(`fake base ${path}: ${answer.status} ${text}`);
    return JSON.parse(text);
  };
  return {
    url,
    // Adds routes (see the top of this file); one route or several.
    async on(...routes) {
      if (routes.length) await call("POST", "/__fake/routes", routes.flat());
    },
    // The requests that reached the fake, those of a method and path when given.
    async requests({ method, path } = {}) {
      const all = await call("GET", "/__fake/requests");
      return all.filter((r) => (!method || r.method === method) && (!path || r.path === path));
    },
    // The requests no route answered.
    async unrouted() {
      return call("GET", "/__fake/unrouted");
    },
    async clear() {
      await call("POST", "/__fake/clear");
    },
  };
}

// The signed-in home (see the top of this file). `pilots` are objects with id, name, account,
// main, role and optionally scopes and needs_relogin; `routes` are set before the server starts,
// so its first jobs find them; `env(home, fakeUrl)` returns variables to add (undefined removes one).
// `seeded: true` serves the one seeded home of the whole dashboard (SEEDED_PILOTS and every
// outside answer its pages and jobs need, tests/support/seeded_home.hpp) in place of `pilots`.
export async function startSignedInServer({ pilots = SIGNED_IN_PILOTS, routes = [], env = () => ({}), seeded = false } = {}) {
  const home = mkdtempSync(join(tmpdir(), "brelvix-browser-"));
  const variables = {
    ...homeVariables(home, await freePort()),
    EVE_CLIENT_ID: "fixture-client",
    EVE_CONTACT: "pilot@example.com",
    BRELVIX_SITE_URL: undefined,
    BRELVIX_UPDATE_URL: undefined,
  };
  const child = spawn(programNear("brelvix-fake-base"), seeded ? ["--seeded"] : ["--pilots", JSON.stringify(pilots)], {
    env: withoutUnset({ ...variables }),
    stdio: ["ignore", "pipe", "inherit"],
  });
  let url;
  try {
    const [first, second] = await linesOf(child, 2);
    if (second !== "ready") throw new Error(`the fake base printed ${first} ${second}`);
    url = first;
  } catch (error) {
    await stopFakeBase(child);
    rmSync(home, { recursive: true, force: true });
    throw error;
  }
  const fake = fakeControl(url);
  await fake.on(routes);
  for (const name of OUTSIDE_SERVICES) variables[`BRELVIX_${name}_URL`] = url;
  try {
    const server = await serve(home, { ...variables, ...(await env(home, url)) }, () => stopFakeBase(child));
    return { ...server, fake };
  } catch (error) {
    await stopFakeBase(child);
    rmSync(home, { recursive: true, force: true });
    throw error;
  }
}

export async function openBrowser() {
  return chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"] });
}

// Playwright's own waits (a click's, a navigation's, waitForURL's, waitForFunction's, a
// locator's) mostly wait on the server's answers, so they run on the test's time instead of
// Playwright's fixed 30 s: the context's default follows what is left, a second stale at most.
export async function newTestContext(browser, options = {}) {
  const context = await browser.newContext(options);
  const follow = () => context.setDefaultTimeout(waitLeftMs());
  follow();
  const timer = setInterval(follow, 1000);
  timer.unref();
  context.once("close", () => clearInterval(timer));
  return context;
}

// A page of the dashboard, signed in through the `k` parameter like the desktop window.
export async function openPage(browser, server, path = "/", options = {}) {
  const context = await newTestContext(browser, { viewport: { width: 1440, height: 900 }, ...options });
  const page = await context.newPage();
  await page.goto(`${server.base}/?k=${server.token}`);
  if (path !== "/") await page.goto(server.base + path);
  return page;
}

// Serves `path` as the real shell with `body` in place of the screen's own body, so the page
// script meets the marks of a real screen.
export async function withBody(page, server, path, body) {
  await page.route(server.base + path, async (route) => {
    const response = await route.fetch();
    const text = await response.text();
    // The page's first panel gives way to the body; a page without one gets it at the top.
    const panel = /<section class="panel">[\s\S]*?<\/section>/;
    const html = panel.test(text) ? text.replace(panel, body) : text.replace('<main class="content">\n', (main) => main + body);
    await route.fulfill({ response, body: html });
  });
  await page.goto(server.base + path);
}

// Clicks a button whose answer the page shows as a notice and then reloads itself: on a busy
// machine the notice can be gone before a wait sees it, so the answer is read from the reply to
// the POST of `path`. Returns its message once the page has reloaded; fails at once on a failed
// answer, after which nothing reloads.
export async function answerThenReload(page, button, path) {
  const answered = page.waitForResponse((response) =>
    response.request().method() === "POST" && new URL(response.url()).pathname === path);
  const reloaded = page.waitForEvent("load");
  await button.click();
  const answer = await (await answered).json();
  assert.ok(answer.ok, answer.message);
  await reloaded;
  return answer.message;
}

// Clicks `button` and waits until `shown(arg)` holds in the page, for a state the page shows for a
// moment only (a button reading "Copied"): the wait starts before the click, so that on a busy
// machine the moment can't pass before the wait begins.
export async function clickAndSee(page, button, shown, arg) {
  const seen = page.waitForFunction(shown, arg);
  await button.click();
  await seen;
}

// What the page logs as an error, and what it throws, from now on.
export function watchErrors(page) {
  const errors = [];
  page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  page.on("pageerror", (error) => errors.push(error.message));
  return errors;
}
