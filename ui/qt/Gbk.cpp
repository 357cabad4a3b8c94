#include "ui/qt/Gbk.hpp"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace kelvane::ui::qt {
namespace {

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

}  // namespace

QString FromGbk(std::string_view bytes) {
  // ASCII reads the same in GBK: numbers and stations, most of the rows, need no converter.
  if (std::all_of(bytes.begin(), bytes.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // Stateless: a lead byte cut off at the end is an error too, and shows a mark.
  QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
  QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!decoder.hasError()) return text;

  // Decode character by character so that each invalid byte shows a replacement mark.
  text.clear();
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t n = 1;
    if (IsLead(c) && i + 1 < bytes.size() && IsTrail(static_cast<unsigned char>(bytes[i + 1])))
      n = 2;
    if (c < 0x80) {
      text.append(QChar(c));
    } else {
      QStringDecoder one("GBK");
      const QString ch = one(QByteArrayView(bytes.data() + i, static_cast<qsizetype>(n)));
      text.append(one.hasError() || ch.isEmpty() ? QString(QChar::ReplacementCharacter) : ch);
    }
    i += n;
  }
  return text;
}

std::string ToGbk(const QString& text) {
  QStringEncoder encoder("GBK");
  const QByteArray bytes = encoder(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool GbkEncodable(const QString& text, std::size_t* bytes) {
  QStringEncoder encoder("GBK");
  const QByteArray encoded = encoder(text);
  if (bytes) *bytes = static_cast<std::size_t>(encoded.size());
  // U+FFFD has no GBK code either; it only stands for bytes that were invalid on the way in.
  return !encoder.hasError() && !text.contains(QChar::ReplacementCharacter);
}

}  // namespace kelvane::ui::qt
