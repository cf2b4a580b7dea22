/*
 * Checks how a Qt locale becomes a set of format settings. Whole locales go through
 * FormatSettingsFromLocale, and the results are compared field by field, against Qt's own output,
 * and by writing a date and reading it back. The two pattern helpers, ShortDateFormatFromQt and
 * DateSeparatorFromQt, are then fed Qt patterns directly. Last, SystemFormatSettings runs in a
 * child process for each environment, and the lines it prints are compared with a Summary of
 * settings built in this process.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDate>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/locale/locale_settings.h"
#include "platform/runtime/errors.h"

namespace dorvena {
namespace {

// A date that StrToDate refuses with EConvertError counts as not reading back, the same as one
// that comes back as another day. Other exceptions pass through and fail the test.
bool ReadsBack(DaySerial serial, const FormatSettings& settings, const Clock& clock) {
  try {
    return StrToDate(DateToStr(serial, settings), settings, clock) == serial;
  } catch (const EConvertError&) {
    return false;
  }
}

TEST(FormatSettingsFromLocale, KnownLocales) {
  struct Case {
    const char* name;
    QLocale locale;
    const char* pattern;
    const char* separator;
    const char* shortMarch;
    const char* longMarch;
    const char* shortSunday;
    const char* longMonday;
    const char* text;  // 3 March 2003
    const char* decimalSeparator;
  } cases[] = {
      {"C", QLocale::c(), "m/d/yy", "/", "Mar", "March", "Sun", "Monday", "3/3/03", "."},
      {"en_US", QLocale(QLocale::English, QLocale::UnitedStates), "m/d/yy", "/", "Mar", "March",
       "Sun", "Monday", "3/3/03", "."},
      {"hu_HU", QLocale(QLocale::Hungarian, QLocale::Hungary), "yyyy. mm. dd.", ".", "márc.",
       "március", "V", "hétfő", "2003. 03. 03.", ","},
      {"de_DE", QLocale(QLocale::German, QLocale::Germany), "dd.mm.yy", ".", "März", "März", "So.",
       "Montag", "03.03.03", ","},
      {"nl_NL", QLocale(QLocale::Dutch, QLocale::Netherlands), "dd-mm-yyyy", "-", "mrt.", "maart",
       "zo", "maandag", "03-03-2003", ","},
  };
  for (const Case& c : cases) {
    const FormatSettings settings = FormatSettingsFromLocale(c.locale);
    EXPECT_EQ(settings.shortDateFormat, c.pattern) << c.name;
    EXPECT_EQ(settings.dateSeparator, c.separator) << c.name;
    // Month names count from January at 0, so index 2 is March; day names start with Sunday, so 0
    // is Sunday and 1 is Monday.
    EXPECT_EQ(settings.shortMonthNames[2], c.shortMarch) << c.name;
    EXPECT_EQ(settings.longMonthNames[2], c.longMarch) << c.name;
    EXPECT_EQ(settings.shortDayNames[0], c.shortSunday) << c.name;
    EXPECT_EQ(settings.longDayNames[1], c.longMonday) << c.name;
    EXPECT_EQ(DateToStr(EncodeDate(2003, 3, 3), settings), c.text) << c.name;
    EXPECT_EQ(settings.decimalSeparator, c.decimalSeparator) << c.name;
  }
}

// Within the two-digit-year window every day of a century reads back.
TEST(FormatSettingsFromLocale, KnownLocalesReadBackEveryDay) {
  // A window of a hundred years holds each pair of final digits once: 76 to 99 fall in 1976 to
  // 1999 and 00 to 75 in 2000 to 2075. That is why 3/3/03 can read back as 2003 and not 1903.
  const FixedClock clock(2026);  // window 1976 ... 2075
  const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale(QLocale::Hungarian, QLocale::Hungary),
                             QLocale(QLocale::German, QLocale::Germany),
                             QLocale(QLocale::Dutch, QLocale::Netherlands)};
  for (const QLocale& locale : locales) {
    const FormatSettings settings = FormatSettingsFromLocale(locale);
    for (DaySerial serial = EncodeDate(1976, 1, 1); serial <= EncodeDate(2075, 12, 31); ++serial) {
      // ASSERT ends the test at the first day that fails. The range has 36,525 days for each
      // locale, and EXPECT would report each failing one.
      ASSERT_TRUE(ReadsBack(serial, settings, clock))
          << locale.name().toStdString() << ' ' << DateToStr(serial, settings);
    }
  }
}

// Brings Qt's text to the digits DateToStr writes: a code point with a digit value becomes '0'
// plus that value, and the rest is copied as it stands.
std::string WithAsciiDigits(const QString& text) {
  QString out;
  // UCS-4 joins surrogate pairs, so a digit outside the basic plane, such as an Adlam one, reaches
  // digitValue as one code point.
  for (char32_t c : text.toUcs4()) {
    const int digit = QChar::digitValue(c);
    if (digit >= 0) {
      out += QChar(u'0' + digit);
    } else {
      out += QString::fromUcs4(&c, 1);
    }
  }
  return out.toStdString();
}

// Our digits are always ASCII; apart from that every locale Qt knows writes a
// date as Qt does, and reads it back unless its pattern cannot be parsed.
TEST(FormatSettingsFromLocale, EveryQtLocaleWritesAsQtAndReadsBack) {
  const FixedClock clock(2026);
  // These are compared with the whole Qt pattern. The check at the end of the loop runs both ways,
  // so a listed pattern that starts to read back fails the test as well.
  const QString unreadable[] = {
      QStringLiteral("d.MM.yy 'г'."),          // text after the last number
      QStringLiteral("dd/MM yyyy"),            // a blank for the second separator
      QStringLiteral("d\u200F/M\u200F/yyyy"),  // a direction mark before each separator
  };
  // Day and month differ in each date, so a pattern that swaps them is noticed: 4 March would read
  // back as 3 April. The years lie within the clock's window, as two-digit years need.
  const QDate dates[] = {QDate(2003, 3, 4), QDate(1999, 12, 25), QDate(2010, 1, 9)};
  const auto locales =
      QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  // With an empty or very short list the loop below would pass while checking next to nothing.
  ASSERT_GT(locales.size(), 100);
  for (const QLocale& locale : locales) {
    // The C locale does not follow Qt here: KnownLocales expects m/d/yy for it, while Qt writes
    // its short date with a month name.
    if (locale.language() == QLocale::C) continue;
    const FormatSettings settings = FormatSettingsFromLocale(locale);
    const QString qtFormat = locale.dateFormat(QLocale::ShortFormat);
    const bool readable =
        std::find(std::begin(unreadable), std::end(unreadable), qtFormat) == std::end(unreadable);
    for (const QDate& date : dates) {
      const DaySerial serial = EncodeDate(date.year(), date.month(), date.day());
      EXPECT_EQ(DateToStr(serial, settings),
                WithAsciiDigits(locale.toString(date, QLocale::ShortFormat)))
          << locale.name().toStdString();
      EXPECT_EQ(ReadsBack(serial, settings, clock), readable) << locale.name().toStdString();
    }
  }
}

// The two pattern languages differ in quotes and letters. Qt writes a literal quote as two quotes,
// while ours needs it inside double quotes, so 'o''clock' becomes 'o', then "'", then 'clock'. D
// and Y are plain text to Qt but fields to ours, so they get quoted.
TEST(ShortDateFormatFromQt, KeepsQtLiteralsLiteral) {
  struct Case {
    const char* name;
    QString qtFormat;
    const char* pattern;
  } cases[] = {
      {"fields only", QStringLiteral("dd.MM.yyyy"), "dd.mm.yyyy"},
      {"names", QStringLiteral("ddd d MMMM yy"), "ddd d mmmm yy"},
      {"slash kept as the separator", QStringLiteral("M/d/yy"), "m/d/yy"},
      {"quoted letters", QStringLiteral("d 'de' MMMM 'de' yyyy"), "d 'de' mmmm 'de' yyyy"},
      {"quoted field letters", QStringLiteral("'day' d 'month' M"), "'day' d 'month' m"},
      {"quote inside quotes", QStringLiteral("d 'o''clock' M"), "d 'o'\"'\"'clock' m"},
      {"quote outside quotes", QStringLiteral("d''M"), "d\"'\"m"},
      {"unterminated quote", QStringLiteral("d 'yy"), "d 'yy'"},
      {"letters Qt copies but ours would read", QStringLiteral("D d Y"), "'D' d 'Y'"},
      {"double quote", QStringLiteral("d\"M"), "d'\"'m"},
      {"non-ASCII literal", QStringLiteral("yyyy\u5E74M\u6708d\u65E5"), "yyyy\u5E74m\u6708d\u65E5"},
      {"quoted slash", QStringLiteral("d'/'M"), "d'/'m"},
  };
  const QDate date(2003, 3, 4);
  const DaySerial serial = EncodeDate(2003, 3, 4);
  for (const Case& c : cases) {
    FormatSettings settings = DefaultFormatSettings();
    settings.shortDateFormat = ShortDateFormatFromQt(c.qtFormat);
    EXPECT_EQ(settings.shortDateFormat, c.pattern) << c.name;
    // Comparing the written text as well shows that the translated pattern means the same: d
    // 'o''clock' M has to give 4 o'clock 3 on both sides. Qt's C locale is used because its
    // English names match those of the default settings.
    EXPECT_EQ(DateToStr(serial, settings), QLocale::c().toString(date, c.qtFormat).toStdString())
        << c.name;
  }
}

// After the first field, blanks, direction marks and letters, quoted or of another script, do not
// count as a separator; with nothing else to find, the answer is a slash. In 'a-b' d.M the hyphen
// stands before the first field, so the period is taken. The result is a string because a mark
// such as U+00B7 needs two bytes in UTF-8.
TEST(DateSeparatorFromQt, FirstMarkAfterTheFirstField) {
  struct Case {
    const char* name;
    QString qtFormat;
    const char* separator;
  } cases[] = {
      {"slash", QStringLiteral("M/d/yy"), "/"},
      {"period after a blank", QStringLiteral("yyyy. MM. dd."), "."},
      {"hyphen", QStringLiteral("dd-MM-yyyy"), "-"},
      {"names and blanks only", QStringLiteral("d MMM yyyy"), "/"},
      {"no fields", QStringLiteral("-"), "/"},
      {"empty", QString(), "/"},
      {"quoted text before the first field", QStringLiteral("'a-b' d.M"), "."},
      {"quoted letters after the first field", QStringLiteral("d 'de' MMMM"), "/"},
      {"no-break space is a blank", QStringLiteral("d\u00A0-M"), "-"},
      {"direction mark passed over", QStringLiteral("d\u200F/M"), "/"},
      {"multi-byte separator", QStringLiteral("d\u00B7M"), "\u00B7"},
      {"letters of other scripts", QStringLiteral("yyyy\u5E74M\u6708d\u65E5"), "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateSeparatorFromQt(c.qtFormat), c.separator) << c.name;
}

// Qt reads the environment once a process, so each case runs the probe afresh.
std::string ProbeOutput(const std::vector<std::string>& environment) {
  // The child gets these entries and nothing from this process's own environment. posix_spawn
  // wants a null pointer at the end of the list, and the pointers stay good because the strings
  // outlive the call.
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  int fds[2];
  // The bracketed results match no Summary, which has five lines, so a failure shows up as a
  // mismatch that names the stage.
  if (pipe(fds) != 0) return "(no pipe)";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  char* argv[] = {const_cast<char*>(DORVENA_PROBE), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, DORVENA_PROBE, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // This copy of the write end must be closed before reading: read reports the end of the data
  // once no write end is open, and the loop would otherwise wait forever.
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(fds[0]);
  if (spawned != 0) return "(not started)";
  int status = 0;
  // The output is read to its end before waiting, since a child blocked on a full pipe would never
  // exit.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "(failed)";
}

// Must give the same five fields in the same order as the probe prints, each ended by a newline.
std::string Summary(const FormatSettings& settings) {
  return settings.shortDateFormat + "\n" + settings.dateSeparator + "\n" +
         settings.longMonthNames[2] + "\n" + settings.shortDayNames[0] + "\n" +
         settings.decimalSeparator + "\n";
}

TEST(SystemFormatSettings, FollowsTheLocaleThatDatesUse) {
  const std::string c = Summary(DefaultFormatSettings());
  const std::string hu =
      Summary(FormatSettingsFromLocale(QLocale(QLocale::Hungarian, QLocale::Hungary)));
  const std::string nl =
      Summary(FormatSettingsFromLocale(QLocale(QLocale::Dutch, QLocale::Netherlands)));
  // Were these two equal, the cases below could not tell a locale that was followed from one that
  // was ignored.
  ASSERT_NE(hu, c);
  FormatSettings mixed = FormatSettingsFromLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
  mixed.decimalSeparator = ".";
  const std::string huWithPoint = Summary(mixed);
  mixed = DefaultFormatSettings();
  mixed.decimalSeparator = ",";
  const std::string cWithComma = Summary(mixed);
  // LC_ALL comes first, then LC_TIME for dates and LC_NUMERIC for the decimal separator, then
  // LANG; an empty LC_ALL is passed over. With LANG=C and LC_TIME=hu_HU.UTF-8 the dates are
  // Hungarian, while numbers fall back to LANG and keep the point, which is huWithPoint.
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    const std::string& expected;
  } cases[] = {
      {"nothing set", {}, c},
      {"LANG=C.UTF-8", {"LANG=C.UTF-8"}, c},
      {"LANG=POSIX", {"LANG=POSIX"}, c},
      {"LANG", {"LANG=hu_HU.UTF-8"}, hu},
      {"LC_TIME under LANG=C", {"LANG=C", "LC_TIME=hu_HU.UTF-8"}, huWithPoint},
      {"LC_TIME=C under another LANG", {"LANG=hu_HU.UTF-8", "LC_TIME=C"}, cWithComma},
      {"LC_ALL above LC_TIME", {"LC_ALL=nl_NL.UTF-8", "LC_TIME=hu_HU.UTF-8"}, nl},
      {"LC_ALL=C above LANG", {"LC_ALL=C", "LANG=hu_HU.UTF-8"}, c},
      {"modifier", {"LANG=hu_HU@euro"}, hu},
      {"an empty LC_ALL is unset", {"LC_ALL=", "LANG=hu_HU.UTF-8"}, hu},
      {"LC_NUMERIC sets numbers apart", {"LANG=hu_HU.UTF-8", "LC_NUMERIC=C"}, huWithPoint},
      {"LC_NUMERIC alone", {"LANG=C", "LC_NUMERIC=hu_HU.UTF-8"}, cWithComma},
  };
  for (const Case& k : cases) EXPECT_EQ(ProbeOutput(k.environment), k.expected) << k.name;
}

}  // namespace
}  // namespace dorvena
