/*
 * Holds the table that ties each subcommand's name to its function and help text. Dispatch finds a
 * row through FindCommand and calls its function, while PrintHelp and UsageError print the texts
 * of the same rows, so a subcommand becomes callable and listed by one entry here. The functions
 * are declared in this file and defined elsewhere, and the table is built once and then only read.
 */
#include "cli/Cli.hpp"

namespace kelvane::cli {

// Each subcommand's function lives in its own file.
int RunStakes(const Args& args, Io& io);
// Its usage differs from that of stakes in taking one --at in place of --from, --to and --step,
// and in having no --main-points; a change to the shared options has to be made in both rows.
int RunStake(const Args& args, Io& io);
// Returns 3 when there are findings, a status outside the shared ones in Cli.hpp; the help text
// states it as well.
int RunCheck(const Args& args, Io& io);
// The usage asks for either one --point or a --points file, where "-" stands for standard input.
int RunReverse(const Args& args, Io& io);
// One run can write several files next to OUT.kvd, as its summary tells: a profile, station
// equations and, with --width, a cross-section file.
int RunImportLandXml(const Args& args, Io& io);
int RunExportLandXml(const Args& args, Io& io);
int RunCurveTable(const Args& args, Io& io);
int RunImportJd(const Args& args, Io& io);
int RunProfile(const Args& args, Io& io);
int RunProfileTable(const Args& args, Io& io);
int RunCrossSection(const Args& args, Io& io);
int RunStation(const Args& args, Io& io);

// Returns a reference to one lasting table, so the Command pointers that FindCommand hands out
// stay valid after the call.
const std::vector<Command>& Commands() {
  // Built at the first call and const from then on. A row gives name, usage, function and summary
  // in the order of Command's fields. Names must differ, since FindCommand stops at the first
  // match. Adjacent literals are joined as they stand, so a usage piece that goes on in the next
  // literal ends in a space; without it two options would run together. PrintHelp indents only the
  // first line of a summary, so each further line brings its own six spaces after the "\n".
  static const std::vector<Command> commands{
      {"stakes",
       "FILE.kvd --from K --to K --step S [--main-points] [--offset D] [--deflection D.MMSS] "
       "[--station NAME,X,Y --orientation NAME,X,Y] [--format list|table|cad|dxf|points|gsi16|gsi8|pnezd] "
       "[--gsi-unit mm|0.1mm] [-o OUT] "
       "[--profile FILE.kvz [--cross-section FILE.kvc [--edges]]] [--equations FILE.kvb] "
       "[--station-format k|metres]",
       RunStakes,
       "stakes from K to K every S metres: coordinates and azimuth, or with --station the\n"
       "      setting-out angle and distance. list: the result rows; table, cad: the result\n"
       "      export; dxf: a DXF drawing; points: a point list name,code,Y,X,H; gsi16, gsi8: GSI\n"
       "      blocks in mm or 0.1 mm; pnezd: point,northing,easting,elevation,description\n"
       "      (all but list need -o; dxf, points, gsi and pnezd need coordinates). --profile\n"
       "      adds the design elevation, --cross-section carries it to the offset, --edges\n"
       "      gives the left edge, centre and right edge stakes; with --equations K are\n"
       "      stations and the chainages are written as stations"},
      {"stake",
       "FILE.kvd --at K [--offset D] [--deflection D.MMSS] "
       "[--station NAME,X,Y --orientation NAME,X,Y] [--format list|table|cad|dxf|points|gsi16|gsi8|pnezd] "
       "[--gsi-unit mm|0.1mm] [-o OUT] "
       "[--profile FILE.kvz [--cross-section FILE.kvc [--edges]]] [--equations FILE.kvb] "
       "[--station-format k|metres]",
       RunStake, "one added stake at chainage K, in the forms of stakes"},
      {"check", "FILE.kvd [--gap M] [--kink SEC] [--equations FILE.kvb]", RunCheck,
       "alignment check: one finding a line, row TAB chainage TAB kind TAB value TAB message;\n"
       "      exit status 3 when something is found; with --equations also the equations'"},
      {"reverse",
       "FILE.kvd (--point X,Y | --points FILE [--points-format nxy|list|gsi|pnezd]) "
       "[--profile FILE.kvz [--cross-section FILE.kvc]] [--target-offset D] [--tolerance MM] "
       "[--equations FILE.kvb] [--station-format k|metres]",
       RunReverse,
       "chainage and offset of points: name,X,Y,chainage,offset,status a line; a point file\n"
       "      holds name X Y [H] a line (or a point list, GSI or PNEZD; guessed without\n"
       "      --points-format), --points - reads it from standard input; with --profile the\n"
       "      lines end in H,design_elevation,cut_fill, with --tolerance in ok or over"},
      {"import-landxml",
       "FILE.xml [--alignment NAME] [--profile NAME] [--force] [--width W|L,R [--crown P]] "
       "-o OUT.kvd",
       RunImportLandXml,
       "a LandXML 1.2 alignment as a control data file; without --alignment a file of\n"
       "      several lists their names (exit status 2); an existing OUT needs --force;\n"
       "      its profile as OUT.kvz (--profile NAME chooses one of several), its station\n"
       "      equations as OUT.kvb; with --width its superelevation as OUT.kvc (normal crown\n"
       "      --crown, default -2 %)"},
      {"export-landxml", "FILE.kvd -o OUT.xml", RunExportLandXml,
       "the control data as one LandXML 1.2 alignment"},
      {"curve-table", "FILE.kvj", RunCurveTable,
       "the curve table of an intersection point (JD) file as CSV: one line a JD"},
      {"import-jd", "FILE.kvj [--force] -o OUT.kvd", RunImportJd,
       "the control data computed from a JD file; an existing OUT needs --force"},
      {"profile", "FILE.kvz (--at K | --from K --to K --step S)", RunProfile,
       "design elevations of a profile as CSV: chainage,grade,tangent_elevation,\n"
       "      vertical_offset,elevation"},
      {"profile-table", "FILE.kvz", RunProfileTable,
       "the vertical curve table of a profile as CSV, one line a PVI"},
      {"cross-section", "FILE.kvc --at K [-o OUT]", RunCrossSection,
       "the widths and cross-falls of a cross-section file at chainage K, as CSV:\n"
       "      chainage,left_width,right_width,left_slope,right_slope"},
      {"station", "FILE.kvb (--to-length STATION | --to-station METRES)", RunStation,
       "a station of a station equation file as the length along the road, or a length\n"
       "      as its station"},
  };
  return commands;
}

}  // namespace kelvane::cli
