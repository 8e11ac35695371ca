/*
 * Checks how JSON lines in a small archive become rows of the item tables, and which odd values
 * are defaulted, skipped or refused. Each test describes its archive with SdeArchiveBuilder, reads
 * it whole and compares the resulting rows. Tests that need types to join against start from
 * item_world and add one more file to it. Many checks address rows by index, so the order of the
 * lines in a fixture is part of what is expected. Lines that must fail go through read_archive,
 * whose error starts with the name of the file at fault.
 */
#include <gtest/gtest.h>

#include "core/sde/dogma_reading.hpp"
#include "sde_fixture.hpp"

namespace brelvix::core {
namespace {

using testing::SdeArchiveBuilder;

// The shared world holds one edge case per type: 588 is a variant of 587, 589 names itself as
// parent, 23 is an unpublished ore, 700 points to a group that does not exist, and 701 belongs to
// a group whose name is a plain string. Changing a line here shifts the rows and counts of several
// tests.
SdeArchiveBuilder item_world() {
  return SdeArchiveBuilder()
      .lines("categories.jsonl", {R"({"_key":0,"name":{"en":"#System"}})", R"({"_key":6,"name":{"en":"Ship"}})",
                                  R"({"_key":25,"name":{"en":"Asteroid"}})", R"({"_key":7,"name":"Module"})"})
      .lines("groups.jsonl", {R"({"_key":25,"name":{"en":"Frigate"},"categoryID":6})",
                              R"({"_key":450,"name":{"en":"Arkonor"},"categoryID":25})",
                              R"({"_key":60,"name":"Plain","categoryID":7})"})
      .lines("types.jsonl",
             {R"({"_key":587,"name":{"en":"Rifter"},"groupID":25,"published":true,"marketGroupID":64,"volume":27289,"mass":1067000,"portionSize":1,"metaGroupID":1})",
              R"({"_key":588,"name":{"en":"Rifter II"},"groupID":25,"published":true,"mass":1000.0,"portionSize":0,"variationParentTypeID":587,"metaLevel":5})",
              R"({"_key":589,"name":{"en":"Self Parent"},"groupID":25,"published":true,"portionSize":-3,"variationParentTypeID":589})",
              R"({"_key":22,"name":{"en":"Arkonor"},"groupID":450,"published":true,"portionSize":100})",
              R"({"_key":23,"name":{"en":"Hidden Ore"},"groupID":450,"published":false})",
              R"({"_key":700,"name":{"en":"Unknown Group"},"groupID":9999,"published":true,"portionSize":250})",
              R"({"_key":701,"name":{"en":"Plain Group"},"groupID":60,"published":true})",
              R"({"_key":2469,"name":{"en":"Basic Industry Facility"},"published":false})", R"({"_key":2470})"});
}

TEST(ItemTypes, JoinGroupsAndCategoriesWithPortionAndVariants) {
  SdeData data = testing::read_archive_ok(item_world());
  const auto& info = data.item_tables.type_info;
  // Published types give rows in line order: 587, 588, 589, 22, 700 and 701. The unpublished 23
  // and 2469 and the bare 2470 give none.
  ASSERT_EQ(info.size(), 6u);
  EXPECT_EQ(info[0].group_name, "Frigate");
  EXPECT_EQ(info[0].category_id, 6);
  EXPECT_EQ(info[0].category_name, "Ship");
  EXPECT_EQ(info[0].meta_group, 1);
  EXPECT_TRUE(info[0].market);
  EXPECT_EQ(info[0].volume, 27289.0);
  struct PortionCase {
    size_t row;
    int64_t portion;
  };
  // Portions below one are raised to one, as for the 0 of type 588 in row 1 and the -3 of type 589
  // in row 2. Larger ones such as 100 and 250 stay.
  for (auto [row, portion] : {PortionCase{1, 1}, PortionCase{2, 1}, PortionCase{3, 100}, PortionCase{4, 250}}) {
    EXPECT_EQ(info[row].portion, portion) << info[row].name;
  }
  EXPECT_FALSE(info[1].market);
  EXPECT_EQ(info[4].name, "Unknown Group");
  EXPECT_EQ(info[4].group_name, "");
  EXPECT_EQ(info[4].category_id, 0);
  EXPECT_EQ(info[4].category_name, "#System") << "an unknown group takes category 0's name";
  EXPECT_EQ(info[5].group_name, "") << "a group named by a plain string is skipped";
  // Only 588 gives a variant row. Type 589 is its own parent and is left out.
  ASSERT_EQ(data.item_tables.type_variants.size(), 1u);
  EXPECT_EQ(data.item_tables.type_variants[0].parent_id, 587);
  EXPECT_EQ(data.item_tables.type_variants[0].meta_level, 5);
}

TEST(ItemTypes, OnlyPublishedOresReprocess) {
  SdeData data = testing::read_archive_ok(item_world().lines(
      "typeMaterials.jsonl", {R"({"_key":22,"materials":[{"materialTypeID":34,"quantity":400},{"quantity":3}]})",
                              R"({"_key":23,"materials":[{"materialTypeID":34,"quantity":1}]})",
                              R"({"_key":587,"materials":[{"materialTypeID":34,"quantity":1}]})"}));
  // Type 23 is in the same ore group but unpublished, and 587 is published but a ship, so only 22
  // remains. Its second material has no materialTypeID and is kept with id 0.
  EXPECT_EQ(data.item_tables.reprocess, (std::vector<TripleRow>{{22, 34, 400}, {22, 0, 3}}));
}

// The first line carries each kind of activity, and the other lines probe the choice of id and
// malformed activities. A text id with no activities, or an array in place of the activities
// object, adds no rows and does not fail the read.
TEST(Blueprints, ActivitiesInventionMaterialsAndSkills) {
  SdeData data = testing::read_archive_ok(SdeArchiveBuilder().lines(
      "blueprints.jsonl",
      {R"({"_key":1,"blueprintTypeID":2,"activities":{"manufacturing":{"time":600,"products":[{"typeID":10,"quantity":1},{"typeID":11}],)"
       R"("materials":[{"typeID":34,"quantity":5}],"skills":[{"typeID":3380,"level":1}]},"copying":{"time":480},)"
       R"("research_material":{"time":210,"products":[],"materials":[{"typeID":1,"quantity":1}]},"research_time":5,"reaction":{"time":9},)"
       R"("invention":{"time":900,"products":[{"typeID":20,"quantity":0},{"typeID":21,"quantity":3,"probability":0.34}],)"
       R"("materials":[{"typeID":40,"quantity":2}],"skills":[{"typeID":50,"level":1}]}}})",
       R"({"_key":3,"blueprintTypeID":5.0,"activities":{"copying":{"time":1}}})", R"({"blueprintTypeID":"x","activities":{}})",
       R"({"_key":4,"activities":[]})"}));
  const SdeItemTables& t = data.item_tables;
  // Four rows come from blueprint 2 and one from blueprint 3. They do not follow the order in the
  // JSON, where copying stands before research_material. The reaction gives no row, and invention
  // goes to the inv_ tables instead.
  ASSERT_EQ(t.bp_activity.size(), 5u);
  EXPECT_EQ(t.bp_activity[0].activity, "manufacturing");
  EXPECT_EQ(t.bp_activity[0].bp_id, 2) << "blueprintTypeID wins over _key";
  // A row has room for one product, and the first is taken. The second, type 11, leaves no trace.
  EXPECT_EQ(t.bp_activity[0].product_id, 10);
  EXPECT_EQ(t.bp_activity[0].product_qty, 1);
  EXPECT_EQ(t.bp_activity[1].activity, "research_material");
  // An empty product list leaves the id unset instead of 0.
  EXPECT_FALSE(t.bp_activity[1].product_id);
  EXPECT_EQ(t.bp_activity[2].activity, "research_time");
  EXPECT_EQ(t.bp_activity[2].time, 0) << "an activity that is no object still gives a row";
  EXPECT_EQ(t.bp_activity[3].activity, "copying");
  EXPECT_EQ(t.bp_activity[4].bp_id, 3) << "blueprintTypeID 5.0 falls back to _key";
  // Only the manufacturing inputs are listed. The material of research_material, type 1, is not
  // among them.
  EXPECT_EQ(t.bp_materials, (std::vector<TripleRow>{{2, 34, 5}}));
  EXPECT_EQ(t.bp_skills, (std::vector<TripleRow>{{2, 3380, 1}}));
  // Invention gives one row per product, unlike the activities above. A quantity of 0 counts as
  // one run, and a missing probability reads as 0.
  ASSERT_EQ(t.inv_activity.size(), 2u);
  EXPECT_EQ(t.inv_activity[0].runs, 1);
  EXPECT_EQ(t.inv_activity[0].probability, 0.0);
  EXPECT_EQ(t.inv_activity[1].runs, 3);
  EXPECT_EQ(t.inv_activity[1].probability, 0.34);
  EXPECT_EQ(t.inv_activity[1].time, 900);
  // Materials and skills hang on the blueprint and not on the product, so two products still give
  // one row each here.
  EXPECT_EQ(t.inv_materials, (std::vector<TripleRow>{{2, 40, 2}}));
  EXPECT_EQ(t.inv_skills, (std::vector<TripleRow>{{2, 50, 1}}));
}

TEST(DogmaDefinitions, FlagsDefaultToTrueAndModifiersKeepTheirJson) {
  SdeData data = testing::read_archive_ok(SdeArchiveBuilder()
                             .lines("dogmaAttributes.jsonl", {R"({"_key":4,"name":"mass"})",
                                                              R"({"_key":5,"name":"x","defaultValue":2,"stackable":false,"highIsGood":0})"})
                             .lines("dogmaEffects.jsonl",
                                    {R"({"_key":1,"name":"a","effectCategoryID":1})", R"({"_key":2,"modifierInfo":[]})",
                                     R"({"_key":3,"modifierInfo":null})",
                                     R"({"_key":4,"modifierInfo":[{"func": "ItemModifier", "operation": 6}]})"}));
  const auto& attrs = data.item_tables.dogma_attrs;
  ASSERT_EQ(attrs.size(), 2u);
  EXPECT_TRUE(attrs[0].stackable && attrs[0].high_is_good);
  EXPECT_EQ(attrs[0].default_value, 0.0);
  EXPECT_FALSE(attrs[1].stackable);
  EXPECT_TRUE(attrs[1].high_is_good) << "0 is no bool";
  std::vector<std::string> modifiers;
  for (const auto& effect : data.item_tables.dogma_effects) modifiers.push_back(effect.modifiers);
  // A missing modifierInfo and an empty one both give "[]", while an explicit null stays "null".
  // The last case loses its spaces, so the text is the parsed value written out again and not a
  // copy of the source.
  EXPECT_EQ(modifiers, (std::vector<std::string>{"[]", "[]", "null", R"([{"func":"ItemModifier","operation":6}])"}));
}

TEST(Stations, TakeOperationNamesServicesAndReprocessingDefaults) {
  SdeData data = testing::read_archive_ok(SdeArchiveBuilder()
                             .lines("stationOperations.jsonl",
                                    {R"({"_key":1,"operationName":{"en":"Factory"},"services":[14,15,"16"]})",
                                     R"({"_key":2,"operationName":"Plain","services":{}})"})
                             .lines("npcStations.jsonl",
                                    {R"({"_key":60,"operationID":1,"solarSystemID":30,"ownerID":1000,"reprocessingEfficiency":0.3})",
                                     R"({"_key":61,"operationID":2})", R"({"_key":62,"operationID":9})"}));
  const auto& stations = data.item_tables.npc_stations;
  ASSERT_EQ(stations.size(), 3u);
  EXPECT_EQ(stations[0].operation, "Factory");
  // The numbers 14 and 15 beside a text "16" set both flags. The next station's operation has an
  // object where the list belongs, which sets neither.
  EXPECT_TRUE(stations[0].factory && stations[0].lab);
  EXPECT_EQ(stations[0].reprocess_eff, 0.3);
  EXPECT_EQ(stations[0].reprocess_take, 0.05);
  // A plain string is accepted as an operation name, although a group named that way is skipped.
  EXPECT_EQ(stations[1].operation, "Plain");
  EXPECT_FALSE(stations[1].factory || stations[1].lab);
  // Operation 9 is not defined, yet the station keeps its row with an empty name. Its missing
  // efficiency becomes 0.5.
  EXPECT_EQ(stations[2].operation, "");
  EXPECT_EQ(stations[2].reprocess_eff, 0.5);
}

TEST(PlanetSchematics, InputsOutputAndPins) {
  SdeData data = testing::read_archive_ok(item_world().lines(
      "planetSchematics.jsonl",
      {R"({"_key":65,"name":{"en":"Coolant"},"cycleTime":3600,"types":[{"_key":1,"quantity":40,"isInput":true},)"
       R"({"_key":2,"quantity":5},{"_key":3,"quantity":6,"isInput":false}],"pins":[2469,"x",2469,2470.0]})",
       R"({"_key":66,"types":[{"_key":1,"quantity":1,"isInput":true}]})"}));
  const SdeItemTables& t = data.item_tables;
  ASSERT_EQ(t.pi_schematics.size(), 2u);
  EXPECT_EQ(t.pi_schematics[0].name, "Coolant");
  // Type 2 has no isInput and so counts as an output like type 3, whose isInput is false. There is
  // room for one, and both its id and its quantity come from type 3.
  EXPECT_EQ(t.pi_schematics[0].output_id, 3) << "the later output wins";
  EXPECT_EQ(t.pi_schematics[0].output_qty, 6);
  // A schematic with inputs alone keeps its row, with 0 as the output id.
  EXPECT_EQ(t.pi_schematics[1].output_id, 0);
  EXPECT_EQ(t.pi_inputs, (std::vector<TripleRow>{{65, 1, 40}, {66, 1, 1}}));
  // The text "x" and the fractional form 2470.0 are no integer ids and are skipped, which leaves
  // the two mentions of 2469.
  ASSERT_EQ(t.pi_pins.size(), 2u) << "unpublished pins count, a pin named twice gives two rows";
  EXPECT_EQ(t.pi_pins[0].pin_name, "Basic Industry Facility");
}

TEST(TypeDogma, KeepsFittingTypesAddsMassAndChecksEveryLine) {
  SdeData data = testing::read_archive_ok(item_world().lines(
      "typeDogma.jsonl", {R"({"_key":587,"dogmaAttributes":[{"attributeID":9,"value":350},{"value":1}],"dogmaEffects":[{"effectID":11,"isDefault":true},{"effectID":12}]})",
                          R"({"_key":588,"dogmaAttributes":[{"attributeID":4,"value":999}]})",
                          R"({"_key":22,"dogmaAttributes":[{"attributeID":9,"value":1}]})"}));
  const SdeItemTables& t = data.item_tables;
  // The ore 22 is dropped and the ships stay. The mass of 587 is added as attribute 4 behind the
  // rows read from the lines, while 588 already has an attribute 4 and keeps its 999 instead of
  // the 1000 of its type. An entry without attributeID is kept with id 0.
  EXPECT_EQ(t.type_attrs, (std::vector<TypeAttrRow>{{587, 9, 350}, {587, 0, 1}, {588, 4, 999}, {587, 4, 1067000}}));
  EXPECT_EQ(t.type_effects, (std::vector<TypeEffectRow>{{587, 11, true}, {587, 12, false}}));

  // Values of the wrong shape are stepped over and leave their fields unset, and unknown keys may
  // nest freely. The entry itself still counts, so one attribute with neither id nor value comes
  // back.
  auto nested = DogmaLine::deserialize(
      R"({"_key":[[1]],"dogmaAttributes":[{"attributeID":[1],"value":{"a":1},"x":[[2]]}],"other":[1,{"a":[]}]})");
  ASSERT_TRUE(nested) << nested.error();
  EXPECT_FALSE(nested->type_id);
  ASSERT_EQ(nested->attributes.size(), 1u);
  EXPECT_FALSE(nested->attributes[0].attribute_id || nested->attributes[0].value);

  // Type 999999 is not in the world and would give no rows, yet its line must still be well
  // formed. The others fail on a repeated key, at the top or inside an entry, on a null or a
  // number where a list or an object belongs, or on a line that is no object.
  for (const char* bad : {R"({"_key":999999,"dogmaAttributes":5})", R"({"_key":1,"_key":1})",
                          R"({"_key":1,"dogmaEffects":[{"effectID":1,"effectID":2}]})", R"({"_key":1,"dogmaAttributes":null})",
                          R"({"_key":1,"dogmaAttributes":[1]})", "[]"}) {
    auto read = testing::read_archive(item_world().lines("typeDogma.jsonl", {bad}));
    ASSERT_FALSE(read) << bad;
    EXPECT_TRUE(read.error().starts_with("typeDogma.jsonl: ")) << read.error();
  }
}

// Types 11 and 13 have no types file here, so planets become rows without being matched to a type.
// A missing celestialIndex reads as 0 and an unknown key such as radius is ignored.
TEST(Planets, EveryLineBecomesARowAndMalformedLinesFail) {
  SdeData data = testing::read_archive_ok(SdeArchiveBuilder().lines(
      "mapPlanets.jsonl", {R"({"_key":40000002,"solarSystemID":30000001,"typeID":11,"celestialIndex":1,"radius":5})",
                           R"({"_key":40000003,"solarSystemID":30000001,"typeID":13})"}));
  ASSERT_EQ(data.planets.size(), 2u);
  EXPECT_EQ(data.planets[0].celestial_index, 1);
  EXPECT_EQ(data.planets[1].celestial_index, 0);
  // Planet lines are stricter than most tables above: 5.0 is refused as a typeID instead of
  // skipped, solarSystemID is required, and a celestialIndex that is present must be a number.
  for (const char* bad : {R"({"_key":1,"solarSystemID":2,"typeID":5.0})", R"({"_key":1,"typeID":5})",
                          R"({"_key":1,"solarSystemID":2,"typeID":5,"celestialIndex":"1"})"}) {
    auto read = testing::read_archive(SdeArchiveBuilder().lines("mapPlanets.jsonl", {bad}));
    ASSERT_FALSE(read) << bad;
    EXPECT_TRUE(read.error().starts_with("mapPlanets.jsonl: ")) << read.error();
  }
  // The message must also name the missing field, so that a broken archive can be traced to more
  // than its file.
  auto missing = testing::read_archive(SdeArchiveBuilder().lines("mapPlanets.jsonl", {R"({"_key":1,"typeID":5})"}));
  EXPECT_NE(missing.error().find("solarSystemID"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace brelvix::core
