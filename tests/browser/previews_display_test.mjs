// The "Client previews" page on a virtual display (run through with_display.sh): a stand-in
// game client of a signed-in pilot is listed, and its row's Bring to front puts it in front.
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { openBrowser, openPage, startSignedInServer } from "./dashboard.mjs";

let server;
let browser;
let client;
let clientWindow;
let folder;

// The stand-in client, copied under the game's file name, prints "ready {window}" when mapped.
function startClient(title) {
  folder = mkdtempSync(join(tmpdir(), "brelvix-client-"));
  const program = join(folder, "exefile.exe");
  copyFileSync(process.env.BRELVIX_FIXTURE_CLIENT, program);
  const child = spawn(program, ["--title", title, "--colour", "#ff0000", "--size", "640x360"], {
    stdio: ["pipe", "pipe", "inherit"],
  });
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const ready = /ready (\d+)/.exec(out);
      if (ready) resolve([child, Number(ready[1])]);
    });
    child.once("exit", () => reject(new Error("the stand-in client ended")));
  });
}

before(async () => {
  [client, clientWindow] = await startClient("EVE - Bo Tanaka");
  server = await startSignedInServer();
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  client?.kill();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

test("a running pilot's row brings its client to the front", { skip: !process.env.DISPLAY }, async () => {
  const page = await openPage(browser, server, "/previews");
  const errors = [];
  page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  const row = page.locator('tr[data-key="Bo Tanaka"]');
  assert.match(await row.textContent(), /Bo Tanaka/);
  assert.match(await page.locator("p.summary").first().textContent(), /Thumbnails only run in the desktop app/);
  await row.getByRole("button", { name: "Bring to front" }).click();
  await page.locator("#notice .notice-text").filter({ hasText: "Switched to that client." }).waitFor();
  const active = execFileSync("xdotool", ["getactivewindow"], { encoding: "utf8" }).trim();
  assert.equal(Number(active), clientWindow);
  assert.deepEqual(errors, []);
  await page.context().close();
});
