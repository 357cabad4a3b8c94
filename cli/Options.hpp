#pragma once
// The command line of a subcommand: its options, each at most once, and its operands.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.hpp"

namespace kelvane::cli {

struct OptionSpec {
  const char* name;         ///< "--from", "-o"
  bool takesValue = true;   ///< false for a flag such as --force
  const char* alias = nullptr;  ///< a second spelling of the same option ("--output")
};

/// The arguments of a subcommand, split.
struct ParsedArgs {
  std::vector<std::string> operands;  ///< the arguments that are no option, in order
  std::map<std::string, std::string, std::less<>> values;  ///< by the option's name; "" for a flag

  bool has(std::string_view name) const { return values.find(name) != values.end(); }
  /// The option's value; an empty text when it was not given.
  const std::string& value(std::string_view name) const;
  /// The option's value, or nullptr when it was not given.
  const std::string* find(std::string_view name) const;
};

/// Splits `args` by `options`: "NAME VALUE", "--NAME=VALUE", a flag alone. The value of an
/// option is the next argument whatever it holds (so "--offset -7.5" works); "--" ends the
/// options and "-" is an operand. An unknown option, a missing value, an option given twice
/// (under either spelling) or a value given to a flag is refused: the result is then false
/// and `why` tells why.
bool ParseArgs(const Args& args, std::span<const OptionSpec> options, ParsedArgs& parsed,
               std::string& why);

/// ParseArgs, then the number of operands: at least `least`, at most `most`; `operand` names
/// one in the messages ("control file"). A failure prints the usage and gives EXIT_USAGE in
/// `status`.
bool ParseCommandLine(const Args& args, std::span<const OptionSpec> options, Io& io,
                      const Command& command, std::size_t least, std::size_t most,
                      const char* operand, ParsedArgs& parsed, int& status);

}  // namespace kelvane::cli
