// Every chart the seeded home draws, measured in Chromium as it is rendered: a column stands on
// the plot's bottom edge as tall as its value, a zero day draws none, a line spans the range of
// its points, a sparkline is as tall as the style sheet says, and the first and last axis labels
// stay inside the chart. The mining and finance archives fill in by their Sync buttons first.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openBrowser, openPage, startSignedInServer } from "./dashboard.mjs";

// Pages with a chart once the archives are in, and the charts each must draw.
const PAGES = [
  { path: "/", charts: [] },
  { path: "/mining", charts: ["ISK mined by day"] },
  { path: "/finances", charts: [] },
  { path: "/plex", charts: ["PLEX price"] },
  { path: "/pi", charts: [] },
  { path: "/market?type_id=587", charts: ["30 days in The Forge"] },
  { path: "/flips?type_id=587", charts: ["30 days in The Forge · Rifter"] },
];
const SPARK_HEIGHT = 72;
const PIXEL = 1.5;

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

// Each chart's boxes as the page lays them out, in CSS pixels of the viewport.
function measureCharts() {
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height };
  };
  return [...document.querySelectorAll("[data-chart]")].map((chart) => {
    const plot = chart.querySelector(".chart-plot");
    const svg = plot.querySelector("svg");
    const line = plot.querySelector(".series, .spark .line");
    const title = chart.classList.contains("spark-wrap")
      ? chart.querySelector("h4").textContent
      : chart.closest("section").querySelector("h2").textContent;
    return {
      title,
      kind: chart.classList.contains("spark-wrap") ? "spark" : plot.querySelector(".cols") ? "columns" : "line",
      points: JSON.parse(chart.querySelector(".chart-data").textContent),
      chart: box(chart),
      // The overlays and the hover dot use the plot's padding box: the border under it is no part of it.
      plot: { ...box(plot), inner: plot.clientHeight },
      plotCss: getComputedStyle(plot).height,
      svg: box(svg),
      line: line ? box(line) : null,
      columns: [...plot.querySelectorAll(".col")].map((col) => ({ ...box(col), left_pct: parseFloat(col.style.left) })),
      labels: [...chart.querySelectorAll(".chart-x span, .chart-y span, .spark-axis span")].map((span) => ({
        text: span.textContent,
        axis: span.parentElement.className,
        ...box(span),
      })),
    };
  });
}

const near = (got, want, what) => assert.ok(Math.abs(got - want) <= PIXEL, `${what}: ${got.toFixed(2)} is not ${want.toFixed(2)}`);
const topOf = (chart, y) => chart.plot.top + (chart.plot.inner * y) / 100;

function checkColumns(chart) {
  const at = `${chart.title}: `;
  const drawn = chart.points.filter((point) => point.y < 99.995);
  assert.ok(drawn.length > 0, `${at}a day with a value`);
  assert.equal(chart.columns.length, drawn.length, `${at}one column per day above zero, none for a zero day`);
  const bottom = topOf(chart, 100);
  for (const [i, point] of drawn.entries()) {
    const column = chart.columns[i];
    const what = `${at}${point.date}`;
    assert.ok(column.width > 0 && column.width <= 18 + 0.01, `${what}: ${column.width} px wide`);
    near(column.left + column.width / 2, chart.plot.left + (chart.plot.width * point.x) / 100, `${what} centred on its slot`);
    near(column.bottom, bottom, `${what} stands on the bottom edge`);
    near(column.top, topOf(chart, point.y), `${what} is as tall as its value`);
  }
  const tallest = Math.min(...drawn.map((point) => point.y));
  near(Math.min(...chart.columns.map((column) => column.top)), topOf(chart, tallest), `${at}the tallest column`);
}

// The line's box spans its points: left to right edge, highest to lowest point.
function checkLine(chart) {
  const at = `${chart.title}: `;
  assert.ok(chart.line, `${at}a line`);
  const ys = chart.points.map((point) => point.y);
  near(chart.line.left, chart.plot.left + (chart.plot.width * Math.min(...chart.points.map((p) => p.x))) / 100, `${at}the line's start`);
  near(chart.line.right, chart.plot.left + (chart.plot.width * Math.max(...chart.points.map((p) => p.x))) / 100, `${at}the line's end`);
  near(chart.line.top, topOf(chart, Math.min(...ys)), `${at}the line's highest point`);
  near(chart.line.bottom, topOf(chart, Math.max(...ys)), `${at}the line's lowest point`);
  if (Math.max(...ys) - Math.min(...ys) > 5) assert.ok(chart.line.height > 2, `${at}a line with height`);
}

function checkLabels(chart) {
  const at = `${chart.title}: `;
  const byAxis = new Map();
  for (const label of chart.labels) byAxis.set(label.axis, [...(byAxis.get(label.axis) ?? []), label]);
  for (const [axis, labels] of byAxis) {
    for (const label of [labels[0], labels.at(-1)]) {
      const what = `${at}${axis} label "${label.text}"`;
      assert.ok(label.width > 0, `${what} is drawn`);
      assert.ok(label.left >= chart.chart.left - 0.5 && label.right <= chart.chart.right + 0.5, `${what} lies inside the chart across`);
      assert.ok(label.top >= chart.chart.top - 0.5 && label.bottom <= chart.chart.bottom + 0.5, `${what} lies inside the chart down`);
    }
  }
  if (chart.kind !== "spark") {
    assert.ok(byAxis.get("chart-x")?.length > 0 && byAxis.get("chart-y")?.length > 0, `${at}both axes are labelled`);
  }
}

test("every chart with data draws it: columns, lines, sparklines and their labels", async () => {
  const page = await openPage(browser, server, "/");
  for (const [path, action] of [["/mining", "/mining/sync"], ["/finances", "/finances/sync"]]) {
    await page.goto(server.base + path);
    const loaded = page.waitForEvent("load");
    await page.locator(`form[action="${action}"] button`).click();
    await loaded;
  }

  const seen = [];
  for (const { path, charts: wanted } of PAGES) {
    await page.goto(server.base + path);
    const charts = (await page.evaluate(measureCharts)).filter((chart) => chart.points.length >= 2);
    for (const title of wanted) assert.ok(charts.some((chart) => chart.title === title), `${path} draws "${title}"`);
    for (const chart of charts) {
      if (chart.kind === "columns") checkColumns(chart);
      else checkLine(chart);
      if (chart.kind === "spark") {
        assert.equal(chart.plotCss, `${SPARK_HEIGHT}px`, `${chart.title}: the sparkline's plot height`);
        near(chart.svg.height, SPARK_HEIGHT, `${chart.title}: the sparkline's drawing`);
      } else {
        assert.ok(chart.plot.height >= 188, `${chart.title}: the plot is ${chart.plot.height} px high`);
      }
      near(chart.svg.height, chart.plot.inner, `${chart.title}: the drawing fills the plot`);
      checkLabels(chart);
      seen.push(`${path} ${chart.kind} ${chart.title}`);
    }
  }
  assert.ok(seen.length >= 4, seen.join("\n"));
  await page.context().close();
});
