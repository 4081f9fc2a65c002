/*
 * Converts text between Windows code page 1252 bytes, Unicode code points and UTF-8. Bytes decode
 * through Cp1252ToUnicode, with only 0x80..0x9F taken from a table, and AppendUtf8 encodes the
 * code points; the reverse way decodes UTF-8 and maps each code point through UnicodeToCp1252,
 * which writes '?' for anything the code page lacks. CharactersNotInCp1252 reports which
 * characters that '?' would replace, and ValidUtf8Prefix measures how much of a byte string is
 * well-formed UTF-8.
 */
#include "common/Cp1252.h"

#include <array>

namespace farlo {

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Picks the shortest of the 1- to 4-byte forms by size of the code point; 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t Cp1252ToUnicode(unsigned char byte) {
  // Table index is the byte minus 0x80; every other byte is its own code point.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

char UnicodeToCp1252(char32_t codePoint) {
  // Code points from 0x80 to 0x9F are not taken directly: only those the table holds map back to a
  // byte, by a linear search of its 32 entries.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == codePoint) return static_cast<char>(0x80 + i);
  }
  return '?';
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::u32string CharactersNotInCp1252(std::u32string_view text) {
  std::u32string lost;
  for (char32_t c : text) {
    // A real '?' is skipped because UnicodeToCp1252 returns '?' for it as well and it would
    // otherwise be reported as lost.
    if (c == U'?' || UnicodeToCp1252(c) != '?') continue;
    // Keeps each lost character once, in order of first appearance.
    if (lost.find(c) == std::u32string::npos) lost += c;
  }
  return lost;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      out += '?';
      ++i;
      continue;
    }
    // For a multi-byte lead, all its continuation bytes must lie inside the text; a single byte
    // always passes.
    bool ok = i + static_cast<std::size_t>(extra) < utf8.size() + (extra == 0 ? 1 : 0);
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((cont & 0xC0) != 0x80) {
        ok = false;
      } else {
        cp = (cp << 6) | (cont & 0x3F);
      }
    }
    // On a short or broken sequence only the lead is replaced, so the following bytes are read
    // again as leads of their own.
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += UnicodeToCp1252(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Returns the length of the longest well-formed start of the text; "A" followed by a lone 0xC3
// gives 1, and an empty text gives 0.
std::size_t ValidUtf8Prefix(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // 0xC0 and 0xC1 are refused here because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      return i;
    }
    // A sequence whose continuation bytes run past the end stops the prefix at its lead byte.
    if (i + extra >= utf8.size()) return i;  // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (cont & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are no text.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return i;
    i += extra + 1;
  }
  return i;
}

}  // namespace farlo
