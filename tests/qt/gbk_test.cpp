// The GBK boundary of the windows: every invalid byte shows a mark, also one cut off at the end.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "ui/qt/Gbk.hpp"

namespace kelvane {
namespace {

TEST(QtGbk, EachTextDecodesOnItsOwn) {
  const QString replacement(QChar::ReplacementCharacter);
  const struct {
    std::string bytes;
    QString text;
  } cases[] = {
      {"", QString()},
      {"K12+345.678  90.0000", QStringLiteral("K12+345.678  90.0000")},
      {"\xbb\xba\xba\xcd", QString::fromUtf16(u"缓和")},
      {"1\xd6\xb1\xcf\xdf", QString::fromUtf16(u"1直线")},
      // A lead byte followed by a byte that cannot trail it.
      {"\x81\x20" "A", replacement + QStringLiteral(" A")},
      // A lead byte cut off at the end (a field cut inside a character), and the next text.
      {"12\xbb", QStringLiteral("12") + replacement},
      {"\xba\xcd", QString::fromUtf16(u"和")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ui::qt::FromGbk(c.bytes), c.text);
  }
}

}  // namespace
}  // namespace kelvane
