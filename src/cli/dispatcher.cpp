/*
 * Turns the argument list into one typed command and runs it. parse_command_line chooses the
 * alternative of the Command variant, with a parse function of its own for login, set and get, and
 * does no work beyond reading the arguments. cli_main then either prints the usage lines and
 * returns 2, or passes the command to run, which visits the variant and calls the matching command
 * body with the standard streams. PLAIN_COMMANDS serves both halves: the parser recognises a name
 * by it, and run finds the function in it.
 */
#include "cli/dispatcher.hpp"

#include <array>
#include <iostream>
#include <string_view>

#include <fmt/format.h>

#include "cli/commands.hpp"
#include "domain/access/pilot_roles.hpp"

namespace brelvix::cli {
namespace {

// Printed below the "Unknown command" line and kept by hand, apart from the table below. The
// parser also takes sign and keygen, which are not listed.
constexpr std::string_view COMMAND_LIST = "Commands: serve, stop, chars, scopes, jobs, screens, status, login, set, get, sde";
// The commands without arguments of their own.
struct PlainRow {
  std::string_view name;
  // A lambda without captures converts to this plain function pointer, which lets the table be
  // constexpr.
  int (*run)();
};
// A new row is enough for a command to be both parsed and run, but the array size must grow with
// it. A size larger than the number of rows would leave an entry with an empty name and a null
// function.
constexpr std::array<PlainRow, 7> PLAIN_COMMANDS = {{
    {"serve", [] { return cli_serve(std::cout, std::cerr); }},
    {"stop", [] { return cli_stop(std::cout, std::cerr); }},
    {"chars", [] { return cli_list_characters(std::cout, std::cerr); }},
    {"scopes", [] { return cli_scopes(std::cout); }},
    {"jobs", [] { return cli_jobs(std::cout); }},
    {"screens", [] { return cli_screens(std::cout); }},
    {"status", [] { return cli_status(std::cout, std::cerr); }},
}};

UsageError usage(std::string line) { return UsageError{{std::move(line)}}; }

UsageError unknown_option(std::string_view arg) { return usage(fmt::format("Unknown option '{}'.", arg)); }

// The screens switch on the role, so only the known keys are stored.
UsageError unknown_role(std::string_view role) {
  std::string keys;
  for (const domain::PilotRole& known : domain::PILOT_ROLES) {
    keys += fmt::format("{}\"{}\"", keys.empty() ? "" : ", ", known.value);
  }
  return usage(fmt::format("Unknown role '{}'. The role is one of: {} (empty for none).", role, keys));
}

// This parser reports no errors: other arguments are skipped, an --account at the very end is
// ignored, and of several the last one wins.
Command parse_login(std::span<const std::string> args) {
  LoginCommand command;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--account" && i + 1 < args.size()) command.account = args[++i];
  }
  return command;
}

std::expected<Command, UsageError> parse_set(std::span<const std::string> args) {
  if (args.empty()) return std::unexpected(usage("Usage: brelvix set <name> [--account <label>] [--role <key>] [--main]"));
  SetCommand command{args[0], std::nullopt, std::nullopt, false};
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--account" || arg == "--role") {
      // A trailing option without its value counts as not given at all.
      std::optional<std::string> value;
      // The next argument is taken as the value whatever it looks like: `--account --main` gives
      // the label "--main" and leaves the main flag unset.
      if (i + 1 < args.size()) value = args[++i];
      (arg == "--account" ? command.account : command.role) = value;
    } else if (arg == "--main") {
      command.main = true;
    } else {
      return std::unexpected(unknown_option(arg));
    }
  }
  // Checked after the loop, so when --role is given twice only the last one is tested.
  if (command.role && !domain::pilot_role_label(*command.role)) return std::unexpected(unknown_role(*command.role));
  return command;
}

