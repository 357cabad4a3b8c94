#pragma once
// kelvane-cli: the window's computations without a window. Each subcommand is one function
// in its own file, listed in Commands.cpp. A subcommand splits its arguments with
// ParseCommandLine (cli/Options.hpp: each option once, usage errors alike) and writes a result
// through Output (cli/Output.hpp: -o FILE replaced only on success, -o -, outputs onto inputs
// refused); Main() checks the standard output after every subcommand.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::cli {

/// Exit statuses shared by every subcommand.
inline constexpr int EXIT_OK = 0;       ///< done (warnings may have been printed)
inline constexpr int EXIT_REFUSED = 1;  ///< refused with one of the program's messages
inline constexpr int EXIT_USAGE = 2;    ///< the command line itself is wrong

/// Where a subcommand writes (UTF-8 text with LF line ends, or a file's bytes with -o -) and
/// reads what it takes from standard input ("-" for a file).
struct Io {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  std::FILE* in = stdin;
};

/// A subcommand gets its arguments after its own name.
using Args = std::vector<std::string>;

struct Command {
  const char* name;
  const char* usage;  ///< the arguments after the name, UTF-8
  int (*run)(const Args& args, Io& io);
  const char* summary = nullptr;  ///< what it does, for --help (ASCII)
};

/// Every subcommand, in the order --help lists them.
const std::vector<Command>& Commands();

/// Runs the program: `args` without the program's own name.
int Main(const Args& args, Io& io);

/// Writes GBK text to a terminal stream as UTF-8, CR LF turned into LF.
void PrintGbk(std::FILE* stream, std::string_view gbk);

/// Prints a program message (GBK) on the error stream with a line end, UTF-8.
void PrintMessage(Io& io, std::string_view gbk);

/// A program message (GBK) that names what it is about: "无法打开文件!" and "road.kvd" give
/// "无法打开文件: road.kvd". A final "!" or "。" gives way to the name; `about` is the argument
/// as given on the command line (UTF-8, or bytes that are no UTF-8, kept as they are).
std::string Named(std::string_view message, std::string_view about);
/// Named() with a name that is GBK already.
std::string NamedGbk(std::string_view message, std::string_view gbkName);

/// How messages name the standard streams, GBK.
inline constexpr const char* STANDARD_INPUT = "标准输入";
inline constexpr const char* STANDARD_OUTPUT = "标准输出";

/// The GBK form of a command-line argument (UTF-8 there, or raw bytes kept as they are).
std::string ArgumentGbk(std::string_view argument);

/// Prints "usage: kelvane-cli NAME USAGE" on the error stream; returns EXIT_USAGE.
int UsageError(Io& io, const Command& command, std::string_view why);

/// The command named `name`; nullptr when there is none.
const Command* FindCommand(std::string_view name);

}  // namespace kelvane::cli
