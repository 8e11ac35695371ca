// The EVE access page in headless Chromium against the real `brelvix serve`: the player saves
// the sign-in application, adds a pilot through a fake SSO (the test plays the game's login
// page and calls the callback), and finds the pilot on the page.
import assert from "node:assert/strict";
import { chmodSync, writeFileSync } from "node:fs";
import { createServer as createHttpServer } from "node:http";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { eventually, freePort, openBrowser, openPage, startServer } from "./dashboard.mjs";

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
let server;
let browser;
let callbackPort;

before(async () => {
  sso = await startFakeSso(["esi-wallet.read_character_wallet.v1"]);
  callbackPort = await freePort();
  // Every other outside service points at a closed local port, so nothing leaves the machine.
  const closed = `http://127.0.0.1:${await freePort()}`;
  const services = ["ESI", "STATIC_DATA", "IMAGE", "FUZZWORK", "ZKB_API", "ZKB_SITE", "ZKB_FEED", "EVESCOUT", "WIKI"];
  server = await startServer({
    env: (home) => {
      // The sign-in opens the system browser; here that does nothing, the test is the browser.
      writeFileSync(join(home, "xdg-open"), "#!/bin/sh\nexit 0\n");
      chmodSync(join(home, "xdg-open"), 0o755);
      const variables = {
        PATH: `${home}:${process.env.PATH}`,
        BRELVIX_SSO_URL: sso.url,
        BRELVIX_SITE_URL: "",
        BRELVIX_UPDATE_URL: "",
        EVE_CALLBACK_URL: `http://localhost:${callbackPort}/callback`,
        EVE_CLIENT_ID: undefined,
        EVE_CONTACT: undefined,
      };
      for (const name of services) variables[`BRELVIX_${name}_URL`] = closed;
      return variables;
    },
  });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  await sso?.close();
});

// The game's login page, played by the test: hands the code back to the loopback callback once
// the sign-in's listener is up.
async function approveSignIn(loginUrl) {
  const state = new URL(loginUrl).searchParams.get("state");
  let status;
  let refused;
  await eventually(async () => {
    try {
      status = (await fetch(`http://localhost:${callbackPort}/callback?code=the-code&state=${state}`)).status;
      return true;
    } catch (error) {
      refused = error;
      return false;
    }
  }, () => `the sign-in's callback never answered: ${refused?.cause?.message ?? refused}`, 50);
  return status;
}

test("a new player saves the application, adds a pilot and sees it on EVE access", async () => {
  const page = await openPage(browser, server, "/access");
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
  await page.waitForURL(`${server.base}/`);
  await page.goto(`${server.base}/access`);
  const row = page.locator("tr", { has: page.locator('a[href="/character/2112000001"]') });
  assert.equal(await row.locator("td").nth(0).textContent(), "Ana Ace");
  assert.equal(await row.locator("td").nth(1).textContent(), "Main");
  assert.equal(await row.locator("td").nth(4).textContent(), "Missing a permission");
  await page.context().close();
});
