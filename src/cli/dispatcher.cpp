#include "cli/dispatcher.hpp"

#include <array>
#include <iostream>
#include <string_view>

#include <fmt/format.h>

#include "cli/commands.hpp"

namespace brelvix::cli {
namespace {

constexpr std::string_view COMMAND_LIST = "Commands: serve, stop, chars, scopes, jobs, screens, status, login, set, get, sde";
constexpr std::array<std::string_view, 7> PLAIN_COMMANDS = {"serve", "stop", "chars", "scopes", "jobs", "screens", "status"};

UsageError usage(std::string line) { return UsageError{{std::move(line)}}; }

UsageError unknown_option(std::string_view arg) { return usage(fmt::format("Unknown option '{}'.", arg)); }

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
      if (i + 1 < args.size()) value = args[++i];
      (arg == "--account" ? command.account : command.role) = value;
    } else if (arg == "--main") {
      command.main = true;
    } else {
      return std::unexpected(unknown_option(arg));
    }
  }
  return command;
}

std::expected<Command, UsageError> parse_get(std::span<const std::string> args) {
  if (args.size() < 2) return std::unexpected(usage("Usage: brelvix get <who> <path> [-p key=value] [--one]"));
  GetCommand command{args[0], args[1], {}, false};
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-p" || arg == "--param") {
      if (i + 1 >= args.size() || args[i + 1].find('=') == std::string::npos) {
        return std::unexpected(usage("-p needs key=value"));
      }
      const std::string& pair = args[++i];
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

int not_available_yet() {
  std::cerr << "This command is not available yet.\n";
  return 1;
}

int run(const Command& command) {
  if (const auto* plain = std::get_if<PlainCommand>(&command)) {
    if (plain->name == "serve") return cli_serve(std::cout, std::cerr);
    if (plain->name == "stop") return cli_stop(std::cout, std::cerr);
    if (plain->name == "scopes") return cli_scopes(std::cout);
    if (plain->name == "jobs") return cli_jobs(std::cout);
    if (plain->name == "screens") return cli_screens(std::cout);
    if (plain->name == "chars") return cli_list_characters(std::cout, std::cerr);
    if (plain->name == "status") return cli_status(std::cout, std::cerr);
  }
  if (const auto* get = std::get_if<GetCommand>(&command)) {
    return cli_get(get->who, get->path, get->params, get->one_page, std::cout, std::cerr);
  }
  if (const auto* set = std::get_if<SetCommand>(&command)) {
    return cli_set_character(set->name, set->account, set->role, set->main, std::cout, std::cerr);
  }
  if (const auto* login = std::get_if<LoginCommand>(&command)) return cli_login(login->account, std::cout, std::cerr);
  if (const auto* sign = std::get_if<SignCommand>(&command)) {
    auto signature = cli_sign_release(sign->version, sign->archive);
    (signature ? std::cout : std::cerr) << (signature ? *signature : signature.error()) << "\n";
    return signature ? 0 : 1;
  }
  if (const auto* keygen = std::get_if<KeygenCommand>(&command)) {
    auto public_key = cli_keygen(keygen->path);
    if (!public_key) {
      std::cerr << public_key.error() << "\n";
      return 1;
    }
    std::cout << fmt::format("Private key written to {}. Keep it secret; never commit it.\nPublic key: {}\n", keygen->path,
                             *public_key);
    return 0;
  }
  if (const auto* sde = std::get_if<SdeCommand>(&command)) return cli_sde(sde->force, std::cout, std::cerr);
  return not_available_yet();
}

}  // namespace

std::expected<Command, UsageError> parse_command_line(std::span<const std::string> args) {
  if (args.empty()) return PlainCommand{"serve"};
  const std::string& name = args[0];
  std::span<const std::string> rest = args.subspan(1);
  for (std::string_view plain : PLAIN_COMMANDS) {
    if (name == plain) return PlainCommand{name};
  }
  if (name == "login") return parse_login(rest);
  if (name == "set") return parse_set(rest);
  if (name == "get") return parse_get(rest);
  if (name == "sde") {
    bool force = false;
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
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto command = parse_command_line(args);
  if (!command) {
    for (const std::string& line : command.error().lines) std::cerr << line << "\n";
    return 2;
  }
  return run(*command);
}

}  // namespace brelvix::cli
