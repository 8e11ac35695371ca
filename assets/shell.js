// The one page script of the dashboard. Page renderers only mark their elements with classes
// and data attributes; this script gives every screen the same behaviour.
(function () {
  "use strict";

  var doc = document;
  var root = doc.documentElement;

  function $(selector, scope) { return (scope || doc).querySelector(selector); }
  function $$(selector, scope) { return Array.prototype.slice.call((scope || doc).querySelectorAll(selector)); }

  // ---- Shell data and actions -------------------------------------------------------------

  function readShellData() {
    var el = doc.getElementById("shell-data");
    var text = el ? el.textContent.trim() : "";
    if (!text) return {};
    try { return JSON.parse(text) || {}; } catch (e) { return {}; }
  }
  var shell = readShellData();

  var FALLBACK_PATHS = {
    "launch": "/launch",
    "play-all": "/launch/all",
    "play-account": "/launch/account",
    "fleet-invite": "/fleet/invite",
    "focus-client": "/previews/focus",
    "open-market": "/orders/open"
  };

  function actionPath(id) {
    var actions = Array.isArray(shell.actions) ? shell.actions : [];
    for (var i = 0; i < actions.length; i++) {
      if (actions[i] && actions[i].id === id && actions[i].path) return actions[i].path;
    }
    return FALLBACK_PATHS[id];
  }

  function formBody(fields) {
    if (!fields) return undefined;
    var params = new URLSearchParams();
    Object.keys(fields).forEach(function (key) { params.append(key, fields[key]); });
    return params;
  }

  // Posts a form-encoded body (or none) and reads the JSON reply. A failed status reads as a
  // failure "Error {status}"; a request that never completes as "Couldn't reach the app.".
  function post(path, fields) {
    var options = { method: "POST", credentials: "same-origin" };
    var body = formBody(fields);
    if (body) options.body = body;
    return fetch(path, options).then(function (response) {
      if (!response.ok) return { ok: false, message: "Error " + response.status };
      return response.json().catch(function () { return {}; }).then(function (reply) {
        return reply && typeof reply === "object" ? reply : {};
      });
    }, function () {
      return { ok: false, message: "Couldn't reach the app." };
    });
  }

  // ---- Local storage ------------------------------------------------------------------------

  function storageGet(key) {
    try { return window.localStorage.getItem(key); } catch (e) { return null; }
  }
  function storageSet(key, value) {
    try { window.localStorage.setItem(key, value); } catch (e) { /* nothing is remembered */ }
  }

  // ---- Notice toast ---------------------------------------------------------------------------

  function notice(text, link) {
    var toast = doc.getElementById("notice");
    if (!toast) return;
    var textEl = $(".notice-text", toast);
    var action = $(".notice-action", toast);
    if (textEl) textEl.textContent = text == null ? "" : String(text);
    if (action) {
      if (link && link.href) {
        action.href = link.href;
        action.textContent = link.label || "Open";
        action.hidden = false;
      } else {
        action.hidden = true;
        action.removeAttribute("href");
        action.textContent = "";
      }
    }
    toast.hidden = false;
  }
  window.notice = notice;

  function setupNotice() {
    var close = $("#notice .notice-close");
    if (close) close.addEventListener("click", function () { doc.getElementById("notice").hidden = true; });
  }

  function replyLink(reply, fallbackLabel) {
    return reply && reply.href ? { href: reply.href, label: reply.label || fallbackLabel } : null;
  }

  // ---- Rail toggle ----------------------------------------------------------------------------

  function showRailState(button) {
    var open = root.classList.contains("rail-open");
    var text = open ? "Icons only" : "Show names";
    button.setAttribute("data-tip", text);
    button.setAttribute("aria-label", text);
    button.setAttribute("aria-expanded", open ? "true" : "false");
    var label = $(".label", button);
    if (label) label.textContent = text;
  }

  function setupRailToggle() {
    var button = $("[data-rail-toggle]");
    if (!button) return;
    showRailState(button);
    button.addEventListener("click", function () {
      root.classList.toggle("rail-open");
      showRailState(button);
      storageSet("brelvix.rail", root.classList.contains("rail-open") ? "open" : "closed");
    });
  }

  // ---- Table sorting --------------------------------------------------------------------------

  var SUFFIX = { K: 1e3, M: 1e6, B: 1e9, T: 1e12 };
  var NUMBER = /^([+-]?)\s*((?:\d{1,3}(?:,\d{3})+|\d+)(?:\.\d+)?|\.\d+)(?:([KMBT])(?![A-Za-z0-9\u00b2\u00b3]))?/;
  var BLANKS = ["", "\u2014", "\u2013", "-", "?", "n/a"];
  var collator = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });

  function cellValue(cell) {
    if (!cell) return "";
    return cell.hasAttribute("data-v") ? cell.getAttribute("data-v") : cell.textContent;
  }

  function isBlank(value) { return BLANKS.indexOf(value.trim().toLowerCase()) >= 0; }

  function readNumber(value) {
    var text = value.trim().replace(/\u2212/g, "-");
    if (/^\d{4}-\d{2}-\d{2}/.test(text) || /^\d+:\d/.test(text)) return null;
    var match = NUMBER.exec(text);
    if (!match) return null;
    var number = parseFloat(match[2].replace(/,/g, "")) * (match[3] ? SUFFIX[match[3]] : 1);
    return match[1] === "-" ? -number : number;
  }

  function headerCells(table) {
    var head = table.tHead;
    if (!head || !head.rows.length) return [];
    return Array.prototype.slice.call(head.rows[head.rows.length - 1].cells);
  }

  function prepareSortable(table) {
    headerCells(table).forEach(function (cell) {
      if (!cell.textContent.trim()) cell.classList.add("nosort");
      else if (!cell.classList.contains("nosort")) cell.setAttribute("aria-sort", "none");
    });
  }

  function sortTable(table, cell) {
    var body = table.tBodies[0];
    if (!body) return;
    var column = cell.cellIndex;
    var rows = Array.prototype.slice.call(body.rows);
    var plain = rows.filter(function (row) { return !row.classList.contains("group") && !row.classList.contains("total"); });
    var seen = 0;
    var numeric = plain.every(function (row) {
      var value = cellValue(row.cells[column]);
      if (isBlank(value)) return true;
      seen++;
      return readNumber(value) !== null;
    }) && seen > 0;

    var descending;
    if (cell.classList.contains("asc")) descending = true;
    else if (cell.classList.contains("desc")) descending = false;
    else descending = numeric;

    headerCells(table).forEach(function (other) {
      other.classList.remove("asc", "desc");
      if (!other.classList.contains("nosort")) other.setAttribute("aria-sort", "none");
    });
    cell.classList.add(descending ? "desc" : "asc");
    cell.setAttribute("aria-sort", descending ? "descending" : "ascending");

    function key(row) {
      var value = cellValue(row.cells[column]);
      if (isBlank(value)) return { blank: true };
      return numeric ? { number: readNumber(value) } : { text: value.trim().toLowerCase() };
    }
    function compare(a, b) {
      if (a.key.blank || b.key.blank) {
        if (a.key.blank && b.key.blank) return a.index - b.index;
        return a.key.blank ? 1 : -1;
      }
      var order = numeric ? a.key.number - b.key.number : collator.compare(a.key.text, b.key.text);
      if (descending) order = -order;
      return order || a.index - b.index;
    }

    var segments = [[]];
    var totals = [];
    rows.forEach(function (row) {
      if (row.classList.contains("total")) totals.push(row);
      else if (row.classList.contains("group")) segments.push([row]);
      else segments[segments.length - 1].push(row);
    });
    var ordered = [];
    segments.forEach(function (segment, n) {
      var head = n > 0 ? segment.shift() : null;
      if (head) ordered.push(head);
      segment
        .map(function (row, index) { return { row: row, index: index, key: key(row) }; })
        .sort(compare)
        .forEach(function (item) { ordered.push(item.row); });
    });
    ordered.concat(totals).forEach(function (row) { body.appendChild(row); });
  }

  function setupSorting() {
    $$("table.sortable").forEach(prepareSortable);
    doc.addEventListener("click", function (event) {
      var cell = event.target.closest("th, td");
      if (!cell || event.target.closest("a, button, input, select, label")) return;
      var table = cell.closest("table.sortable");
      if (!table || !table.tHead || !table.tHead.contains(cell)) return;
      if (cell.classList.contains("nosort") || !cell.textContent.trim()) return;
      sortTable(table, cell);
    });
  }

  // ---- Remembered rows ------------------------------------------------------------------------

  var SEEN_LIMIT = 500;

  function visitsKey() {
    var tab = new URLSearchParams(window.location.search).get("tab");
    return "opened:" + window.location.pathname + (tab == null ? "" : tab);
  }

  function readVisits() {
    try {
      var value = JSON.parse(storageGet(visitsKey()) || "null");
      if (value && typeof value === "object") {
        return {
          current: typeof value.current === "string" ? value.current : null,
          seen: Array.isArray(value.seen) ? value.seen.filter(function (k) { return typeof k === "string"; }) : []
        };
      }
    } catch (e) { /* counts as nothing seen */ }
    return { current: null, seen: [] };
  }

  var visits = readVisits();

  function keyedRows() { return $$("tr[data-key]"); }

  function showVisits() {
    keyedRows().forEach(function (row) {
      var key = row.getAttribute("data-key");
      row.classList.toggle("current", key === visits.current);
      row.classList.toggle("visited", key !== visits.current && visits.seen.indexOf(key) >= 0);
    });
  }

  function makeCurrent(row) {
    if (!row || !row.hasAttribute("data-key")) return;
    var key = row.getAttribute("data-key");
    visits.current = key;
    if (visits.seen.indexOf(key) < 0) visits.seen.push(key);
    if (visits.seen.length > SEEN_LIMIT) visits.seen = visits.seen.slice(-SEEN_LIMIT);
    storageSet(visitsKey(), JSON.stringify(visits));
    showVisits();
  }

  function currentRow() {
    if (visits.current == null) return null;
    return keyedRows().filter(function (row) { return row.getAttribute("data-key") === visits.current; })[0] || null;
  }

  function setupRows() {
    keyedRows().forEach(function (row) {
      row.addEventListener("click", function (event) {
        if (event.target.closest("button, a, input")) return;
        makeCurrent(row);
      });
    });
  }

  // ---- Copying --------------------------------------------------------------------------------

  function copyWithTextArea(text) {
    var area = doc.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.style.position = "fixed";
    area.style.left = "-9999px";
    doc.body.appendChild(area);
    area.select();
    var ok = false;
    try { ok = doc.execCommand("copy"); } catch (e) { ok = false; }
    doc.body.removeChild(area);
    return ok;
  }

  // The page's clipboard is refused while the window lacks the focus (the game client came
  // to the front), so the server's own clipboard write is the last resort.
  function copyText(text) {
    var viaServer = function () {
      return fetch("/copy", { method: "POST", credentials: "same-origin", body: formBody({ text: text }) })
        .then(function (response) { return response.ok ? response.json() : { ok: false }; })
        .then(function (reply) { return !!(reply && reply.ok); }, function () { return false; });
    };
    var viaPage = function () { return copyWithTextArea(text) ? true : viaServer(); };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      return navigator.clipboard.writeText(text).then(function () { return true; }, viaPage);
    }
    return Promise.resolve(viaPage());
  }

  function setupCopy() {
    $$("[data-copy]").forEach(function (button) {
      var label = button.textContent;
      button.addEventListener("click", function (event) {
        event.preventDefault();
        makeCurrent(button.closest("tr[data-key]"));
        copyText(button.getAttribute("data-copy")).then(function (ok) {
          button.textContent = ok ? "Copied" : "Copy failed";
          setTimeout(function () { button.textContent = label; }, 1200);
        });
      });
    });
  }

  // ---- Forms answered in place ----------------------------------------------------------------

  function setupForms() {
    $$("form").forEach(function (form) {
      var action = form.getAttribute("action") || "";
      var path;
      try { path = new URL(action, window.location.href).pathname; } catch (e) { path = ""; }
      if (path !== "/bookmarks/go") return;
      form.addEventListener("submit", function (event) {
        event.preventDefault();
        var button = $("button", form);
        if (button) button.disabled = true;
        var fields = {};
        new FormData(form).forEach(function (value, key) { fields[key] = value; });
        post("/bookmarks/go", fields).then(function (reply) {
          var fallback = reply.ok ? "Destination set." : "Couldn't set the route.";
          notice(reply.message || fallback, replyLink(reply, "EVE access"));
          if (button) button.disabled = false;
        });
      });
    });
  }

  // ---- Two-step confirmation ------------------------------------------------------------------

  var CONFIRM_MS = 4000;

  function setupConfirm() {
    $$("[data-confirm]").forEach(function (el) {
      var armed = null;
      // Capture, so the question comes before any other handler of the element.
      el.addEventListener("click", function (event) {
        if (armed) return;
        event.preventDefault();
        event.stopImmediatePropagation();
        var text = el.textContent;
        el.textContent = el.getAttribute("data-confirm");
        armed = setTimeout(function () {
          armed = null;
          el.textContent = text;
        }, CONFIRM_MS);
      }, true);
    });
  }

  // ---- Relative times -------------------------------------------------------------------------

  function agoText(value) {
    var then = Date.parse(value);
    if (isNaN(then)) return null;
    var minutes = Math.max(0, Math.round((Date.now() - then) / 60000));
    if (minutes < 1) return "just now";
    if (minutes < 60) return minutes + "m ago";
    return Math.floor(minutes / 60) + "h " + (minutes % 60) + "m ago";
  }

  // A time still to come, such as when a job finishes.
  function untilText(value) {
    var then = Date.parse(value);
    if (isNaN(then)) return null;
    var minutes = Math.round((then - Date.now()) / 60000);
    if (minutes < 1) return "any moment";
    if (minutes < 60) return "in " + minutes + "m";
    return "in " + Math.floor(minutes / 60) + "h " + (minutes % 60) + "m";
  }

  function showTimes() {
    $$("[data-ago]").forEach(function (el) {
      var text = agoText(el.getAttribute("data-ago"));
      if (text !== null) el.textContent = text;
    });
    $$("[data-until]").forEach(function (el) {
      var text = untilText(el.getAttribute("data-until"));
      if (text !== null) el.textContent = text;
    });
  }

  // ---- Action buttons -------------------------------------------------------------------------

  function runAction(button, id, fields) {
    if (button.disabled) return;
    var content = button.innerHTML;
    button.disabled = true;
    button.classList.add("busy");
    post(actionPath(id), fields).then(function (reply) {
      notice(reply.message || (reply.ok ? "Done" : "Failed"), replyLink(reply, "Open"));
      button.innerHTML = content;
      button.disabled = false;
      button.classList.remove("busy");
    });
  }

  function setupActions() {
    var bind = function (selector, id, fields) {
      $$(selector).forEach(function (button) {
        button.addEventListener("click", function (event) {
          event.preventDefault();
          runAction(button, id, fields ? fields(button) : undefined);
        });
      });
    };
    bind("[data-launch]", "launch");
    bind("[data-play-all]", "play-all");
    bind("[data-play]", "play-account", function (b) { return { account: b.getAttribute("data-play") }; });
    bind("[data-fleet-invite]", "fleet-invite");
    bind("[data-focus]", "focus-client", function (b) { return { name: b.getAttribute("data-focus") }; });
  }

  // ---- Donation card --------------------------------------------------------------------------

  function setupDonation() {
    var toggle = $("[data-donate-toggle]");
    var card = doc.getElementById("donate-pop");
    if (!toggle || !card) return;
    var place = function () {
      var at = toggle.getBoundingClientRect();
      card.style.left = at.right + 10 + "px";
      var top = Math.min(at.top - 8, window.innerHeight - card.offsetHeight - 8);
      card.style.top = Math.max(8, top) + "px";
    };
    var show = function (open) {
      card.hidden = !open;
      toggle.setAttribute("aria-expanded", open ? "true" : "false");
      toggle.classList.toggle("on", open);
      if (open) place();
    };
    toggle.addEventListener("click", function (event) {
      event.stopPropagation();
      show(card.hidden);
    });
    doc.addEventListener("click", function (event) {
      if (!card.hidden && !card.contains(event.target) && !toggle.contains(event.target)) show(false);
    });
    doc.addEventListener("keydown", function (event) {
      if (event.key === "Escape" && !card.hidden) show(false);
    });
    window.addEventListener("resize", function () { if (!card.hidden) place(); });
    var donate = $("[data-donate]", card);
    if (donate) {
      donate.addEventListener("click", function () {
        donate.disabled = true;
        post("/support/donate").then(function (reply) {
          notice(reply.message || "Couldn't reach the game.");
          donate.disabled = false;
        });
      });
    }
    if (/#donate$/.test(window.location.href)) show(true);
  }

  // ---- Open in game and mark buttons ----------------------------------------------------------

  function priceText(price) {
    return Number(price).toLocaleString("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 });
  }

  function openInGame(button) {
    makeCurrent(button.closest("tr[data-key]"));
    if (button.disabled) return;
    button.disabled = true;
    button.classList.add("busy");
    var price = button.getAttribute("data-price") || "";
    var done = function () {
      button.disabled = false;
      button.classList.remove("busy");
    };
    post(actionPath("open-market"), {
      type_id: button.getAttribute("data-open-type"),
      character: button.getAttribute("data-open-char") || "",
      price: price
    }).then(function (reply) {
      if (!reply.ok) {
        notice(reply.message || "Couldn't open the market window.", replyLink(reply, "EVE access"));
        done();
        return;
      }
      var opened = reply.message || "Opened.";
      if (!price || isNaN(Number(price))) {
        notice(opened);
        done();
        return;
      }
      var copied = reply.copied ? Promise.resolve(true) : copyText(Number(price).toFixed(2));
      copied.then(function (ok) {
        notice(ok ? opened + " Price " + priceText(price) + " copied: paste it into the order with Ctrl+V." : opened);
        done();
      });
    });
  }

  function markRow(button) {
    if (button.disabled) return;
    button.disabled = true;
    var row = button.closest("tr");
    var fields = {
      type_id: button.getAttribute("data-type") || "0",
      price: button.getAttribute("data-price") || "0"
    };
    var character = button.getAttribute("data-char");
    if (!character && row) {
      var holder = $("[data-open-char]", row);
      character = holder ? holder.getAttribute("data-open-char") : "";
    }
    if (character) fields.character = character;
    if (button.hasAttribute("data-order")) fields.order_id = button.getAttribute("data-order");
    post(button.getAttribute("data-mark"), fields).then(function (reply) {
      if (!reply.ok || !row) {
        button.disabled = false;
        notice(reply.message || "Couldn't save that.");
        return;
      }
      row.classList.add("dim");
      notice(reply.message || "Marked. It stays hidden until the market data catches up.");
      setTimeout(function () {
        var rows = keyedRows();
        var at = rows.indexOf(row);
        var next = rows.slice(at + 1)[0] || (at > 0 ? rows[at - 1] : null);
        if (row.parentNode) row.parentNode.removeChild(row);
        if (next && doc.contains(next)) makeCurrent(next);
      }, 300);
    });
  }

  function setupMarket() {
    // One listener for the page, so buttons a page swaps in later (an inspector) work too.
    doc.addEventListener("click", function (event) {
      var button = event.target.closest && event.target.closest("[data-open-type]");
      if (!button) return;
      event.preventDefault();
      openInGame(button);
    });
    $$("[data-mark]").forEach(function (button) {
      button.addEventListener("click", function (event) {
        event.preventDefault();
        markRow(button);
      });
    });
  }

  // ---- Search palette -------------------------------------------------------------------------

  var PALETTE_LIMIT = 9;
  var palette = doc.getElementById("palette");
  var paletteInput = doc.getElementById("palette-q");
  var paletteList = doc.getElementById("palette-list");
  var paletteEntries = [];
  var paletteOn = 0;

  function paletteTargets() {
    var targets = [];
    (Array.isArray(shell.screens) ? shell.screens : []).forEach(function (screen) {
      if (screen && screen.tip) targets.push({ label: String(screen.tip), kind: "Screen", href: screen.href });
    });
    $$(".fleet a.pilot").forEach(function (link) {
      var name = $("b", link);
      if (!name) return;
      var copy = name.cloneNode(true);
      $$(".star", copy).forEach(function (star) { star.remove(); });
      targets.push({ label: copy.textContent.trim(), kind: "Pilot", href: link.getAttribute("href") });
    });
    targets.push({
      label: "Invite all to fleet",
      kind: "Fleet",
      run: function () {
        var invite = $("[data-fleet-invite]");
        if (invite) invite.click();
      }
    });
    return targets;
  }

  function paletteOpen() { return palette && !palette.hidden; }

  function renderPalette() {
    var typed = paletteInput.value.trim();
    var lower = typed.toLowerCase();
    paletteEntries = paletteTargets().filter(function (target) {
      return !lower || target.label.toLowerCase().indexOf(lower) >= 0;
    }).slice(0, PALETTE_LIMIT);
    if (typed) {
      var encoded = encodeURIComponent(typed);
      paletteEntries.push({ label: "Search items for \"" + typed + "\"", kind: "Items", href: "/search?q=" + encoded });
      paletteEntries.push({ label: "Market hubs for \"" + typed + "\"", kind: "Market", href: "/market?q=" + encoded });
    }
    paletteOn = Math.min(paletteOn, Math.max(0, paletteEntries.length - 1));
    paletteList.textContent = "";
    paletteEntries.forEach(function (entry, index) {
      var item = doc.createElement("li");
      if (index === paletteOn) item.className = "on";
      var label = doc.createElement("span");
      label.className = "palette-label";
      label.textContent = entry.label;
      var kind = doc.createElement("span");
      kind.className = "palette-kind";
      kind.textContent = entry.kind;
      item.appendChild(label);
      item.appendChild(kind);
      item.addEventListener("mousedown", function (event) {
        event.preventDefault();
        openEntry(entry);
      });
      paletteList.appendChild(item);
    });
  }

  function showPalette() {
    if (!palette) return;
    palette.hidden = false;
    paletteInput.value = "";
    paletteOn = 0;
    renderPalette();
    paletteInput.focus();
  }

  function hidePalette() { if (palette) palette.hidden = true; }

  function openEntry(entry) {
    hidePalette();
    if (entry.run) entry.run();
    else if (entry.href) window.location.href = entry.href;
  }

  function movePalette(step) {
    if (!paletteEntries.length) return;
    paletteOn = Math.max(0, Math.min(paletteEntries.length - 1, paletteOn + step));
    $$("li", paletteList).forEach(function (item, index) { item.classList.toggle("on", index === paletteOn); });
  }

  function setupPalette() {
    if (!palette || !paletteInput || !paletteList) return;
    $$("[data-palette]").forEach(function (button) {
      button.addEventListener("click", function () { showPalette(); });
    });
    paletteInput.addEventListener("input", function () {
      paletteOn = 0;
      renderPalette();
    });
    paletteInput.addEventListener("keydown", function (event) {
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        movePalette(event.key === "ArrowDown" ? 1 : -1);
      } else if (event.key === "Enter") {
        event.preventDefault();
        if (paletteEntries[paletteOn]) openEntry(paletteEntries[paletteOn]);
      } else if (event.key === "Escape") {
        event.preventDefault();
        hidePalette();
      }
    });
    palette.addEventListener("mousedown", function (event) {
      if (event.target === palette) hidePalette();
    });
  }

  // ---- Chart tooltips -------------------------------------------------------------------------

  function setupChart(chart) {
    var points;
    try { points = JSON.parse(($(".chart-data", chart) || {}).textContent || "[]"); } catch (e) { points = []; }
    if (!Array.isArray(points) || !points.length) return;
    var plot = $(".chart-plot", chart);
    var tooltip = $(".tooltip", chart);
    var cross = $(".chart-cross", chart);
    var dot = $(".chart-dot", chart);
    if (!plot || !tooltip) return;
    var shown = -1;

    function show(index) {
      shown = index;
      var point = points[index];
      if (cross) {
        cross.hidden = false;
        cross.style.left = point.x + "%";
      }
      if (dot) {
        dot.hidden = false;
        dot.style.left = point.x + "%";
        dot.style.top = point.y + "%";
      }
      tooltip.textContent = "";
      var label = doc.createElement("b");
      label.textContent = point.label == null ? "" : String(point.label);
      var date = doc.createElement("span");
      date.textContent = point.date == null ? "" : String(point.date);
      tooltip.appendChild(label);
      tooltip.appendChild(date);
      tooltip.hidden = false;
      var box = chart.getBoundingClientRect();
      var area = plot.getBoundingClientRect();
      var half = tooltip.offsetWidth / 2;
      var centre = area.left - box.left + (area.width * point.x) / 100;
      centre = Math.max(half, Math.min(box.width - half, centre));
      tooltip.style.left = centre + "px";
      tooltip.style.top = area.top - box.top + (area.height * point.y) / 100 + "px";
      // Near the top of the plot the tooltip goes under the point, inside the chart.
      tooltip.classList.toggle("below", point.y < 35);
    }

    function hide() {
      shown = -1;
      tooltip.hidden = true;
      if (cross) cross.hidden = true;
      if (dot) dot.hidden = true;
    }

    chart.addEventListener("mousemove", function (event) {
      var area = plot.getBoundingClientRect();
      if (!area.width) return;
      var at = ((event.clientX - area.left) / area.width) * 100;
      var best = 0;
      for (var i = 1; i < points.length; i++) {
        if (Math.abs(points[i].x - at) < Math.abs(points[best].x - at)) best = i;
      }
      show(best);
    });
    chart.addEventListener("mouseleave", function (event) {
      if (event.relatedTarget && chart.contains(event.relatedTarget)) return;
      if (doc.activeElement === chart) return;
      hide();
    });
    chart.addEventListener("focus", function () { if (shown < 0) show(points.length - 1); });
    chart.addEventListener("blur", hide);
    chart.addEventListener("keydown", function (event) {
      var next = null;
      if (event.key === "ArrowLeft") next = shown < 0 ? 0 : Math.max(0, shown - 1);
      else if (event.key === "ArrowRight") next = shown < 0 ? 0 : Math.min(points.length - 1, shown + 1);
      else if (event.key === "Home") next = 0;
      else if (event.key === "End") next = points.length - 1;
      if (next === null) return;
      event.preventDefault();
      show(next);
    });
  }

  // ---- Keyboard -------------------------------------------------------------------------------

  function typing(target) {
    return !!(target && target.closest && target.closest("input, select, textarea"));
  }

  function setupKeyboard() {
    doc.addEventListener("keydown", function (event) {
      var key = event.key;
      if ((event.ctrlKey || event.metaKey) && (key === "k" || key === "K")) {
        if (typing(event.target) && event.target !== paletteInput) return;
        event.preventDefault();
        if (paletteOpen()) hidePalette();
        else showPalette();
        return;
      }
      if (typing(event.target) || (event.target.closest && event.target.closest("[data-chart]"))) return;
      if (event.ctrlKey || event.metaKey || event.altKey || paletteOpen()) return;
      var rows = keyedRows();
      if (!rows.length) return;
      var current = currentRow();
      if (key === "ArrowDown" || key === "ArrowUp") {
        event.preventDefault();
        var at = rows.indexOf(current);
        var next;
        if (at < 0) next = rows[0];
        else next = rows[Math.max(0, Math.min(rows.length - 1, at + (key === "ArrowDown" ? 1 : -1)))];
        makeCurrent(next);
        next.scrollIntoView({ block: "nearest" });
      } else if (key === "Enter") {
        var open = current && $("[data-open-type]", current);
        if (open) {
          event.preventDefault();
          open.click();
        }
      } else if (key === "c" || key === "C") {
        if (!current || !current.hasAttribute("data-copyv")) return;
        copyText(current.getAttribute("data-copyv")).then(function (ok) {
          notice(ok ? "Copied. Paste it with Ctrl+V." : "Copy failed");
        });
      }
    });
  }

  // ---- Status bar -----------------------------------------------------------------------------

  var STATUS_MS = 5000;
  var TIMES_MS = 30000;

  function setupStatus() {
    var note = $(".status-note");
    if (!note) return;
    var last = note.textContent;
    setInterval(function () {
      fetch("/ui/status", { credentials: "same-origin", cache: "no-store" })
        .then(function (response) { return response.ok ? response.json() : null; })
        .then(function (status) {
          if (!status || typeof status !== "object") return;
          var link = $(".status-update");
          if (link) {
            var update = status.update == null ? "" : String(status.update);
            link.textContent = update;
            link.hidden = !update;
          }
          var text = status.note == null ? "" : String(status.note);
          if (text !== last) {
            last = text;
            note.textContent = text;
            note.classList.toggle("info", text !== "");
          }
        })
        .catch(function () { /* the next poll tries again */ });
    }, STATUS_MS);
  }

  // ---- Start-up -------------------------------------------------------------------------------

  setupRailToggle();
  setupSorting();
  showVisits();
  setupRows();
  setupCopy();
  setupForms();
  setupConfirm();
  setupNotice();
  setupActions();
  setupDonation();
  setupMarket();
  setupPalette();
  $$("[data-chart]").forEach(setupChart);
  setupKeyboard();
  showTimes();
  setInterval(showTimes, TIMES_MS);
  setupStatus();
})();
