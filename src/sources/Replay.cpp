#include "sources/Replay.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <istream>
#include <string>

#include "common/FixedColumns.h"
#include "geo/CountryTable.h"

namespace farlo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Some Windows tools start a text file with the UTF-8 byte order mark.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// True when the group line holds a character that a bit stream would not.
bool HasNonBitCharacter(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) { return c != '0' && c != '1' && !IsBlank(c) && c != '\r'; });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One block of four characters: hex digits or "----".
bool ReadBlock(std::string_view token, HexGroup& group, std::size_t block) {
  if (token == "----") return true;
  std::uint32_t word = 0;
  for (char c : token) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return false;
    word = (word << 4) | static_cast<std::uint32_t>(digit);
  }
  group.words[block] = static_cast<std::uint16_t>(word);
  group.received[block] = true;
  return true;
}

// A number of 1 to `most` digits at `pos`; moves pos past it.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t least, std::size_t most, int& value) {
  std::size_t n = 0;
  value = 0;
  while (pos < text.size() && IsDigit(text[pos]) && n < most) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++n;
  }
  return n >= least && (pos == text.size() || !IsDigit(text[pos]));
}

// What follows an "@": a date and time ("2019/05/04 20:15:21.79") fills the
// group's time; anything else (a counter) says nothing.
void ReadStamp(std::string_view stamp, HexGroup& group) {
  std::size_t pos = 0;
  DateTime t;
  if (!ReadNumber(stamp, pos, 4, 4, t.year) || pos >= stamp.size()) return;
  const char separator = stamp[pos];
  if (separator != '/' && separator != '-' && separator != '.') return;
  ++pos;
  if (!ReadNumber(stamp, pos, 1, 2, t.month) || pos >= stamp.size() || stamp[pos] != separator) return;
  ++pos;
  if (!ReadNumber(stamp, pos, 1, 2, t.day) || pos >= stamp.size()) return;
  if (stamp[pos] == 'T') {
    ++pos;
  } else {
    if (!IsBlank(stamp[pos])) return;
    while (pos < stamp.size() && IsBlank(stamp[pos])) ++pos;
  }
  if (!ReadNumber(stamp, pos, 1, 2, t.hour) || pos >= stamp.size() || stamp[pos] != ':') return;
  ++pos;
  if (!ReadNumber(stamp, pos, 2, 2, t.minute) || pos >= stamp.size() || stamp[pos] != ':') return;
  ++pos;
  if (!ReadNumber(stamp, pos, 2, 2, t.second)) return;
  double fraction = 0.0;
  if (pos < stamp.size() && (stamp[pos] == '.' || stamp[pos] == ',')) {
    ++pos;
    double scale = 0.1;
    const std::size_t first = pos;
    while (pos < stamp.size() && IsDigit(stamp[pos])) {
      fraction += scale * (stamp[pos] - '0');
      scale /= 10;
      ++pos;
    }
    if (pos == first) return;
  }
  if (pos != stamp.size()) return;  // more than a date and time: not one
  if (!IsCalendarDateTime(t)) {
    group.badTime = true;
    return;
  }
  group.hasTime = true;
  group.time = t;
  group.timeFraction = fraction;
}

}  // namespace

HexLineKind ReadHexLine(std::string_view line, HexGroup& group) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t pos = 0;
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  if (pos == line.size() || line[pos] == '%' || line[pos] == '#') return HexLineKind::kNote;

  // The end of a block: a blank, the end of the line or (after the last
  // block) the "@" of a stamp.
  const auto endsBlock = [line](std::size_t at, bool last) {
    return at == line.size() || IsBlank(line[at]) || (last && line[at] == '@');
  };
  HexGroup parsed;
  if (line.size() - pos >= 16 && endsBlock(pos + 16, true) && !IsBlank(line[pos + 4])) {
    // Written together: sixteen characters.
    for (std::size_t block = 0; block < 4; ++block) {
      if (!ReadBlock(line.substr(pos + 4 * block, 4), parsed, block)) return HexLineKind::kOther;
    }
    pos += 16;
  } else {
    for (std::size_t block = 0; block < 4; ++block) {
      while (pos < line.size() && IsBlank(line[pos])) ++pos;
      // Blocks are separated by blanks, so a fifth character sticking to one
      // (or a missing separator) makes the line something else.
      if (line.size() - pos < 4 || !endsBlock(pos + 4, block == 3)) return HexLineKind::kOther;
      if (!ReadBlock(line.substr(pos, 4), parsed, block)) return HexLineKind::kOther;
      pos += 4;
    }
  }
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  if (pos < line.size()) {
    if (line[pos] != '@') return HexLineKind::kOther;
    std::string_view stamp = line.substr(pos + 1);
    while (!stamp.empty() && IsBlank(stamp.front())) stamp.remove_prefix(1);
    while (!stamp.empty() && IsBlank(stamp.back())) stamp.remove_suffix(1);
    ReadStamp(stamp, parsed);
  }
  group = parsed;
  return HexLineKind::kGroup;
}

