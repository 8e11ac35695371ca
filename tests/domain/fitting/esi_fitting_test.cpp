/*
 * Covers the way from a fitting in ESI's JSON shape to EFT text. esi_fitting_to_eft_text sorts
 * items into sections by their flag, loads weapons with matching charges found in the cargo, and
 * gives no text when the hull or the item list is unusable. fit_to_esi_json builds the same JSON
 * from a plain item list, so lost ships take the same path, and esi_flag_slot_name turns flag
 * numbers into the slot names used there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/fitting/fixture_universe.hpp"

namespace brelvix::domain {
namespace {

using namespace testing::universe;
using nlohmann::json;

// Without a quantity the key is left out altogether, not set to null; the Hammerhead below relies
// on this to show that a missing quantity counts as 1.
json item(const char* flag, int64_t type_id, std::optional<int64_t> quantity = std::nullopt) {
  json out = {{"flag", flag}, {"type_id", type_id}};
  if (quantity) out["quantity"] = *quantity;
  return out;
}

// Light missile group for the launcher, with a second light missile made up for the pick.
DogmaTables tables_with_second_missile() {
  auto tables = fitting_universe();
  tables.add_type_info(210, "Mjolnir Light Missile", {LIGHT_MISSILE_GROUP, 8}, std::nullopt, "Light Missile");
  return tables;
}

TEST(EsiFitting, LoadsTheMostPlentifulMatchingCargoCharge) {
  auto tables = tables_with_second_missile();
  // HiSlot1 is listed before HiSlot0, yet the text follows the slot numbers. Loading a charge
  // doesn't use up cargo: the Scourge line still says 2000.
  json fitting = {{"ship_type_id", KESTREL},
                  {"name", "Kite"},
                  {"items",
                   {item("HiSlot1", LIGHT_LAUNCHER), item("HiSlot0", AUTOCANNON),
                    item("Cargo", SCOURGE, 2000), item("Cargo", 210, 500), item("LoSlot0", GYROSTABILIZER),
                    item("DroneBay", WARRIOR, 5), item("DroneBay", HAMMERHEAD)}}};
  EXPECT_EQ(esi_fitting_to_eft_text(tables, fitting), R"([Kestrel, Kite]

Gyrostabilizer II

200mm AutoCannon II
Light Missile Launcher II, Scourge Light Missile

Warrior II x5
Hammerhead II x1

Scourge Light Missile x2000
Mjolnir Light Missile x500)");
  // On equal quantities the later cargo item is loaded.
  fitting["items"][3]["quantity"] = 2000;
  EXPECT_NE(esi_fitting_to_eft_text(tables, fitting)->find("Launcher II, Mjolnir Light Missile"),
            std::string::npos);
}

TEST(EsiFitting, MatchesTheChargeSizeOfTheWeapon) {
  auto tables = fitting_universe();
  tables.add_type_info(21999, "Sizeless Ammo", {PROJECTILE_AMMO_GROUP, 8}, std::nullopt, "Projectile Ammo");
  // Returns the gun's line from "AutoCannon II" on, so the tests can compare just the charge. The
  // first match is the module, as cargo is written after it.
  auto loaded = [&](json cargo) {
    json fitting = {{"ship_type_id", RIFTER}, {"items", json::array({item("HiSlot0", AUTOCANNON)})}};
    for (auto& entry : cargo) fitting["items"].push_back(entry);
    auto text = esi_fitting_to_eft_text(tables, fitting);
    auto at = text->find("AutoCannon II");
    return text->substr(at, text->find('\n', at) - at);
  };
  // Size 2 ammunition never goes into a size 1 gun, however much of it there is.
  EXPECT_EQ(loaded({item("Cargo", EMP_S, 10), item("Cargo", EMP_M, 5000)}),
            "AutoCannon II, Republic Fleet EMP S");
  EXPECT_EQ(loaded({item("Cargo", EMP_M, 5000)}), "AutoCannon II");
  // A charge that states no size is accepted, and one of it beats 5000 of the wrong size.
  EXPECT_EQ(loaded({item("Cargo", EMP_M, 5000), item("Cargo", 21999, 1)}), "AutoCannon II, Sizeless Ammo");
}

TEST(EsiFitting, LeavesOutItemsItCannotPlace) {
  auto tables = fitting_universe();
  // A slot flag needs a number that isn't negative, though "+2" is read as 2. The scrambler lands
  // in the high section because the flag decides, not the module's own slot. A type id the tables
  // don't know, a flag that isn't text and a type id of 3.0 each drop their item without failing
  // the fitting.
  json fitting = {
      {"ship_type_id", RIFTER},
      {"items",
       {item("HiSlot", AUTOCANNON), item("HiSlot-1", AUTOCANNON), item("ServiceSlot0", AUTOCANNON),
        item("HiSlot+2", SCRAMBLER), item("MedSlot0", 123456), json{{"flag", 5}, {"type_id", 1}},
        json{{"flag", "LoSlot0"}, {"type_id", 3.0}}, item("LoSlot1", GYROSTABILIZER),
        item("LoSlot1", ARMOR_REPAIRER), item("Cargo", GYROSTABILIZER, 3)}}};
  // Equal slot numbers both stay, sorted by their text; a module takes no cargo charges.
  EXPECT_EQ(esi_fitting_to_eft_text(tables, fitting), R"([Rifter, ]

Gyrostabilizer II
Small Armor Repairer II

Warp Scrambler II

Gyrostabilizer II x3)");
}

TEST(EsiFitting, GivesNoneWithoutAKnownHullOrAnItemList) {
  auto tables = fitting_universe();
  // The hull id must be a JSON integer known to the tables, so the text "587" and the number 587.0
  // both fail. The items must be an array, but an empty one is fine and leaves just the header.
  const json cases[] = {
      json::array(),
      {{"items", json::array()}},
      {{"ship_type_id", "587"}, {"items", json::array()}},
      {{"ship_type_id", 587.0}, {"items", json::array()}},
      {{"ship_type_id", 1}, {"items", json::array()}},
      {{"ship_type_id", RIFTER}, {"items", json::object()}},
  };
  for (const auto& fitting : cases) EXPECT_FALSE(esi_fitting_to_eft_text(tables, fitting)) << fitting.dump();
  EXPECT_EQ(esi_fitting_to_eft_text(tables, {{"ship_type_id", RIFTER}, {"items", json::array()}}),
            "[Rifter, ]");
}

TEST(EsiFitting, KeepsTheHeaderOnOneLine) {
  auto tables = fitting_universe();
  json fitting = {
      {"ship_type_id", RIFTER}, {"name", "Line\nbreak] here"}, {"items", {item("LoSlot0", GYROSTABILIZER)}}};
  auto text = esi_fitting_to_eft_text(tables, fitting);
  // Two spaces stand before "here": one replaces the bracket, the other was already in the name.
  EXPECT_EQ(text, "[Rifter, Line break  here]\n\nGyrostabilizer II");
  auto resolved = resolve_eft_fit(tables, *text);
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->fit.modules.size(), 1u);
}

TEST(EsiFitting, LostShipsGoThroughTheSameShape) {
  auto tables = fitting_universe();
  // The cargo comes before the gun here, so charges must be matched after all items are read.
  const EsiFitItem items[] = {{"Cargo", EMP_S, 200}, {"HiSlot0", AUTOCANNON, 1}};
  json fitting = fit_to_esi_json(RIFTER, items, "pvp #1");
  EXPECT_EQ(fitting["name"], "pvp #1");
  EXPECT_EQ(fitting["items"][1]["flag"], "HiSlot0");
  EXPECT_EQ(esi_fitting_to_eft_text(tables, fitting),
            "[Rifter, pvp #1]\n\n200mm AutoCannon II, Republic Fleet EMP S\n\nRepublic Fleet EMP S x200");
}

TEST(EsiFlagSlotName, NamesSlotsAndBaysByFlagNumber) {
  // Slot names count from 0 within their range: flag 18 is 18 - 11 = 7, hence LoSlot7. Flag 10,
  // just below that range, has no name.
  const std::pair<int64_t, std::optional<std::string>> cases[] = {
      {11, "LoSlot0"},     {18, "LoSlot7"},         {19, "MedSlot0"},   {34, "HiSlot7"},
      {92, "RigSlot0"},    {132, "SubSystemSlot7"}, {5, "Cargo"},       {87, "DroneBay"},
      {158, "FighterBay"}, {100, std::nullopt},     {10, std::nullopt}, {-1, std::nullopt},
  };
  for (const auto& [flag, name] : cases) EXPECT_EQ(esi_flag_slot_name(flag), name) << flag;
}

}  // namespace
}  // namespace brelvix::domain
