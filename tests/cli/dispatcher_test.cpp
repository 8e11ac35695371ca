/*
 * Checks how argument lists become typed commands, without running them. The parser returns either
 * a variant holding one command type or a UsageError with the lines to print. std::get throws when
 * the variant holds another type, so it also checks which command was chosen.
 */
#include "cli/dispatcher.hpp"

#include <gtest/gtest.h>

namespace brelvix::cli {
namespace {

std::expected<Command, UsageError> parse(std::vector<std::string> args) { return parse_command_line(args); }

// Gives "(parsed)" on success, so a test that expects an error fails with readable text instead of
// reading an error that isn't there.
std::string first_error(std::vector<std::string> args) {
  auto parsed = parse(std::move(args));
  return parsed ? std::string("(parsed)") : parsed.error().lines.front();
}

// Command names are case-sensitive, and an empty name is unknown, while no arguments at all mean
// serve. A plain command ignores extra words. sign and keygen parse too but aren't in the printed
// list.
TEST(ParseCommandLine, UnknownCommandsListTheCommands) {
  for (auto name : {"Serve", "", "help"}) {
    auto parsed = parse({name});
    ASSERT_FALSE(parsed) << name;
    EXPECT_EQ(parsed.error().lines, (std::vector<std::string>{
                                        "Unknown command '" + std::string(name) + "'.",
                                        "Commands: serve, stop, chars, scopes, jobs, screens, status, login, set, get, sde"}));
  }
  EXPECT_EQ(std::get<PlainCommand>(*parse({})).name, "serve");
  EXPECT_EQ(std::get<PlainCommand>(*parse({"jobs", "extra"})).name, "jobs");
}

TEST(ParseCommandLine, SetTakesItsOptionsInAnyOrder) {
  // The word after --account is its value even when it starts with a dash, as -a does here.
  auto set = std::get<SetCommand>(*parse({"set", "Main Pilot", "--role", "trader", "--main", "--account", "-a"}));
  EXPECT_EQ(set.name, "Main Pilot");
  EXPECT_EQ(set.role, "trader");
  EXPECT_EQ(set.account, "-a");
  EXPECT_TRUE(set.main);
  // A trailing option without a value counts as not given, even after an earlier value.
  auto trailing = std::get<SetCommand>(*parse({"set", "x", "--role", "a", "--role"}));
  EXPECT_FALSE(trailing.role);
  EXPECT_EQ(first_error({"set"}), "Usage: brelvix set <name> [--account <label>] [--role <key>] [--main]");
  EXPECT_EQ(first_error({"set", "x", "--bogus"}), "Unknown option '--bogus'.");
  EXPECT_EQ(first_error({"set", "x", "--role", "admin"}),
            "Unknown role 'admin'. The role is one of: \"\", \"missions\", \"trader\" (empty for none).");
  EXPECT_EQ(std::get<SetCommand>(*parse({"set", "x", "--role", "admin", "--role", "missions"})).role, "missions")
      << "a later --role replaces the refused one";
}

TEST(ParseCommandLine, GetPairsSplitAtTheFirstEquals) {
  // Either side of the first equals sign may be empty, and later ones belong to the value: a=b=c
  // gives a and b=c.
  auto get = std::get<GetCommand>(*parse({"get", "me", "/x", "-p", "=v", "--param", "k=", "-p", "a=b=c", "--one-page"}));
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(get.params, (Pairs{{"", "v"}, {"k", ""}, {"a", "b=c"}}));
  EXPECT_TRUE(get.one_page);
  EXPECT_EQ(first_error({"get", "me"}), "Usage: brelvix get <who> <path> [-p key=value] [--one]");
  EXPECT_EQ(first_error({"get", "me", "/x", "-p"}), "-p needs key=value");
  EXPECT_EQ(first_error({"get", "me", "/x", "-p", "novalue"}), "-p needs key=value");
  EXPECT_EQ(first_error({"get", "me", "/x", "extra"}), "Unknown option 'extra'.");
}

// login and sde skip words they don't know, where set and get refuse them. Options are
// case-sensitive, so --Force doesn't force. keygen without a path falls back to signing-key.txt.
TEST(ParseCommandLine, LoginSdeSignAndKeygen) {
  EXPECT_EQ(std::get<LoginCommand>(*parse({"login", "--account"})).account, "");
  EXPECT_EQ(std::get<LoginCommand>(*parse({"login", "x", "--account", "Alt", "y"})).account, "Alt");
  EXPECT_TRUE(std::get<SdeCommand>(*parse({"sde", "a", "--force"})).force);
  EXPECT_FALSE(std::get<SdeCommand>(*parse({"sde", "--Force"})).force);
  EXPECT_EQ(first_error({"sign", "1.0.0"}), "usage: brelvix sign <version> <zip>  (key in BRELVIX_SIGNING_KEY)");
  EXPECT_EQ(std::get<SignCommand>(*parse({"sign", "1.0.0", "a.zip", "x"})).archive, "a.zip");
  EXPECT_EQ(std::get<KeygenCommand>(*parse({"keygen"})).path, "signing-key.txt");
}

}  // namespace
}  // namespace brelvix::cli
