#pragma once
// The RDS station state: everything decoded about the station now received.
// The decoder owns and fills it on the user-interface thread; the main view,
// the station log and the screen dumps read it (and the screen-dump view
// overwrites its texts while a stored dump is shown).
//
// Every value has a raw form, used to detect changes (a raw byte of 255:
// nothing received), and a display text, empty until a value arrives.
// Display texts are in Windows-1252 and may hold "&&" for one shown '&'
// (see RdsTables.h). Readers copy texts; they keep no references across a
// message.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rds/SentExtras.h"

namespace farlo {

inline constexpr std::uint32_t kNoPi = 0xFFFFFFFF;
inline constexpr char kNoAfMethod = static_cast<char>(-1);
inline constexpr char kNoCtSign = static_cast<char>(-1);

inline constexpr std::size_t kAfCodesPerList = 60;  // the main list and each numbered list
inline constexpr std::size_t kAfListCount = 40;
inline constexpr std::size_t kEonEntryCount = 25;
inline constexpr std::size_t kEonTuningCount = 15;
inline constexpr std::size_t kHistoryCapacity = 200;
inline constexpr std::size_t kPsLength = 8;
inline constexpr std::size_t kRtLength = 64;
inline constexpr std::uint32_t kNoAfCode = 255;
// AF codes 1 to 204 are frequencies; one slot per unordered pair of two.
inline constexpr std::size_t kAfFrequencyCodes = 204;
inline constexpr std::size_t kAfPairCount = kAfFrequencyCodes * kAfFrequencyCodes;
// The slot of the pair of two frequency codes, in either order.
constexpr std::size_t AfPairIndex(std::uint32_t a, std::uint32_t b) {
  return a < b ? (a - 1) * kAfFrequencyCodes + (b - 1) : (b - 1) * kAfFrequencyCodes + (a - 1);
}

// One pair of a PS or RT history: the start time ("1432.07", UTC) and the text.
struct RdsHistoryEntry {
  std::string time;
  std::string text;
  // The RT+ line of a radiotext ("Artist – Title"), empty for none; not
  // part of the screen-dump file.
  std::string rtPlus = {};
};

// A list of AF codes, kept in ascending order, unused slots 255.
struct RdsAfCodes {
  std::array<std::uint32_t, kAfCodesPerList> codes;
  std::uint32_t count = 0;

  RdsAfCodes() { codes.fill(kNoAfCode); }
  bool Contains(std::uint32_t code) const;
  // False when the code is already there or the list is full.
  bool Add(std::uint32_t code);
  void Sort();
  void Clear();
};

// One AF list (method A: the one list of the station; method B: one list
// per tuning frequency). Its codes include the tuning frequency.
struct RdsAfList {
  std::uint32_t tuningFrequency = kNoAfCode;  // 255: the list is free
  RdsAfCodes codes;
  std::string text;  // "%.1f " per code, only once the list holds two codes
};

struct RdsEonEntry {
  // Matching frequencies, at the positions of the shared tuning table.
  std::array<std::uint32_t, kEonTuningCount> mappedCodes;
  std::array<std::string, kEonTuningCount> mappedTexts;
  std::uint32_t pi = 255;  // 255: the entry is free
  std::string piText;
  std::array<std::uint8_t, kPsLength> ps;
  std::string psText;
  std::uint8_t pty = 255;
  std::string ptyName;  // short form
  std::uint8_t tp = 255;
  std::string tpText;
  std::uint8_t ta = 255;
  std::string taText;
  std::uint8_t pinDay = 255;
  std::uint8_t pinHour = 255;
  std::uint8_t pinMinute = 255;
  std::string pinText;

  RdsEonEntry() { Clear(); }
  bool InUse() const { return pi != 255; }
  void Clear();
};

struct RdsStationState {
  // Identification.
  std::uint32_t pi = kNoPi;      // the current PI
  std::string piText;            // "%4X"
  std::uint32_t lastPi = kNoPi;  // the last PI counted: an A block with its B, or C' of 14B/15B
  std::uint32_t repeatCount = 0;
  std::int32_t frequencyAtPi = 0;        // kHz, at the last block that confirmed the PI
  std::uint8_t identificationLevel = 0;  // 0 none, 1 PI, 2 CT, 3 ECC
  std::string countryText;
  std::string basedOn;  // "PI", "CT" or "ECC"

