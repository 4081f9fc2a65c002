/*
 * Keeps a station's extra RDS data reset to unknown and turns it into display text. Two lookup
 * tables give names for RT+ content types and for well-known AIDs. Small formatters (HexText,
 * GroupCodeName, LfMfKhz) are combined by the Text functions; for example, OdaAppText builds on
 * HexText, OdaAppName and GroupCodeName. The constructor reserves every vector once. Clear only
 * empties them, so the decoder refills storage that is already there.
 */
#include "rds/SentExtras.h"

#include <cstdio>

#include "rds/RdsTables.h"

namespace farlo {

namespace {

// RT+ content types 0 to 63.
constexpr const char* kRtPlusNames[64] = {"DUMMY_CLASS",
                                          "ITEM.TITLE",
                                          "ITEM.ALBUM",
                                          "ITEM.TRACKNUMBER",
                                          "ITEM.ARTIST",
                                          "ITEM.COMPOSITION",
                                          "ITEM.MOVEMENT",
                                          "ITEM.CONDUCTOR",
                                          "ITEM.COMPOSER",
                                          "ITEM.BAND",
                                          "ITEM.COMMENT",
                                          "ITEM.GENRE",
                                          "INFO.NEWS",
                                          "INFO.NEWS.LOCAL",
                                          "INFO.STOCKMARKET",
                                          "INFO.SPORT",
                                          "INFO.LOTTERY",
                                          "INFO.HOROSCOPE",
                                          "INFO.DAILY_DIVERSION",
                                          "INFO.HEALTH",
                                          "INFO.EVENT",
                                          "INFO.SCENE",
                                          "INFO.CINEMA",
                                          "INFO.STUPIDITY.MACHINE",
                                          "INFO.DATE_TIME",
                                          "INFO.WEATHER",
                                          "INFO.TRAFFIC",
                                          "INFO.ALARM",
                                          "INFO.ADVERTISEMENT",
                                          "INFO.URL",
                                          "INFO.OTHER",
                                          "STATIONNAME.SHORT",
                                          "STATIONNAME.LONG",
                                          "PROGRAMME.NOW",
                                          "PROGRAMME.NEXT",
                                          "PROGRAMME.PART",
                                          "PROGRAMME.HOST",
                                          "PROGRAMME.EDITORIAL_STAFF",
                                          "PROGRAMME.FREQUENCY",
                                          "PROGRAMME.HOMEPAGE",
                                          "PROGRAMME.SUBCHANNEL",
                                          "PHONE.HOTLINE",
                                          "PHONE.STUDIO",
                                          "PHONE.OTHER",
                                          "SMS.STUDIO",
                                          "SMS.OTHER",
                                          "EMAIL.HOTLINE",
                                          "EMAIL.STUDIO",
                                          "EMAIL.OTHER",
                                          "MMS.OTHER",
                                          "CHAT",
                                          "CHAT.CENTRE",
                                          "VOTE.QUESTION",
                                          "VOTE.CENTRE",
                                          "RFU_1",
                                          "RFU_2",
                                          "PRIVATE_1",
                                          "PRIVATE_2",
                                          "PRIVATE_3",
                                          "PLACE",
                                          "APPOINTMENT",
                                          "IDENTIFIER",
                                          "PURCHASE",
                                          "GET_DATA"};

// OdaAppName searches this linearly and the first match wins, so two AIDs may share one name, as
// the two TMC entries do.
struct AppName {
  std::uint16_t aid;
  const char* name;
};
constexpr AppName kAppNames[] = {
    {0x0093, "DAB cross-referencing"}, {0x4AA1, "RASANT"}, {kAidRtPlus, "RT+"},
    {0x4BD8, "RT+ for eRT"},           {kAidErt, "eRT"},   {0x6A7A, "Warning receiver"},
    {0xC3B0, "iTunes tagging"},        {kAidTmc, "TMC"},   {kAidTmcOld, "TMC"},
    {0xE911, "EAS open protocol"},
};

}  // namespace

// The `*` takes the width from `digits`, padding with zeros in upper-case hex: HexText(0x93, 4)
// gives "0093", HexText(0x4BD7, 4) gives "4BD7". The width is a minimum, so a longer value keeps
// all its digits.
std::string HexText(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

void RdsEonExtras::Clear() {
  afCodes.clear();
  mappings.clear();
  linkage = 0;
  hasLinkage = false;
}

// Each vector is reserved to its capacity constant before Clear. The decoder's later appends
// therefore do not reallocate while they stay within those counts.
RdsSentExtras::RdsSentExtras() {
  apps.reserve(kOdaAppCount);
  rtPlusTags.reserve(kRtPlusTagCount);
  rtPlusItems.reserve(kRtPlusTagCount);
  for (RdsEonExtras& e : eon) {
    e.afCodes.reserve(kEonAfCount);
    e.mappings.reserve(kEonMappingCount);
  }
  Clear();
}

void RdsSentExtras::Clear() {
  apps.clear();
  // 255 and -1 are the "nothing received" markers, the same convention as the station state's raw
  // bytes.
  rtPlusToggle = rtPlusRunning = 255;
  rtPlusTags.clear();
  rtPlusItems.clear();
  rtPlusText.clear();
  ptynAbFlag = 255;
  ptyn.fill(kRdsUnknown);
  ptynText.clear();
  longPs.fill(0);
  longPsSegments = 0;
  longPsUtf8.clear();
  ert.fill(0);
  ertSegments = 0;
  ertUtf8Coding = false;
  ertUtf8.clear();
  ctMjd = -1;
  ctDateText.clear();
  linkageActuator = paging = 255;
  tmcId = pagingId = broadcasterBits = ewsChannel = -1;
  tmcLtn = tmcSid = -1;
  tmcProvider.fill(0);
  tmcProviderSegments = 0;
  tmcProviderText.clear();
  tmcMessages = 0;
  for (RdsEonExtras& e : eon) e.Clear();
  blerLost.fill(0);
  blerGroups = blerNext = blerSum = 0;
}

// blerSum counts lost blocks over blerGroups groups of 4 blocks, so the rate is blerSum / (4 ×
// blerGroups). Adding half the divisor before integer division rounds to nearest. For 7 lost in 12
// groups: (700 + 24) / 48 = 15, from 14.6%. For 5 lost: (500 + 24) / 48 = 10, from 10.4%.
std::int32_t RdsSentExtras::BlerPercent() const {
  if (blerGroups == 0) return -1;
  return static_cast<std::int32_t>((blerSum * 100 + blerGroups * 2) / (blerGroups * 4));
}

std::string OdaAppName(std::uint16_t aid) {
  for (const AppName& a : kAppNames) {
    if (a.aid == aid) return a.name;
  }
  return {};
}

// The bound check matches the table's 64 entries, so 64 and above give an empty string instead of
// reading past the array.
std::string RtPlusContentName(unsigned contentType) {
  return contentType < 64 ? kRtPlusNames[contentType] : std::string();
}

// groupCode is type × 2 + version: bit 0 is the version, bits 4-1 the type. For example, 23 gives
// type 11 with bit 0 set, "11B"; 22 gives "11A".
std::string GroupCodeName(unsigned groupCode) {
  std::string text = std::to_string((groupCode >> 1) & 15);
  text += (groupCode & 1) != 0 ? 'B' : 'A';
  return text;
}

// This decodes type and version as GroupCodeName does. Types 5-9 and 11-13 qualify in either
// version, and 3, 4 and 10 only as B. So 22 (11A) is true, 6 (3A) is false and 7 (3B) is true.
bool IsOdaGroup(unsigned groupCode) {
  const unsigned type = (groupCode >> 1) & 15;
  const bool versionB = (groupCode & 1) != 0;
  if (type >= 5 && type <= 9) return true;
  if (type >= 11 && type <= 13) return true;
  return versionB && (type == 3 || type == 4 || type == 10);
}

// LF codes 1-15 step 9 kHz from 153 (code 6 gives 153 + 5 × 9 = 198). MF codes 16-135 step from
// 531 (code 135 gives 531 + 119 × 9 = 1602). Any other code, 0 included, gives 0.
unsigned LfMfKhz(unsigned code) {
  if (code >= 1 && code <= 15) return 153 + (code - 1) * 9;
  if (code >= 16 && code <= 135) return 531 + (code - 16) * 9;
  return 0;
}

// The tuning text keeps its trailing blank, which separates it from the arrow. For a mapped AF the
// blank is written first, and pop_back then drops the one AppendAfListText left at the end. The
// string is never empty at that point, because the blank was just appended.
std::string EonMappingText(const RdsEonMapping& m, const char* arrow) {
  std::string text;
  AppendAfListText(m.tuning, text);  // "94.3 "
  text += arrow;
  if (m.lfMf) {
    text += ' ' + std::to_string(LfMfKhz(m.mapped)) + " kHz";
  } else {
    text += ' ';
    AppendAfListText(m.mapped, text);
    text.pop_back();
  }
  return text;
}

// Bits 11-0 are the LSN, bit 15 LA, bit 14 EG and bit 13 ILS; bit 12 is not shown. For example,
// 0x807B gives "LSN 123 (LA 1, EG 0, ILS 0)". The longest possible text, with LSN 4095, is 28
// characters, well inside the buffer.
std::string EonLinkageText(std::uint16_t linkage) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "LSN %u (LA %u, EG %u, ILS %u)", linkage & 0xFFFu, (linkage >> 15) & 1u,
                (linkage >> 14) & 1u, (linkage >> 13) & 1u);
  return buf;
}

