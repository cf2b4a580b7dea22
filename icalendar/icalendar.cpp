/*
 * Turns a list of exams into iCalendar text and writes it to a file. CalendarText first runs the
 * whole list through a Fingerprint, because the UID of an event depends on all the exams, and then
 * builds the events one content line at a time. Subjects go through EscapeText before FoldLine, so
 * that folding counts the bytes really written. The time stamp is passed in, not read here, so
 * equal input gives equal text; CalendarStampNow supplies one for a file written now.
 */
#include "icalendar/icalendar.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/runtime/textfile.h"
#include "platform/runtime/utf8.h"

namespace dorvena {

namespace {

constexpr std::size_t kLineBytes = 75;

// True for the bytes 10xxxxxx, which in UTF-8 never start a character: 0xC3 0xA9 is one character,
// and 0xA9 is the byte that continues it.
bool Continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::string DateValue(DaySerial serial) {
  const CivilDate d = DecodeDate(serial);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
  return text;
}

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z, in seconds since 1970.
constexpr std::int64_t kFirstStamp = -62135596800;
constexpr std::int64_t kLastStamp = 253402300799;

std::string StampValue(std::int64_t seconds) {
  seconds = std::clamp(seconds, kFirstStamp, kLastStamp);
  // Division rounds toward zero, so negative times are shifted to round down: -1 gives (-1 -
  // 86399) / 86400 = -1 day and a rest of 86399, that is 23:59:59 on 31 December 1969.
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const std::int64_t rest = seconds - days * 86400;  // [0, 86399]
  // Day serials count from 30 December 1899, 25569 days before 1970.
  char text[32];
  std::snprintf(text, sizeof text, "T%02d%02d%02dZ", static_cast<int>(rest / 3600),
                static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
  // Outside the years 1 to 9999 the nearest end, as DecodeDate takes a day.
  return DateValue(static_cast<DaySerial>(
             std::clamp<std::int64_t>(days + 25569, kFirstDaySerial, kLastDaySerial))) +
         text;
}

// FNV-1a, 64 bits: ids need to be stable and distinct, not secret.
class Fingerprint {
 public:
  void Add(std::string_view bytes) {
    // The bytes are taken as unsigned, since a negative char would be sign-extended and change the
    // upper bits of the hash. The product wraps modulo 2^64.
    for (unsigned char c : bytes) hash_ = (hash_ ^ c) * 0x100000001B3ULL;
  }
  // Lengths first, so that ("ab", "c") and ("a", "bc") differ.
  void AddField(std::string_view bytes) {
    Add(std::to_string(bytes.size()) + ":");
    Add(bytes);
  }
  std::string Hex() const {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

}  // namespace

std::string EscapeText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const Utf8Character next = NextUtf8Character(text.substr(i));
      out.append(next.valid ? text.substr(i, next.length) : "\xEF\xBF\xBD");
      // The loop adds the last step itself, hence the - 1. This relies on a length of at least 1
      // for a malformed byte as well.
      i += next.length - 1;
      continue;
    }
    switch (c) {
      case '\\':
      case ';':
      case ',':
        out += '\\';
        out += c;
        break;
      case '\r':
        // CR LF is one line break, so it must give one \n and not two.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "\\n";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        // Other control characters are not allowed in a text value.
        if (c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)) out += c;
    }
  }
  return out;
}

std::string FoldLine(std::string_view line) {
  std::string out;
  std::size_t room = kLineBytes;
  while (line.size() > room) {
    // Steps back until the next piece would start on the first byte of a character. With plain
    // ASCII, 160 bytes are cut into 75, 74 and 11.
    std::size_t cut = room;
    while (cut > 0 && Continues(static_cast<unsigned char>(line[cut]))) --cut;
    if (cut == 0) cut = room;  // not UTF-8 after all: cut where it is full
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kLineBytes - 1;  // the leading blank counts
  }
  out.append(line);
  out += "\r\n";
  return out;
}

std::string CalendarText(const std::vector<CalendarExam>& exams, std::int64_t stampSeconds) {
  Fingerprint schedule;
  // Any change of a subject, a date or the order changes the fingerprint, and with it the UIDs of
  // all the events.
  for (const CalendarExam& exam : exams) {
    schedule.AddField(exam.subject);
    schedule.AddField(DateValue(exam.date));
  }
  const std::string stamp = StampValue(stampSeconds);

  std::string text;
  auto line = [&text](std::string_view content) { text += FoldLine(content); };
  line("BEGIN:VCALENDAR");
  line("VERSION:2.0");
  line("PRODID:-//Dorvena//Dorvena generalo//EN");
  line("CALSCALE:GREGORIAN");
  for (std::size_t i = 0; i < exams.size(); ++i) {
    line("BEGIN:VEVENT");
    line("UID:" + schedule.Hex() + "-" + std::to_string(i + 1) + "@dorvena");
    line("DTSTAMP:" + stamp);
    line("DTSTART;VALUE=DATE:" + DateValue(exams[i].date));
    // DTEND is exclusive in iCalendar: an exam on 1 June ends on 2 June.
    line("DTEND;VALUE=DATE:" + DateValue(exams[i].date + 1));
    line("SUMMARY:" + EscapeText(exams[i].subject));
    line("END:VEVENT");
  }
  line("END:VCALENDAR");
  return text;
}

std::int64_t CalendarStampNow() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    // Decimal digits, a minus at most: no blanks, no plus, no fraction.
    const std::string_view text = epoch;
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The end test refuses trailing characters such as "12x", which from_chars alone would accept
    // as 12.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size() &&
        seconds >= kFirstStamp && seconds <= kLastStamp) {
      return seconds;
    }
  }
  return static_cast<std::int64_t>(std::time(nullptr));
}

void WriteCalendarFile(const std::string& path, const std::vector<CalendarExam>& exams,
                       std::int64_t stampSeconds) {
  TextWriter out(path);
  out.Write(CalendarText(exams, stampSeconds));
  out.Close();
}

}  // namespace dorvena
