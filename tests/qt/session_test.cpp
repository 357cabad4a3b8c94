// One whole session through the real widgets, offscreen: create a control data file, enter an
// alignment, compute, add a stake, export every layout, and check the bytes of the files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/StakeDialog.hpp"
#include "stakes/ResultHeaders.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

using testing::AnswerMessage;
using testing::OnModal;
using testing::TypeText;

namespace fs = std::filesystem;

// GBK bytes of a UTF-8 text of this file.
std::string G(const char* utf8) { return ui::qt::ToGbk(QString::fromUtf8(utf8)); }


template <typename T>
T* Find(QWidget* w, int id) {
  T* c = w->findChild<T*>(QString::number(id));
  EXPECT_NE(c, nullptr) << id;
  return c;
}

void Click(QWidget* w, int id) { QTest::mouseClick(Find<QAbstractButton>(w, id), Qt::LeftButton); }

void Type(QWidget* w, int id, const char* utf8) {
  QLineEdit* edit = qobject_cast<QLineEdit*>(w->findChild<QWidget*>(QString::number(id)));
  if (!edit) edit = Find<QComboBox>(w, id)->lineEdit();
  edit->clear();
  TypeText(edit, QString::fromUtf8(utf8));
}

// Answers the next file dialog with `path`, choosing filter entry `filter` (0-based).
void ChooseFile(QWidget* main, const fs::path& path, int filter = 0) {
  OnModal<QFileDialog>(
      [path, filter](QFileDialog* dialog) {
        dialog->selectNameFilter(dialog->nameFilters().value(filter));
        testing::SelectFile(dialog, QString::fromStdString(path.string()));
        static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
      },
      main);
}

std::vector<std::string> ResultRows(QWidget* w) {
  std::vector<std::string> rows;
  const QAbstractItemModel* model = Find<QListView>(w, ID_RESULT_LIST)->model();
  for (int i = 0; i < model->rowCount(); ++i)
    rows.push_back(ui::qt::ToGbk(model->index(i, 0).data().toString()));
  return rows;
}

std::string Lines(const std::vector<std::string>& lines, std::size_t from = 0) {
  std::string out;
  for (std::size_t i = from; i < lines.size(); ++i) out += lines[i] + "\r\n";
  return out;
}

// Lines 1 and 2 of an export: the name, and the date in its 28-byte form.
void ExpectExportHead(const std::string& bytes, const char* name) {
  const std::string title = G("工 程 名  ") + name + "\r\n";
  ASSERT_EQ(bytes.substr(0, title.size()), title);
  const std::string date = bytes.substr(title.size(), 10 + 28 + 2);
  EXPECT_EQ(date.substr(0, 12), G("计算日期：  "));
  EXPECT_EQ(date.substr(12, 2), "20");
  EXPECT_EQ(date.substr(38), "\r\n");
}

