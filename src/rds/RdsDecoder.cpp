#include "rds/RdsDecoder.h"

#include <algorithm>
#include <cstdio>

#include "rds/FrequencyText.h"
#include "rds/RdsTables.h"

namespace farlo {

namespace {

IRdsNotifications& NoNotifications() {
  static IRdsNotifications instance;
  return instance;
}
IRdsTimers& NoTimers() {
  static IRdsTimers instance;
  return instance;
}
IRdsAlarm& NoAlarm() {
  static IRdsAlarm instance;
  return instance;
}
const ICountryIdentification& NoCountry() {
  static const ICountryIdentification instance;
  return instance;
}
const ITunerSource& NoTuner() {
  static const ITunerSource instance;
  return instance;
}
const IClock& SystemClock() {
  static const CSystemClock instance;
  return instance;
}

void AssignDigit(std::string& text, std::uint8_t value) { text.assign(1, static_cast<char>('0' + value)); }

// "%02d %02d:%02d" of a programme item number.
void AssignPinText(std::string& text, unsigned day, unsigned hour, unsigned minute) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%02u %02u:%02u", day, hour, minute);
  text.assign(buf, static_cast<std::size_t>(n));
}

// How far the date of a clock-time group may lie from the receive date. A
// transmitter's clock may be off by a day (a local date sent as UTC, a log
// whose stamps are local time), but a date days away is no clock at all: it
// is text or data that passed the check word in a damaged group (a 4A whose
// blocks C and D are really text gives a date in 1886).
constexpr std::int64_t kCtDateWindowSeconds = 3 * 86400;
// Without a receive date to compare with (a replay of a log without time
// stamps, started at the default 1970), only dates of the RDS era count.
constexpr int kFirstRdsYear = 1985;
constexpr int kLastPlausibleYear = 2099;
constexpr std::int64_t kUnixDayOfMjd0 = -40587;  // MJD 40587 is 1970-01-01

bool AnyKnown(const std::uint8_t* bytes, std::size_t count) {
  return std::any_of(bytes, bytes + count, [](std::uint8_t b) { return b != kRdsUnknown; });
}

bool AnyUnknown(const std::uint8_t* bytes, std::size_t count) {
  return std::any_of(bytes, bytes + count, [](std::uint8_t b) { return b == kRdsUnknown; });
}

// A character from the air: 0 shows as a space, so it is kept as one and a
// repeated 0 compares equal to what is stored.
std::uint8_t AirChar(std::uint8_t c) { return c == 0 ? static_cast<std::uint8_t>(' ') : c; }

}  // namespace

CRdsDecoder::CRdsDecoder(const RdsDecoderLinks& links) {
  SetLinks(links);
  m_validityOn.store(m_settings.validityOn, std::memory_order_relaxed);
  Initialise(ClearNotice::kQuiet);
}

void CRdsDecoder::SetLinks(const RdsDecoderLinks& links) {
  m_notify = links.notifications ? links.notifications : &NoNotifications();
  m_timers = links.timers ? links.timers : &NoTimers();
  m_alarm = links.alarm ? links.alarm : &NoAlarm();
  m_country = links.country ? links.country : &NoCountry();
  m_tuner = links.tuner ? links.tuner : &NoTuner();
  m_clock = links.clock ? links.clock : &SystemClock();
}

// ---------------------------------------------------------------------------
// Producer side

