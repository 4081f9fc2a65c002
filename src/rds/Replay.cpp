#include "rds/Replay.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <string>

#include "stations/CountryTable.h"

namespace farlo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// True when the group line holds a character that a bit stream would not.
bool HasNonBitCharacter(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) { return c != '0' && c != '1' && !IsBlank(c) && c != '\r'; });
}

}  // namespace

bool ParseHexGroup(std::string_view line, HexGroup& group) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  HexGroup parsed;
  std::size_t pos = 0;
  for (std::size_t block = 0; block < 4; ++block) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    // Blocks are separated by blanks, so a fifth character sticking to one
    // (or a missing separator) makes the line something else.
    if (line.size() - pos < 4 || (pos + 4 < line.size() && !IsBlank(line[pos + 4]))) return false;
    const std::string_view token = line.substr(pos, 4);
    pos += 4;
    if (token == "----") continue;
    std::uint32_t word = 0;
    for (char c : token) {
      const int digit = HexDigit(c);
      if (digit < 0) return false;
      word = (word << 4) | static_cast<std::uint32_t>(digit);
    }
    parsed.words[block] = static_cast<std::uint16_t>(word);
    parsed.received[block] = true;
  }
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  if (pos != line.size()) return false;
  group = parsed;
  return true;
}

ReplayInput DetectReplayInput(std::string_view head) {
  HexGroup group;
  std::size_t start = 0;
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
      m_clock(options.start),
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
  m_clock.AdvanceSeconds(static_cast<double>(ticks) / kRdsBitsPerSecond);
  if (m_timers.armed && m_ticks >= m_timers.due) {
    // Fires once however far the clock jumped, as a window timer does; the
    // decoder may stop or re-arm it from inside.
    m_timers.due = m_ticks + m_timers.period;
    m_decoder.OnValidityOffTimer();
  }
}

void CRdsReplay::Decode(std::uint8_t index, std::uint32_t word) {
  ++m_stats.blocks;
  // Through the queue as live; decoded at once, since a clear (a new PI)
  // empties the queue.
  if (!m_decoder.PushBlock(index, word)) return;
  const std::uint32_t flags = m_decoder.DecodeNextBlock();
  ++m_stats.decodedBlocks;
  if (flags != 0 && m_observer != nullptr) m_observer->OnChange(*this, flags);
}

void CRdsReplay::TakeBit(unsigned bit) {
  ++m_stats.bits;
  Advance(1);
  const SyncedBlock block = m_sync.TakeBit(bit != 0 ? kModemRingOn : 0u);
  if (block.index != CBlockSync::kBlockNone) Decode(block.index, block.word);
}

void CRdsReplay::TakeBitText(std::string_view text) {
  for (char c : text) {
    if (c == '0' || c == '1') TakeBit(static_cast<unsigned>(c - '0'));
  }
}

void CRdsReplay::TakeGroup(const HexGroup& group) {
  ++m_stats.groupLines;
  // Each block at the moment its last bit would have arrived, as from the
  // bit stream of the same groups.
  for (std::size_t i = 0; i < 4; ++i) {
    Advance(kTicksPerBlock);
    if (group.received[i]) Decode(static_cast<std::uint8_t>(i + 1), group.words[i]);
  }
}

void CRdsReplay::TakeHexText(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view part = text.substr(0, end);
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
  HexGroup group;
  if (!m_lineTooLong && ParseHexGroup(m_line, group)) {
    TakeGroup(group);
  } else {
    ++m_stats.skippedLines;
  }
  m_line.clear();
  m_lineTooLong = false;
}

ReplayInput CRdsReplay::Replay(std::istream& in, ReplayInput input) {
  std::string buffer(kReplayChunkSize, '\0');
  bool first = true;
  for (;;) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<std::size_t>(in.gcount());
    const std::string_view chunk(buffer.data(), count);
    if (first && input == ReplayInput::kDetect) input = DetectReplayInput(chunk);
    first = false;
    if (input == ReplayInput::kHex) {
      TakeHexText(chunk);
    } else {
      TakeBitText(chunk);
    }
    if (count < buffer.size()) break;
  }
  if (input == ReplayInput::kHex) EndHexText();
  return input;
}

ReplayInput CRdsReplay::Replay(std::string_view text, ReplayInput input) {
  if (input == ReplayInput::kDetect) input = DetectReplayInput(text.substr(0, kReplayChunkSize));
  if (input == ReplayInput::kHex) {
    TakeHexText(text);
    EndHexText();
  } else {
    TakeBitText(text);
  }
  return input;
}

}  // namespace farlo
