/*
 * Converts between calendar dates, day serials and text in the user's short date pattern.
 * EncodeDate and DecodeDate do the calendar arithmetic with std::chrono, and the text functions
 * build on them: ParseDate ends in EncodeDate, DateToStr starts from DecodeDate. Settings and
 * clock come from the caller, so the same input formats and parses alike wherever it runs.
 * Patterns are read by runs of d, m and y in either case.
 */
#include "platform/runtime/dates.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>

#include "platform/runtime/errors.h"

namespace dorvena {

namespace {

namespace chr = std::chrono;

// 30 December 1899 counted from 1 January 1970.
constexpr int kSerialEpochOffset = 25569;

bool IsValidDate(int year, int month, int day) {
  // The ranges first: std::chrono takes month and day unsigned.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  // ok() knows the length of each month: 29 February passes for 2000 and fails for 1900.
  return chr::year_month_day{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                             chr::day{static_cast<unsigned>(day)}}
      .ok();
}

// Serials never leave the valid years; one that did is taken as the nearest end.
chr::sys_days SysDaysOf(DaySerial serial) {
  return chr::sys_days{
      chr::days{std::clamp(serial, kFirstDaySerial, kLastDaySerial) - kSerialEpochOffset}};
}

class SystemClockImpl final : public Clock {
 public:
  int CurrentYear() const override { return Now().tm_year + 1900; }
  int CurrentMonth() const override { return Now().tm_mon + 1; }

 private:
  // Reads the time anew on each call, so a year and a month asked for one after the other may fall
  // on two sides of midnight.
  static std::tm Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
  }
};

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// ASCII only, whatever the C locale: the bytes of UTF-8 text in a pattern pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads a date text from left to right, each call going on where the last one stopped. It holds
// views, so the text and the separator must outlive it.
class DateTextParser {
 public:
  DateTextParser(std::string_view text, std::string_view separator)
      : text_(text), separator_(separator) {}

  struct Number {
    int value;
    int digits;
  };

  std::optional<Number> ReadNumber() {
    SkipBlanks();
    Number number{0, 0};
    // Stops at four digits for any year, but reads on past leading zeros.
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && number.value < 1000) {
      number.value = number.value * 10 + (text_[pos_] - '0');
      ++number.digits;
      ++pos_;
    }
    if (number.digits == 0) return std::nullopt;
    return number;
  }

  // Blanks, then the separator; leaves the position unchanged when there is none.
  bool ReadSeparator() {
    const std::size_t start = pos_;
    SkipBlanks();
    // An empty separator would match at every position, so it counts as not found.
    if (!separator_.empty() && text_.substr(pos_).starts_with(separator_)) {
      pos_ += separator_.size();
      return true;
    }
    pos_ = start;
    return false;
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  std::string_view text_;
  std::string_view separator_;
  std::size_t pos_ = 0;
};

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The first d, m or y alone settles the order: "m/d/yy" gives MonthDayYear, as does a pattern with
// none of them.
DateOrder OrderOfPattern(std::string_view pattern) {
  for (char c : pattern) {
    switch (Lower(c)) {
      case 'd':
        return DateOrder::DayMonthYear;
      case 'm':
        return DateOrder::MonthDayYear;
      case 'y':
        return DateOrder::YearMonthDay;
      default:
        break;
    }
  }
  return DateOrder::MonthDayYear;
}

// The year in [current - 50, current + 49] that ends in the given two digits.
int WindowedYear(int twoDigits, int currentYear) {
  const int first = currentYear - 50;
  // Rounded down to the hundred also below year 0, where % is negative.
  int year = first - ((first % 100) + 100) % 100 + twoDigits;
  // In 2024 the window starts at 1974 and its hundred is 1900: 74 gives 1974 and stays, 30 gives
  // 1930 and moves up to 2030.
  if (year < first) year += 100;
  return year;
}

// Gives nothing for text it can't read instead of throwing, so that StrToDate and TryStrToDate can
// share it.
std::optional<DaySerial> ParseDate(std::string_view text, const FormatSettings& settings,
                                   const Clock& clock) {
  DateTextParser parser(text, settings.dateSeparator);
  const auto first = parser.ReadNumber();
  if (!first || !parser.ReadSeparator()) return std::nullopt;
  const auto second = parser.ReadNumber();
  if (!second) return std::nullopt;

  const DateOrder order = OrderOfPattern(settings.shortDateFormat);
  int year = 0, month = 0, day = 0;
  if (parser.ReadSeparator()) {
    const auto third = parser.ReadNumber();
    // A second separator promises a third number, so "3/4/" is refused while "3/4" is taken in the
    // current year.
    if (!third) return std::nullopt;
    DateTextParser::Number yearField{};
    switch (order) {
      case DateOrder::MonthDayYear:
        month = first->value, day = second->value, yearField = *third;
        break;
      case DateOrder::DayMonthYear:
        day = first->value, month = second->value, yearField = *third;
        break;
      case DateOrder::YearMonthDay:
        yearField = *first, month = second->value, day = third->value;
        break;
    }
    // The digits typed decide, not the value: "24" goes through the window, "0024" is the year 24.
    year = yearField.digits <= 2 ? WindowedYear(yearField.value, clock.CurrentYear())
                                 : yearField.value;
    // One closing separator is allowed, as in "4.3.2024." where the separator is a dot.
    parser.ReadSeparator();
  } else {
    year = clock.CurrentYear();
    // Without a year, a year-first pattern leaves month before day, the same as month-first.
    if (order == DateOrder::DayMonthYear) {
      day = first->value, month = second->value;
    } else {
      month = first->value, day = second->value;
    }
  }
  parser.SkipBlanks();
  if (!parser.AtEnd()) return std::nullopt;
  // Checked here first because EncodeDate throws for a day that does not exist.
  if (!IsValidDate(year, month, day)) return std::nullopt;
  return EncodeDate(year, month, day);
}

}  // namespace

