// What the industry screen's browser tests serve: every industry read of the pilots, Fuzzwork's
// aggregates of a price list at every station, and thirty days of market history.

// Each pilot's industry reads, answered with nothing: a read that fails would be a gap on every
// tab. Later routes for the same path replace these.
export function emptyPilotReads(pilots) {
  return pilots.flatMap(({ id }) => [
    { path: `/characters/${id}/skills`, json: { skills: [], total_sp: 0 } },
    { path: `/characters/${id}/standings`, json: [] },
    { path: `/characters/${id}/assets`, pages: [[]] },
    { path: `/characters/${id}/blueprints`, pages: [[]] },
    { path: `/characters/${id}/industry/jobs`, json: [] },
    { path: `/characters/${id}/orders`, json: [] },
    { path: `/characters/${id}/contracts`, pages: [[]] },
  ]);
}

// Fuzzwork's answer for every type of `prices` ({type: lowest sell}), whatever the station.
export function aggregates(prices) {
  const side = (min, max) => ({
    weightedAverage: String((min + max) / 2), max: String(max), min: String(min), stddev: "1.5",
    median: String((min + max) / 2), volume: "500", orderCount: "5", percentile: String(min),
  });
  return Object.fromEntries(Object.entries(prices).map(([type, price]) => [type,
    { buy: side(price * 0.8, price * 0.9), sell: side(price, price * 1.2) }]));
}

// Thirty days up to today of `volume` units a day at `price`.
export function history(price, volume) {
  const day = 86400000;
  return Array.from({ length: 30 }, (_, i) => ({
    date: new Date(Date.now() - i * day).toISOString().slice(0, 10), average: price, volume,
    highest: price, lowest: price, order_count: 50,
  }));
}
