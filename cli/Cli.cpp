/*
 * Takes a command line from its first argument to the exit status, and holds the text helpers that
 * subcommands share. Main passes the arguments to Dispatch, which answers help and version itself
 * or looks the name up in the command table and calls its function with the remaining arguments.
 * Afterwards Main flushes the output and may replace the status. Messages are GBK inside the
 * program and become UTF-8 only when PrintGbk writes them, so names are brought to GBK before they
 * are joined to a message.
 */
#include "cli/Cli.hpp"

#include <cstdint>
#include <cstring>

#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

constexpr const char* PROGRAM = "kelvane-cli";
constexpr const char* VERSION = "1.1";

/// True when no byte is 0x80 or above; eight bytes at a time.
bool IsAscii(std::string_view text) {
  std::uint64_t bits = 0;
  std::size_t i = 0;
  for (std::uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {
    // memcpy reads the word without needing an aligned address, and the loop condition keeps it
    // inside the text.
    std::memcpy(&word, text.data() + i, sizeof word);
    bits |= word;
  }
  for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
  // ORing keeps a high bit once a byte has set it: 0x41 | 0xD6 is 0xD7, which meets the mask. The
  // bytes left over after the words land in the lowest byte, which the mask covers too.
  return (bits & 0x8080808080808080u) == 0;
}

void PrintHelp(std::FILE* stream) {
  std::fprintf(stream, "usage: %s COMMAND [ARGS]\n\ncommands:\n", PROGRAM);
  for (const Command& c : Commands()) {
    std::fprintf(stream, "  %s %s %s\n", PROGRAM, c.name, c.usage);
    if (c.summary) std::fprintf(stream, "      %s\n", c.summary);
  }
  std::fprintf(stream, "\n  %s --help | --version\n", PROGRAM);
  std::fputs(
      "\n"
      "Control data files (.kvd) are GBK; point files GBK or UTF-8. -o OUT writes a\n"
      "file (GBK, CR LF; LandXML in UTF-8) that replaces OUT only when the run completes; a\n"
      "device or FIFO is written in place. -o - writes the same bytes to standard output.\n"
      "An output that is one of the command's inputs is refused. Without -o, text for the\n"
      "terminal is UTF-8 with LF line ends. Each option may be given once.\n"
      "The plan view is in the window program only (kelvane, F9).\n"
      "\n"
      "exit status: 0 done (warnings may be printed), 1 refused or a failed write, with a\n"
      "message on standard error, 2 usage error, 3 check found something\n",
      stream);
}

}  // namespace

std::string ArgumentGbk(std::string_view argument) {
  return IsValidUtf8(argument) ? Utf8ToGbk(argument) : std::string(argument);
}

std::string Named(std::string_view message, std::string_view about) {
  return NamedGbk(message, ArgumentGbk(about));
}

std::string NamedGbk(std::string_view message, std::string_view gbkName) {
  // The start of the last character: GBK has lead bytes from 0x81, each with one trail byte.
  std::size_t last = message.size();
  // Characters are stepped over from the front because a GBK trail byte can look like a lead byte
  // or ASCII when read from the end. Four Chinese characters and "!" visit 0, 2, 4, 6 and 8, so
  // last is 8 and the name replaces only the "!". An empty message leaves last at 0.
  for (std::size_t i = 0; i < message.size();) {
    last = i;
    i += static_cast<unsigned char>(message[i]) >= 0x81 && i + 1 < message.size() ? 2 : 1;
  }
  std::string_view text = message;
  const std::string_view end = message.substr(last);
  if (end == "!" || end == "。" || end == "！") text = message.substr(0, last);
  std::string named(text);
  named += ": ";
  named += gbkName;
  return named;
}

void PrintGbk(std::FILE* stream, std::string_view gbk) {
  // ASCII reads the same in UTF-8: only text with other bytes goes through the converter.
  std::string utf8;
  // text only views gbk, utf8 or lf, so both strings are declared at function level to live until
  // the write.
  std::string_view text = gbk;
  if (!IsAscii(gbk)) {
    utf8 = GbkToUtf8(gbk);
    text = utf8;
  }
  std::string lf;  // CR LF as LF
  if (text.find('\r') != std::string_view::npos) {
    lf.reserve(text.size());
    for (std::size_t from = 0;;) {
      const std::size_t crlf = text.find("\r\n", from);
      lf.append(text.substr(from, crlf - from));
      if (crlf == std::string_view::npos) break;
      // Going on one past the CR drops it and keeps the LF for the next piece: "a\r\nb" gives "a",
      // then "\nb". A CR without LF stays.
      from = crlf + 1;
    }
    text = lf;
  }
  std::fwrite(text.data(), 1, text.size(), stream);
}

void PrintMessage(Io& io, std::string_view gbk) {
  PrintGbk(io.err, gbk);
  std::fputc('\n', io.err);
}

int UsageError(Io& io, const Command& command, std::string_view why) {
  // A string_view need not end in a null byte, hence the explicit length. An empty why prints the
  // usage line alone.
  if (!why.empty()) std::fprintf(io.err, "%s: %.*s\n", PROGRAM, static_cast<int>(why.size()), why.data());
  std::fprintf(io.err, "usage: %s %s %s\n", PROGRAM, command.name, command.usage);
  return EXIT_USAGE;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

namespace {

int Dispatch(const Args& args, Io& io) {
  if (args.empty()) {
    PrintHelp(io.err);
    return EXIT_USAGE;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h") {
    PrintHelp(io.out);
    return EXIT_OK;
  }
  if (first == "--version") {
    std::fprintf(io.out, "%s %s\n", PROGRAM, VERSION);
    return EXIT_OK;
  }
  const Command* command = FindCommand(first);
  if (!command) {
    std::fprintf(io.err, "%s: unknown command '%s'\n", PROGRAM, first.c_str());
    PrintHelp(io.err);
    return EXIT_USAGE;
  }
  return command->run(Args(args.begin() + 1, args.end()), io);
}

}  // namespace

int Main(const Args& args, Io& io) {
  // An output failure overrides any status, even the 3 of a check with findings. The flush comes
  // first because buffered text may fail only when it is written out.
  const int status = Dispatch(args, io);
  // Whatever a subcommand printed must have arrived: a full disk or a closed terminal is a
  // failure, not success. (A pipe whose reader has gone ends the process with SIGPIPE.)
  if (std::fflush(io.out) != 0 || std::ferror(io.out)) {
    PrintMessage(io, NamedGbk("无法写入!", STANDARD_OUTPUT));
    return EXIT_REFUSED;
  }
  return status;
}

}  // namespace kelvane::cli