TEST(QtSession, CreateEnterComputeAddAndExport) {
  const testing::TempFolder temp;
  const fs::path& folder = temp.path();

  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  bool finished = false;
  OnModal<QDialog>([&](QDialog* w) {
    // Create the control data file "road": the name gets its extension.
    ChooseFile(w, folder / "road");
    QString asked;
    AnswerMessage(QMessageBox::Ok, &asked, w);
    Click(w, ID_OPEN_CREATE);
    EXPECT_EQ(asked, QString::fromUtf8("该文件不存在，是否创建？"));
    EXPECT_EQ(Find<QLineEdit>(w, ID_FILE_NAME)->text(), QStringLiteral("road.kvd"));
    EXPECT_EQ(fs::file_size(folder / "road.kvd"), 94u);

    // A transition from a straight into a 500 m arc, the arc, and the end point.
    struct Record {
      const char *chainage, *type, *radius, *x, *y;
    } const records[] = {{"0", "缓和曲线", "∞", "1000", "1000"},
                         {"100", "圆曲线", "500", "1099.900", "1003.331"},
                         {"200", "终点", "500", "1198.669", "1016.594"}};
    for (const Record& r : records) {
      Type(w, ID_CHAINAGE, r.chainage);
      auto* type = Find<QComboBox>(w, ID_LINE_TYPE);
      type->setCurrentIndex(type->findText(QString::fromUtf8(r.type)));
      Type(w, ID_RADIUS, r.radius);
      Type(w, ID_X, r.x);
      Type(w, ID_Y, r.y);
      Click(w, ID_ADD_MODIFY);
    }
    EXPECT_EQ(Find<QLineEdit>(w, ID_SEGMENT_COUNT)->text(), QStringLiteral("3"));
    Click(w, ID_SAVE_CONTROL);
    const std::string saved = testing::ReadFileBytes(folder / "road.kvd");
    ASSERT_EQ(saved.size(), 94u + 3 * 60);
    EXPECT_EQ(saved.substr(34, 60), G("里  程      线型      半径        X 坐 标     Y 坐 标     \r\n"));
    EXPECT_EQ(saved.substr(94, 60),
              G("0           缓和曲线  ∞          1000        1000        \r\n"));
    EXPECT_EQ(saved.substr(154, 60),
              G("100         圆曲线    500         1099.900    1003.331    \r\n"));

    // The range run in coordinate mode, then one added stake.
    Type(w, ID_START, "0");
    Type(w, ID_END, "100");
    Type(w, ID_INTERVAL, "50");
    Click(w, ID_COMPUTE);
    Type(w, ID_STAKE, "25");
    Click(w, ID_ADD_STAKE);
    const std::vector<std::string> rows = ResultRows(w);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], COORDINATE_HEADER);
    EXPECT_EQ(rows[1], G("0.000       1000.000      1000.000    0.0000    缓曲段    "));
    // The transition's worked point at 50 m: (1049.996875, 1000.416672), azimuth 0.025.
    EXPECT_EQ(rows[2], G("50.000      1049.997      1000.417    1.2557    缓曲段    "));
    EXPECT_EQ(rows[3].substr(0, 38), G("100.000     1099.900      1003.331    "));
    EXPECT_EQ(rows[3].substr(48), G("圆曲段    "));
    EXPECT_EQ(rows[4].substr(0, 12), "25.000      ");
    EXPECT_EQ(Find<QLineEdit>(w, ID_RESULT_COUNT)->text(), QStringLiteral("4"));

    // The coordinate table: the list as it stands, header included.
    ChooseFile(w, folder / "table.txt", 0);
    Click(w, ID_SAVE_RESULTS);
    const std::string table = testing::ReadFileBytes(folder / "table.txt");
    ExpectExportHead(table, "table.txt");
    EXPECT_EQ(table.substr(table.size() - Lines(rows).size()), Lines(rows));
    EXPECT_EQ(table.size(), 10 + 9 + 2 + 40 + Lines(rows).size());

    // The CAD form, named without its extension: the dialog adds it.
    ChooseFile(w, folder / "cad", 1);
    Click(w, ID_SAVE_RESULTS);
    const std::string cad = testing::ReadFileBytes(folder / "cad.txt");
    ExpectExportHead(cad, "cad.txt");
    const std::string cadTail = G("X坐标         Y坐标\r\n") + "1000.000,1000.000\r\n" +
                                "1049.997,1000.417\r\n" + "1099.900,1003.331\r\n";
    EXPECT_NE(cad.find(cadTail), std::string::npos);
    EXPECT_EQ(std::count(cad.begin(), cad.end(), '\n'), 3 + 4);

    // Setting-out mode: the station dialog, then the table whatever filter is chosen.
    Click(w, ID_SETTING_OUT_MODE);
    OnModal<QDialog>(
        [](QDialog* station) {
          Type(station, 1032, "S1");
          Type(station, 1033, "1000");
          Type(station, 1034, "1000");
          Type(station, 1038, "B2");
          Type(station, 1039, "1100");
          Type(station, 1040, "1000");
          Click(station, 1);
        },
        w);
    // The first stake stands on the station itself: one message for the whole run.
    AnswerMessage(QMessageBox::Ok, &asked, w);
    Click(w, ID_COMPUTE);
    EXPECT_EQ(asked, QString::fromUtf8("计算方位角时出错!"));
    const std::vector<std::string> settingOut = ResultRows(w);
    ASSERT_EQ(settingOut.size(), 4u);
    EXPECT_EQ(settingOut[0], SETTING_OUT_HEADER);
    // Hand calculation from the worked point: 49.999 m at 0.008334 rad (0 deg 28 min 39.0 s).
    EXPECT_EQ(settingOut[2], "50.000      0.28390     49.999    S1        B2        ");
    ChooseFile(w, folder / "stations.txt", 1);
    Click(w, ID_SAVE_RESULTS);
    const std::string stations = testing::ReadFileBytes(folder / "stations.txt");
    ExpectExportHead(stations, "stations.txt");
    EXPECT_EQ(stations.substr(stations.size() - Lines(settingOut).size()), Lines(settingOut));

    // Everything is saved: closing asks only whether to quit.
    AnswerMessage(QMessageBox::Yes, &asked, w);
    w->close();
    EXPECT_EQ(asked, QString::fromUtf8("确实要退出程序吗?"));
    finished = !w->isVisible();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace kelvane
