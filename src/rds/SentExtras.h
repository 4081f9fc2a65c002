#pragma once
// What a station sends beyond the basic fields: open data applications
// (3A) and the two the decoder reads (RT+ and enhanced RadioText), the
// programme type name (10A), the long PS (15A), TMC service information
// (8A), the clock's date, the rest of slow labelling (1A), the other
// networks' AFs and linkage (14A), and the block error rate.
//
// Texts that come from the RDS character set (PTYN, RT+ items) are
// Windows-1252 with "&&" for a shown '&', as the station state's other
// texts. The long PS and eRT are sent in Unicode and are kept as UTF-8
// (their names end in Utf8): the windows and JSON show them whole, the
// Windows-1252 outputs convert them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace farlo {

// One application announced in a 3A group.
struct RdsOdaApp {
  std::uint16_t aid = 0;
  // The group that carries it: type × 2 + version (0 0A .. 31 15B); 0 means
  // none (the application sends only 3A messages).
  std::uint8_t groupCode = 0;
  std::uint16_t message = 0;  // block C of its latest 3A group
};
inline constexpr std::size_t kOdaAppCount = 16;
inline constexpr std::uint16_t kAidRtPlus = 0x4BD7;
inline constexpr std::uint16_t kAidErt = 0x6552;
inline constexpr std::uint16_t kAidTmc = 0xCD46;
inline constexpr std::uint16_t kAidTmcOld = 0xCD47;

// One RT+ tag: a content type and a stretch of the current RadioText.
struct RdsRtPlusTag {
  std::uint8_t contentType = 0;  // 1 to 63; 0 is no tag
  std::uint8_t start = 0;        // first character, 0 to 63
  std::uint8_t length = 0;       // characters, 1 to 64
  bool sinceRt = true;           // sent after the last RadioText group
};
inline constexpr std::size_t kRtPlusTagCount = 8;

// An RT+ tag applied to the RadioText: its text, Windows-1252.
struct RdsRtPlusItem {
  std::uint8_t contentType = 0;
  std::string text;
  bool operator==(const RdsRtPlusItem& o) const { return contentType == o.contentType && text == o.text; }
};

// A mapped frequency of another network (14A variants 5 to 9): on this
// station's `tuning` frequency the other network is on `mapped`.
struct RdsEonMapping {
  std::uint8_t tuning = 0;  // AF code
  std::uint8_t mapped = 0;  // AF code, or LF/MF code when lfMf
  bool lfMf = false;
  std::uint8_t variant = 0;  // 5 to 9: one mapping per tuning frequency and variant
};
inline constexpr std::size_t kEonMappingCount = 16;
inline constexpr std::size_t kEonAfCount = 25;

// What an other network adds beyond the basic EON entry; at the same index
// as its entry in RdsStationState::eon.
struct RdsEonExtras {
  std::vector<std::uint8_t> afCodes;    // variant 4, in the order sent
  std::vector<RdsEonMapping> mappings;  // variants 5 to 9, in the order sent, never overwritten
  std::uint16_t linkage = 0;            // variant 12: LA, EG, ILS and the linkage set number
  bool hasLinkage = false;
  void Clear();
};

inline constexpr std::size_t kLongPsLength = 32;
inline constexpr std::size_t kErtLength = 128;
inline constexpr std::size_t kBlerGroups = 12;

struct RdsSentExtras {
  // Open data applications, in the order first heard.
  std::vector<RdsOdaApp> apps;

  // RT+.
  std::uint8_t rtPlusToggle = 255;         // item toggle bit
  std::uint8_t rtPlusRunning = 255;        // item running bit
  std::vector<RdsRtPlusTag> rtPlusTags;    // of the current item, newest per content type
  std::vector<RdsRtPlusItem> rtPlusItems;  // the tags the RadioText holds, in content-type order
  std::string rtPlusText;                  // "Artist – Title", or the items

