/*
 * Turns a UTC date and a count of seconds into a local calendar date through the C library, or
 * into seconds since 1970 by day arithmetic alone. Both conversions give nothing for a named zone,
 * and callers share one stateless instance.
 */
#include "platform/runtime/time_zones.h"

#include <chrono>
#include <ctime>

namespace dorvena {

namespace {

class UtcOnly final : public TimeZones {
 public:
  std::optional<CivilDate> LocalDate(std::string_view zone, CivilDate date,
                                     int seconds) const override {
    using namespace std::chrono;
    if (!zone.empty()) return std::nullopt;
    const sys_days day = year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)},
                                        std::chrono::day{static_cast<unsigned>(date.day)}};
    // Seconds beyond a day carry into the next date: 2 January 1970 with 90000 gives 86400 + 90000
    // = 176400, which is 3 January 01:00 UTC.
    const std::time_t t =
        static_cast<std::time_t>(day.time_since_epoch().count()) * 86400 + seconds;
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return std::nullopt;
    // tm counts years from 1900 and months from 0.
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }

  std::optional<std::int64_t> UtcSeconds(std::string_view zone, CivilDate date,
                                         int seconds) const override {
    using namespace std::chrono;
    if (!zone.empty()) return std::nullopt;
    const sys_days day = year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)},
                                        std::chrono::day{static_cast<unsigned>(date.day)}};
    return std::int64_t{day.time_since_epoch().count()} * 86400 + seconds;
  }
};

}  // namespace

const TimeZones& UtcOnlyTimeZones() {
  static const UtcOnly kZones;
  return kZones;
}

}  // namespace dorvena
