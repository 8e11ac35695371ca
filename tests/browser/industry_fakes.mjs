// What the industry screen's browser tests serve: Fuzzwork's aggregates of a price list at
// every station, and thirty days of market history.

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
