// The figures the industry tabs show of one costed item beside its breakdown: margin, the
// share of the materials own ore covers, the materials one slot uses a day, runs the home
// hangars hold materials for, what the day's runs still need bought, runs to plan a day and
// how soon a bought blueprint pays back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::domain {

// The scan's name of a type or station, else `unknown`.
std::string scan_name_or(const IndustryScanResult& result, int64_t id, std::string_view unknown);

// Profit over output value as a fraction; 0 without output value.
double margin_of(const CostBreakdown& cost);

// 100 when own ore covers every material, else at most 99, so only a full cover reads 100.
double ore_percent(const CostedItem& item);

// ISK of materials one job slot uses in a day.
double capital_a_day(const CostedItem& item);

// Whole runs the home hangars hold every material for (each line from its own stock); 0 when
// no line needs any.
int64_t runs_on_hand(const CostedItem& item, const LocationStock& home_stock);

// Runs that keep one slot's daily units coming, at least 1; with copies only, no more than
// the copies still make.
int64_t runs_a_day(const CostedItem& item);

// ISK of what the day's runs still need beyond the home hangars' stock, each material at the
// price the capital uses; as each line is short by at most its share of the runs not on hand,
// it never passes what those runs cost.
double materials_to_buy(const CostedItem& item, const LocationStock& home_stock);

// The runs the inspector's plan form offers: the daily units' runs, at least 1, no more than
// the best owned copy's runs left.
int64_t runs_to_plan(const CostedItem& item);

// "2 days" from 48 hours, "47 h" from one hour, else "30 min"; each rounded with halves away
// from zero, as every industry tab rounds (60 hours are "3 days", 36.5 "37 h").
std::string hours_text(double hours);

// The blueprint's price over its ISK a day, as hours_text; none without a price or without
// profit.
std::optional<std::string> payback_time(const CostedItem& item);

}  // namespace brelvix::domain
