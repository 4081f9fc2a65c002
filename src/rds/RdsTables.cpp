/*
 * Turns raw RDS character bytes into display text and supplies the fixed name tables and number
 * texts that the rest of the decoder shows. AppendRdsText is the single conversion loop.
 * ConvertRdsText, BuildPsText and BuildRtText all feed it, and the last two first rewrite zero
 * bytes to spaces in the caller's own buffer. Because '&' comes out doubled, ShownText undoes that
 * doubling for writers that need the shown width. PtyName and LanguageName index constant tables
 * behind a range check, and the AF, EON and PI helpers format numbers with snprintf.
 */
#include "rds/RdsTables.h"

#include <cstdio>

namespace farlo {

// Rows of 30 entries: bytes 30-59, 60-89, ..., 210-239, then 240-254.
// clang-format off
const std::array<unsigned char, kRdsCharTableSize> kRdsCharTable = {
    // 30-59
    0x20, 0x20, 0x20, 0x21, 0x22, 0x23, 0x20, 0x25, 0xA3, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30,
    0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B,
    // 60-89
    0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E,
    0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    // 90-119
    0x5A, 0x5B, 0x5C, 0x5D, 0x2D, 0x5F, 0x49, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C,
    0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77,
    // 120-149
    0x78, 0x79, 0x7A, 0x7B, 0x49, 0x7D, 0x2D, 0x20, 0xE1, 0xE0, 0xE9, 0xE8, 0xED, 0xEC, 0xF3, 0xF2, 0xFA, 0xF9, 0xD1,
    0xC7, 0x53, 0xDF, 0xA1, 0x55, 0xE2, 0xE4, 0xEA, 0xEB, 0xEE, 0xEF,
    // 150-179
    0xF4, 0xF6, 0xFB, 0xFC, 0xF1, 0xE7, 0x73, 0x67, 0x69, 0x75, 0xAA, 0x41, 0x63, 0x20, 0x47, 0x65, 0x6E, 0xF6, 0x20,
    0x20, 0xA3, 0x24, 0x2D, 0x69, 0x2D, 0x69, 0xBA, 0x27, 0xB2, 0x33,
    // 180-209
    0xB1, 0x49, 0x6E, 0xFC, 0xB5, 0xBF, 0xF7, 0xB0, 0xBC, 0xBD, 0x20, 0x53, 0x41, 0x41, 0xC9, 0x45, 0x49, 0xEC, 0xF3,
    0xF2, 0xFA, 0xF9, 0x52, 0x43, 0x53, 0x5A, 0x44, 0x4C, 0x41, 0xC4,
    // 210-239
    0x45, 0x45, 0x49, 0x49, 0x4F, 0xD6, 0x55, 0xDC, 0x72, 0x63, 0x73, 0x7A, 0x64, 0x6C, 0x41, 0xC5, 0xC6, 0xE6, 0x79,
    0x79, 0x6F, 0x6F, 0x62, 0x6E, 0x72, 0x63, 0x73, 0x7A, 0x74, 0x20,
    // 240-254
    0x61, 0xE5, 0xE6, 0xE6, 0x77, 0x79, 0x6F, 0x6F, 0x62, 0x6E, 0x72, 0x63, 0x73, 0x79, 0x74,
};
// clang-format on

void AppendRdsText(const std::uint8_t* bytes, std::size_t count, bool underline, bool showCr, bool showLf,
                   std::string& out) {
  // Each input byte yields zero, one or two output bytes, so out grows by at most twice count; out
  // is only appended to, never cleared here.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = bytes[i];
    switch (b) {
      case 10:
        // The CR and LF marks are single bytes, so a shown mark keeps the text the same width as
        // the space used otherwise.
        out.push_back(showLf ? static_cast<char>(0xAC) : ' ');
        break;
      case 13:
        out.push_back(showCr ? static_cast<char>(0xAB) : ' ');
        break;
      case 32:
        // Only a received space is underlined; 255 below stays a plain space even with underline
        // on, so unreceived positions differ from received blanks.
        out.push_back(underline ? '_' : ' ');
        break;
      case 255:
        out.push_back(' ');
        break;
      case 38:
        // A Windows label shows "&&" as one '&'. Writers of fixed-width
        // file fields must write the shown text (ShownText), not this one.
        out.append("&&");
        break;
      default:
        // Bytes 0 to 29 other than 10 and 13 are dropped, so the output can be shorter than the
        // input. b - 30 runs from 0 to 224, inside the 225 entries, because 255 is handled above;
        // byte 65, for example, reads entry 35.
        if (b >= 30) out.push_back(static_cast<char>(kRdsCharTable[b - 30]));
        break;
    }
  }
}

std::string ConvertRdsText(std::string_view bytes, bool underline, bool showCr, bool showLf) {
  std::string out;
  // Reading the bytes as uint8_t makes a byte above 127 index the table as 128 to 254 instead of
  // turning negative as a signed char would.
  AppendRdsText(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), underline, showCr, showLf, out);
  return out;
}

