/*
 * Checks that a TicketEntry behaves as a plain value: a copy compares equal at first, then changes
 * without touching its source, and an entry with neither price nor quantity still copies and
 * compares equal.
 */
#include "domain/market/ticket_entry.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(TicketEntry, CopiesAreIndependentValues) {
  const TicketEntry entry{"sell:34", 34, "Tritanium", "Ava Kestrel", "", 5.25, 1000};
  TicketEntry copy = entry;
  EXPECT_EQ(copy, entry);
  copy.price.reset();
  copy.quantity = 5;
  EXPECT_NE(copy, entry);
  EXPECT_EQ(entry.price, 5.25);
  EXPECT_EQ(entry.quantity, 1000);
}

TEST(TicketEntry, PriceAndQuantityMayBothBeAbsent) {
  const TicketEntry mark_only{"34", 34, "", "", "", std::nullopt, std::nullopt};
  EXPECT_FALSE(mark_only.price);
  EXPECT_FALSE(mark_only.quantity);
  EXPECT_EQ(TicketEntry(mark_only), mark_only);
}

}  // namespace
}  // namespace brelvix::domain
