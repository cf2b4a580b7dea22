#include "platform/locale/locale_settings.h"

#include <QString>
#include <QtGlobal>

#include "platform/locale/time_locale.h"

namespace dorvena {

namespace {

bool IsField(QChar c) { return c == u'd' || c == u'M' || c == u'y'; }

// Letters and marks our pattern would read as something else than Qt does.
bool NeedsQuoting(QChar c) { return c == u'D' || c == u'm' || c == u'Y' || c == u'"'; }

// Literal text as our pattern writes it: in single quotes, a single quote
// itself in double quotes (our quotes have no escape).
void AppendLiteral(std::string& out, const QString& text) {
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] == u'\'') {
      out += "\"'\"";
      ++i;
      continue;
    }
    const qsizetype end = text.indexOf(u'\'', i);
    const qsizetype stop = end < 0 ? text.size() : end;
    out += '\'';
    out += text.mid(i, stop - i).toStdString();
    out += '\'';
    i = stop;
  }
}

}  // namespace

// Qt: quoted text is literal, '' is a single quote inside or outside quotes,
// and characters other than the field letters are copied.
std::string ShortDateFormatFromQt(const QString& qt) {
  std::string out;
  qsizetype i = 0;
  while (i < qt.size()) {
    const QChar c = qt[i];
    if (c == u'\'') {
      QString literal;
      if (i + 1 < qt.size() && qt[i + 1] == u'\'') {
        literal = u'\'';
        i += 2;
      } else {
        for (++i; i < qt.size(); ++i) {
          if (qt[i] != u'\'') {
            literal += qt[i];
          } else if (i + 1 < qt.size() && qt[i + 1] == u'\'') {
            literal += u'\'';
            ++i;
          } else {
            ++i;
            break;
          }
        }
      }
      AppendLiteral(out, literal);
    } else if (IsField(c)) {
      out += static_cast<char>(c.toLower().unicode());
      ++i;
    } else if (NeedsQuoting(c)) {
      AppendLiteral(out, QString(c));
      ++i;
    } else {
      const qsizetype length = c.isHighSurrogate() && i + 1 < qt.size() ? 2 : 1;
      out += qt.mid(i, length).toStdString();
      i += length;
    }
  }
  return out;
}

std::string DateSeparatorFromQt(const QString& qt) {
  qsizetype i = 0;
  bool quoted = false;
  for (; i < qt.size(); ++i) {
    if (qt[i] == u'\'') quoted = !quoted;
    if (!quoted && IsField(qt[i])) break;
  }
  if (i == qt.size()) return "/";
  const QChar field = qt[i];
  while (i < qt.size() && qt[i] == field) ++i;
  while (i < qt.size()) {
    const bool pair = qt[i].isHighSurrogate() && i + 1 < qt.size();
    const char32_t c = pair ? QChar::surrogateToUcs4(qt[i], qt[i + 1]) : qt[i].unicode();
    const qsizetype length = pair ? 2 : 1;
    // Invisible direction marks count as blanks: a mark as separator would
    // leave dates with no visible separator at all.
    if (!QChar::isLetter(c) && c != u'\'' && c != u'"' && !QChar::isSpace(c) &&
        QChar::category(c) != QChar::Other_Format) {
      return qt.mid(i, length).toStdString();
    }
    i += length;
  }
  return "/";
}

namespace {

FormatSettings ConvertedSettings(const QLocale& locale) {
  FormatSettings settings;
  const QString pattern = locale.dateFormat(QLocale::ShortFormat);
  settings.shortDateFormat = ShortDateFormatFromQt(pattern);
  settings.dateSeparator = DateSeparatorFromQt(pattern);
  for (int month = 1; month <= 12; ++month) {
    settings.shortMonthNames[month - 1] =
        locale.monthName(month, QLocale::ShortFormat).toStdString();
    settings.longMonthNames[month - 1] = locale.monthName(month, QLocale::LongFormat).toStdString();
  }
  // Qt counts Monday as 1 and Sunday as 7; ours start at Sunday.
  for (int day = 0; day < 7; ++day) {
    const int qtDay = day == 0 ? 7 : day;
    settings.shortDayNames[day] = locale.dayName(qtDay, QLocale::ShortFormat).toStdString();
    settings.longDayNames[day] = locale.dayName(qtDay, QLocale::LongFormat).toStdString();
  }
  settings.decimalSeparator = locale.decimalPoint().toStdString();
  return settings;
}

}  // namespace

FormatSettings FormatSettingsFromLocale(const QLocale& locale) {
  if (locale.language() == QLocale::C) return DefaultFormatSettings();
  return ConvertedSettings(locale);
}

FormatSettings SystemFormatSettings() {
  FormatSettings settings =
      SystemTimeLocaleIsC() ? DefaultFormatSettings() : ConvertedSettings(QLocale::system());
  // Qt's system locale takes numbers from LC_NUMERIC, whatever LC_TIME says.
  settings.decimalSeparator = QLocale::system().decimalPoint().toStdString();
  return settings;
}

}  // namespace dorvena
