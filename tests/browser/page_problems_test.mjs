// The page watch of the browser tests (page_problems.mjs) in headless Chromium against a small
// loopback site: an image or a fetch that fails on its own is a problem, a reset or a 404 as
// much as a cancel while the page stays, and an image or a fetch cut off by the test's own
// navigation (a goto, a reload, a form's submit) is none.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { after, before, test } from "node:test";

import { newTestContext, openBrowser } from "./dashboard.mjs";
import { watchProblems } from "./page_problems.mjs";

// A 1x1 PNG.
const PIXEL = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==", "base64");

const PAGES = {
  "/next": "<p>Next page</p>",
  "/portrait": '<form action="/next"><button>Go</button></form><img id="portrait" src="/slow/portrait.png" loading="lazy">',
  "/reset": '<img src="/reset.png">',
  "/missing": '<img src="/missing.png">',
  // Polls once its gate opens.
  "/gated": '<script>fetch("/slow/gate").then(() => fetch("/slow/status")).catch(() => {});</script>',
  "/poll": `<script>
    const poll = new AbortController();
    fetch("/slow/status", { signal: poll.signal }).catch(() => {});
  </script>`,
};

// Pages by path; a request under /slow/ is held until the test lets it through with `release`
// (or the site closes); /reset.png resets its connection, /missing.png is 404, the rest a PNG.
async function startSite() {
  const held = new Map();
  // Each held path: the promise of its request's response, and what keeps that promise.
  const arrival = (path) => {
    if (!held.has(path)) {
      let resolve;
      const promise = new Promise((r) => (resolve = r));
      held.set(path, { promise, resolve });
    }
    return held.get(path);
  };
  const server = createServer((request, response) => {
    const { pathname } = new URL(request.url, "http://site");
    if (PAGES[pathname]) {
      response.writeHead(200, { "content-type": "text/html" }).end(`<!doctype html><title>${pathname}</title>${PAGES[pathname]}`);
    } else if (pathname.startsWith("/slow/")) {
      arrival(pathname).resolve(response);
    } else if (pathname === "/reset.png") {
      request.socket.resetAndDestroy();
    } else if (pathname === "/missing.png") {
      response.writeHead(404).end();
    } else {
      response.writeHead(200, { "content-type": "image/png" }).end(PIXEL);
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    // Answers the request of `path` once it has come; the next one is held again.
    async release(path) {
      const response = await arrival(path).promise;
      held.delete(path);
      response.writeHead(200, { "content-type": "text/html" }).end("<p>Arrived</p>");
    },
    close() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

let site;
let browser;

before(async () => {
  site = await startSite();
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// Opens `path` on a page of its own under watch and runs `act(page, asked)`, `asked` being
// the request of `url` once the page has made it; returns the watch's problems once that
// request has failed (or, with `answered`, has its answer).
async function problemsOf(path, url, act = async () => {}, { answered = false } = {}) {
  const context = await newTestContext(browser);
  const page = await context.newPage();
  try {
    const problems = watchProblems(page);
    const asked = page.waitForRequest(site.url + url);
    const ended = page.waitForEvent(answered ? "response" : "requestfailed", (r) => r.url() === site.url + url);
    await page.goto(site.url + path);
    await Promise.all([asked, act(page, asked), ended]);
    // Closing the page cancels what it still fetches: that is no longer the test's.
    return [...problems];
  } finally {
    await context.close();
  }
}

test("a request cut off by the test's own navigation is no problem", async (t) => {
  const cases = [
    ["a portrait when the test goes to another page", "/portrait", "/slow/portrait.png", async (page, asked) => {
      await asked;
      await page.goto(site.url + "/next");
    }],
    ["a portrait when the test reloads", "/portrait", "/slow/portrait.png", async (page, asked) => {
      await asked;
      await page.reload();
    }],
    ["a portrait when the test submits a form", "/portrait", "/slow/portrait.png", async (page, asked) => {
      await asked;
      const loaded = page.waitForEvent("load");
      await page.getByRole("button", { name: "Go" }).click();
      await loaded;
    }],
    // The page asks for it while the test's navigation is on its way, and the next page cuts it off.
    ["a status poll while the test's navigation is on its way", "/gated", "/slow/status", async (page, asked) => {
      const next = page.waitForRequest(site.url + "/slow/page");
      const arrived = page.goto(site.url + "/slow/page");
      await next;
      await site.release("/slow/gate");
      await asked;
      await site.release("/slow/page");
      await arrived;
    }],
  ];
  for (const [what, path, url, act] of cases) {
    await t.test(what, async () => {
      assert.deepEqual(await problemsOf(path, url, act), []);
    });
  }
});

test("a request that fails on its own is a problem, a cancel while the page stays among them", async (t) => {
  const cases = [
    ["an image whose connection the server resets", "/reset", "/reset.png", /^failed: \S+\/reset\.png net::ERR_/],
    ["an image the server answers with 404", "/missing", "/missing.png", /^404: \S+\/missing\.png$/, { answered: true }],
    ["a fetch the page's script aborts", "/poll", "/slow/status", /^failed: \S+\/slow\/status net::ERR_ABORTED$/, {
      act: async (page, asked) => {
        await asked;
        await page.evaluate(() => poll.abort());
      },
    }],
    ["a portrait the page stops", "/portrait", "/slow/portrait.png", /^failed: \S+\/slow\/portrait\.png net::ERR_ABORTED$/, {
      act: async (page, asked) => {
        await asked;
        await page.evaluate(() => window.stop());
      },
    }],
  ];
  for (const [what, path, url, problem, { act, answered } = {}] of cases) {
    await t.test(what, async () => {
      const problems = await problemsOf(path, url, act, { answered });
      assert.ok(problems.some((text) => problem.test(text)), problems.join("\n"));
    });
  }
});