bool CRdsDecoder::PushBlock(std::uint8_t blockIndex, std::uint32_t word) {
  if (blockIndex < 1 || blockIndex > 4) return false;
  if (m_validityOn.load(std::memory_order_relaxed) <= 0) return false;
  // A block that does not follow the last one starts a new group, also when
  // that group lost its A.
  if (blockIndex == 1 || blockIndex <= m_lastPushed) m_droppingGroup = false;
  m_lastPushed = blockIndex;
  if (m_droppingGroup) return false;
  if (!m_queue.TryPush(RdsBlock{blockIndex, word & 0xFFFFu})) {
    m_droppingGroup = true;
    m_lostGroups.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  m_notify->OnBlockQueued(blockIndex);
  return true;
}

bool CRdsDecoder::PushGroup(const std::array<std::uint16_t, 4>& words, const std::array<bool, 4>& delivered) {
  if (m_validityOn.load(std::memory_order_relaxed) <= 0) return false;
  std::array<RdsBlock, 4> blocks;
  std::size_t count = 0;
  for (std::size_t i = 0; i < 4; ++i)
    if (delivered[i]) blocks[count++] = RdsBlock{static_cast<std::uint8_t>(i + 1), words[i]};
  if (count == 0) return false;
  m_droppingGroup = false;
  m_lastPushed = blocks[count - 1].index;
  if (!m_queue.TryPushAll(blocks.data(), count)) {
    m_lostGroups.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) m_notify->OnBlockQueued(blocks[i].index);
  return true;
}

// ---------------------------------------------------------------------------
// Decoding

std::uint32_t CRdsDecoder::DecodeNextBlock() {
  RdsBlock block;
  if (!m_queue.TryPop(block)) return 0;
  ++m_blocksTaken;
  return DecodeBlock(block.index, block.word);
}

std::uint32_t CRdsDecoder::DecodeBlock(std::uint8_t blockIndex, std::uint32_t word) {
  if (m_settings.validityOn <= 0) return 0;  // decoding is switched off
  if (m_blocksSinceRepeat <= kMaxBlocksBetweenRepeats) ++m_blocksSinceRepeat;
  CountBlock(blockIndex);
  word &= 0xFFFFu;
  switch (blockIndex) {
    case 1:
      // A new group begins: blocks C and D may only follow its own block B.
      m_haveGroup = false;
      m_haveBlockC = false;
      TakeBlockA(word);
      return m_state.pi != kNoPi ? IdentificationStep() : 0;
    case 2: {
      m_haveGroup = false;
      m_haveBlockC = false;
      std::uint32_t flags = 0;
      if (m_pendingPi != kNoPi) {
        // Block B right behind its A: the A was real, and its PI counts.
        const std::uint32_t pi = m_pendingPi;
        m_pendingPi = kNoPi;
        if (ValidatePi(pi, false)) flags |= AdoptedFlags();
      }
      if (m_state.pi == kNoPi) return flags;
      SplitGroupContext(word);
      m_haveGroup = true;
      return flags | BlockBUpdates(word);
    }
    case 3: {
      m_pendingPi = kNoPi;
      if (m_state.pi == kNoPi || !m_haveGroup) return 0;
      m_cHigh = static_cast<std::uint8_t>(word >> 8);
      m_cLow = static_cast<std::uint8_t>(word & 0xFF);
      m_haveBlockC = true;
      if (m_group.groupType == 0 && m_group.version == 0) return DecodeAf(m_cHigh, m_cLow);
      if ((m_group.groupType == 14 || m_group.groupType == 15) && m_group.version == 1) {
        // Block C' repeats the PI, behind the valid B of its own group, so
        // it counts at once. Should it complete the repetitions of a new PI,
        // that PI is adopted here just as at block B.
        if (ValidatePi(word, true)) return AdoptedFlags();
        return IdentificationStep();
      }
      return 0;
    }
    case 4: {
      m_pendingPi = kNoPi;
      if (m_state.pi == kNoPi || !m_haveGroup) return 0;
      m_dHigh = static_cast<std::uint8_t>(word >> 8);
      m_dLow = static_cast<std::uint8_t>(word & 0xFF);
      std::uint32_t flags = 0;
      switch (m_group.groupType) {
        case 0:
          flags = DecodePs();
          break;
        case 1:
          flags = DecodeProgrammeItem();
          break;
        case 2:
          flags = DecodeRt();
          break;
        case 3:
          flags = m_group.version == 0 ? DecodeOdaAnnouncement() : DecodeOdaGroup();
          break;
        case 4:
          if (m_group.version == 1) {
            flags = DecodeOdaGroup();
          } else if (m_haveBlockC) {
            flags = DecodeCt();
          }
          break;
        case 10:
          flags = m_group.version == 0 ? DecodePtyn() : DecodeOdaGroup();
          break;
        case 14:
          if (m_group.version == 0) flags = DecodeEon();
          break;
        case 15:
          if (m_group.version == 1) {
            // Fast basic tuning: block D repeats the layout of block B.
            SplitGroupContext(word);
            flags = BlockBUpdates(word);
          } else {
            flags = DecodeLongPs();
          }
          break;
        default:
          // 5 to 9, 11 to 13: open data applications (or their old uses).
          flags = DecodeOdaGroup();
          break;
      }
      m_haveGroup = false;
      m_haveBlockC = false;
      return flags;
    }
    default:
      return 0;
  }
}

// A dead input (a demodulator clocking without a signal, its data line at
// one level with rare flips) is full of low-weight windows, and some of them
// are valid A blocks: PI 4120 has only three bits set with its check word,
// so the same false PI turns up again and again. So the PI of an A block is
// held until the next block: only when that is its own B, in sequence, does
// the PI count as a repetition (ValidatePi). An A whose B did not follow
// counts for nothing, but one with the current PI still keeps the station.
void CRdsDecoder::TakeBlockA(std::uint32_t word) {
  m_pendingPi = kNoPi;
  if (word < 0x1000) return;
  if (word == m_state.pi) KeepStation();
  m_pendingPi = word;
}

void CRdsDecoder::KeepStation() {
  m_state.frequencyAtPi = TunerKhz();
  m_timers->Arm(RdsTimerId::ValidityOff, ValidityOffMs());
}

std::uint32_t CRdsDecoder::AdoptedFlags() {
  m_alarm->Start(m_state.piText);
  return rdsflag::kNewPi | IdentificationStep();
}

bool CRdsDecoder::ValidatePi(std::uint32_t word, bool keepStation) {
  if (word < 0x1000) return false;
  const auto validityOn = static_cast<std::uint32_t>(std::max<std::int32_t>(m_settings.validityOn, 1));
  RdsStationState& s = m_state;
  // Repetitions are in a row only when close together: a false A with its B
  // is rare even in a dead input, so its repetitions lie thousands of blocks
  // apart, while a station's lie a few groups apart even through heavy noise.
  const bool inRow = word == s.lastPi && m_blocksSinceRepeat <= kMaxBlocksBetweenRepeats;
  if (inRow || s.repeatCount == 0) {
    s.repeatCount = std::min(s.repeatCount + 1, validityOn);
  } else {
    s.repeatCount = 1;
  }
  s.lastPi = word;
  m_blocksSinceRepeat = 0;

  bool adopted = false;
  if (s.repeatCount >= validityOn && word != s.pi) {
    if (s.pi != kNoPi) {
      const std::uint32_t repeats = s.repeatCount;
      m_notify->OnStationLost();
      // The blocks still queued came in behind this one: they are the new
      // station's, so the clear keeps them.
      ClearStation(ClearWhen::kIfReceived, ClearNotice::kSend, false);
      // The clear forgot the repetitions of this PI; they still count, and a
      // station is held, so the next clear must not be skipped.
      s.lastPi = word;
      s.repeatCount = repeats;
    }
    s.pi = word;
    s.piText = PiText(word);
    m_sharedPi.store(word, std::memory_order_release);
    adopted = true;
  }
  if (word == s.pi && (keepStation || adopted)) KeepStation();
  return adopted;
}

std::uint32_t CRdsDecoder::IdentificationStep() {
  RdsStationState& s = m_state;
  std::uint8_t candidate = 0;
  if (s.pi != kNoPi) candidate = 1;
  if (s.ctSign == '+' || s.ctSign == '-') candidate = 2;
  if (s.ecc != kRdsUnknown) candidate = 3;
  if (candidate <= s.identificationLevel) return 0;
  std::string text = m_country->CountryText(s, candidate, m_settings);
  // An empty guess leaves the previous one standing; the next block tries again.
  if (text.empty()) return 0;
  s.countryText = std::move(text);
  static constexpr const char* kBasedOn[] = {"", "PI", "CT", "ECC"};
  s.basedOn = kBasedOn[candidate];
  s.identificationLevel = candidate;
  return rdsflag::kCountry;
}

void CRdsDecoder::SplitGroupContext(std::uint32_t word) {
  m_group.segment = static_cast<std::uint8_t>(word & 3);
  m_group.bit2 = static_cast<std::uint8_t>((word >> 2) & 1);
  m_group.bit3 = static_cast<std::uint8_t>((word >> 3) & 1);
  m_group.bit4 = static_cast<std::uint8_t>((word >> 4) & 1);
  m_group.version = static_cast<std::uint8_t>((word >> 11) & 1);
  m_group.groupType = static_cast<std::uint8_t>((word >> 12) & 15);
  m_group.address = static_cast<std::uint8_t>(word & 15);
}

std::uint32_t CRdsDecoder::BlockBUpdates(std::uint32_t word) {
  RdsStationState& s = m_state;
  std::uint32_t flags = 0;
  // DI, MS and TA travel in groups 0A, 0B and 15B only.
  const bool basicTuning = m_group.groupType == 0 || (m_group.groupType == 15 && m_group.version == 1);

  if (basicTuning) {
    std::uint8_t& di = s.di[m_group.segment];
    if (di != m_group.bit2) {
      di = m_group.bit2;
      s.diText.assign(4, ' ');
      for (std::size_t i = 0; i < 4; ++i) {
        if (s.di[i] != kRdsUnknown) s.diText[i] = static_cast<char>('0' + s.di[i]);
      }
      flags |= rdsflag::kDi;
    }
    if (s.ms != m_group.bit3) {
      s.ms = m_group.bit3;
      AssignDigit(s.msText, s.ms);
      flags |= rdsflag::kMs;
    }
  }

  const auto pty = static_cast<std::uint8_t>((word >> 5) & 31);
  if (s.pty != pty) {
    s.pty = pty;
    s.ptyName = PtyName(pty, Rbds(), PtyForm::Long);
    flags |= rdsflag::kPty;
  }

  if (basicTuning && s.ta != m_group.bit4) {
    s.ta = m_group.bit4;
    AssignDigit(s.taText, s.ta);
    flags |= rdsflag::kTa;
  }

  const auto tp = static_cast<std::uint8_t>((word >> 10) & 1);
  if (s.tp != tp) {
    s.tp = tp;
    AssignDigit(s.tpText, tp);
    flags |= rdsflag::kTp;
  }
  return flags;
}

std::uint32_t CRdsDecoder::DecodeAf(std::uint8_t first, std::uint8_t second) {
  if (first == second) return 0;
  // Codes 250 to 255 announce LF/MF frequencies or are reserved: such a
  // pair carries no FM frequency and is ignored whole.
  if (first >= 250 || second >= 250) return 0;

  RdsStationState& s = m_state;
  s.afChangeBits = 0;
  bool mainChanged = false;
  std::uint64_t changedLists = 0;

  // Count the group for what it carries. A station sends each pair once per
  // cycle of its lists, so everything real has come twice after two cycles,
  // while a damaged group's false codes come once.
  const std::uint8_t codes[2] = {first, second};
  for (std::uint8_t code : codes) {
    if (IsAfFrequency(code) && s.afGroups[code] < 2) ++s.afGroups[code];
  }
  const bool heads = first >= 225 && first <= 249 && IsAfFrequency(second);
  if (heads && s.afHeadGroups[second] < 2) ++s.afHeadGroups[second];
  const bool pair = IsAfFrequency(first) && IsAfFrequency(second);
  bool pairConfirmed = false;
  if (pair) {
    const std::size_t slot = AfPairIndex(first, second);
    if (s.afPairsOnce[slot]) {
      s.afPairsTwice[slot] = true;
      pairConfirmed = true;
    } else {
      s.afPairsOnce[slot] = true;
    }
  }

  if (heads && s.afHeadGroups[second] >= 2) {
    // The pair heads a list whose tuning frequency is the second code.
    const bool known = std::any_of(s.afLists.begin(), s.afLists.end(),
                                   [&](const RdsAfList& l) { return l.tuningFrequency == second; });
    if (!known) {
      auto freeList = std::find_if(s.afLists.begin(), s.afLists.end(),
                                   [](const RdsAfList& l) { return l.tuningFrequency == kNoAfCode; });
      if (freeList != s.afLists.end()) {
        freeList->tuningFrequency = second;
        freeList->codes.Clear();
        freeList->codes.Add(second);
        // Pairs with this frequency that came twice before its list opened.
        for (std::uint32_t other = 1; other <= kAfFrequencyCodes; ++other) {
          if (other != second && s.afPairsTwice[AfPairIndex(second, other)]) freeList->codes.Add(other);
        }
        changedLists |= std::uint64_t{1} << (freeList - s.afLists.begin());
        if (s.tuningFrequency == kNoAfCode) {
          s.tuningFrequency = second;
          mainChanged = true;
        }
        const auto inUse = std::count_if(s.afLists.begin(), s.afLists.end(),
                                         [](const RdsAfList& l) { return l.tuningFrequency != kNoAfCode; });
        s.afMethod = inUse >= 2 ? 'B' : 'A';
      }
    }
  }

  for (std::uint8_t code : codes) {
    if (IsAfFrequency(code) && s.afGroups[code] >= 2 && s.afCodes.Add(code)) mainChanged = true;
  }
  // A code that is the tuning frequency of a list takes the other code of
  // the pair into that list, whichever comes first in the pair, once the
  // pair itself has come twice.
  for (int k = 0; k < 2 && pairConfirmed; ++k) {
    const std::uint8_t code = codes[k];
    const std::uint8_t other = codes[1 - k];
    for (std::size_t i = 0; i < s.afLists.size(); ++i) {
      if (s.afLists[i].tuningFrequency == code && s.afLists[i].codes.Add(other)) {
        changedLists |= std::uint64_t{1} << i;
      }
    }
  }

  if (!mainChanged && changedLists == 0) return 0;
  if (mainChanged) {
    s.afCodes.Sort();
    RebuildMainAfText();
    s.afChangeBits |= 1;
  }
  for (std::size_t i = 0; i < s.afLists.size(); ++i) {
    if ((changedLists & (std::uint64_t{1} << i)) == 0) continue;
    s.afLists[i].codes.Sort();
    RebuildAfListText(s.afLists[i]);
    // One list number fits the change bits; the last changed list is named.
    s.afChangeBits = (s.afChangeBits & 1) | static_cast<std::uint32_t>((i + 1) << 1);
  }
  return rdsflag::kAf;
}

void CRdsDecoder::RebuildMainAfText() {
  RdsStationState& s = m_state;
  s.afText.clear();
  for (std::uint32_t i = 0; i < s.afCodes.count; ++i) {
    if (IsAfFrequency(s.afCodes.codes[i])) AppendAfListText(s.afCodes.codes[i], s.afText);
  }
}

void CRdsDecoder::RebuildAfListText(RdsAfList& list) {
  if (list.codes.count < 2) return;
  list.text.clear();
  for (std::uint32_t i = 0; i < list.codes.count; ++i) AppendAfListText(list.codes.codes[i], list.text);
}

std::uint32_t CRdsDecoder::DecodePs() {
  RdsStationState& s = m_state;
  const std::size_t pos = 2u * m_group.segment;
  const std::uint8_t chars[2] = {AirChar(m_dHigh), AirChar(m_dLow)};
  bool changed = false;
  for (std::size_t k = 0; k < 2; ++k) {
    std::uint8_t& stored = s.ps[pos + k];
    if (stored == chars[k]) continue;
    if (stored != kRdsUnknown) {
      // The PS changed on air: the old name goes to the history and the
      // new one is collected afresh.
      RdsStationState::PushHistory(s.psHistory, s.psTime, s.psText);
      s.ps.fill(kRdsUnknown);
    }
    s.ps[pos + k] = chars[k];
    changed = true;
  }
  if (!changed) return 0;

  int knownSegments = 0;
  for (std::size_t i = 0; i < kPsLength; i += 2) {
    if (s.ps[i] != kRdsUnknown) ++knownSegments;
  }
  if (knownSegments == 1) s.psTime = NowText();
  if (m_settings.fullPs != 0 && AnyUnknown(s.ps.data(), s.ps.size())) return 0;
  BuildPsText(s.ps, m_settings.underlinePs != 0, s.psText);
  return rdsflag::kPs;
}

std::uint32_t CRdsDecoder::DecodeProgrammeItem() {
  RdsStationState& s = m_state;
  std::uint32_t flags = 0;
  const auto day = static_cast<std::uint8_t>(m_dHigh >> 3);
  const auto hour = static_cast<std::uint8_t>((m_dHigh & 7) * 4 + (m_dLow >> 6));
  const auto minute = static_cast<std::uint8_t>(m_dLow & 63);
  if (IsProgrammeItem(day, hour, minute) && (day != s.pinDay || hour != s.pinHour || minute != s.pinMinute)) {
    s.pinDay = day;
    s.pinHour = hour;
    s.pinMinute = minute;
    AssignPinText(s.pinText, day, hour, minute);
    flags |= rdsflag::kPin;
  }

  if (m_group.version == 0 && m_haveBlockC) {
    const int variant = (m_cHigh >> 4) & 7;  // bits 14-12 of block C
    if (variant == 0) {
      const std::uint8_t ecc = m_cLow;
      if (ecc != 0 && ecc != s.ecc) {
        s.ecc = ecc;
        // "%2X" written by hand: two characters, a blank for a leading zero.
        static constexpr char kHex[] = "0123456789ABCDEF";
        s.eccText.assign(2, ' ');
        if (ecc >= 0x10) s.eccText[0] = kHex[ecc >> 4];
        s.eccText[1] = kHex[ecc & 0xF];
        flags |= rdsflag::kEcc;
      }
    } else if (variant == 3) {
      const std::uint8_t lic = m_cLow;
      if (IsAcceptedLanguageCode(lic) && lic != s.lic) {
        s.lic = lic;
        s.languageText = LanguageName(lic);
        flags |= rdsflag::kLic;
      }
    }
    flags |= DecodeSlowLabellingExtras(variant);
  }
  return flags;
}

std::uint32_t CRdsDecoder::DecodeRt() {
  RdsStationState& s = m_state;
  const bool versionB = m_group.version == 1;
  if (!versionB && !m_haveBlockC) return 0;

  // A toggled A/B flag (or a change between 2A and 2B) starts a new text.
  if (m_group.bit4 != s.rtAbFlag || m_group.version != s.rtVersion) {
    if (!s.rtText.empty()) RdsStationState::PushHistory(s.rtHistory, s.rtTime, s.rtText, s.extras.rtPlusText);
    s.rtTime = NowText();
    s.rtAbFlag = m_group.bit4;
    s.rtVersion = m_group.version;
    s.rt.fill(kRdsUnknown);
    RtPlusOnNewText();
  }
  for (RdsRtPlusTag& tag : s.extras.rtPlusTags) tag.sinceRt = false;

  // 2A: four characters from blocks C and D per segment, 64 in all;
  // 2B: two characters from block D per segment, 32 in all.
  std::uint8_t chars[4];
  std::size_t count;
  if (versionB) {
    chars[0] = AirChar(m_dHigh);
    chars[1] = AirChar(m_dLow);
    count = 2;
  } else {
    chars[0] = AirChar(m_cHigh);
    chars[1] = AirChar(m_cLow);
    chars[2] = AirChar(m_dHigh);
    chars[3] = AirChar(m_dLow);
    count = 4;
  }
  const std::size_t pos = count * m_group.address;
  bool changed = false;
  for (std::size_t k = 0; k < count; ++k) {
    if (s.rt[pos + k] != chars[k]) {
      s.rt[pos + k] = chars[k];
      changed = true;
    }
  }
  const bool rtPlus = !s.extras.rtPlusTags.empty() || !s.extras.rtPlusItems.empty();
  if (!changed) return rtPlus ? ApplyRtPlus() : 0;
  RebuildRtText();
  return rdsflag::kRt | (rtPlus ? ApplyRtPlus() : 0);
}

void CRdsDecoder::RebuildRtText() {
  RdsStationState& s = m_state;
  const std::size_t length = s.rtVersion == 1 ? kRtLength / 2 : kRtLength;
  // Only a text with something besides spaces replaces the shown one.
  const bool content = std::any_of(s.rt.begin(), s.rt.begin() + static_cast<std::ptrdiff_t>(length),
                                   [](std::uint8_t b) { return b != ' ' && b != 0 && b != kRdsUnknown; });
  if (!content) return;
  BuildRtText(s.rt, length, m_settings.showCr != 0, m_settings.showLf != 0, s.rtText);
}

void CRdsDecoder::RebuildPsText() {
  RdsStationState& s = m_state;
  if (!AnyKnown(s.ps.data(), s.ps.size())) return;
  if (m_settings.fullPs != 0 && AnyUnknown(s.ps.data(), s.ps.size())) return;
  BuildPsText(s.ps, m_settings.underlinePs != 0, s.psText);
}

void CRdsDecoder::RebuildEonPsText(RdsEonEntry& entry) {
  BuildPsText(entry.ps, m_settings.underlineEonPs != 0, entry.psText);
}

std::uint32_t CRdsDecoder::DecodeCt() {
  RdsStationState& s = m_state;
  const int utcHour = (m_cLow & 1) * 16 + (m_dHigh >> 4);
  const int utcMinute = (m_dHigh & 15) * 4 + (m_dLow >> 6);
  const char sign = (m_dLow & 0x20) != 0 ? '-' : '+';
  const int offset = m_dLow & 31;  // half hours
  // The modified Julian day: bits 1-0 of block B above bits 15-1 of block C.
  const std::int64_t mjd = (std::int64_t{m_group.segment} << 15) | (((std::int64_t{m_cHigh} << 8) | m_cLow) >> 1);
  if (!IsPlausibleClockTime(mjd, utcHour, utcMinute, offset)) return 0;  // the last good time stays
  int minutes = utcHour * 60 + utcMinute + (sign == '-' ? -offset : offset) * 30;
  minutes = ((minutes % 1440) + 1440) % 1440;

  s.ctHour = static_cast<std::uint8_t>(minutes / 60);
  s.ctMinute = static_cast<std::uint8_t>(minutes % 60);
  s.ctSign = sign;
  s.ctOffset = static_cast<std::uint8_t>(offset);
  SetClockDate(mjd, utcHour, utcMinute, sign == '-' ? -offset : offset);

  char zone[24];
  if (offset % 2 == 0) {
    std::snprintf(zone, sizeof zone, "(UTC%c%1dh)", sign, offset / 2);
  } else {
    std::snprintf(zone, sizeof zone, "(UTC%c%1d.5h)", sign, offset / 2);
  }
  char buf[48];
  const int n = std::snprintf(buf, sizeof buf, "%02d:%02d LT %s", s.ctHour, s.ctMinute, zone);
  s.ctText.assign(buf, static_cast<std::size_t>(n));
  // The date only vouches for the group; every plausible 4A group is reported.
  return rdsflag::kCt;
}

std::uint32_t CRdsDecoder::DecodeEon() {
  RdsStationState& s = m_state;
  const std::uint32_t otherPi = (static_cast<std::uint32_t>(m_dHigh) << 8) | m_dLow;
  if (otherPi == 0) return 0;

  std::size_t index = kEonEntryCount;
  for (std::size_t i = 0; i < kEonEntryCount; ++i) {
    if (s.eon[i].pi == otherPi) {
      index = i;
      break;
    }
  }
  if (index == kEonEntryCount) {
    for (std::size_t i = 0; i < kEonEntryCount; ++i) {
      if (!s.eon[i].InUse()) {
        index = i;
        break;
      }
    }
  }
  if (index == kEonEntryCount) return 0;  // the table is full

  RdsEonEntry& e = s.eon[index];
  std::uint32_t bits = 0;
  if (e.pi != otherPi) {
    e.pi = otherPi;
    e.piText = PiText(otherPi);
    bits |= eonfield::kPi;
  }
  if (e.tp != m_group.bit4) {
    e.tp = m_group.bit4;
    AssignDigit(e.tpText, e.tp);
    bits |= eonfield::kTp;
  }

  if (m_haveBlockC) {
    const int variant = m_group.address;
    if (variant <= 3) {
      const std::size_t pos = 2u * static_cast<std::size_t>(variant);
      const std::uint8_t c0 = AirChar(m_cHigh), c1 = AirChar(m_cLow);
      if (e.ps[pos] != c0 || e.ps[pos + 1] != c1) {
        e.ps[pos] = c0;
        e.ps[pos + 1] = c1;
        RebuildEonPsText(e);
        bits |= eonfield::kPs;
      }
    } else if (variant >= 5 && variant <= 8) {
      // Mapped frequencies: C high is a tuning frequency of this station,
      // C low the matching frequency of the other network. Slots are never
      // overwritten.
      bits |= DecodeEonExtras(index, variant);
      if (IsAfFrequency(m_cHigh)) {
        std::size_t slot = kEonTuningCount;
        for (std::size_t i = 0; i < kEonTuningCount; ++i) {
          if (s.eonTuningCodes[i] == m_cHigh) {
            slot = i;
            break;
          }
        }
        if (slot == kEonTuningCount) {
          for (std::size_t i = 0; i < kEonTuningCount; ++i) {
            if (s.eonTuningCodes[i] == kNoAfCode) {
              slot = i;
              break;
            }
          }
        }
        if (slot != kEonTuningCount) {
          if (s.eonTuningCodes[slot] == kNoAfCode) {
            s.eonTuningCodes[slot] = m_cHigh;
            s.eonTuningTexts[slot] = EonFrequencyText(m_cHigh);
            bits |= eonfield::kTuningFrequency;
          }
          if (e.mappedCodes[slot] == kNoAfCode && IsAfFrequency(m_cLow)) {
            e.mappedCodes[slot] = m_cLow;
            e.mappedTexts[slot] = EonFrequencyText(m_cLow);
            bits |= eonfield::kMappedFrequency;
          }
        }
      }
    } else if (variant == 13) {
      const auto pty = static_cast<std::uint8_t>(m_cHigh >> 3);
      const auto ta = static_cast<std::uint8_t>(m_cLow & 1);
      if (pty != e.pty || ta != e.ta) {
        e.pty = pty;
        e.ta = ta;
        AssignDigit(e.taText, ta);
        e.ptyName = PtyName(pty, Rbds(), PtyForm::Short);
        bits |= eonfield::kPtyTa;
      }
    } else if (variant == 4 || variant == 9 || variant == 12) {
      bits |= DecodeEonExtras(index, variant);
    } else if (variant == 14) {
      const auto day = static_cast<std::uint8_t>(m_cHigh >> 3);
      const auto hour = static_cast<std::uint8_t>((m_cHigh & 7) * 4 + (m_cLow >> 6));
      const auto minute = static_cast<std::uint8_t>(m_cLow & 63);
      if (IsProgrammeItem(day, hour, minute) && (day != e.pinDay || hour != e.pinHour || minute != e.pinMinute)) {
        e.pinDay = day;
        e.pinHour = hour;
        e.pinMinute = minute;
        AssignPinText(e.pinText, day, hour, minute);
        bits |= eonfield::kPin;
      }
    }
  }

  s.eonLastIndex = static_cast<std::uint32_t>(index);
  s.eonChangeBits = bits;
  s.eonCount = static_cast<std::int32_t>(
      std::count_if(s.eon.begin(), s.eon.end(), [](const RdsEonEntry& x) { return x.InUse(); }));
  return bits != 0 ? rdsflag::kEon : 0;
}

// ---------------------------------------------------------------------------
// Clear, initialise, settings, retune, timer

void CRdsDecoder::Clear(ClearWhen when, ClearNotice notice) { ClearStation(when, notice, true); }

void CRdsDecoder::ClearStation(ClearWhen when, ClearNotice notice, bool emptyQueue) {
  const bool quiet = notice == ClearNotice::kQuiet;
  const bool force = when == ClearWhen::kAlways;
  if (m_state.repeatCount == 0 && !force) return;  // nothing received since the last clear
  if (!quiet) m_timers->Stop(RdsTimerId::ValidityOff);
  m_alarm->Stop();
  if (emptyQueue) m_queue.Clear();
  m_state.Clear();
  m_pendingPi = kNoPi;
  m_sharedPi.store(kNoPi, std::memory_order_release);
  if (quiet && !force) return;
  m_notify->OnStateCleared();
  m_notify->OnQualityZero();
  m_notify->OnQualityReset();
}

void CRdsDecoder::Initialise(ClearNotice notice) {
  m_state.repeatCount = 65535;
  Clear(ClearWhen::kIfReceived, notice);
}

void CRdsDecoder::ApplySettings(const RdsSettings& settings, bool activate) {
  m_settings = settings;
  m_validityOn.store(settings.validityOn, std::memory_order_relaxed);
  if (!activate) return;

  if (m_state.pi != kNoPi) m_timers->Arm(RdsTimerId::ValidityOff, ValidityOffMs());
  m_timers->Arm(RdsTimerId::Quality, static_cast<std::uint32_t>(std::max<std::int32_t>(settings.qualityInterval, 0)));
  if (settings.validityOn <= 0) {
    Clear(ClearWhen::kIfReceived);
    return;
  }

  RdsStationState& s = m_state;
  if (s.identificationLevel > 0) {
    // The guess is made again at its level; the new text replaces the old
    // even when empty (a country may just have been unflagged).
    s.countryText = m_country->CountryText(s, s.identificationLevel, m_settings);
  }
  if (s.pty != kRdsUnknown) s.ptyName = PtyName(s.pty, Rbds(), PtyForm::Long);
  RebuildRtText();
  RebuildPsText();
  for (RdsEonEntry& e : s.eon) {
    if (!e.InUse()) continue;
    if (AnyKnown(e.ps.data(), e.ps.size())) RebuildEonPsText(e);
    if (e.pty != kRdsUnknown) e.ptyName = PtyName(e.pty, Rbds(), PtyForm::Short);
  }
  m_notify->OnSettingsApplied();
}

bool CRdsDecoder::MayKeepAfterRetune() const {
  const RetuneKeepRules rules = m_tuner->KeepRules();
  if (!rules.keepRds || rules.tunerIsNone) return false;
  if (m_settings.validityOff < 60) return false;
  if (rules.autoLog || rules.autoDump) return false;
  const std::int64_t diff = static_cast<std::int64_t>(TunerKhz()) - m_state.frequencyAtPi;
  const std::int64_t window = static_cast<std::int64_t>(rules.keepRdsFreqDiff) * 25 + 25;
  return (diff < 0 ? -diff : diff) <= window;
}

void CRdsDecoder::OnValidityOffTimer() {
  if (m_settings.validityOff >= 60) return;  // 60 seconds or more: never
  m_notify->OnStationLost();
  Clear(ClearWhen::kAlways);
}

bool CRdsDecoder::IsPlausibleClockTime(std::int64_t mjd, int utcHour, int utcMinute, int halfHours) const {
  // Local offsets run from -12 h to +14 h; 28 half hours covers both ways.
  if (utcHour > 23 || utcMinute > 59 || halfHours > 28) return false;
  const std::int64_t sent = (mjd + kUnixDayOfMjd0) * 86400 + utcHour * 3600 + utcMinute * 60;
  const DateTime received = m_clock->Now().utc;
  if (received.year >= kFirstRdsYear) {
    const std::int64_t apart = sent - DateTimeToUnix(received);
    return (apart < 0 ? -apart : apart) <= kCtDateWindowSeconds;
  }
  const int year = UnixToDateTime(sent).year;
  return year >= kFirstRdsYear && year <= kLastPlausibleYear;
}

std::string CRdsDecoder::NowText() const { return CClockHelper(*m_clock).UtcTimeDot(); }

std::int32_t CRdsDecoder::TunerKhz() const {
  std::string text = m_tuner->FrequencyText();
  if (!m_khzKnown || text != m_khzText) {
    m_khz = FrequencyTextToKhz(text);
    m_khzText = std::move(text);
    m_khzKnown = true;
  }
  return m_khz;
}

std::uint32_t CRdsDecoder::ValidityOffMs() const {
  return static_cast<std::uint32_t>(std::max<std::int32_t>(m_settings.validityOff, 0)) * 1000u;
}

}  // namespace farlo
