#pragma once
// The RDS vocabulary: the character table that maps the RDS basic character
// set to Windows-1252, the character conversion for display, the programme
// type names (RDS and RBDS, long and short), the language names and the
// texts of AF codes.
//
// About "&&": a Windows label eats a single '&', so the conversion writes an
// RDS '&' as "&&" and three RDS programme-type names carry "&&". The station
// state keeps these texts exactly as built here. Anything that writes them
// into a fixed-width field of a file (screen dumps, log lines, exports) must
// write the text as it is shown, that is with every "&&" reduced to one '&'
// (see ShownText), or pad by the shown length, so that its columns stay
// intact.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace farlo {

// A raw value byte of 255 means that nothing has been received.
inline constexpr std::uint8_t kRdsUnknown = 255;

// Table T: the Windows-1252 byte for each RDS character byte from 30 to 254
// (entry i belongs to byte 30 + i).
inline constexpr std::size_t kRdsCharTableSize = 225;
extern const std::array<unsigned char, kRdsCharTableSize> kRdsCharTable;

// Appends the display text of a run of RDS character bytes to `out`:
//   10 (LF)  -> byte 0xAC when showLf, otherwise a space
//   13 (CR)  -> byte 0xAB when showCr, otherwise a space
//   32       -> '_' when underline, otherwise a space
//   255      -> a space (nothing received)
//   38 ('&') -> "&&"
//   other 30 to 254 -> table T; other 0 to 29 -> nothing.
void AppendRdsText(const std::uint8_t* bytes, std::size_t count, bool underline, bool showCr, bool showLf,
                   std::string& out);
std::string ConvertRdsText(std::string_view bytes, bool underline, bool showCr, bool showLf);

// The PS text of an 8-byte PS buffer: 0 bytes become spaces in the buffer
// itself, then the bytes are converted (no CR or LF marks).
void BuildPsText(std::array<std::uint8_t, 8>& ps, bool underline, std::string& out);
// The radiotext of the first `length` bytes (at most 64) of the RT buffer:
// 0 bytes become spaces in the buffer itself, then the bytes are converted
// without underlining, with CR and LF marks as asked.
void BuildRtText(std::array<std::uint8_t, 64>& rt, std::size_t length, bool showCr, bool showLf, std::string& out);

// The text as a Windows label shows it: every "&&" becomes one '&'.
std::string ShownText(std::string_view text);

enum class PtyForm { Long, Short };
// Programme-type name for PTY 0 to 31; empty for other values.
std::string_view PtyName(unsigned pty, bool rbds, PtyForm form);

// Language name for LIC 0 to 127 (empty for the unassigned codes 44 to 63
// and 65 to 68); empty beyond.
inline constexpr std::size_t kLanguageCount = 128;
std::string_view LanguageName(unsigned code);
// Whether the decoder accepts a language code: the assigned ones, 0 to 43,
// 64 and 69 to 127.
constexpr bool IsAcceptedLanguageCode(unsigned code) { return code <= 43 || code == 64 || (code >= 69 && code <= 127); }

// AF codes 1 to 204 are FM frequencies: 87.5 MHz + code x 0.1 MHz.
constexpr bool IsAfFrequency(unsigned code) { return code >= 1 && code <= 204; }
// Tenths of a MHz: 876 for code 1, 1079 for code 204.
constexpr unsigned AfCodeTenths(unsigned code) { return 875 + code; }
// "%.1f " of the frequency (a trailing space), as in the AF texts.
void AppendAfListText(unsigned code, std::string& out);
// An EON frequency slot: "%7.1f" from 100 MHz on, "%6.1f" below.
std::string EonFrequencyText(unsigned code);

// "%4X" of a PI: the state's and the files' form.
std::string PiText(std::uint32_t pi);
// "%04X" of a PI, as the program shows it: a PI below 0x1000 (another
// network's) keeps its leading zero.
std::string PiDigits(std::uint32_t pi);

// Whether a day, hour and minute can be a programme item number, and
// whether a text in the station state's "%02u %02u:%02u" form is one.
bool IsProgrammeItem(unsigned day, unsigned hour, unsigned minute);
bool IsProgrammeItemText(std::string_view text);

}  // namespace farlo