// Leaves decimalSeparator at the "." its member starts with.
FormatSettings DefaultFormatSettings() {
  FormatSettings settings;
  settings.shortDateFormat = "m/d/yy";
  settings.dateSeparator = "/";
  settings.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  settings.longMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
  settings.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  settings.longDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                           "Thursday", "Friday", "Saturday"};
  return settings;
}

const Clock& SystemClock() {
  static const SystemClockImpl kClock;
  return kClock;
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

DaySerial EncodeDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) throw EConvertError("Invalid argument to date encode");
  const chr::sys_days days{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                           chr::day{static_cast<unsigned>(day)}};
  // chrono counts from 1 January 1970, so that day gives 0 + 25569 and 30 December 1899 gives 0.
  return days.time_since_epoch().count() + kSerialEpochOffset;
}

CivilDate DecodeDate(DaySerial serial) {
  const chr::year_month_day ymd{SysDaysOf(serial)};
  return CivilDate{static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                   static_cast<int>(unsigned(ymd.day()))};
}

// The length of each run picks the form: with the default names, 4 March 2024 under "ddd d mmm yy"
// becomes "Mon 4 Mar 24".
std::string DateToStr(DaySerial serial, const FormatSettings& settings) {
  const CivilDate date = DecodeDate(serial);
  const std::string_view pattern = settings.shortDateFormat;
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    const char letter = Lower(c);
    if (letter == 'd' || letter == 'm' || letter == 'y') {
      std::size_t run = 1;
      while (i + run < pattern.size() && Lower(pattern[i + run]) == letter) ++run;
      i += run;
      if (letter == 'd') {
        if (run == 1) {
          out += std::to_string(date.day);
        } else if (run == 2) {
          AppendTwoDigits(out, date.day);
        } else {
          // Taken from the same clamped day as DecodeDate's, so name and date agree even for a
          // serial out of range.
          const unsigned weekday = chr::weekday{SysDaysOf(serial)}.c_encoding();  // Sunday 0
          out += run == 3 ? settings.shortDayNames[weekday] : settings.longDayNames[weekday];
        }
      } else if (letter == 'm') {
        if (run == 1) {
          out += std::to_string(date.month);
        } else if (run == 2) {
          AppendTwoDigits(out, date.month);
        } else {
          out += run == 3 ? settings.shortMonthNames[date.month - 1]
                          : settings.longMonthNames[date.month - 1];
        }
      } else if (run <= 2) {
        AppendTwoDigits(out, date.year % 100);
      } else {
        // Three or more letters give four digits, padded with zeros: the year 7 is written "0007".
        AppendTwoDigits(out, date.year / 100);
        AppendTwoDigits(out, date.year % 100);
      }
    } else if (c == '"' || c == '\'') {
      // Only the same kind of quote closes the text, so a single quote can stand between double
      // ones. Without a closing quote the rest of the pattern is literal.
      const std::size_t close = pattern.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
      out += pattern.substr(i + 1, end - i - 1);
      i = close == std::string_view::npos ? end : end + 1;
    } else if (c == '/') {
      // A slash stands for the user's separator; other marks, such as a dot, are copied as they
      // are.
      out += settings.dateSeparator;
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string FourDigitYearPattern(std::string_view pattern) {
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = pattern.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? pattern.size() : close + 1;
      // The quotes are copied along with their text, since the result is itself a pattern for
      // DateToStr to read.
      out += pattern.substr(i, end - i);
      i = end;
    } else if (Lower(c) == 'y') {
      std::size_t run = 1;
      while (i + run < pattern.size() && Lower(pattern[i + run]) == 'y') ++run;
      // "m/d/yy" becomes "m/d/yyyy". A run of three stays, as DateToStr already writes four digits
      // for it.
      out.append(run <= 2 ? 4 : run, c);
      i += run;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::optional<DaySerial> TryStrToDate(std::string_view text, const FormatSettings& settings,
                                      const Clock& clock) {
  return ParseDate(text, settings, clock);
}

DaySerial StrToDate(std::string_view text, const FormatSettings& settings, const Clock& clock) {
  if (const auto serial = ParseDate(text, settings, clock)) return *serial;
  throw EConvertError("'" + std::string(text) + "' is not a valid date");
}

}  // namespace dorvena
