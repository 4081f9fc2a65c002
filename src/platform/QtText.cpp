/*
 * Converts between Windows-1252 bytes and QString one unit at a time through Cp1252ToUnicode and
 * UnicodeToCp1252, turning each surrogate pair into one '?'.
 */
#include "platform/QtText.h"

#include "common/Cp1252.h"

namespace farlo {

QString FromCp1252(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) out.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c)))));
  return out;
}

std::string ToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    // A lone surrogate without its partner goes to UnicodeToCp1252 as a single unit.
    if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out += '?';  // outside the Basic Multilingual Plane: never in Windows-1252
      ++i;
      continue;
    }
    out += UnicodeToCp1252(ch.unicode());
  }
  return out;
}

}  // namespace farlo
