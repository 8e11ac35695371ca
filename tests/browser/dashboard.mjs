// Starts the real `brelvix serve` in a temporary home on a free loopback port and opens it
// in headless Chromium with the session cookie set.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// `pilots` become the character file: objects with id, name, account, main and role.
// `env(home)` may prepare the home folder and returns variables to add (undefined removes one).
export async function startServer({ pilots = [], env = () => ({}) } = {}) {
  const program = process.env.BRELVIX_BIN;
  if (!program) throw new Error("BRELVIX_BIN names the brelvix program");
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
  const port = await freePort();
  const variables = {
    ...process.env,
    BRELVIX_HOME: home,
    BRELVIX_PORT: String(port),
    XDG_CONFIG_HOME: home,
    XDG_DATA_HOME: home,
    ...(await env(home)),
  };
  for (const [name, value] of Object.entries(variables)) if (value === undefined) delete variables[name];
  const child = spawn(program, ["serve"], { env: variables, stdio: ["ignore", "pipe", "pipe"] });
  const token = await new Promise((resolve, reject) => {
    let printed = "";
    child.stdout.on("data", (chunk) => {
      printed += chunk;
      const match = /k=([0-9a-f]{64})/.exec(printed);
      if (match) resolve(match[1]);
    });
    child.once("exit", (code) => reject(new Error(`serve ended with ${code}: ${printed}`)));
  });
  const base = `http://127.0.0.1:${port}`;
  for (let attempt = 0; ; attempt++) {
    try {
      if ((await fetch(`${base}/health`)).ok) break;
    } catch {
      if (attempt > 200) throw new Error("serve did not answer /health");
    }
    await new Promise((r) => setTimeout(r, 25));
  }
  return {
    base,
    token,
    async stop() {
      if (child.exitCode === null) {
        child.kill("SIGKILL");
        await new Promise((r) => child.once("exit", r));
      }
      rmSync(home, { recursive: true, force: true });
    },
  };
}

export async function openBrowser() {
  return chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"] });
}

// A page of the dashboard, signed in through the `k` parameter like the desktop window.
export async function openPage(browser, server, path = "/", options = {}) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, ...options });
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
