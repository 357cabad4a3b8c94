/*
 * Splits a subcommand's arguments into operands and option values and turns a bad line into a
 * usage error. ParseArgs does the splitting and stops at the first fault; ParseCommandLine adds
 * the operand count and prints the fault. Values are stored under an option's main name, so
 * lookups through has(), find() and value() must use that name, not the alias.
 */
#include "cli/Options.hpp"

namespace kelvane::cli {
namespace {

const OptionSpec* FindOption(std::span<const OptionSpec> options, std::string_view name) {
  for (const OptionSpec& o : options)
    if (name == o.name || (o.alias && name == o.alias)) return &o;
  return nullptr;
}

}  // namespace

const std::string& ParsedArgs::value(std::string_view name) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string none;
  const std::string* v = find(name);
  return v ? *v : none;
}

const std::string* ParsedArgs::find(std::string_view name) const {
  const auto it = values.find(name);
  return it == values.end() ? nullptr : &it->second;
}

bool ParseArgs(const Args& args, std::span<const OptionSpec> options, ParsedArgs& parsed,
               std::string& why) {
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    // The size test makes "-" and an empty argument operands.
    if (optionsEnd || name.size() < 2 || name[0] != '-') {
      parsed.operands.push_back(name);
      continue;
    }
    if (name == "--") {
      optionsEnd = true;
      continue;
    }
    std::string value;
    bool inline_ = false;
    // Only names with two dashes are split, at the first '=': "--at=5" gives "--at" and "5", while
    // "-o=x" stays whole and is unknown.
    if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inline_ = true;
    }
    const OptionSpec* option = FindOption(options, name);
    if (!option) {
      why = "unknown option '" + name + "'";
      return false;
    }
    if (!option->takesValue && inline_) {
      why = "option '" + name + "' takes no value";
      return false;
    }
    if (option->takesValue && !inline_) {
      if (i + 1 >= args.size()) {
        why = "option '" + name + "' needs a value";
        return false;
      }
      value = args[++i];
    }
    // emplace does not overwrite, and both spellings share one key, so "-o a --output b" fails
    // here.
    if (!parsed.values.emplace(option->name, value).second) {
      why = "option '" + name + "' given twice";
      return false;
    }
  }
  return true;
}

bool ParseCommandLine(const Args& args, std::span<const OptionSpec> options, Io& io,
                      const Command& command, std::size_t least, std::size_t most,
                      const char* operand, ParsedArgs& parsed, int& status) {
  std::string why;
  if (ParseArgs(args, options, parsed, why)) {
    if (parsed.operands.size() < least)
      why = std::string("no ") + operand;
    else if (parsed.operands.size() > most)
      why = most == 1 ? std::string("more than one ") + operand : std::string("too many arguments");
  }
  // An empty `why` stands for success, so each failure above must set a text.
  if (why.empty()) return true;
  status = UsageError(io, command, why);
  return false;
}

}  // namespace kelvane::cli
