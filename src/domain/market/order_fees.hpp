// What one unit costs or brings through each kind of trade, with the broker fee and sales tax
// given in percent (3 means 3 %). Buying from a listed sell order costs its price alone.
#pragma once

namespace brelvix::domain {

// Bought through an own buy order: the broker takes a cut on top of the price.
inline double buy_order_cost(double price, double broker_pct) { return price * (1 + broker_pct / 100); }

// Sold through an own sell order: broker fee and sales tax both come off.
inline double sell_order_net(double price, double broker_pct, double sales_tax_pct) {
  return price * (1 - (broker_pct + sales_tax_pct) / 100);
}

// Sold straight into someone's buy order: only the sales tax applies.
inline double instant_sale_net(double price, double sales_tax_pct) { return price * (1 - sales_tax_pct / 100); }

}  // namespace brelvix::domain
