/*
 * Turns counts, byte sizes, durations and shares into Hungarian text. GroupedDigits,
 * ApproximateNumber and SizeText format the bare numbers, and the sentence functions put those
 * results into translated templates with FillIn. A ScheduleCount's kind decides between exact
 * digits, an approximate range and, in CountText, a sentence without numbers.
 */
#include "search/count_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/runtime/translation.h"

namespace dorvena {

namespace {

// A string, not a char, because the no-break space takes two bytes in UTF-8.
constexpr char kGroupSeparator[] = "\u00a0";

// One decimal, with the decimal comma: "6,8".
std::string OneDecimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string result = text;
  // snprintf follows the C locale: a point becomes a comma here, and a comma already written
  // stays.
  for (char& c : result) {
    if (c == '.') c = ',';
  }
  return result;
}

}  // namespace

std::string GroupedDigits(WideCount value) {
  std::string digits;
  // Tests after the first digit, so that 0 gives "0" and not an empty text.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // The 8 digits of 12199978 get a separator before i = 2 and i = 5, where 6 and 3 digits are
    // left.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += kGroupSeparator;
    grouped += digits[i];
  }
  return grouped;
}

// Below ten thousand a whole number; above, a mantissa rounded to one
// decimal, which may round up into the next power.
std::string ApproximateNumber(double value) {
  // Negated so that NaN, which fails every comparison, becomes 0 along with the negatives.
  if (!(value >= 0)) value = 0;
  if (value < 9999.5) return GroupedDigits(static_cast<WideCount>(std::llround(value)));
  int exponent = static_cast<int>(std::floor(std::log10(value)));
  double mantissa = value / std::pow(10.0, exponent);
  // 9999.5 has exponent 3 and mantissa 9.9995, which would print as "10,0·10^3"; moving one power
  // up gives "1,0·10^4".
  if (std::round(mantissa * 10) >= 100) {
    mantissa /= 10;
    ++exponent;
  }
  return OneDecimal(mantissa) + "·10^" + std::to_string(exponent);
}

// Decimal units, as a disk's size is given; "bájt" below a kilobyte.
std::string SizeText(double bytes) {
  static constexpr std::array<const char*, 6> kUnits = {"kB", "MB", "GB", "TB", "PB", "EB"};
  if (!(bytes >= 0)) bytes = 0;
  if (bytes < 999.5) {
    return FillIn(TranslatedText("ScheduleCount", "%1 bájt"),
                  {GroupedDigits(static_cast<WideCount>(std::llround(bytes)))});
  }
  double value = bytes;
  std::size_t unit = 0;
  // Tests the value as it will be rounded: 999 960 bytes are 999.96 kB, which would print as
  // "1000,0 kB", so they become "1,0 MB".
  for (value /= 1000; unit + 1 < kUnits.size() && std::round(value * 10) >= 10000; ++unit)
    value /= 1000;
  // Reached only when the units run out at EB; the number then takes ApproximateNumber's form.
  if (std::round(value * 10) >= 10000) return ApproximateNumber(value) + " " + kUnits[unit];
  return OneDecimal(value) + " " + kUnits[unit];
}

std::string CountText(const ScheduleCount& count) {
  if (count.exact()) {
    return FillIn(TranslatedText("ScheduleCount", "%1 megoldás"), {GroupedDigits(count.schedules)});
  }
  if (count.kind == ScheduleCount::Kind::Estimate) {
    return FillIn(TranslatedText("ScheduleCount", "kb. %1 megoldás (%2 – %3)"),
                  {ApproximateNumber(count.estimate), ApproximateNumber(count.low),
                   ApproximateNumber(count.high)});
  }
  return TranslatedText("ScheduleCount", "A megoldások száma nem becsülhető meg időben.");
}

std::string OutputSizeText(const ScheduleCount& count) {
  if (count.exact() && count.outputBytes < 1000) {
    return FillIn(TranslatedText("ScheduleCount", "A kimenet %1 bájt lesz."),
                  {GroupedDigits(count.outputBytes)});
  }
  return FillIn(TranslatedText("ScheduleCount", "A kimenet kb. %1 lesz."),
                {SizeText(count.approximateBytes())});
}

bool AsksBeforeWriting(const ScheduleCount& count, std::uint64_t freeBytes) {
  // Without an exact count or an estimate there is no size to compare, so nothing is asked.
  if (count.kind != ScheduleCount::Kind::Exact && count.kind != ScheduleCount::Kind::Estimate)
    return false;
  const double bytes = count.approximateBytes();
  return bytes > static_cast<double>(kLargeOutputBytes) || bytes > static_cast<double>(freeBytes);
}

std::string LargeOutputQuestion(const ScheduleCount& count) {
  const std::string schedules =
      count.exact() ? GroupedDigits(count.schedules) : ApproximateNumber(count.estimate);
  return FillIn(TranslatedText("ScheduleCount", "A kimenet kb. %1 lesz (%2 megoldás). Folytatja?"),
                {SizeText(count.approximateBytes()), schedules});
}

std::string FirstSchedulesNote(std::int64_t found) {
  return FillIn(TranslatedText("ScheduleCount", "Leállítva: az első %1 megoldás"),
                {GroupedDigits(static_cast<WideCount>(std::max<std::int64_t>(found, 0)))});
}

std::string DurationText(double seconds) {
  if (!(seconds >= 0)) seconds = 0;
  if (seconds >= 2 * 86400.0) {
    return FillIn(TranslatedText("ScheduleCount", "%1 nap"),
                  {ApproximateNumber(std::floor(seconds / 86400))});
  }
  // Rounded before it is split, so the seconds field never shows 60: 59.6 gives "1:00", and 3599.7
  // moves on to the hours form as "1:00:00".
  const auto whole = static_cast<long long>(std::llround(seconds));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

std::string PercentText(double share) {
  return OneDecimal(std::clamp(share, 0.0, 1.0) * 100) + "%";
}

}  // namespace dorvena
