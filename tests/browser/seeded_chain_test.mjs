// The chain map of the seeded home (tests/support/seeded_home.hpp) in headless Chromium against
// the real `brelvix serve`: the tracker walks Ava's jumps into the chain, and the panel of the
// class 2 hole at its end draws its class and both statics with where each leads, as the
// built-in statics table and the static data's wormhole types tell.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, reloadUntil, startSignedInServer, watchErrors } from "./dashboard.mjs";

const J164417 = 31000355;

let server;
let browser;

before(async () => {
  server = await startSignedInServer({ seeded: true });
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test("a wormhole system's panel shows its class and where each of its statics leads", async () => {
  const page = await openPage(browser, server, "/map");
  const errors = watchErrors(page);
  // The tracker reads Ava's location every few seconds, so the chain grows a jump at a time.
  const node = page.locator(`.whtree a.node[href="/map?sys=${J164417}"]`);
  await reloadUntil(page, async () => (await node.count()) > 0, "the tracker never put J164417 on the chain", 500);
  await node.first().click();
  await page.waitForURL(new RegExp(`sys=${J164417}`));
  assert.equal(await page.locator(".whtree a.node.on").getAttribute("href"), `/map?sys=${J164417}`);

  const facts = page.locator(".facts");
  await facts.scrollIntoViewIfNeeded();
  assert.equal(await facts.innerText(), "C2 · statics B274 high-sec, O477 low-sec");
  // Drawn where it stands: the point at its middle belongs to the line, nothing covers it.
  const drawn = await facts.evaluate((line) => {
    const box = line.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return { width: box.width, height: box.height, hit: line.contains(hit) };
  });
  assert.ok(drawn.width > 0 && drawn.height > 0, `the facts line has a size: ${JSON.stringify(drawn)}`);
  assert.ok(drawn.hit, "nothing covers the facts line");
  assert.deepEqual(errors, []);
  await page.context().close();
});
