#include "icalendar/icalendar.h"

#include <gtest/gtest.h>

#include <string>

namespace dorvena {
namespace {

// 2005-03-01 08:00:00 UTC.
constexpr std::int64_t kStamp = 1109664000;

TEST(Calendar, OneSmallScheduleByteForByte) {
  const std::vector<CalendarExam> exams = {{"Matek", EncodeDate(2005, 3, 24)},
                                           {"Fizika, kémia; labor", EncodeDate(2005, 3, 31)}};
  EXPECT_EQ(CalendarText(exams, kStamp),
            "BEGIN:VCALENDAR\r\n"
            "VERSION:2.0\r\n"
            "PRODID:-//Dorvena//Dorvena generalo//EN\r\n"
            "CALSCALE:GREGORIAN\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:cf700a907128bc70-1@dorvena\r\n"
            "DTSTAMP:20050301T080000Z\r\n"
            "DTSTART;VALUE=DATE:20050324\r\n"
            "DTEND;VALUE=DATE:20050325\r\n"
            "SUMMARY:Matek\r\n"
            "END:VEVENT\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:cf700a907128bc70-2@dorvena\r\n"
            "DTSTAMP:20050301T080000Z\r\n"
            "DTSTART;VALUE=DATE:20050331\r\n"
            "DTEND;VALUE=DATE:20050401\r\n"
            "SUMMARY:Fizika\\, kémia\\; labor\r\n"
            "END:VEVENT\r\n"
            "END:VCALENDAR\r\n");
}

TEST(Calendar, IdsFollowTheScheduleAndDifferBetweenEvents) {
  const std::vector<CalendarExam> one = {{"A", EncodeDate(2005, 3, 24)},
                                         {"B", EncodeDate(2005, 3, 31)}};
  std::vector<CalendarExam> other = one;
  other[1].date += 1;
  auto ids = [](const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find("UID:"); at != std::string::npos;
         at = text.find("UID:", at + 1)) {
      found.push_back(text.substr(at, text.find('\r', at) - at));
    }
    return found;
  };
  const auto first = ids(CalendarText(one, kStamp));
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0], first[1]);
  EXPECT_EQ(ids(CalendarText(one, kStamp + 86400)), first) << "the stamp is no part of the id";
  const auto changed = ids(CalendarText(other, kStamp));
  EXPECT_NE(changed[0], first[0]);
  EXPECT_NE(changed[1], first[1]);
  // Where one field ends and the next begins is part of what is hashed.
  EXPECT_NE(ids(CalendarText({{"AB", 38000}, {"C", 38001}}, kStamp))[0],
            ids(CalendarText({{"A", 38000}, {"BC", 38001}}, kStamp))[0]);
}

TEST(Calendar, TextEscaping) {
  struct {
    const char* name;
    const char* text;
    const char* escaped;
  } cases[] = {
      // The standard's own example of a text value with line breaks.
      {"line breaks", "Project XYZ Final Review\nConference Room - 3B\nCome Prepared.",
       "Project XYZ Final Review\\nConference Room - 3B\\nCome Prepared."},
      {"backslash, semicolon, comma", "a\\b;c,d", "a\\\\b\\;c\\,d"},
      {"CR LF and a lone CR are one break each", "a\r\nb\rc", "a\\nb\\nc"},
      {"a colon and quotes stay", "Matek: \"B\"", "Matek: \"B\""},
      {"other control characters go, a tab stays", "a\x01\tb\x7f", "a\tb"},
      {"accents stay as UTF-8", "Kémia ő", "Kémia ő"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeText(c.text), c.escaped) << c.name;
}

TEST(Calendar, FoldingAt75OctetsNeverInsideACharacter) {
  const std::string a75(75, 'a');
  struct {
    const char* name;
    std::string line;
    std::string folded;
  } cases[] = {
      {"75 octets stay on one line", a75, a75 + "\r\n"},
      {"the 76th goes on a continuation line", a75 + "b", a75 + "\r\n b\r\n"},
      {"continuation lines carry 74 octets after the blank", a75 + std::string(74, 'c') + "d",
       a75 + "\r\n " + std::string(74, 'c') + "\r\n d\r\n"},
      {"a two-octet character across the limit moves whole", std::string(74, 'a') + "é" + "x",
       std::string(74, 'a') + "\r\n éx\r\n"},
      {"a three-octet character across the limit moves whole", std::string(73, 'a') + "€x",
       std::string(73, 'a') + "\r\n €x\r\n"},
      {"empty", "", "\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoldLine(c.line), c.folded) << c.name;
    // Unfolding (drop every CR LF followed by a blank) gives the line back.
    std::string unfolded = c.folded.substr(0, c.folded.size() - 2);
    for (std::size_t at; (at = unfolded.find("\r\n ")) != std::string::npos;) {
      unfolded.erase(at, 3);
    }
    EXPECT_EQ(unfolded, c.line) << c.name;
  }
}

}  // namespace
}  // namespace dorvena
