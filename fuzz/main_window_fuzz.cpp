// The main window driven over the test toolkit by a stream of commands and field texts, with
// files in a folder of the process's own (put TMPDIR on a RAM disk for speed). Invariants:
// row 0 of the control list is always the header, and a save followed by an open gives the
// same records.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "fuzz/FuzzCheck.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "text/NumberText.hpp"

namespace {

namespace fs = std::filesystem;
using namespace kelvane;
using testing::FakeToolkit;
using testing::FakeWindow;

// Saving, opening and the commands that plant files all pick from these few names, so that they
// keep meeting on the same paths.
const char* const NAMES[] = {"a.kvd", "b", "b.kvd", "c.kvd"};
constexpr std::size_t NAME_COUNT = sizeof NAMES / sizeof NAMES[0];
const int FIELDS[] = {ID_CHAINAGE,      ID_RADIUS,      ID_X,      ID_Y,     ID_START,
                      ID_END,           ID_INTERVAL,    ID_OFFSET, ID_STAKE, ID_DEFLECTION,
                      ID_SEGMENT_COUNT, ID_RESULT_COUNT};
// Command 7 picks with a literal modulo 4, so that number and this array must change together.
const int ANSWERS[] = {ui::IDOK, ui::IDCANCEL, ui::IDYES, ui::IDNO};
/// Commands of one input at most.
constexpr int STEPS = 32;
/// Range runs longer than this are skipped: they only repeat the same lines.
constexpr double MAX_FUZZ_STAKES = 200.0;

/// The folder of this process's files, removed again when the process ends normally.
struct FuzzFolder {
  // The process id keeps fuzzers running side by side out of each other's files.
  fs::path path = fs::temp_directory_path() / ("kelvane-fuzz-" + std::to_string(::getpid()));
  FuzzFolder() { fs::create_directories(path); }
  ~FuzzFolder() {
    // With an error code remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& Folder() {
  // Made on the first call and shared by every later input of the process, which is why each run
  // has to empty it first.
  static const FuzzFolder folder;
  return folder.path;
}

void EmptyFolder() {
  for (const fs::directory_entry& e : fs::directory_iterator(Folder())) fs::remove_all(e.path());
}

// Decodes the fuzz bytes from the front. Once they are used up, bytes are 0 and texts empty, so a
// command begun on the last byte still completes.
struct Input {
  std::string_view rest;
  bool empty() const { return rest.empty(); }
  unsigned byte() {
    if (rest.empty()) return 0;
    const unsigned b = static_cast<unsigned char>(rest[0]);
    rest.remove_prefix(1);
    return b;
  }
  std::string text(std::size_t most) {
    // The length byte is consumed before substr looks at rest, so the text starts right after it.
    // With most = 24 a length byte of 30 gives 30 % 25 = 5 characters, fewer if the input ends
    // sooner.
    const std::string_view part = rest.substr(0, byte() % (most + 1));
    rest.remove_prefix(part.size());
    return std::string(part);
  }
};

ui::FileChoice Choice(const std::string& name) {
  return {Folder() / name, name, 1};
}

std::vector<std::string> Records(const FakeWindow& window) {
  std::vector<std::string> rows = window.rows(ID_CONTROL_LIST);
  // Needs the header row to be there, as erasing from an empty vector is undefined.
  rows.erase(rows.begin());
  return rows;
}

/// Opens the saved file in a window of its own and compares the records.
void CheckSavedFile(const StakeDialog& dialog, const FakeWindow& window) {
  // A toolkit of its own keeps the reader's messages and file choices apart from those of the
  // window under test.
  FakeToolkit toolkit;
  FakeWindow other(*ui::FindDialog(ui::MAIN_DIALOG));
  StakeDialog reader(toolkit);
  reader.onInitDialog(other);
  toolkit.fileChoices.push_back({dialog.controlPath, dialog.fileName, 1});
  reader.onOpenCreate();
  // Any message at all while opening fails the check, since the file has just been saved without
  // one.
  FUZZ_CHECK(toolkit.shown.empty());
  FUZZ_CHECK(reader.controlPath == dialog.controlPath);
  FUZZ_CHECK(Records(other) == Records(window));
}

bool ShortRangeRun(const FakeWindow& window) {
  double start = 0, end = 0, interval = 0;
  if (!ParseDouble(window.text(ID_START), start) || !ParseDouble(window.text(ID_END), end) ||
      !ParseDouble(window.text(ID_INTERVAL), interval))
    return true;  // refused by the command itself
  // A zero interval gives an infinity or NaN, which the finite test turns away. From 0 to 1000, an
  // interval of 5 gives 200 and runs, while 4 gives 250 and is skipped.
  const double stakes = (end - start) / interval;
  return std::isfinite(stakes) && std::fabs(stakes) <= MAX_FUZZ_STAKES;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Files left by the input before would make the outcome depend on the order of inputs, and a
  // failure could not be repeated from its input alone.
  EmptyFolder();
  FakeToolkit toolkit;
  FakeWindow window(*ui::FindDialog(ui::MAIN_DIALOG));
  StakeDialog dialog(toolkit);
  dialog.onInitDialog(window);
  Input in{std::string_view(reinterpret_cast<const char*>(data), size)};

  for (int step = 0; step < STEPS && !in.empty(); ++step) {
    const unsigned op = in.byte() % 16;
    // Lets the save command tell whether it added a message.
    const std::size_t shownBefore = toolkit.shown.size();
    switch (op) {
      case 0: {
        const int id = FIELDS[in.byte() % (sizeof FIELDS / sizeof FIELDS[0])];
        window.type(id, in.text(24));
        break;
      }
      // Gives -1 to 4, so an index before the first entry is tried too.
      case 1: window.selectComboEntry(ID_LINE_TYPE, static_cast<int>(in.byte() % 6) - 1); break;
      case 2: {
        const int rows = window.rowCount(ID_CONTROL_LIST);
        // With a header and two records there are 3 rows, and the pick runs from -1 to 2, the
        // header included.
        window.selectRow(ID_CONTROL_LIST, static_cast<int>(in.byte() % (rows + 1)) - 1);
        dialog.onCommand(ID_CONTROL_LIST);
        break;
      }
      case 3: dialog.onCommand(ID_ADD_MODIFY); break;
      case 4: dialog.onCommand(ID_DELETE); break;
      case 5:
        // 保存, or 另存为 under one of the names.
        if (const unsigned how = in.byte(); how & 0x80) {
          toolkit.fileChoices.push_back(Choice(NAMES[how % NAME_COUNT]));
          dialog.onCommand(ui::MENU_SAVE_CONTROL_AS);
          // A choice the command did not take must not be left to answer a later file question.
          toolkit.fileChoices.clear();
        } else {
          dialog.onCommand(ID_SAVE_CONTROL);
        }
        // Only a save that showed no message counts as done; it must have set controlSaved, and
        // its file must read back.
        if (toolkit.shown.size() == shownBefore) {
          FUZZ_CHECK(dialog.controlSaved == 1);
          CheckSavedFile(dialog, window);
        }
        break;
      case 6: {
        // One pick more than there are names: 4 queues nothing, so the command runs without a file
        // choice.
        const unsigned pick = in.byte() % (NAME_COUNT + 1);
        if (pick < NAME_COUNT) toolkit.fileChoices.push_back(Choice(NAMES[pick]));
        dialog.onCommand(ID_OPEN_CREATE);
        toolkit.fileChoices.clear();
        break;
      }
      // Queued ahead of the question; no command here clears the answers, so one may serve a much
      // later step.
      case 7: toolkit.answers.push_back(ANSWERS[in.byte() % 4]); break;
      case 8: {
        const unsigned how = in.byte();
        // With the header the bytes get past the start of the file and reach the record reading;
        // without it they stand as the whole file.
        std::string bytes = (how & 0x10) ? ControlFileHeader(0, ControlHeads::Save) : "";
        bytes += in.text(255);
        const fs::path path = Folder() / NAMES[how % NAME_COUNT];
        // Command 15 may have left a directory or a FIFO under this name, and opening a FIFO for
        // writing waits for a reader.
        fs::remove_all(path);
        // The temporary stream closes at the end of this statement, so the next command finds the
        // file complete.
        std::ofstream(path, std::ios::binary) << bytes;
        break;
      }
      case 9:
        if (ShortRangeRun(window)) dialog.onCommand(ID_COMPUTE);
        break;
      case 10: dialog.onCommand(ID_ADD_STAKE); break;
      case 11: {
        const bool settingOut = in.byte() & 1;
        // Both checks are set to opposite values before the command goes out, so the handler finds
        // just one mode on.
        window.setChecked(ID_COORDINATES_MODE, !settingOut);
        window.setChecked(ID_SETTING_OUT_MODE, settingOut);
        dialog.onCommand(settingOut ? ID_SETTING_OUT_MODE : ID_COORDINATES_MODE);
        break;
      }
      case 12: {
        std::vector<std::string> texts;
        for (int i = 0; i < 6; ++i) texts.push_back(in.text(12));
        // The script runs later, when a modal dialog opens, so it holds its own copy of the texts,
        // already taken from the input in order.
        toolkit.modalScripts.push_back([texts](FakeWindow& w, ui::DialogHandler& h) {
          const int ids[] = {ID_STATION_NAME,     ID_STATION_X,     ID_STATION_Y,
                             ID_ORIENTATION_NAME, ID_ORIENTATION_X, ID_ORIENTATION_Y};
          for (int i = 0; i < 6; ++i) w.type(ids[i], texts[static_cast<std::size_t>(i)]);
          h.onCommand(ID_STATION_OK);
          // If OK did not end the dialog, quitting does, so refused texts do not leave it open.
          if (!w.ended) h.onCommand(ID_STATION_QUIT);
        });
        break;
      }
      case 13: {
        ui::FileChoice choice = Choice("r.txt");
        choice.filterIndex = 1 + static_cast<int>(in.byte() % 2);
        toolkit.fileChoices.push_back(choice);
        dialog.onCommand(ID_SAVE_RESULTS);
        toolkit.fileChoices.clear();
        break;
      }
      // The loop goes on with the same window afterwards, whatever closing did.
      case 14: dialog.onClose(); break;
      case 15: {
        // Something that is no regular file under a name the user may choose.
        const unsigned how = in.byte();
        const fs::path path = Folder() / NAMES[how % NAME_COUNT];
        fs::remove_all(path);
        // Bit 0x10 chooses a FIFO, otherwise a directory. A plain blocking open of a FIFO would
        // hang the run.
        if (how & 0x10)
          ::mkfifo(path.c_str(), 0600);
        else
          fs::create_directory(path);
        break;
      }
    }
    const std::vector<std::string> rows = window.rows(ID_CONTROL_LIST);
    // Checked after every command, refused ones included; the empty test comes first so that
    // rows[0] exists.
    FUZZ_CHECK(!rows.empty() && rows[0] == CONTROL_HEADER);
  }
  return 0;
}
