// What goes wrong on a page while a test drives it: what its script logs as an error or throws,
// every answer of status 400 or more, and every request that fails, except those the test's own
// navigation cut off.
//
// Leaving a document cancels what it was still fetching (a lazy portrait, the icon, a status
// poll), and Chromium reports each as net::ERR_ABORTED. So a request that fails with
// net::ERR_ABORTED is passed over when the main frame has started a navigation since the
// document that made it came in: Chromium sends the navigation's request before it cancels the
// old document's loads, and what the old document asks for while that navigation is on its way
// is cut off too. A navigation's own request is cut off only by a later navigation. Every other
// failure counts, a cancel while the page stays (the script's abort, window.stop()) among them.
import { watchErrors } from "./dashboard.mjs";

export function watchProblems(page) {
  const problems = watchErrors(page);
  // Main-frame navigations started, and how many had when the page's document came in.
  let navigations = 0;
  let shown = 0;
  // Each request's count: a navigation's own, anything else's that of the document it came
  // from. A navigation past that count is one that cuts the request off.
  const cutPast = new WeakMap();
  page.on("framenavigated", (frame) => {
    if (frame === page.mainFrame()) shown = navigations;
  });
  page.on("request", (request) => {
    const navigation = request.isNavigationRequest() && request.frame() === page.mainFrame();
    if (navigation) navigations++;
    cutPast.set(request, navigation ? navigations : shown);
  });
  page.on("requestfailed", (request) => {
    const error = request.failure()?.errorText;
    if (error === "net::ERR_ABORTED" && navigations > cutPast.get(request)) return;
    problems.push(`failed: ${request.url()} ${error}`);
  });
  page.on("response", (response) => response.status() >= 400 && problems.push(`${response.status()}: ${response.url()}`));
  return problems;
}
