/*
 * Checks calendar export against exact text: one whole schedule, the event ids, the escaping and
 * folding of lines, and the time stamp. CalendarText is given exams and a stamp in seconds since
 * 1970 and is tested as a whole, while EscapeText, FoldLine and CalendarStampNow are called
 * directly on tables of cases that name the failing case. IsUtf8 judges the escaper's output by
 * separate logic. The SOURCE_DATE_EPOCH test changes the process environment, which outlives a
 * test, so it clears the variable at its end.
 */
#include "icalendar/icalendar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace dorvena {
namespace {

// 2005-03-01 08:00:00 UTC.
constexpr std::int64_t kStamp = 1109664000;

TEST(Calendar, OneSmallScheduleByteForByte) {
  // Exams are all-day events whose DTEND is the day after: 31 March gives 1 April, so the second
  // exam also crosses a month's end. Its name holds a comma and a semicolon, which need a
  // backslash in the output.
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
  // Only the second exam moves, yet both ids must change below, because the hash in each id covers
  // the whole schedule.
  other[1].date += 1;
  auto ids = [](const std::string& text) {
    std::vector<std::string> found;
    // Takes each id from "UID:" up to its CR, then searches on from the next character. The exam
    // names used here must not contain "UID:", or they would be collected too.
    for (std::size_t at = text.find("UID:"); at != std::string::npos;
         at = text.find("UID:", at + 1)) {
      found.push_back(text.substr(at, text.find('\r', at) - at));
    }
    return found;
  };
  const auto first = ids(CalendarText(one, kStamp));
  // Stops the test here if an id is absent, since the lines below index both.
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

// A cut character whose bytes were right so far becomes one U+FFFD: E2 82 gives one. Where the
// second byte can't follow the lead, each byte is replaced by itself: E0 80 AF gives three.
TEST(Calendar, TextEscaping) {
  struct {
    const char* name;
    // A literal such as "a\x80" "b" is split because a hex escape takes every hex digit after it,
    // and b is one.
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
      {"four-byte characters stay", "\xF0\x9F\x93\x85 \xF4\x8F\xBF\xBF",
       "\xF0\x9F\x93\x85 \xF4\x8F\xBF\xBF"},
      // U+FFFD for every byte that is no part of a well-formed character.
      {"Latin-2 letters", "K\xE9mia \xF5", "K\uFFFDmia \uFFFD"},
      {"a character cut at the end", "ab\xE2\x82", "ab\uFFFD"},
      {"a character cut before ASCII", "\xE2\x82x", "\uFFFDx"},
      {"a lone continuation byte",
       "a\x80"
       "b",
       "a\uFFFD"
       "b"},
      {"overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
      {"overlong three-byte form", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"bytes that never start a character", "\xF8\xFF", "\uFFFD\uFFFD"},
      {"an escaped comma after a bad byte", "\xE9,", "\uFFFD\\,"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeText(c.text), c.escaped) << c.name;
}

// The limit of 75 octets leaves out the CR LF but counts the blank that opens a continuation line,
// which therefore holds 74 octets of text. With 74 letters before it, the two-octet é would end at
// octet 76, so it moves to the next line whole.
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
    // Each pass removes one CR LF and its blank, three octets, until none is left. The closing CR
    // LF was cut off above, so the empty line, folded to two octets, becomes empty again.
    for (std::size_t at; (at = unfolded.find("\r\n ")) != std::string::npos;) {
      unfolded.erase(at, 3);
    }
    EXPECT_EQ(unfolded, c.line) << c.name;
  }
}

// Independent of the escaper: the plain definition of well-formed UTF-8 by
// code point (shortest form, no surrogates, at most U+10FFFF).
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    // The cast matters where char is signed: 0xE9 would otherwise be negative and fail the shifts
    // and comparisons below.
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = at(i);
    // The leading bits give the length: 110 is 6, 1110 is 14 and 11110 is 30. Continuation bytes
    // (0x80 to 0xBF) and 0xF8 upwards match none and get 0.
    const std::size_t length = lead < 0x80       ? 1
                               : lead >> 5 == 6  ? 2
                               : lead >> 4 == 14 ? 3
                               : lead >> 3 == 30 ? 4
                                                 : 0;
    // Must come before the continuation bytes are read, as it keeps i + k inside the text.
    if (length == 0 || i + length > text.size()) return false;
    // The shifted mask keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four.
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if ((at(i + k) & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits. For é, C3 A9, the lead gives 3, and 3 << 6 | 0x29 is
      // 0xE9.
      code = code << 6 | (at(i + k) & 0x3F);
    }
    // Indexed by length, the smallest code point that needs that many bytes. C0 AF decodes to
    // 0x2F, below 0x80, and is refused as overlong. Entry 0 is never read, since length 0 has
    // already returned.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

TEST(Calendar, EveryThreeByteInputEscapesToUtf8) {
  // Every sequence of three bytes from a set that holds each class of lead
  // and continuation byte and each range boundary.
  const unsigned char bytes[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED,
                                 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  // 24 values in three places make 13824 inputs. The assertions inside are fatal, so a broken
  // escaper reports its first bad input instead of thousands.
  for (unsigned char a : bytes) {
    for (unsigned char b : bytes) {
      for (unsigned char c : bytes) {
        const std::string text{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
        const std::string escaped = EscapeText(text);
        // Unary plus turns the bytes into integers, so they print as hex numbers and not as
        // characters.
        ASSERT_TRUE(IsUtf8(escaped)) << std::hex << +a << " " << +b << " " << +c;
        // Well-formed input passes unchanged.
        if (IsUtf8(text) && a != 0x7F && b != 0x7F && c != 0x7F) {
          // 0x7F is well-formed but the escaper drops it, so inputs holding it are left out. The
          // only other ASCII byte in the set is 0x41, which needs no backslash.
          ASSERT_EQ(escaped, text);
        }
      }
    }
  }
}

TEST(Calendar, StampsOutsideTheCalendarsYearsAreTheNearestOne) {
  const auto stamp = [](std::int64_t seconds) {
    const std::string text = CalendarText({{"A", 38000}}, seconds);
    const std::size_t at = text.find("DTSTAMP:");
    // Skips the eight characters of "DTSTAMP:" and takes the rest of the line up to its CR.
    return text.substr(at + 8, text.find('\r', at) - at - 8);
  };
  EXPECT_EQ(stamp(std::numeric_limits<std::int64_t>::min()), "00010101T000000Z");
  EXPECT_EQ(stamp(-62135596800), "00010101T000000Z");
  // One second before 1970 must fall on the previous day, so the division into days has to round
  // down and not towards zero.
  EXPECT_EQ(stamp(-1), "19691231T235959Z");
  EXPECT_EQ(stamp(253402300799), "99991231T235959Z");
  EXPECT_EQ(stamp(std::numeric_limits<std::int64_t>::max()), "99991231T235959Z");
}

// SOURCE_DATE_EPOCH as reproducible builds set it, and what is ignored.
TEST(Calendar, SourceDateEpoch) {
  // Values outside the years 1 to 9999 are ignored here, not moved to the nearest stamp as
  // CalendarText does: 253402300800 falls back to the clock. The whole text must be a plain
  // number, so a blank, a plus sign or a fraction also leads to the clock.
  struct {
    const char* value;
    std::optional<std::int64_t> stamp;  // none: the clock
  } cases[] = {
      {"1109664000", 1109664000},
      {"0", 0},
      {"-62135596800", -62135596800},  // 0001-01-01
      {"253402300799", 253402300799},  // 9999-12-31 23:59:59
      {"253402300800", std::nullopt},
      {"-62135596801", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {" 5", std::nullopt},
      {"+5", std::nullopt},
      {"5 ", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(setenv("SOURCE_DATE_EPOCH", c.value, 1), 0);
    // The clock may tick during the call, so a stamp taken from it is checked against readings
    // before and after.
    const std::int64_t before = std::time(nullptr);
    const std::int64_t stamp = CalendarStampNow();
    const std::int64_t after = std::time(nullptr);
    if (c.stamp) {
      EXPECT_EQ(stamp, *c.stamp) << c.value;
    } else {
      EXPECT_TRUE(stamp >= before && stamp <= after) << c.value << ": " << stamp;
    }
  }
  // The environment belongs to the whole process; clearing the variable keeps the last case from
  // reaching later tests.
  unsetenv("SOURCE_DATE_EPOCH");
}

}  // namespace
}  // namespace dorvena
