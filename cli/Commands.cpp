#include "cli/Cli.hpp"

namespace kelvane::cli {

// Each subcommand's function lives in its own file.
int RunStakes(const Args& args, Io& io);
int RunStake(const Args& args, Io& io);
int RunCheck(const Args& args, Io& io);
int RunReverse(const Args& args, Io& io);
int RunImportLandXml(const Args& args, Io& io);
int RunExportLandXml(const Args& args, Io& io);
int RunProfile(const Args& args, Io& io);
int RunProfileTable(const Args& args, Io& io);
int RunCrossSection(const Args& args, Io& io);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands{
      {"stakes",
       "FILE.kvd --from K --to K --step S [--offset D] [--deflection D.MMSS] "
       "[--station NAME,X,Y --orientation NAME,X,Y] [--format list|table|cad|dxf|points] [-o OUT] "
       "[--profile FILE.kvz [--cross-section FILE.kvc [--edges]]]",
       RunStakes,
       "stakes from K to K every S metres: coordinates and azimuth, or with --station the\n"
       "      setting-out angle and distance. list: the result rows; table, cad: the result\n"
       "      export; dxf: a DXF drawing; points: a point list name,code,Y,X,H (dxf and points\n"
       "      need coordinates). --profile adds the design elevation, --cross-section carries\n"
       "      it to the offset, --edges gives the left edge, centre and right edge stakes"},
      {"stake",
       "FILE.kvd --at K [--offset D] [--deflection D.MMSS] "
       "[--station NAME,X,Y --orientation NAME,X,Y] [--format list|table|cad|dxf|points] [-o OUT] "
       "[--profile FILE.kvz [--cross-section FILE.kvc [--edges]]]",
       RunStake, "one added stake at chainage K, in the forms of stakes"},
      {"check", "FILE.kvd [--gap M] [--kink SEC]", RunCheck,
       "alignment check: one finding a line, row TAB chainage TAB kind TAB value TAB message;\n"
       "      exit status 3 when something is found"},
      {"reverse", "FILE.kvd (--point X,Y | --points FILE)", RunReverse,
       "chainage and offset of points: name,X,Y,chainage,offset,status a line; a point file\n"
       "      holds name X Y a line, --points - reads it from standard input"},
      {"import-landxml",
       "FILE.xml [--alignment NAME] [--profile NAME] [--force] [--width W|L,R [--crown P]] "
       "-o OUT.kvd",
       RunImportLandXml,
       "a LandXML 1.2 alignment as a control data file; without --alignment a file of\n"
       "      several lists their names (exit status 2); an existing OUT needs --force;\n"
       "      its profile as OUT.kvz (--profile NAME chooses one of several); with --width\n"
       "      its superelevation as OUT.kvc (normal crown --crown, default -2 %)"},
      {"export-landxml", "FILE.kvd -o OUT.xml", RunExportLandXml,
       "the control data as one LandXML 1.2 alignment, with the profile of FILE.kvz beside it"},
      {"profile", "FILE.kvz (--at K | --from K --to K --step S)", RunProfile,
       "design elevations of a profile file as CSV: chainage,grade,tangent,offset,elevation"},
      {"profile-table", "FILE.kvz", RunProfileTable,
       "the vertical curve table of every PVI of a profile file as CSV"},
      {"cross-section", "FILE.kvc --at K [-o OUT]", RunCrossSection,
       "the widths and cross-falls of a cross-section file at chainage K, as CSV:\n"
       "      chainage,left_width,right_width,left_slope,right_slope"},
  };
  return commands;
}

}  // namespace kelvane::cli
