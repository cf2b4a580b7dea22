#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorvena {

// Days since 30 December 1899. The years 1 to 9999 are -693593 (1 January 1)
// to 2958465 (31 December 9999), so the difference of two dates fits too.
using DaySerial = std::int32_t;
inline constexpr DaySerial kFirstDaySerial = -693593;
inline constexpr DaySerial kLastDaySerial = 2958465;

struct CivilDate {
  int year;   // [1, 9999]
  int month;  // [1, 12]
  int day;    // [1, 31]
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The user's regional date settings. Passed in, never read from the system
// inside the core, so every window and tool formats alike and tests can pick.
struct FormatSettings {
  std::string shortDateFormat = "m/d/yy";
  std::string dateSeparator = "/";              // one character, possibly several UTF-8 bytes
  std::array<std::string, 12> shortMonthNames;  // January first
  std::array<std::string, 12> longMonthNames;
  std::array<std::string, 7> shortDayNames;  // Sunday first
  std::array<std::string, 7> longDayNames;
  std::string decimalSeparator = ".";  // of numbers, which LC_NUMERIC may set apart from dates
  friend bool operator==(const FormatSettings&, const FormatSettings&) = default;
};

// "m/d/yy", "/" and English names: what a system that gives no settings has.
FormatSettings DefaultFormatSettings();

// Where the two-digit-year window and a date text without a year get the
// current year from, and the calendar the month it first shows.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int CurrentYear() const = 0;
  virtual int CurrentMonth() const = 0;  // [1, 12]
};

const Clock& SystemClock();

class FixedClock final : public Clock {
 public:
  explicit FixedClock(int year, int month = 1) : year_(year), month_(month) {}
  int CurrentYear() const override { return year_; }
  int CurrentMonth() const override { return month_; }

 private:
  int year_;
  int month_;
};

bool IsLeapYear(int year);

// Throws EConvertError("Invalid argument to date encode") for a day that does not exist.
DaySerial EncodeDate(int year, int month, int day);
CivilDate DecodeDate(DaySerial serial);

std::string DateToStr(DaySerial serial, const FormatSettings& settings);

// The pattern with each year field of one or two letters made four, so that
// its text names the century; quoted text is left alone.
std::string FourDigitYearPattern(std::string_view pattern);

// Throws EConvertError("'<text>' is not a valid date").
DaySerial StrToDate(std::string_view text, const FormatSettings& settings,
                    const Clock& clock = SystemClock());
// The same without the exception, for a reader that tries many texts.
std::optional<DaySerial> TryStrToDate(std::string_view text, const FormatSettings& settings,
                                      const Clock& clock = SystemClock());

}  // namespace dorvena