void BuildPsText(std::array<std::uint8_t, 8>& ps, bool underline, std::string& out) {
  for (auto& b : ps) {
    // The zeros are replaced in the caller's array itself, so later reads of that buffer also see
    // spaces, and each one converts like a received space, underlined when asked.
    if (b == 0) b = ' ';
  }
  // Unlike AppendRdsText, out is emptied first, so it ends up holding only this PS.
  out.clear();
  AppendRdsText(ps.data(), ps.size(), underline, false, false, out);
}

void BuildRtText(std::array<std::uint8_t, 64>& rt, std::size_t length, bool showCr, bool showLf, std::string& out) {
  // Clamping to 64 keeps the loop inside the buffer; bytes from length onward are neither
  // rewritten nor converted.
  if (length > rt.size()) length = rt.size();
  for (std::size_t i = 0; i < length; ++i) {
    if (rt[i] == 0) rt[i] = ' ';
  }
  out.clear();
  // Radiotext is never underlined, whatever the PS setting is.
  AppendRdsText(rt.data(), length, false, showCr, showLf, out);
}

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    // Skipping the second '&' of a pair collapses it, while a lone '&' stays: "A&&&&B" becomes
    // "A&&B", and "&&&" becomes "&&".
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
  }
  return out;
}

namespace {

// Names are shown in Windows labels, where "&&" shows as one '&'; writers of
// fixed-width file fields must write the shown text (ShownText).
// clang-format off
constexpr std::array<std::string_view, 32> kRdsLong = {
    "No PTY",           "News",          "Current Affairs",   "Information",      "Sport",
    "Education",        "Drama",         "Cultures",          "Science",          "Varied Speech",
    "Pop Music",        "Rock Music",    "Easy Listening",    "Light Classics M", "Serious Classics",
    "Other Music",      "Weather && Metr", "Finance",         "Children's Progs", "Social Affairs",
    "Religion",         "Phone In",      "Travel && Touring", "Leisure && Hobby", "Jazz Music",
    "Country Music",    "National Music", "Oldies Music",     "Folk Music",       "Documentary",
    "Alarm Test",       "Alarm - Alarm !",
};

// Same 32 PTY indexes as the long table; every short name has at most eight characters.
constexpr std::array<std::string_view, 32> kRdsShort = {
    "No PTY",  "News",     "Affairs", "Info",     "Sport",    "Educate", "Drama",    "Culture",
    "Science", "Varied",   "Pop M",   "Rock M",   "Easy M",   "Light M", "Classics", "Other M",
    "Weather", "Finance",  "Children", "Social",  "Religion", "Phone In", "Travel",  "Leisure",
    "Jazz",    "Country",  "Nation M", "Oldies",  "Folk M",   "Document", "TEST",   "Alarm !",
};

// PtyName chooses these RBDS tables when its rbds flag is set, with the same indexing as the RDS
// ones.
constexpr std::array<std::string_view, 32> kRbdsLong = {
    "None",         "News",           "Information",      "Sports",           "Talk",
    "Rock",         "Classic Rock",   "Adult Hits",       "Soft Rock",        "Top 40",
    "Country",      "Oldies",         "Soft",             "Nostalgia",        "Jazz",
    "Classical",    "Rhythm and Blues", "Soft R & B",     "Foreign Language", "Religious Music",
    "Religious Talk", "Personality",  "Public",           "College",          "Unassigned",
    "Unassigned",   "Unassigned",     "Unassigned",       "Unassigned",       "Weather",
    "Emergency Test", "ALERT! ALERT!",
};

constexpr std::array<std::string_view, 32> kRbdsShort = {
    "None",     "News",     "Inform",   "Sports",   "Talk",     "Rock",     "Cls Rock", "Adlt Hit",
    "Soft Rck", "Top 40",   "Country",  "Oldies",   "Soft",     "Nostalga", "Jazz",     "Classicl",
    "R & B",    "Soft R&B", "Language", "Rel Musc", "Rel Talk", "Persnlty", "Public",   "College",
    "Unassign", "Unassign", "Unassign", "Unassign", "Unassign", "Weather",  "Test",     "ALERT!",
};

// The language codes of the RDS standard: 0 to 43 mostly European
// languages, 64 background sound, 69 to 127 the others, from Zulu down to
// Amharic. The gaps (44 to 63, 65 to 68) are unassigned.
constexpr std::array<std::string_view, kLanguageCount> kLanguages = {
    "Unknown",   "Albanian",  "Breton",   "Catalan",       "Croatian",   "Welsh",      "Czech",
    "Danish",    "German",    "English",  "Spanish",       "Esperanto",  "Estonian",   "Basque",
    "Faroese",   "French",    "Frisian",  "Irish",         "Gaelic",     "Galician",   "Icelandic",
    "Italian",   "Lappish",   "Latin",    "Latvian",       "Luxembourgian", "Lithuanian", "Hungarian",
    "Maltese",   "Dutch",     "Norwegian", "Occitan",      "Polish",     "Portuguese", "Romanian",
    "Romansh",   "Serbian",   "Slovak",   "Slovene",       "Finnish",    "Swedish",    "Turkish",
    "Flemish",   "Walloon",
    // 44 to 63: unassigned
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    // 64
    "Backgr.sound",
    // 65 to 68: unassigned
    "", "", "", "",
    // 69 (0x45) to 127 (0x7F)
    "Zulu",      "Vietnamese", "Uzbek",   "Urdu",          "Ukrainian",  "Thai",       "Telugu",
    "Tatar",     "Tamil",     "Tadzhik",  "Swahili",       "Sranan Tongo", "Somali",   "Sinhalese",
    "Shona",     "Serbo-Croat", "Ruthenian", "Russian",    "Quechua",    "Pushtu",     "Punjabi",
    "Persian",   "Papiamento", "Oriya",   "Nepali",        "Ndebele",    "Marathi",    "Moldavian",
    "Malaysian", "Malagasy",  "Macedonian", "Laotian",     "Korean",     "Khmer",      "Kazakh",
    "Kannada",   "Japanese",  "Indonesian", "Hindi",       "Hebrew",     "Hausa",      "Guarani",
    "Gujarati",  "Greek",     "Georgian", "Fulani",        "Dari",       "Chuvash",    "Chinese",
    "Burmese",   "Bulgarian", "Bengali",  "Belorussian",   "Bambara",    "Azerbaijani", "Assamese",
    "Armenian",  "Arabic",    "Amharic",
};
// clang-format on

}  // namespace

