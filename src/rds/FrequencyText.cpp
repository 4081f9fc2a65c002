/*
 * Converts between kHz values and the six-character, right-aligned frequency text, and checks what
 * a listener typed. CheckFrequencyText does the reading: it trims blanks, drops a trailing MHz,
 * turns commas into points, rejects stray characters, inserts an implied point, parses, checks the
 * band and formats with two decimals. NormaliseFrequencyText and FrequencyTextToKhz both take its
 * result, so every text they accept has the same form.
 */
#include "rds/FrequencyText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace farlo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Fixed format only, so "1e2" is not read as a number; the whole view must be used up and the
// value must be finite.
bool ParseDecimal(std::string_view digits, double& value) {
  if (digits.empty()) return false;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  return ec == std::errc() && end == digits.data() + digits.size() && std::isfinite(value);
}

}  // namespace

std::string KhzToFrequencyText(std::int32_t khz) {
  // Negating is done in 64 bits, so the lowest int32 does not overflow. For 87525, the whole MHz
  // part is "87" and tens is 52, giving "87.52" and then " 87.52".
  const std::int64_t value = khz < 0 ? -static_cast<std::int64_t>(khz) : khz;
  std::string digits = std::to_string(value / 1000);
  const auto tens = static_cast<int>(value % 1000 / 10);
  digits += '.';
  digits += static_cast<char>('0' + tens / 10);
  digits += static_cast<char>('0' + tens % 10);
  if (khz < 0) digits.insert(digits.begin(), '-');
  // Texts already six or more characters wide are left as they are, never cut.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), ' ');
  return digits;
}

FrequencyCheck CheckFrequencyText(std::string_view typed) {
  FrequencyCheck check;
  // Only a reason quotes the text; built then, and by appends (GCC 12 warns
  // falsely of an overlapping copy in "\"" + text at -O3).
  const auto quoted = [typed] {
    std::string text;
    text.reserve(typed.size() + 2);
    text += '"';
    text += typed;
    text += '"';
    return text;
  };
  std::string_view trimmed = typed;
  while (!trimmed.empty() && IsBlank(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed.empty()) {
    check.reason = "no frequency given";
    return check;
  }
  // The unit may be written after the number.
  if (trimmed.size() >= 3) {
    const std::string_view unit = trimmed.substr(trimmed.size() - 3);
    if ((unit[0] == 'M' || unit[0] == 'm') && (unit[1] == 'H' || unit[1] == 'h') &&
        (unit[2] == 'z' || unit[2] == 'Z')) {
      trimmed.remove_suffix(3);
      while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);
    }
  }
  std::string t(trimmed);
  int points = 0;
  int digits = 0;
  for (char& c : t) {
    // The comma becomes a point before counting, so "88,3" counts one point and parses as 88.3.
    if (c == ',') c = '.';
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      check.reason = quoted() + " is not a frequency: '" + std::string(1, c) + "' is not part of a number";
      return check;
    }
  }
  if (points > 1) {
    check.reason = quoted() + " is not a frequency: more than one decimal point";
    return check;
  }
  if (digits == 0) {
    check.reason = quoted() + " is not a frequency: no digits";
    return check;
  }

  if (points == 0) {
    // Only three or four digit inputs get the point: "875" becomes 87.5. Shorter ones such as "88"
    // or "100" stay whole MHz.
    if ((t.starts_with('8') || t.starts_with('9')) && t.size() >= 3) {
      t.insert(2, 1, '.');  // "875" is 87.5
    } else if (t.starts_with("10") && t.size() >= 4) {
      t.insert(3, 1, '.');  // "1015" is 101.5
    }
  }

  double value = 0.0;
  // The range check works in hundredths at single precision, so 108.00
  // itself is inside and 108.001 is not.
  if (!ParseDecimal(t, value) || !(static_cast<float>(value) * 100.0f >= 8750.0f) ||
      !(static_cast<float>(value) * 100.0f <= 10800.0f)) {
    check.reason = quoted() + " is outside 87.50 to 108.00 MHz";
    return check;
  }

  char buf[32];
  // Precision 2 rounds more decimals to the nearest hundredth, so "94.106" becomes "94.11".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    check.reason = quoted() + " is outside 87.50 to 108.00 MHz";
    return check;
  }
  check.text.assign(buf, end);
  if (check.text.size() < 6) check.text.insert(0, 6 - check.text.size(), ' ');
  check.ok = true;
  return check;
}

bool NormaliseFrequencyText(std::string& text) {
  FrequencyCheck check = CheckFrequencyText(text);
  if (!check.ok) return false;
  text = std::move(check.text);
  return true;
}

std::int32_t FrequencyTextToKhz(std::string_view text) {
  const FrequencyCheck check = CheckFrequencyText(text);
  if (!check.ok) return 0;
  // The checked text has exactly two decimals: hundredths of a MHz.
  std::int32_t hundredths = 0;
  // The blank padding and the point are skipped: " 88.30" gives 8830 hundredths, which is 88300
  // kHz.
  for (char c : check.text) {
    if (c >= '0' && c <= '9') hundredths = hundredths * 10 + (c - '0');
  }
  return hundredths * 10;
}

}  // namespace farlo
