#pragma once
// Windows-1252, the single-byte character set of every Farlo file. The core
// keeps texts as these bytes in std::string; conversion happens only at the
// edges (windows, terminal output).

#include <cstddef>
#include <string>
#include <string_view>

namespace farlo {

// The Unicode code point of one Windows-1252 byte. The five bytes that the
// code page leaves undefined map to the C1 control of the same value, so a
// round trip never loses a byte.
char32_t Cp1252ToUnicode(unsigned char byte);
// The byte for a code point, or '?' when Windows-1252 cannot hold it.
char UnicodeToCp1252(char32_t codePoint);

// The characters of a text that Windows-1252 cannot hold, each once, in
// the order they first appear: what a file would get as '?'.
std::u32string CharactersNotInCp1252(std::u32string_view text);

std::string Cp1252ToUtf8(std::string_view bytes);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);
// How many leading bytes of `utf8` are whole, well-formed UTF-8 characters:
// the text's size when all of it is.
std::size_t ValidUtf8Prefix(std::string_view utf8);
// Malformed UTF-8 sequences and characters outside Windows-1252 become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace farlo
