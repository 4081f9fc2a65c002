// What the decoder reads beyond the basic fields: open data applications
// (3A) with RT+, enhanced RadioText and TMC, PTYN (10A), the long PS (15A),
// the clock's date, slow labelling's other variants, the other networks'
// AFs, mapped frequencies and linkage, and the block error rate.

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "common/Clock.h"
#include "common/Cp1252.h"
#include "rds/RdsDecoder.h"
#include "rds/RdsTables.h"

namespace farlo {

namespace {

constexpr std::int64_t kUnixDayOfMjd0 = -40587;  // MJD 40587 is 1970-01-01
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr char kEnDash = '\x96';  // Windows-1252

// A character from the air: 0 shows as a space.
std::uint8_t AirCharOf(std::uint8_t c) { return c == 0 ? static_cast<std::uint8_t>(' ') : c; }

bool AnyUnknownIn(const std::uint8_t* bytes, std::size_t count) {
  return std::find(bytes, bytes + count, kRdsUnknown) != bytes + count;
}

// The UTF-8 text of a Unicode buffer whose segments have arrived: up to a
// carriage return (or a 0), and only once every segment up to there has
// come; empty while the text is incomplete, and for bytes that are no text
// (control characters, broken UTF-8, a character cut by a missing segment).
std::string UnicodeText(const std::uint8_t* bytes, std::size_t length, std::uint64_t segments, std::size_t perSegment,
                        bool ucs2) {
  const std::size_t unit = ucs2 ? 2 : 1;
  std::size_t end = length;
  for (std::size_t i = 0; i + unit <= length; i += unit) {
    if (((segments >> (i / perSegment)) & 1) == 0) return {};  // not yet here
    const unsigned c = ucs2 ? (unsigned{bytes[i]} << 8) | bytes[i + 1] : bytes[i];
    if (c == 0x0D || c == 0) {
      end = i;
      break;
    }
  }
  std::string text;
  if (ucs2) {
    for (std::size_t i = 0; i + 1 < end; i += 2) {
      const char32_t c = (char32_t{bytes[i]} << 8) | bytes[i + 1];
      if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) return {};
      AppendUtf8(text, c);
    }
  } else {
    text.assign(reinterpret_cast<const char*>(bytes), end);
    if (ValidUtf8Prefix(text) != text.size()) return {};
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) return {};
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Stores four bytes at a segment of a Unicode buffer; a segment that comes
// with other bytes than before starts a new text.
bool StoreSegment(std::uint8_t* bytes, std::size_t length, auto& segments, std::size_t segment,
                  const std::uint8_t (&four)[4]) {
  using Bits = std::remove_reference_t<decltype(segments)>;
  const Bits bit = static_cast<Bits>(Bits{1} << segment);
  std::uint8_t* at = bytes + segment * 4;
  if ((segments & bit) != 0) {
    if (std::equal(four, four + 4, at)) return false;
    std::fill(bytes, bytes + length, std::uint8_t{0});
    segments = 0;
  }
  std::copy(four, four + 4, at);
  segments = static_cast<Bits>(segments | bit);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Block error rate

void CRdsDecoder::CountLostGroup() {
  EndGroup();
  EndBlerGroup(4);
}

void CRdsDecoder::EndBlerGroup(std::uint32_t lost) {
  RdsSentExtras& x = m_state.extras;
  m_blerReceived = 0;
  // The oldest group leaves the window (a 0 while it is not yet full).
  x.blerSum = x.blerSum - x.blerLost[x.blerNext] + lost;
  x.blerLost[x.blerNext] = static_cast<std::uint8_t>(lost);
  x.blerNext = x.blerNext + 1 == kBlerGroups ? 0 : x.blerNext + 1;
  if (x.blerGroups < kBlerGroups) ++x.blerGroups;
}

// ---------------------------------------------------------------------------
// Slow labelling, clock date

std::uint32_t CRdsDecoder::DecodeSlowLabellingExtras(int variant) {
  RdsSentExtras& x = m_state.extras;
  std::uint32_t flags = 0;
  const auto la = static_cast<std::uint8_t>(m_cHigh >> 7);
  if (la != x.linkageActuator) {
    x.linkageActuator = la;
    flags = rdsflag::kExtras;
  }
  const std::int32_t twelve = ((m_cHigh & 15) << 8) | m_cLow;
  std::int32_t* field = nullptr;
  switch (variant) {
    case 0: {
      const auto paging = static_cast<std::uint8_t>(m_cHigh & 15);
      if (paging != x.paging) {
        x.paging = paging;
        flags = rdsflag::kExtras;
      }
      break;
    }
    case 1:
      field = &x.tmcId;
      break;
    case 2:
      field = &x.pagingId;
      break;
    case 6:
      field = &x.broadcasterBits;
      break;
    case 7:
      field = &x.ewsChannel;
      break;
    default:
      break;
  }
  if (field != nullptr && *field != twelve) {
    *field = twelve;
    flags = rdsflag::kExtras;
  }
  return flags;
}

void CRdsDecoder::SetClockDate(std::int64_t mjd, int utcHour, int utcMinute, int signedHalfHours) {
  RdsSentExtras& x = m_state.extras;
  const std::int64_t local =
      (mjd + kUnixDayOfMjd0) * 86400 + utcHour * 3600 + utcMinute * 60 + std::int64_t{signedHalfHours} * 1800;
  const DateTime d = UnixToDateTime(local);
  std::int64_t days = local / 86400;
  if (local % 86400 < 0) --days;
  const auto weekday = static_cast<std::size_t>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
  char buf[40];
  const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %s", d.year, d.month, d.day, kWeekdays[weekday]);
  x.ctMjd = static_cast<std::int32_t>(mjd);
  x.ctDateText.assign(buf, static_cast<std::size_t>(n));
}

// ---------------------------------------------------------------------------
// Open data applications

std::uint32_t CRdsDecoder::DecodeOdaAnnouncement() {
  if (!m_haveBlockC) return 0;
  RdsSentExtras& x = m_state.extras;
  const auto aid = static_cast<std::uint16_t>((m_dHigh << 8) | m_dLow);
  const auto message = static_cast<std::uint16_t>((m_cHigh << 8) | m_cLow);
  // Bits 4-0 of block B: the group type code and version of the group that
  // carries the application; 31 tells of a temporary fault.
  auto groupCode = static_cast<std::uint8_t>((m_group.bit4 << 4) | m_group.address);
  if (groupCode == 31) groupCode = 0;
  if (aid == 0) return 0;
  // A group with a use of its own cannot carry an application: damaged, or
  // a mistake of the station's; believed it would misread that group.
  if (groupCode != 0 && !IsOdaGroup(groupCode)) return 0;

  auto it = std::find_if(x.apps.begin(), x.apps.end(), [&](const RdsOdaApp& a) { return a.aid == aid; });
  bool changed = false;
  if (it == x.apps.end()) {
    if (x.apps.size() >= kOdaAppCount) return 0;
    x.apps.push_back(RdsOdaApp{aid, groupCode, message});
    it = x.apps.end() - 1;
    changed = true;
  } else if (it->message != message || (groupCode != 0 && it->groupCode != groupCode)) {
    if (groupCode != 0) it->groupCode = groupCode;
    it->message = message;
    changed = true;
  }
  if (aid == kAidErt) x.ertUtf8Coding = (message & 1) != 0;
  if (aid == kAidTmc || aid == kAidTmcOld) {
    const int tmcVariant = message >> 14;
    const std::int32_t six = (message >> 6) & 63;
    if (tmcVariant == 0 && six != x.tmcLtn) {
      x.tmcLtn = six;
      changed = true;
    } else if (tmcVariant == 1 && six != x.tmcSid) {
      x.tmcSid = six;
      changed = true;
    }
  }
  return changed ? rdsflag::kExtras : 0;
}

std::uint32_t CRdsDecoder::DecodeOdaGroup() {
  const auto code = static_cast<std::uint8_t>(m_group.groupType * 2 + m_group.version);
  const RdsSentExtras& x = m_state.extras;
  std::uint16_t aid = 0;
  for (const RdsOdaApp& a : x.apps) {
    if (a.groupCode == code) {
      aid = a.aid;
      break;
    }
  }
  // 8A is TMC's group unless another application has been announced in it.
  if (aid == 0 && code == 16) aid = kAidTmc;
  switch (aid) {
    case kAidRtPlus:
      return DecodeRtPlus();
    case kAidErt:
      return DecodeErt();
    case kAidTmc:
    case kAidTmcOld:
      return code == 16 ? DecodeTmc() : 0;
    default:
      return 0;
  }
}

std::uint32_t CRdsDecoder::DecodeRtPlus() {
  if (!m_haveBlockC) return 0;
  RdsSentExtras& x = m_state.extras;
  std::uint32_t flags = 0;
  const std::uint8_t toggle = m_group.bit4;
  const std::uint8_t running = m_group.bit3;
  if (x.rtPlusToggle != kRdsUnknown && toggle != x.rtPlusToggle) x.rtPlusTags.clear();  // a new item
  if (toggle != x.rtPlusToggle || running != x.rtPlusRunning) flags = rdsflag::kExtras;
  x.rtPlusToggle = toggle;
  x.rtPlusRunning = running;

  const unsigned c = (unsigned{m_cHigh} << 8) | m_cLow;
  const unsigned d = (unsigned{m_dHigh} << 8) | m_dLow;
  const RdsRtPlusTag tags[2] = {
      {static_cast<std::uint8_t>(((m_group.address & 7u) << 3) | (c >> 13)), static_cast<std::uint8_t>((c >> 7) & 63),
       static_cast<std::uint8_t>(((c >> 1) & 63) + 1), true},
      {static_cast<std::uint8_t>(((c & 1u) << 5) | (d >> 11)), static_cast<std::uint8_t>((d >> 5) & 63),
       static_cast<std::uint8_t>((d & 31) + 1), true}};
  for (const RdsRtPlusTag& tag : tags) {
    // Type 0 fills an unused slot; a stretch beyond 64 characters is none.
    if (tag.contentType == 0 || tag.start + tag.length > kRtLength) continue;
    auto it = std::find_if(x.rtPlusTags.begin(), x.rtPlusTags.end(),
                           [&](const RdsRtPlusTag& t) { return t.contentType == tag.contentType; });
    if (it != x.rtPlusTags.end()) {
      *it = tag;
    } else if (x.rtPlusTags.size() < kRtPlusTagCount) {
      x.rtPlusTags.push_back(tag);
    }
  }
  return flags | ApplyRtPlus();
}

void CRdsDecoder::RtPlusOnNewText() {
  auto& tags = m_state.extras.rtPlusTags;
  tags.erase(std::remove_if(tags.begin(), tags.end(), [](const RdsRtPlusTag& t) { return !t.sinceRt; }), tags.end());
}

std::uint32_t CRdsDecoder::ApplyRtPlus() {
  RdsSentExtras& x = m_state.extras;
  if (x.rtPlusTags.empty() && x.rtPlusItems.empty()) return 0;
  const RdsStationState& s = m_state;
  // The text ends at its carriage return, or at 64 (2A) or 32 (2B)
  // characters: a tag that reaches beyond is never shown.
  const std::size_t length = s.rtVersion == 1 ? kRtLength / 2 : kRtLength;
  const auto cr = std::find(s.rt.begin(), s.rt.begin() + static_cast<std::ptrdiff_t>(length), std::uint8_t{0x0D});
  const auto end = static_cast<std::size_t>(cr - s.rt.begin());

  std::vector<RdsRtPlusItem> items;
  items.reserve(kRtPlusTagCount);
  for (const RdsRtPlusTag& tag : x.rtPlusTags) {
    if (tag.start + tag.length > end) continue;
    const std::uint8_t* from = s.rt.data() + tag.start;
    // Characters not yet received: the tag waits for its text.
    if (std::find(from, from + tag.length, kRdsUnknown) != from + tag.length) continue;
    RdsRtPlusItem item{tag.contentType, {}};
    AppendRdsText(from, tag.length, false, false, false, item.text);
    const auto first = item.text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    item.text.erase(0, first);
    item.text.erase(item.text.find_last_not_of(' ') + 1);
    items.push_back(std::move(item));
  }
  std::sort(items.begin(), items.end(),
            [](const RdsRtPlusItem& a, const RdsRtPlusItem& b) { return a.contentType < b.contentType; });
  if (items == x.rtPlusItems) return 0;
  x.rtPlusItems = std::move(items);

  const RdsRtPlusItem* title = nullptr;
  const RdsRtPlusItem* artist = nullptr;
  for (const RdsRtPlusItem& item : x.rtPlusItems) {
    if (item.contentType == 1) title = &item;
    if (item.contentType == 4) artist = &item;
  }
  x.rtPlusText.clear();
  if (title != nullptr && artist != nullptr) {
    x.rtPlusText = artist->text + ' ' + kEnDash + ' ' + title->text;
  } else {
    for (const RdsRtPlusItem& item : x.rtPlusItems) {
      if (!x.rtPlusText.empty()) x.rtPlusText += "; ";
      x.rtPlusText += RtPlusContentName(item.contentType) + ": " + item.text;
    }
  }
  return rdsflag::kExtras;
}

std::uint32_t CRdsDecoder::DecodeErt() {
  if (!m_haveBlockC) return 0;
  RdsSentExtras& x = m_state.extras;
  const std::size_t segment = (std::size_t{m_group.bit4} << 4) | m_group.address;
  const std::uint8_t four[4] = {m_cHigh, m_cLow, m_dHigh, m_dLow};
  if (!StoreSegment(x.ert.data(), x.ert.size(), x.ertSegments, segment, four)) return 0;
  std::string text = UnicodeText(x.ert.data(), x.ert.size(), x.ertSegments, 4, !x.ertUtf8Coding);
  if (text.empty() || text == x.ertUtf8) return 0;
  x.ertUtf8 = std::move(text);
  return rdsflag::kExtras;
}

std::uint32_t CRdsDecoder::DecodeTmc() {
  RdsSentExtras& x = m_state.extras;
  if (m_group.bit4 == 0) {
    // A user message: a single group (F set), or the first group of several.
    if (m_group.bit3 != 0 || (m_haveBlockC && (m_cHigh & 0x80) != 0)) {
      ++x.tmcMessages;
      return rdsflag::kExtras;
    }
    return 0;
  }
  // Tuning information; variants 4 and 5 carry the provider's name.
  const int variant = m_group.address;
  if ((variant != 4 && variant != 5) || !m_haveBlockC) return 0;
  const std::size_t pos = static_cast<std::size_t>(variant - 4) * 4;
  const std::uint8_t four[4] = {AirCharOf(m_cHigh), AirCharOf(m_cLow), AirCharOf(m_dHigh), AirCharOf(m_dLow)};
  if (std::any_of(four, four + 4, [](std::uint8_t b) { return b < 0x20; })) return 0;
  std::copy(four, four + 4, x.tmcProvider.begin() + static_cast<std::ptrdiff_t>(pos));
  x.tmcProviderSegments = static_cast<std::uint8_t>(x.tmcProviderSegments | (1u << (variant - 4)));
  if (x.tmcProviderSegments != 3) return 0;
  std::string text;
  AppendRdsText(x.tmcProvider.data(), x.tmcProvider.size(), false, false, false, text);
  if (text == x.tmcProviderText) return 0;
  x.tmcProviderText = std::move(text);
  return rdsflag::kExtras;
}

// ---------------------------------------------------------------------------
// PTYN, long PS

std::uint32_t CRdsDecoder::DecodePtyn() {
  if (!m_haveBlockC) return 0;
  RdsSentExtras& x = m_state.extras;
  const std::uint8_t four[4] = {AirCharOf(m_cHigh), AirCharOf(m_cLow), AirCharOf(m_dHigh), AirCharOf(m_dLow)};
  // Control bytes are no name: the segment is damaged or not text. A
  // carriage return ends a shorter name, as in RadioText.
  if (std::any_of(four, four + 4, [](std::uint8_t b) { return b < 0x20 && b != 0x0D; })) return 0;
  std::uint32_t flags = 0;
  if (m_group.bit4 != x.ptynAbFlag) {
    // A new name: the old one is gone.
    x.ptynAbFlag = m_group.bit4;
    x.ptyn.fill(kRdsUnknown);
    if (!x.ptynText.empty()) flags = rdsflag::kExtras;
    x.ptynText.clear();
  }
  const std::size_t pos = (m_group.address & 1u) * 4u;
  std::copy(four, four + 4, x.ptyn.begin() + static_cast<std::ptrdiff_t>(pos));
  if (AnyUnknownIn(x.ptyn.data(), x.ptyn.size())) return flags;
  const auto end = std::find(x.ptyn.begin(), x.ptyn.end(), std::uint8_t{0x0D});
  if (std::all_of(x.ptyn.begin(), end, [](std::uint8_t b) { return b == ' '; })) return flags;
  std::string text;
  const auto length = static_cast<std::size_t>(end - x.ptyn.begin());
  AppendRdsText(x.ptyn.data(), length, false, false, false, text);
  text.append(x.ptyn.size() - length, ' ');  // eight characters, as the PS
  if (text == x.ptynText) return flags;
  x.ptynText = std::move(text);
  return rdsflag::kExtras;
}

std::uint32_t CRdsDecoder::DecodeLongPs() {
  if (!m_haveBlockC) return 0;
  RdsSentExtras& x = m_state.extras;
  const std::uint8_t four[4] = {m_cHigh, m_cLow, m_dHigh, m_dLow};
  if (!StoreSegment(x.longPs.data(), x.longPs.size(), x.longPsSegments, m_group.address & 7u, four)) return 0;
  std::string text = UnicodeText(x.longPs.data(), x.longPs.size(), x.longPsSegments, 4, false);
  if (text.empty() || text == x.longPsUtf8) return 0;
  x.longPsUtf8 = std::move(text);
  return rdsflag::kExtras;
}

// ---------------------------------------------------------------------------
// Other networks

std::uint32_t CRdsDecoder::DecodeEonExtras(std::size_t index, int variant) {
  RdsEonExtras& e = m_state.extras.eon[index];
  if (variant == 4) {
    std::uint32_t bits = 0;
    for (std::uint8_t code : {m_cHigh, m_cLow}) {
      if (!IsAfFrequency(code) || e.afCodes.size() >= kEonAfCount) continue;
      if (std::find(e.afCodes.begin(), e.afCodes.end(), code) != e.afCodes.end()) continue;
      e.afCodes.push_back(code);
      bits = eonfield::kAf;
    }
    return bits;
  }
  if (variant == 12) {
    const auto linkage = static_cast<std::uint16_t>((m_cHigh << 8) | m_cLow);
    if (e.hasLinkage && e.linkage == linkage) return 0;
    e.hasLinkage = true;
    e.linkage = linkage;
    return eonfield::kLinkage;
  }
  // 5 to 8: a mapped FM frequency; 9: a mapped LF/MF frequency.
  const bool lfMf = variant == 9;
  if (!IsAfFrequency(m_cHigh)) return 0;
  if (lfMf ? LfMfKhz(m_cLow) == 0 : !IsAfFrequency(m_cLow)) return 0;
  const RdsEonMapping m{m_cHigh, m_cLow, lfMf, static_cast<std::uint8_t>(variant)};
  // Variants 6 to 8 carry the second to fourth frequency of a network on one
  // tuning frequency; each is kept as first heard, as the tuning slots are.
  for (const RdsEonMapping& have : e.mappings) {
    if (have.tuning == m.tuning && have.variant == m.variant) return 0;
  }
  if (e.mappings.size() >= kEonMappingCount) return 0;
  e.mappings.push_back(m);
  return eonfield::kMappedFrequency;
}

}  // namespace farlo