// The AID is always four hex digits; the name and the group follow only when known. So {0x4BD7,
// 22} gives "4BD7 RT+ in 11A", while an unknown AID with groupCode 0 gives the digits alone.
std::string OdaAppText(const RdsOdaApp& app) {
  std::string text = HexText(app.aid, 4);
  const std::string name = OdaAppName(app.aid);
  if (!name.empty()) text += ' ' + name;
  if (app.groupCode != 0) text += " in " + GroupCodeName(app.groupCode);
  return text;
}

// The add lambda puts ", " only between parts. The -1 markers leave out LTN and SID, and an empty
// provider text is skipped. The message count always comes last, so with nothing else known the
// result is "0 messages"; the singular is used only for 1.
std::string TmcText(const RdsSentExtras& x) {
  std::string text;
  const auto add = [&](const std::string& part) {
    if (!text.empty()) text += ", ";
    text += part;
  };
  if (x.tmcLtn >= 0) add("LTN " + std::to_string(x.tmcLtn));
  if (x.tmcSid >= 0) add("SID " + std::to_string(x.tmcSid));
  if (!x.tmcProviderText.empty()) add("provider " + x.tmcProviderText);
  add(std::to_string(x.tmcMessages) + (x.tmcMessages == 1 ? " message" : " messages"));
  return text;
}

// Joins the mappings in the order sent; with no mappings the result is empty.
std::string EonMappingsText(const RdsEonExtras& e, const char* arrow) {
  std::string text;
  for (const RdsEonMapping& m : e.mappings) {
    if (!text.empty()) text += ", ";
    text += EonMappingText(m, arrow);
  }
  return text;
}

}  // namespace farlo
