// What the market's browser tests serve as The Forge: orders at Jita's station, flip-worthy
// books and steady histories.
export const JITA = 60003760;

let next = 1;
export const order = (type, price, buy, volume = 10) => ({
  order_id: 7000000000 + next++, type_id: type, price, is_buy_order: buy, volume_remain: volume, volume_total: 100,
  location_id: JITA, system_id: 30000142, range: "region", duration: 90, min_volume: 1, issued: "2026-08-18T10:00:00Z",
});
// Five buys and five sells a side of a spread worth flipping.
export const flip = (type, buy, sell) =>
  [0, 1, 2, 3, 4].flatMap((i) => [order(type, buy - i * 100, true), order(type, sell + i * 100, false)]);

// Thirty days up to today of steady trade around `price`.
export function history(price, volume) {
  const day = 86400000;
  return Array.from({ length: 30 }, (_, i) => ({
    date: new Date(Date.now() - i * day).toISOString().slice(0, 10), average: price, volume,
    highest: price * 1.08, lowest: price * 0.88, order_count: 50,
  }));
}