  // PTYN (10A).
  std::uint8_t ptynAbFlag = 255;
  std::array<std::uint8_t, 8> ptyn{};
  std::string ptynText;

  // Long PS (15A).
  std::array<std::uint8_t, kLongPsLength> longPs{};
  std::uint8_t longPsSegments = 0;  // bit i: segment i received
  std::string longPsUtf8;

  // Enhanced RadioText.
  std::array<std::uint8_t, kErtLength> ert{};
  std::uint32_t ertSegments = 0;  // bit i: segment i received
  bool ertUtf8Coding = false;     // from the 3A message: UTF-8, else UCS-2
  std::string ertUtf8;

  // The clock's date (4A), local like the clock time.
  std::int32_t ctMjd = -1;  // UTC day; -1 none
  std::string ctDateText;   // "2026-03-09 Monday"

  // Slow labelling (1A) beyond ECC and language.
  std::uint8_t linkageActuator = 255;
  std::uint8_t paging = 255;          // variant 0, bits 11-8
  std::int32_t tmcId = -1;            // variant 1
  std::int32_t pagingId = -1;         // variant 2
  std::int32_t broadcasterBits = -1;  // variant 6
  std::int32_t ewsChannel = -1;       // variant 7

  // TMC.
  std::int32_t tmcLtn = -1;  // location table number
  std::int32_t tmcSid = -1;  // service identifier
  std::array<std::uint8_t, 8> tmcProvider{};
  std::uint8_t tmcProviderSegments = 0;
  std::string tmcProviderText;
  std::uint32_t tmcMessages = 0;  // user messages begun (single groups and first groups)

  // Other networks.
  std::array<RdsEonExtras, 25> eon;

  // Block error rate: lost blocks of the last 12 groups.
  std::array<std::uint8_t, kBlerGroups> blerLost{};
  std::uint32_t blerGroups = 0;  // groups counted, up to 12
  std::uint32_t blerNext = 0;
  std::uint32_t blerSum = 0;  // of blerLost

  RdsSentExtras();
  void Clear();
  // Per cent of the blocks of the last 12 groups (or of the groups so far)
  // that were lost, rounded; -1 before a group ended.
  std::int32_t BlerPercent() const;
};

// Names: of a well-known application ("RT+", "eRT", "TMC"...; empty for
// others), of an RT+ content type ("ITEM.TITLE"; "" beyond 63), of a group
// code ("11A").
std::string OdaAppName(std::uint16_t aid);
std::string RtPlusContentName(unsigned contentType);
std::string GroupCodeName(unsigned groupCode);
// Whether a group may carry an open data application: 3B, 4B, 5 to 9, 10B
// and 11 to 13 (either version). The others have their own use.
bool IsOdaGroup(unsigned groupCode);

// "94.3 → 97.1" with the given arrow; an LF/MF mapping in kHz ("94.3 → 198 kHz").
std::string EonMappingText(const RdsEonMapping& m, const char* arrow);
// The linkage of 14A variant 12: "LSN 123 (LA 1, EG 0, ILS 0)".
std::string EonLinkageText(std::uint16_t linkage);
// "%0*X": a value in hex digits, at least `digits` of them.
std::string HexText(unsigned value, int digits);
// "4BD7 RT+ in 11A" (the name only for well-known AIDs, the group only
// when one carries the application).
std::string OdaAppText(const RdsOdaApp& app);
// "LTN 12, SID 40, provider Verkehr, 2 messages" (what is known).
std::string TmcText(const RdsSentExtras& extras);
// The mappings of an other network joined by ", ": "94.3 -> 97.1, 94.3 -> 97.2".
std::string EonMappingsText(const RdsEonExtras& extras, const char* arrow);
// An LF/MF code in kHz (153 + 9 kHz steps on LF, 531 + 9 kHz on MF); 0 for none.
unsigned LfMfKhz(unsigned code);

}  // namespace farlo