std::expected<Command, UsageError> parse_get(std::span<const std::string> args) {
  if (args.size() < 2) return std::unexpected(usage("Usage: brelvix get <who> <path> [-p key=value] [--one]"));
  GetCommand command{args[0], args[1], {}, false};
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-p" || arg == "--param") {
      // The bounds test has to come first, since it keeps args[i + 1] inside the span.
      if (i + 1 >= args.size() || args[i + 1].find('=') == std::string::npos) {
        return std::unexpected(usage("-p needs key=value"));
      }
      const std::string& pair = args[++i];
      // Only the first '=' splits, so "a=b=c" becomes the key "a" with the value "b=c". Repeated
      // keys are all kept, in the order given.
      size_t eq = pair.find('=');
      command.params.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    } else if (arg == "--one" || arg == "--one-page") {
      command.one_page = true;
    } else {
      return std::unexpected(unknown_option(arg));
    }
  }
  return command;
}

// Merges the call operators of several lambdas into one overload set, from which std::visit picks
// by the type of the alternative. A Command alternative that no lambda accepts is a compile error.
template <typename... Visit>
struct Overloaded : Visit... {
  using Visit::operator()...;
};
// clang 16 doesn't deduce an aggregate's template arguments from its initialiser by itself.
template <typename... Visit>
Overloaded(Visit...) -> Overloaded<Visit...>;

int run_sign(const SignCommand& sign) {
  // The signature goes to standard output with nothing but a newline after it, so a script can
  // capture it; an error goes to standard error instead.
  auto signature = cli_sign_release(sign.version, sign.archive);
  (signature ? std::cout : std::cerr) << (signature ? *signature : signature.error()) << "\n";
  return signature ? 0 : 1;
}

int run_keygen(const KeygenCommand& keygen) {
  auto public_key = cli_keygen(keygen.path);
  if (!public_key) {
    std::cerr << public_key.error() << "\n";
    return 1;
  }
  // Only the path and the public key are shown; the seed stays in the file.
  std::cout << fmt::format("Private key written to {}. Keep it secret; never commit it.\nPublic key: {}\n", keygen.path,
                           *public_key);
  return 0;
}

int run(const Command& command) {
  return std::visit(
      Overloaded{
          [](const PlainCommand& plain) {
            for (const PlainRow& row : PLAIN_COMMANDS) {
              if (row.name == plain.name) return row.run();
            }
            return 2;  // the parser makes no other
          },
          [](const GetCommand& get) {
            return cli_get(get.who, get.path, get.params, get.one_page, std::cout, std::cerr);
          },
          [](const SetCommand& set) {
            return cli_set_character(set.name, set.account, set.role, set.main, std::cout, std::cerr);
          },
          [](const LoginCommand& login) { return cli_login(login.account, std::cout, std::cerr); },
          [](const SdeCommand& sde) { return cli_sde(sde.force, std::cout, std::cerr); },
          [](const SignCommand& sign) { return run_sign(sign); },
          [](const KeygenCommand& keygen) { return run_keygen(keygen); },
      },
      command);
}

}  // namespace

std::expected<Command, UsageError> parse_command_line(std::span<const std::string> args) {
  if (args.empty()) return PlainCommand{"serve"};
  const std::string& name = args[0];
  std::span<const std::string> rest = args.subspan(1);
  for (const PlainRow& plain : PLAIN_COMMANDS) {
    // Whatever follows a plain command is ignored: `chars foo` runs as `chars`.
    if (name == plain.name) return PlainCommand{name};
  }
  if (name == "login") return parse_login(rest);
  if (name == "set") return parse_set(rest);
  if (name == "get") return parse_get(rest);
  if (name == "sde") {
    bool force = false;
    // --force counts at any position, and other arguments are passed over.
    for (const std::string& arg : rest) force = force || arg == "--force";
    return SdeCommand{force};
  }
  if (name == "sign") {
    if (rest.size() < 2) return std::unexpected(usage("usage: brelvix sign <version> <zip>  (key in BRELVIX_SIGNING_KEY)"));
    return SignCommand{rest[0], rest[1]};
  }
  if (name == "keygen") return KeygenCommand{rest.empty() ? std::string("signing-key.txt") : rest[0]};
  return std::unexpected(UsageError{{fmt::format("Unknown command '{}'.", name), std::string(COMMAND_LIST)}});
}

int cli_main(int argc, char** argv) {
  // Skips the program's own path. With argc 0 there is none to skip, and both iterators are argv,
  // which gives an empty list.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto command = parse_command_line(args);
  if (!command) {
    for (const std::string& line : command.error().lines) std::cerr << line << "\n";
    return 2;
  }
  return run(*command);
}

}  // namespace brelvix::cli
