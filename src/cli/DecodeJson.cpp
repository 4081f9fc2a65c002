/*
 * Builds the one-line JSON record of a decoded group. GroupJsonLine reads the block B fields
 * straight from the group words, then adds the matching value from the station state after the
 * group for each change flag the decoder set. AddExtras adds what is specific to the group type,
 * keyed by group code, and OtherNetwork describes the EON entry the state changed last. Texts pass
 * through Utf8, and the ordered JSON keeps keys in the order they are set.
 */
#include "cli/DecodeJson.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "common/Cp1252.h"
#include "rds/RdsFlags.h"
#include "rds/RdsTables.h"
#include "sources/ReplayReport.h"

namespace farlo::cli {

namespace {

// Fields in the order they are set: the group's own first, as other tools write them.
using json = nlohmann::ordered_json;

// A state text (Windows-1252, "&&" for '&') as shown, in UTF-8.
std::string Utf8(const std::string& text) { return Cp1252ToUtf8(ShownText(text)); }

// At least four zero-padded hex digits, e.g. 0x6201; used for PIs, AIDs and the broadcaster bits
// alike.
std::string HexPi(std::uint32_t pi) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", pi);
  return buf;
}

// Multiplies the tenths value of an AF code by 100, so a code whose tenths are 943 gives 94300.
unsigned Khz(unsigned afCode) { return AfCodeTenths(afCode) * 100; }

json ProgItem(unsigned day, unsigned hour, unsigned minute) {
  char time[8];
  std::snprintf(time, sizeof time, "%02u:%02u", hour, minute);
  return json{{"day", day}, {"time", time}};
}

// "2026-03-09T12:30:00+01:00": the clock's local date and time with its
// offset; "Z" for UTC itself.
std::string ClockTime(const RdsStationState& s) {
  const std::string& date = s.extras.ctDateText;
  // Without a ten-character date, a valid hour or a known offset (255 means unknown), the result
  // is empty and the caller leaves the field out.
  if (date.size() < 10 || s.ctHour > 23 || s.ctOffset == 255) return {};
  char buf[48];
  if (s.ctOffset == 0) {
    std::snprintf(buf, sizeof buf, "%.10sT%02u:%02u:00Z", date.c_str(), unsigned{s.ctHour}, unsigned{s.ctMinute});
    return buf;
  }
  // The offset counts half hours: 3 gives 01:30 and 4 gives 02:00; any sign other than '-' is
  // written as '+'.
  std::snprintf(buf, sizeof buf, "%.10sT%02u:%02u:00%c%02u:%02u", date.c_str(), unsigned{s.ctHour},
                unsigned{s.ctMinute}, s.ctSign == '-' ? '-' : '+', unsigned{s.ctOffset} / 2u,
                (unsigned{s.ctOffset} % 2u) * 30u);
  return buf;
}

// ASCII-only lowering; bytes outside A to Z stay as they are.
std::string LowerName(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

json OtherNetwork(const RdsStationState& s) {
  // Only the entry changed last is described, with PI, a known TP and just the fields its change
  // bits mark.
  const std::size_t i = s.eonLastIndex;
  const RdsEonEntry& e = s.eon[i];
  const RdsEonExtras& x = s.extras.eon[i];
  const std::uint32_t bits = s.eonChangeBits;
  json on{{"pi", HexPi(e.pi)}};
  if (e.tp != kRdsUnknown) on["tp"] = e.tp != 0;
  if ((bits & eonfield::kPs) != 0) on["ps"] = Utf8(e.psText);
  if ((bits & eonfield::kPtyTa) != 0) {
    on["prog_type"] = Utf8(e.ptyName);
    on["ta"] = e.ta != 0;
  }
  if ((bits & eonfield::kPin) != 0) on["prog_item_started"] = ProgItem(e.pinDay, e.pinHour, e.pinMinute);
  if ((bits & eonfield::kAf) != 0) {
    json afs = json::array();
    for (std::uint8_t code : x.afCodes) afs.push_back(Khz(code));
    on["alt_frequencies"] = afs;
  }
  if ((bits & eonfield::kMappedFrequency) != 0 && !x.mappings.empty()) {
    json maps = json::array();
    for (const RdsEonMapping& m : x.mappings) {
      maps.push_back(
          json{{"tuned_frequency", Khz(m.tuning)}, {"mapped_frequency", m.lfMf ? LfMfKhz(m.mapped) : Khz(m.mapped)}});
    }
    on["mapped_frequencies"] = maps;
  }
  if ((bits & eonfield::kLinkage) != 0) {
    // Bit 15 of the linkage word is the flag and the low 12 bits the set number, e.g. 0x8123 gives
    // true and 291.
    on["has_linkage"] = (x.linkage & 0x8000) != 0;
    on["linkage_set"] = x.linkage & 0xFFF;
  }
  return on;
}

void AddExtras(json& j, const HexGroup& g, unsigned groupCode, const RdsStationState& s) {
  const RdsSentExtras& x = s.extras;
  // The group code is the top five bits of block B, type times two plus version, so 2 is 1A, 6 is
  // 3A, 16 is 8A and 30 is 15A.
  switch (groupCode) {
    case 2:  // 1A
      if (x.linkageActuator != kRdsUnknown) j["has_linkage"] = x.linkageActuator != 0;
      if (x.tmcId >= 0) j["tmc_id"] = x.tmcId;
      if (x.pagingId >= 0) j["paging_id"] = x.pagingId;
      if (x.ewsChannel >= 0) j["ews"] = x.ewsChannel;
      if (x.broadcasterBits >= 0) j["slc_broadcaster_bits"] = HexPi(static_cast<std::uint32_t>(x.broadcasterBits));
      return;
    case 6:  // 3A: the application it announced
      for (const RdsOdaApp& app : x.apps) {
        // Only the application whose AID stands in a received block D is written; if several
        // entries match, the last one wins.
        if (!g.received[3] || app.aid != g.words[3]) continue;
        json a = json::object();
        if (app.groupCode != 0) a["oda_group"] = GroupCodeName(app.groupCode);
        const std::string name = OdaAppName(app.aid);
        if (!name.empty()) a["app_name"] = name;
        a["aid"] = HexPi(app.aid);
        a["message"] = app.message;
        j["open_data_app"] = a;
      }
      return;
    case 20:  // 10A
      if (!x.ptynText.empty()) j["pty_name"] = Utf8(x.ptynText);
      return;
    case 30:  // 15A
      if (!x.longPsUtf8.empty()) j["long_ps"] = x.longPsUtf8;
      return;
    default:
      break;
  }
  // The first announced application that uses this group code replaces the default AID.
  std::uint16_t aid = groupCode == 16 ? kAidTmc : 0;  // 8A is TMC's unless announced otherwise
  for (const RdsOdaApp& app : x.apps) {
    if (app.groupCode == groupCode) {
      aid = app.aid;
      break;
    }
  }
  if ((aid == kAidTmc || aid == kAidTmcOld) &&
      (x.tmcLtn >= 0 || x.tmcSid >= 0 || x.tmcMessages > 0 || !x.tmcProviderText.empty())) {
    json tmc{{"messages", x.tmcMessages}};
    if (x.tmcLtn >= 0) tmc["location_table"] = x.tmcLtn;
    if (x.tmcSid >= 0) tmc["service_id"] = x.tmcSid;
    if (!x.tmcProviderText.empty()) tmc["provider_name"] = Utf8(x.tmcProviderText);
    j["tmc"] = tmc;
  }
  if (aid == kAidErt && !x.ertUtf8.empty()) j["enhanced_radiotext"] = x.ertUtf8;
  // RT+ changes with its own groups and with the RadioText (2A, 2B).
  const bool radioText = groupCode == 4 || groupCode == 5;
  // Nothing is written until a toggle has been received.
  if ((aid == kAidRtPlus || radioText) && x.rtPlusToggle != kRdsUnknown) {
    json tags = json::array();
    for (const RdsRtPlusItem& item : x.rtPlusItems) {
      tags.push_back(json{{"content-type", LowerName(RtPlusContentName(item.contentType))}, {"data", Utf8(item.text)}});
    }
    j["radiotext_plus"] = json{{"item_running", x.rtPlusRunning != 0}, {"item_toggle", x.rtPlusToggle}, {"tags", tags}};
  }
}

}  // namespace

std::string GroupJsonLine(const HexGroup& g, std::uint32_t flags, const RdsStationState& s, bool rbds) {
  json j = json::object();
  const bool haveB = g.received[1];
  const unsigned b = g.words[1];
  // Bit 11 of block B marks version B; without block B the version is unknown and only block A can
  // give the PI.
  const bool versionB = haveB && ((b >> 11) & 1) != 0;
  if (g.received[0]) {
    j["pi"] = HexPi(g.words[0]);
  } else if (versionB && g.received[2]) {
    // In version B groups block C repeats the PI, so it stands in when block A was lost.
    j["pi"] = HexPi(g.words[2]);
  }
  if (haveB) {
    const unsigned groupCode = b >> 11;
    j["group"] = GroupCodeName(groupCode);
    j["tp"] = ((b >> 10) & 1) != 0;
    // TP is bit 10 and the programme type bits 5 to 9; the name depends on the rbds choice.
    j["prog_type"] = Utf8(std::string(PtyName((b >> 5) & 31, rbds, PtyForm::Long)));
  }
  if ((flags & rdsflag::kTa) != 0) j["ta"] = s.ta != 0;
  if ((flags & rdsflag::kMs) != 0) j["is_music"] = s.ms != 0;
  if ((flags & rdsflag::kDi) != 0) {
    static constexpr const char* kDiNames[4] = {"dynamic_pty", "compressed", "artificial_head", "stereo"};
    json di = json::object();
    for (std::size_t i = 0; i < 4; ++i) {
      if (s.di[i] != kRdsUnknown) di[kDiNames[i]] = s.di[i] != 0;
    }
    j["di"] = di;
  }
  if ((flags & rdsflag::kPs) != 0) j["ps"] = Utf8(s.psText);
  if ((flags & rdsflag::kRt) != 0) {
    // The text up to its end mark, without the blanks that fill the buffer.
    std::string text = s.rtText.substr(0, s.rtText.find('\xAB'));
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) j["radiotext"] = Utf8(text);
  }
  if ((flags & rdsflag::kAf) != 0) {
    json afs = json::array();
    for (std::uint32_t i = 0; i < s.afCodes.count; ++i) afs.push_back(Khz(s.afCodes.codes[i]));
    j["alt_frequencies"] = afs;
  }
  if ((flags & rdsflag::kCt) != 0) {
    const std::string time = ClockTime(s);
    if (!time.empty()) j["clock_time"] = time;
  }
  if ((flags & rdsflag::kEcc) != 0) {
    // Two hex digits: the state's " A" is "0A". Changed in place: GCC 12
    // misreads a literal plus a string at -O3 (-Wrestrict).
    std::string ecc = s.eccText;
    if (ecc.size() == 2 && ecc[0] == ' ') ecc[0] = '0';
    j["ecc"] = ecc;
  }
  if ((flags & rdsflag::kLic) != 0) j["language"] = Utf8(s.languageText);
  if ((flags & rdsflag::kPin) != 0) j["prog_item_started"] = ProgItem(s.pinDay, s.pinHour, s.pinMinute);
  if ((flags & rdsflag::kCountry) != 0) j["country"] = Utf8(s.countryText);
  // The bound check keeps OtherNetwork from indexing past the EON table.
  if ((flags & rdsflag::kEon) != 0 && s.eonLastIndex < s.eon.size()) j["other_network"] = OtherNetwork(s);
  if ((flags & rdsflag::kExtras) != 0 && haveB) AddExtras(j, g, b >> 11, s);
  // The error rate goes on every line once it is known; a negative value means not known.
  if (const std::int32_t bler = s.extras.BlerPercent(); bler >= 0) j["bler"] = bler;
  // Texts are UTF-8 by now; anything else would be a fault, never a lost line.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace farlo::cli