bool ParseHexGroup(std::string_view line, HexGroup& group) { return ReadHexLine(line, group) == HexLineKind::kGroup; }

ReplayInput DetectReplayInput(std::string_view head) {
  HexGroup group;
  std::size_t start = head.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
  while (start < head.size()) {
    const std::size_t end = head.find('\n', start);
    if (end == std::string_view::npos) {
      // A last line without a line break counts only when it is all there is
      // (a cut-off line of a longer input may look like anything).
      if (head.size() < kReplayChunkSize) {
        const std::string_view line = head.substr(start);
        if (ParseHexGroup(line, group) && HasNonBitCharacter(line)) return ReplayInput::kHex;
      }
      break;
    }
    const std::string_view line = head.substr(start, end - start);
    if (ParseHexGroup(line, group) && HasNonBitCharacter(line)) return ReplayInput::kHex;
    start = end + 1;
  }
  return ReplayInput::kBits;
}

RdsSettings DefaultReplaySettings() {
  RdsSettings settings;
  settings.countryString = kDefaultCountryGuessFlags;
  return settings;
}

// ---------------------------------------------------------------------------
// Timers and notifications

void CRdsReplay::CTimers::Arm(RdsTimerId id, std::uint32_t milliseconds) {
  if (id != RdsTimerId::ValidityOff) return;
  // 1.1875 ticks per millisecond, rounded up: the timer never fires early.
  const std::uint64_t ticks = (std::uint64_t{milliseconds} * 19 + 15) / 16;
  armed = true;
  period = std::max<std::uint64_t>(ticks, 1);
  due = (m_now != nullptr ? *m_now : 0) + period;
}

void CRdsReplay::CTimers::Stop(RdsTimerId id) {
  if (id == RdsTimerId::ValidityOff) armed = false;
}

void CRdsReplay::CNotifications::OnStationLost() {
  ++m_replay.m_stats.stationsLost;
  if (m_replay.m_observer != nullptr) m_replay.m_observer->OnStationLost(m_replay);
}

void CRdsReplay::CNotifications::OnQualityReset() { m_replay.m_sync.ResetQuality(); }

// ---------------------------------------------------------------------------

CRdsReplay::CRdsReplay(const ReplayOptions& options, IReplayObserver* observer)
    : m_observer(observer),
      m_lineTimes(options.lineTimes),
      m_clock(options.start, kRdsBitsPerTwoSeconds, 2),
      m_notifications(*this),
      m_decoder(RdsDecoderLinks{&m_notifications, &m_timers, nullptr, &m_country, nullptr, &m_clock}),
      m_sync(&m_decoder.SharedCurrentPi()) {
  m_timers.SetNow(&m_ticks);
  // As at the start of the serial port: the settings are copied, no timer
  // is armed until a PI arrives.
  m_decoder.ApplySettings(options.settings, false);
  m_line.reserve(kMaxHexLineLength);
}

void CRdsReplay::Advance(std::uint64_t ticks) {
  m_ticks += ticks;
  m_clock.AdvanceTicks(ticks);
  if (m_timers.armed && m_ticks >= m_timers.due) {
    // Fires once however far the clock jumped, as a window timer does; the
    // decoder may stop or re-arm it from inside.
    m_timers.due = m_ticks + m_timers.period;
    m_decoder.OnValidityOffTimer();
  }
}

std::uint32_t CRdsReplay::Decode(std::uint8_t index, std::uint32_t word) {
  ++m_stats.blocks;
  // Through the queue as live; decoded at once, since a clear (a new PI)
  // empties the queue.
  if (!m_decoder.PushBlock(index, word)) return 0;
  const std::uint32_t flags = m_decoder.DecodeNextBlock();
  ++m_stats.decodedBlocks;
  if (flags != 0 && m_observer != nullptr) m_observer->OnChange(*this, flags);
  return flags;
}