std::string_view PtyName(unsigned pty, bool rbds, PtyForm form) {
  // Values of 32 and up return an empty name rather than indexing past the 32 entries.
  if (pty >= 32) return {};
  if (rbds) return form == PtyForm::Long ? kRbdsLong[pty] : kRbdsShort[pty];
  return form == PtyForm::Long ? kRdsLong[pty] : kRdsShort[pty];
}

std::string_view LanguageName(unsigned code) {
  // Codes up to 127 always index the table, so an unassigned code inside that range also returns
  // an empty name, just like a code beyond it.
  if (code >= kLanguages.size()) return {};
  return kLanguages[code];
}

void AppendAfListText(unsigned code, std::string& out) {
  // Code 1 gives 876 tenths and "87.6 ", and code 204 gives 1079 and "107.9 "; the trailing space
  // separates list entries.
  const unsigned tenths = AfCodeTenths(code);
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%u.%u ", tenths / 10, tenths % 10);
  // snprintf returns the formatted length without the terminator, so only the text itself is
  // appended.
  out.append(buf, static_cast<std::size_t>(n));
}

std::string EonFrequencyText(unsigned code) {
  const unsigned tenths = AfCodeTenths(code);
  // "%7.1f" or "%6.1f": the integer part takes the width less ".d".
  const int width = tenths >= 1000 ? 5 : 4;
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%*u.%u", width, tenths / 10, tenths % 10);
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string PiText(std::uint32_t pi) {
  char buf[16];
  // "%4X" pads with spaces, so PI 0x0ABC becomes " ABC", where PiDigits gives "0ABC".
  const int n = std::snprintf(buf, sizeof buf, "%4X", static_cast<unsigned>(pi));
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string PiDigits(std::uint32_t pi) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(pi));
  return std::string(buf, static_cast<std::size_t>(n));
}

// A programme item number names a day of the month and a time of day; day 0
// is the standard's "no PIN", and anything out of range (often text bytes of
// a damaged group) is no PIN either, so neither replaces a real one.
bool IsProgrammeItem(unsigned day, unsigned hour, unsigned minute) {
  // All bounds are inclusive, so day 31, 23:59 passes, while day 0, hour 24 or minute 60 fails.
  return day >= 1 && day <= 31 && hour <= 23 && minute <= 59;
}

bool IsProgrammeItemText(std::string_view text) {
  // The expected form is "DD HH:MM": the separators sit at 2 and 5, and the digit pairs at 0, 3
  // and 6.
  if (text.size() != 8 || text[2] != ' ' || text[5] != ':') return false;
  unsigned values[3] = {};
  for (std::size_t f = 0; f < 3; ++f) {
    const char hi = text[f * 3];
    const char lo = text[f * 3 + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return false;
    // "15 08:30" yields 15, 8 and 30 and is accepted; "32 08:30" parses but fails at
    // IsProgrammeItem because of day 32.
    values[f] = static_cast<unsigned>((hi - '0') * 10 + (lo - '0'));
  }
  return IsProgrammeItem(values[0], values[1], values[2]);
}

}  // namespace farlo
