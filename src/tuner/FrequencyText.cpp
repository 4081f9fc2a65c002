#include "tuner/FrequencyText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace farlo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The leading run of digits and points, which is all the number there is.
// Reading only this run keeps the range check and the written value the
// same number ("8.83e1" is 8.83, not 88.3) and needs no locale.
std::string_view NumberPart(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && ((text[n] >= '0' && text[n] <= '9') || text[n] == '.')) ++n;
  return text.substr(0, n);
}

bool ParseDecimal(std::string_view digits, double& value) {
  if (digits.empty()) return false;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                         std::chars_format::fixed);
  return ec == std::errc() && end != digits.data() && std::isfinite(value);
}

}  // namespace

std::string KhzToFrequencyText(std::int32_t khz) {
  const std::int64_t value = khz < 0 ? -static_cast<std::int64_t>(khz) : khz;
  std::string digits = std::to_string(value / 1000);
  const auto tens = static_cast<int>(value % 1000 / 10);
  digits += '.';
  digits += static_cast<char>('0' + tens / 10);
  digits += static_cast<char>('0' + tens % 10);
  if (khz < 0) digits.insert(digits.begin(), '-');
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), ' ');
  return digits;
}

bool NormaliseFrequencyText(std::string& text) {
  std::string t = text;
  std::size_t first = 0;
  while (first < t.size() && IsBlank(t[first])) ++first;
  std::size_t last = t.size();
  while (last > first && IsBlank(t[last - 1])) --last;
  t = t.substr(first, last - first);
  for (char& c : t) {
    if (c == ',') c = '.';
  }

  if (t.find('.') == std::string::npos) {
    if ((t.starts_with('8') || t.starts_with('9')) && t.size() >= 3) {
      t.insert(2, 1, '.');  // "875" is 87.5
    } else if (t.starts_with("10") && t.size() >= 4) {
      t.insert(3, 1, '.');  // "1015" is 101.5
    }
  }

  double value = 0.0;
  if (!ParseDecimal(NumberPart(t), value)) return false;
  // The range check works in hundredths at single precision, so 108.00
  // itself is inside and 108.001 is not.
  const float hundredths = static_cast<float>(value) * 100.0f;
  if (!(hundredths >= 8750.0f && hundredths <= 10800.0f)) return false;

  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (ec != std::errc()) return false;
  std::string result(buf, end);
  if (result.size() < 6) result.insert(0, 6 - result.size(), ' ');
  text = std::move(result);
  return true;
}

}  // namespace farlo