  // AF.
  std::uint32_t afChangeBits = 0;  // bit 0: main list; bits 5-1 (and up): 1 + number of the changed list
  std::uint32_t tuningFrequency = kNoAfCode;
  char afMethod = kNoAfMethod;  // 'A', 'B' or none
  RdsAfCodes afCodes;           // the main list
  std::string afText;
  std::array<RdsAfList, kAfListCount> afLists;
  // What the AF lists are built from: a frequency enters them only once it
  // came in two groups, so one damaged group adds nothing. Per code: groups
  // that carried it, and groups whose pair headed a list with it as tuning
  // frequency (both counted up to 2); per pair of frequencies: seen in one
  // group, seen in two.
  std::array<std::uint8_t, 256> afGroups;
  std::array<std::uint8_t, 256> afHeadGroups;
  std::bitset<kAfPairCount> afPairsOnce;
  std::bitset<kAfPairCount> afPairsTwice;

  // CT.
  std::uint8_t ctHour = 255;  // local
  std::uint8_t ctMinute = 255;
  char ctSign = kNoCtSign;      // '+' or '-'
  std::uint8_t ctOffset = 255;  // half hours
  std::string ctText;           // "%02d:%02d LT (UTC+1h)"

  // DI, ECC, language, MS, TA, TP, PTY, PIN.
  std::array<std::uint8_t, 4> di;
  std::string diText;  // one '0', '1' or ' ' per segment
  std::uint8_t ecc = 255;
  std::string eccText;  // "%2X"
  std::uint8_t lic = 255;
  std::string languageText;
  std::uint8_t ms = 255;
  std::string msText;
  std::uint8_t ta = 255;
  std::string taText;
  std::uint8_t tp = 255;
  std::string tpText;
  std::uint8_t pty = 255;
  std::string ptyName;  // long form
  std::uint8_t pinDay = 255;
  std::uint8_t pinHour = 255;
  std::uint8_t pinMinute = 255;
  std::string pinText;  // "%02d %02d:%02d"

  // PS.
  std::array<std::uint8_t, kPsLength> ps;
  std::string psTime;  // start time of the current PS, "1432.07"
  std::string psText;
  std::vector<RdsHistoryEntry> psHistory;  // newest first, at most 200

  // RT.
  std::uint32_t rtAbFlag = 255;
  std::uint8_t rtVersion = 255;  // group version of the text in the buffer: 0 (2A, 64 characters), 1 (2B, 32)
  std::array<std::uint8_t, kRtLength> rt;
  std::string rtTime;
  std::string rtText;
  std::vector<RdsHistoryEntry> rtHistory;  // newest first, at most 200

  // EON.
  std::uint32_t eonLastIndex = 0;                             // the entry touched last
  std::uint32_t eonChangeBits = 0;                            // its field bits (eonfield::k...)
  std::int32_t eonCount = 0;                                  // entries in use
  std::array<std::uint32_t, kEonTuningCount> eonTuningCodes;  // shared tuning table, 255 free
  std::array<std::string, kEonTuningCount> eonTuningTexts;
  std::array<RdsEonEntry, kEonEntryCount> eon;

  // Everything beyond the basic fields (SentExtras.h).
  RdsSentExtras extras;

  // Built cleared, with the history storage reserved.
  RdsStationState();
  // Resets every field to unknown: raw values 255, texts and lists empty,
  // the identification level 0, no AF method. Keeps reserved storage.
  void Clear();

  // Pushes a pair onto a history, newest first; the oldest of 200 is lost.
  static void PushHistory(std::vector<RdsHistoryEntry>& history, const std::string& time, const std::string& text,
                          const std::string& rtPlus = {});
};

}  // namespace farlo
