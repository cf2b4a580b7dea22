/*
 * Answers questions about a wall-clock time in a named zone through Qt: its date in the process's
 * own zone, or its seconds since 1970 in UTC. Both go through Time, which resolves the name and
 * gives nothing for an unknown zone.
 */
#include "platform/locale/system_time_zones.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <cstdint>
#include <optional>

namespace dorvena {

namespace {

class QtTimeZones final : public TimeZones {
 public:
  std::optional<CivilDate> LocalDate(std::string_view zone, CivilDate date,
                                     int seconds) const override {
    const std::optional<QDateTime> there = Time(zone, date, seconds);
    if (!there) return std::nullopt;
    const QDate local = there->toLocalTime().date();
    // The shift to local time can leave CivilDate's range: 23:00 UTC on 31 December 9999 is
    // already in the year 10000 east of Greenwich.
    if (!local.isValid() || local.year() < 1 || local.year() > 9999) return std::nullopt;
    return CivilDate{local.year(), local.month(), local.day()};
  }

  std::optional<std::int64_t> UtcSeconds(std::string_view zone, CivilDate date,
                                         int seconds) const override {
    const std::optional<QDateTime> there = Time(zone, date, seconds);
    if (!there || !there->isValid()) return std::nullopt;
    return there->toSecsSinceEpoch();
  }

 private:
  static std::optional<QDateTime> Time(std::string_view zone, CivilDate date, int seconds) {
    const QByteArray name(zone.data(), static_cast<qsizetype>(zone.size()));
    QTimeZone timeZone = zone.empty() ? QTimeZone::utc() : QTimeZone(name);
    // Outlook and Exchange name zones as Windows does ("Central Europe
    // Standard Time").
    if (!timeZone.isValid()) timeZone = QTimeZone(QTimeZone::windowsIdToDefaultIanaId(name));
    if (!timeZone.isValid()) return std::nullopt;
    // addSecs wraps at midnight without moving the date, so seconds has to lie in 0 to 86399.
    return QDateTime(QDate(date.year, date.month, date.day), QTime(0, 0).addSecs(seconds),
                     timeZone);
  }
};

}  // namespace

const TimeZones& SystemTimeZones() {
  static const QtTimeZones kZones;
  return kZones;
}

}  // namespace dorvena
