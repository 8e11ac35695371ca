/*
 * Feeds wiki markup to parse_wiki_table and compares the rows it returns, each a unit count and a
 * gas name, in page order. A table counts only if its own header names both Gas Type and Units, in
 * either order and any case; the header also tells which cell of a row holds what. Rows that can't
 * give both values are skipped without ending the table.
 */
#include "domain/sites/wiki_gas_table.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using Rows = std::vector<GasTableRow>;

TEST(ParseWikiTable, ReadsTheGasTablesOfAPage) {
  struct Case { const char* what; const char* text; Rows want; };
  // Counts must be positive and fit int64: "+7" passes, while -5, 0, x and 2^63 drop their rows,
  // as does an empty link. Two tables with one wanted column each don't complete one another. With
  // Units as the third header cell, a row of two cells has no count and is skipped.
  const Case kCases[] = {
      {"no table", "== Site ==\nGas Type and Units are below.", {}},
      {"header in any case, linked gas, thousands comma",
       "{| class=\"wikitable\"\n! GAS TYPE !! Units !! Volume\n|-\n| [[Fullerite-C320]] || 3,000 || 5 m3\n|}",
       {{3000, "Fullerite-C320"}}},
      {"link with a shown text", "{|\n!Units!!Gas Type\n|-\n|25||[[Fullerite-C540|C540]]\n|}", {{25, "C540"}}},
      {"cell attributes", "{|\n!Gas Type!!Units\n|-\n|style=\"x\"|[[Amber Mykoserocin]]||align=right|1,234\n|}",
       {{1234, "Amber Mykoserocin"}}},
      {"indented header, unit signs", "{|\n   ! Gas type !! units\n|-\n| A || +7\n|-\n| B || -5\n|-\n| C || 0\n|-\n"
                                      "| D || x\n|-\n| E || 9223372036854775808\n|-\n| [[]] || 4\n|}",
       {{7, "A"}}},
      {"a row without the units cell", "{|\n!Gas Type!!Units\n|-\n| Lonely\n|-\n| Full || 2\n|}", {{2, "Full"}}},
      {"only one of the columns", "{|\n!Gas Type!!Amount\n|-\n| A || 3\n|}\n{|\n!Units\n|-\n| 3\n|}", {}},
      {"cells one per line read the same",
       "{|\n!Gas Type\n!Units\n|-\n|[[Fullerite-C28]]\n|1,500\n|-\n|Fullerite-C32\n|800\n|}",
       {{1500, "Fullerite-C28"}, {800, "Fullerite-C32"}}},
      {"two tables, the first first; text after the end ignored",
       "{|\n!Gas Type!!Units\n|-\n|A||1\n|}\n| Z || 9\n{|\n!Units!!Gas Type\n|-\n|2||B\n|}",
       {{1, "A"}, {2, "B"}}},
      {"an unclosed table runs to the end", "intro {|\n!Gas Type!!Units\n|-\n|A||10\r\n|-\n|B||20", {{10, "A"}, {20, "B"}}},
      {"header cells beyond the data cells", "{|\n!Name!!Gas Type!!Units\n|-\n|x||Y\n|}", {}},
  };
  for (const Case& c : kCases) EXPECT_EQ(parse_wiki_table(c.text), c.want) << c.what;
}

}  // namespace
}  // namespace brelvix::domain