void CRdsReplay::TakeBit(unsigned bit) {
  ++m_stats.bits;
  Advance(1);
  const SyncedBlock block = m_sync.TakeBit(bit != 0 ? kModemRingOn : 0u);
  if (block.index != CBlockSync::kBlockNone) Decode(block.index, block.word);
}

void CRdsReplay::TakeBitText(std::string_view text) {
  m_stats.bytes += text.size();
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto takeChar = [this](char c) {
    if (c == '0' || c == '1') TakeBit(static_cast<unsigned>(c - '0'));
  };
  // Most of a bit stream is runs of '0' and '1' between block boundaries:
  // eight of them go to the synchroniser at once when no block can end and
  // no timer fire among them.
  while (end - p >= 8) {
    std::uint64_t chars = 0;
    for (int i = 0; i < 8; ++i) chars |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    if ((chars & 0xFEFEFEFEFEFEFEFEULL) == 0x3030303030303030ULL && m_sync.CanTakeEight() &&
        (!m_timers.armed || m_timers.due > m_ticks + 8)) {
      // The low bit of each character, the first character in bit 7.
      const auto bits = static_cast<std::uint8_t>(((chars & 0x0101010101010101ULL) * 0x8040201008040201ULL) >> 56);
      m_stats.bits += 8;
      Advance(8);
      m_sync.TakeEight(bits);
      p += 8;
      continue;
    }
    for (const char* const stop = p + 8; p < stop; ++p) takeChar(*p);
  }
  for (; p < end; ++p) takeChar(*p);
}

void CRdsReplay::MoveClockTo(const DateTime& time, double fraction) {
  // The stamp is when the group had arrived: its last block lands on it.
  const std::int64_t seconds = DateTimeToUnix(time);
  const double groupStart = fraction - static_cast<double>(kTicksPerGroup) / kRdsBitsPerSecond;
  const double ahead = static_cast<double>(seconds) - m_clock.UnixSeconds() + groupStart;
  // Forward, the ticks move too, so the validity-off timer sees the gap of
  // a log that paused. A stamp behind the clock (a log put together from
  // several sessions) sets the clock back; ticks never run backwards.
  if (ahead > 0.0) Advance(static_cast<std::uint64_t>(ahead * kRdsBitsPerSecond));
  m_clock.SetUnixSeconds(seconds, groupStart);
}

void CRdsReplay::TakeGroup(const HexGroup& group) {
  ++m_stats.groupLines;
  if (group.hasTime && m_lineTimes) {
    ++m_stats.timedLines;
    MoveClockTo(group.time, group.timeFraction);
  }
  // Each block at the moment its last bit would have arrived, as from the
  // bit stream of the same groups.
  const std::array<bool, 4> delivered = DeliveredBlocks(group);
  std::uint32_t flags = 0;
  bool any = false;
  for (std::size_t i = 0; i < 4; ++i) {
    Advance(kTicksPerBlock);
    if (delivered[i]) {
      flags |= Decode(static_cast<std::uint8_t>(i + 1), group.words[i]);
      any = true;
    } else if (group.received[i]) {
      ++m_stats.unsequencedBlocks;
    }
  }
  if (any) {
    m_decoder.EndGroup();
  } else {
    m_decoder.CountLostGroup();
  }
  if (m_observer != nullptr) m_observer->OnGroup(*this, group, flags);
}

std::array<bool, 4> DeliveredBlocks(const HexGroup& group) {
  std::array<bool, 4> delivered = group.received;
  if (!group.received[1]) delivered[2] = delivered[3] = false;
  return delivered;
}

void CRdsReplay::TakeHexText(std::string_view text) {
  m_stats.bytes += text.size();
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view part = text.substr(0, end);
    // A whole line inside the chunk is read where it lies, without a copy.
    if (end != std::string_view::npos && m_line.empty() && !m_lineTooLong && part.size() <= kMaxHexLineLength) {
      TakeHexLine(part, false);
      text.remove_prefix(end + 1);
      continue;
    }
    const std::size_t room = kMaxHexLineLength - m_line.size();
    if (part.size() > room) {
      m_line.append(part.data(), room);
      m_lineTooLong = true;
    } else {
      m_line.append(part.data(), part.size());
    }
    if (end == std::string_view::npos) return;
    EndHexLine();
    text.remove_prefix(end + 1);
  }
}

