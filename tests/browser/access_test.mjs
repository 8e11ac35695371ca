// The EVE access page in headless Chromium against the real `brelvix serve`: the player saves
// the sign-in application, adds a pilot through a fake SSO (the test plays the game's login
// page and calls the callback), and finds the pilot on the page.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer as createHttpServer } from "node:http";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { chromium } from "playwright-core";

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const base64url = (text) => Buffer.from(text).toString("base64url");

// The SSO's token endpoint: every code grant signs in "Ana Ace" with the given scopes.
async function startFakeSso(scopes) {
  const claims = { sub: "CHARACTER:EVE:2112000001", name: "Ana Ace", owner: "owner-1", scp: scopes, exp: 4e9 };
  const accessToken = [base64url('{"alg":"RS256","typ":"JWT"}'), base64url(JSON.stringify(claims)), base64url("sig")].join(".");
  const server = createHttpServer((request, response) => {
    request.resume();
    request.on("end", () => {
      if (request.method !== "POST" || request.url !== "/v2/oauth/token") {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "content-type": "application/json" });
      response.end(JSON.stringify({ access_token: accessToken, expires_in: 1199, token_type: "Bearer", refresh_token: "r1" }));
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((r) => server.close(r)) };
}

let sso;
let serve;
let home;
let browser;
let dashboard;
let callbackPort;

before(async () => {
  sso = await startFakeSso(["esi-wallet.read_character_wallet.v1"]);
  home = mkdtempSync(join(tmpdir(), "brelvix-access-"));
  // The sign-in opens the system browser; here that does nothing, the test is the browser.
  writeFileSync(join(home, "xdg-open"), "#!/bin/sh\nexit 0\n");
  chmodSync(join(home, "xdg-open"), 0o755);
  const port = await freePort();
  callbackPort = await freePort();
  // Every other outside service points at a closed local port, so nothing leaves the machine.
  const closed = `http://127.0.0.1:${await freePort()}`;
  const services = ["ESI", "STATIC_DATA", "IMAGE", "FUZZWORK", "ZKB_API", "ZKB_SITE", "ZKB_FEED", "EVESCOUT", "WIKI"];
  const env = {
    ...process.env,
    PATH: `${home}:${process.env.PATH}`,
    BRELVIX_HOME: home,
    BRELVIX_PORT: String(port),
    XDG_CONFIG_HOME: home,
    XDG_DATA_HOME: home,
    BRELVIX_SSO_URL: sso.url,
    BRELVIX_SITE_URL: "",
    BRELVIX_UPDATE_URL: "",
    EVE_CALLBACK_URL: `http://localhost:${callbackPort}/callback`,
  };
  for (const name of services) env[`BRELVIX_${name}_URL`] = closed;
  delete env.EVE_CLIENT_ID;
  delete env.EVE_CONTACT;
  serve = spawn(process.env.BRELVIX_BIN, ["serve"], { env, stdio: ["ignore", "pipe", "pipe"] });
  const token = await new Promise((resolve, reject) => {
    let printed = "";
    serve.stdout.on("data", (chunk) => {
      printed += chunk;
      const match = /k=([0-9a-f]{64})/.exec(printed);
      if (match) resolve(match[1]);
    });
    serve.once("exit", (code) => reject(new Error(`serve ended with ${code}: ${printed}`)));
  });
  dashboard = { url: `http://127.0.0.1:${port}`, token };
  for (let attempt = 0; ; attempt++) {
    try {
      if ((await fetch(`${dashboard.url}/health`)).ok) break;
    } catch {
      if (attempt > 200) throw new Error("serve did not answer /health");
    }
    await new Promise((r) => setTimeout(r, 25));
  }
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"] });
});

after(async () => {
  await browser?.close();
  if (serve && serve.exitCode === null) {
    serve.kill("SIGKILL");
    await new Promise((r) => serve.once("exit", r));
  }
  await sso?.close();
  if (home) rmSync(home, { recursive: true, force: true });
});

// The game's login page, played by the test: hands the code back to the loopback callback.
async function approveSignIn(loginUrl) {
  const state = new URL(loginUrl).searchParams.get("state");
  for (let attempt = 0; ; attempt++) {
    try {
      const answer = await fetch(`http://localhost:${callbackPort}/callback?code=the-code&state=${state}`);
      return answer.status;
    } catch (error) {
      if (attempt > 100) throw error;
      await new Promise((r) => setTimeout(r, 50));
    }
  }
}

test("a new player saves the application, adds a pilot and sees it on EVE access", async () => {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.goto(`${dashboard.url}/?k=${dashboard.token}`);
  await page.goto(`${dashboard.url}/access`);
  assert.match(await page.locator("h3").first().textContent(), /Set up EVE access/);

  const setup = page.locator('form[action="/access/setup"]');
  await setup.locator('input[name="client_id"]').fill("client-abc");
  await setup.locator('input[name="contact"]').fill("me@example.com");
  await setup.locator('button:has-text("Save")').click();
  await page.waitForURL(/\/access\?note=/);
  assert.match(await page.locator("p.alert").textContent(), /^Saved\./);
  assert.equal(await page.locator('input[name="client_id"]').inputValue(), "client-abc");

  await page.locator('form[action="/login"] input[name="account"]').first().fill("Main");
  await page.locator('button:has-text("Add a character")').click();
  const link = page.locator('a:has-text("Open the login page")');
  await link.waitFor();
  assert.equal(await approveSignIn(await link.getAttribute("href")), 200);

  // The panel's script sees the sign-in on the status line and loads the fleet.
  await page.waitForURL(`${dashboard.url}/`, { timeout: 15000 });
  await page.goto(`${dashboard.url}/access`);
  const row = page.locator("tr", { has: page.locator('a[href="/character/2112000001"]') });
  assert.equal(await row.locator("td").nth(0).textContent(), "Ana Ace");
  assert.equal(await row.locator("td").nth(1).textContent(), "Main");
  assert.equal(await row.locator("td").nth(4).textContent(), "Missing a permission");
  await context.close();
});
