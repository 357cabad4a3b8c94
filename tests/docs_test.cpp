// The manual pages, the package's metadata and --help describe what the programs do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/Cli.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

// Compares the installed documents and the --help text with the commands the program really has.
// The command names come from cli::Commands(), so a new command fails here until it is described;
// options and features are fixed lists of words. The files are read from the source tree, and each
// search is a plain, case-sensitive one.
std::string SourceFile(const char* path) {
  return testing::ReadFileBytes(std::filesystem::path(KELVANE_SOURCE_DIR) / path);
}

TEST(Documents, EveryCommandAndExitStatusIsDescribed) {
  const std::string page = SourceFile("dist/kelvane-cli.1");
  const std::string help = testing::RunCli({"--help"}).out;
  for (const cli::Command& c : cli::Commands()) {
    SCOPED_TRACE(c.name);
    // The line end after the name keeps "stake" from being found in the line of "stakes".
    EXPECT_NE(page.find(std::string(".B kelvane-cli ") + c.name + "\n"), std::string::npos);
    EXPECT_NE(page.find(std::string(".B ") + c.name + "\n"), std::string::npos);  // its entry
    // The blank after the name does the same for the help text.
    EXPECT_NE(help.find(std::string("kelvane-cli ") + c.name + " "), std::string::npos);
  }
  for (const char* term : {"-o -", "--points -", "--force", "3 check found something"})
    EXPECT_NE(help.find(term), std::string::npos) << term;
  // The page is roff source, where an option's hyphen is written \-, so the terms carry the
  // backslash too.
  for (const char* term : {".B 3\n.B check\nfound something", ".B \\-o \\-", "\\-\\-force",
                           "SIGPIPE", "\\-\\-format", ".B dxf", ".B points"})
    EXPECT_NE(page.find(term), std::string::npos) << term;
}

TEST(Documents, TheWindowsFeaturesAreDescribed) {
  const std::string page = SourceFile("dist/kelvane.1");
  const std::string metainfo = SourceFile("dist/org.kelvane.Kelvane.metainfo.xml");
  const std::string package = SourceFile("dist/Install.cmake");
  for (const char* feature : {"check", "reverse", "plan", "LandXML", "DXF", "point list"}) {
    SCOPED_TRACE(feature);
    EXPECT_NE(page.find(feature), std::string::npos);
    EXPECT_NE(metainfo.find(feature), std::string::npos);
    EXPECT_NE(package.find(feature), std::string::npos);
  }
  EXPECT_NE(metainfo.find("<screenshot type=\"default\">"), std::string::npos);
  EXPECT_NE(metainfo.find("<image>https://"), std::string::npos);
}

}  // namespace
}  // namespace kelvane