void CRdsReplay::EndHexText() {
  if (!m_line.empty() || m_lineTooLong) EndHexLine();
}

void CRdsReplay::EndHexLine() {
  TakeHexLine(m_line, m_lineTooLong);
  m_line.clear();
  m_lineTooLong = false;
}

void CRdsReplay::TakeHexLine(std::string_view line, bool tooLong) {
  const std::uint64_t number = ++m_stats.lines;
  if (number == 1 && line.starts_with(kUtf8Bom)) line.remove_prefix(kUtf8Bom.size());
  HexGroup group;
  const HexLineKind kind = tooLong ? HexLineKind::kOther : ReadHexLine(line, group);
  switch (kind) {
    case HexLineKind::kGroup:
      if (group.badTime && m_stats.badTimes++ == 0) m_stats.firstBadTimeLine = number;
      TakeGroup(group);
      break;
    case HexLineKind::kNote:
      ++m_stats.noteLines;
      break;
    case HexLineKind::kOther:
      if (m_stats.skippedLines++ == 0) m_stats.firstSkippedLine = number;
      break;
  }
}

ReplayInput CRdsReplay::Replay(std::istream& in, ReplayInput input) {
  std::string buffer(kReplayChunkSize, '\0');
  bool first = true;
  for (;;) {
    std::size_t count = 0;
    bool failed = false;
    try {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      count = static_cast<std::size_t>(in.gcount());
      failed = in.bad();
    } catch (const std::exception&) {
      // A stream set to throw; the default ones show a failure in bad().
      count = static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
      failed = true;
    }
    const std::string_view chunk(buffer.data(), count);
    if (first && input == ReplayInput::kDetect) input = DetectReplayInput(chunk);
    first = false;
    TakeText(chunk, input);
    if (failed) m_stats.readFailed = true;
    if (failed || count < buffer.size()) break;
  }
  EndText(input);
  return input;
}

ReplayInput CRdsReplay::Replay(std::string_view text, ReplayInput input) {
  if (input == ReplayInput::kDetect) input = DetectReplayInput(text.substr(0, kReplayChunkSize));
  TakeText(text, input);
  EndText(input);
  return input;
}

void CRdsReplay::TakeText(std::string_view text, ReplayInput input) {
  switch (input) {
    case ReplayInput::kHex:
      TakeHexText(text);
      break;
    case ReplayInput::kXdr:
      TakeXdrText(text);
      break;
    default:
      TakeBitText(text);
      break;
  }
}

void CRdsReplay::EndText(ReplayInput input) {
  if (input == ReplayInput::kHex) EndHexText();
  if (input == ReplayInput::kXdr) EndXdrText();
}

void CRdsReplay::TakeXdrText(std::string_view text) {
  m_stats.bytes += text.size();
  m_xdr.Feed(text, [this](const xdr::Report& r) { TakeXdrReport(r); });
}

void CRdsReplay::EndXdrText() {
  m_xdr.Finish([this](const xdr::Report& r) { TakeXdrReport(r); });
}

void CRdsReplay::TakeXdrReport(const xdr::Report& report) {
  const std::uint64_t number = ++m_stats.lines;
  switch (report.kind) {
    case xdr::ReportKind::kGroup:
      TakeGroup(report.group);
      break;
    case xdr::ReportKind::kFrequency: {
      ++m_stats.xdrReports;
      const std::string text = xdr::FrequencyTextOf(report.khz);
      if (text.empty() || text == m_frequencyText) break;
      m_frequencyText = text;
      if (m_decoder.CurrentPi() != kNoPi) m_notifications.OnStationLost();
      if (!m_decoder.MayKeepAfterRetune()) m_decoder.Clear(ClearWhen::kIfReceived);
      break;
    }
    case xdr::ReportKind::kSignal:
      ++m_stats.xdrReports;
      m_hasSignal = true;
      m_signalLevel = report.level;
      break;
    case xdr::ReportKind::kPi:
      ++m_stats.xdrReports;
      break;
    case xdr::ReportKind::kMalformed:
      if (m_stats.skippedLines++ == 0) m_stats.firstSkippedLine = number;
      break;
    default:
      ++m_stats.noteLines;
      break;
  }
}

}  // namespace farlo
