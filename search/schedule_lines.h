#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dates.h"
#include "platform/runtime/text_writer.h"

namespace dorvena {

class Plan;

// How a schedule is written: Generate's output file, its rewrite in another
// order and the results table's cells all take it from here, so they agree
// byte for byte.

// Large enough that writing costs few system calls, small enough to stay in
// the processor's cache while the lines are copied into it (measured: 8 MiB
// was some 10% slower on the many-schedule benchmark).
inline constexpr std::size_t kOutputBufferBytes = std::size_t{1} << 20;

// The header: each subject's name followed by one blank, then the line end.
void WriteHeaderLine(TextWriter& out, const std::vector<std::string>& names);

// dates[k][j - 1] is subject k + 1's candidate j, for subjects 1 to n.
std::vector<std::vector<DaySerial>> CandidateDatesOf(const Plan& plan, int n);
// days[k] is subject k + 1's preparation days, for subjects 1 to n.
std::vector<int> PrepDaysOf(const Plan& plan, int n);
// texts[k][j] is the date text of dates[k][j], as a cell shows it.
std::vector<std::vector<std::string>> DateTextsOf(const std::vector<std::vector<DaySerial>>& dates,
                                                  const FormatSettings& settings);

// A schedule's line: each subject's date text followed by one blank, then
// CR LF. Lines that follow each other in lexicographic order, as the search
// finds them, rebuild only the tail from the first changed subject.
class ScheduleLines {
 public:
  // dateTexts[k][j] is subject k + 1's candidate j + 1 as a cell shows it;
  // they are copied, so the caller may let them go.
  explicit ScheduleLines(const std::vector<std::vector<std::string>>& dateTexts);

  // choice[k] is subject k + 1's candidate position, from 1. Valid until the
  // next call.
  std::string_view Line(std::span<const int> choice) {
    std::size_t k = 0;
    if (!first_) {
      while (k < n_ && previous_[k] == choice[k]) ++k;
    }
    first_ = false;
    char* line = line_.data();
    std::size_t at = starts_[k];
    for (; k < n_; ++k) {
      const Texts& t = subjects_[k];
      const std::size_t j = static_cast<std::size_t>(choice[k] - 1);
      starts_[k] = at;
      // A fixed-size copy is a few moves; the line has room for the overrun.
      if (t.slot == kShortText) {
        std::memcpy(line + at, &t.bytes[j * kShortText], kShortText);
      } else {
        std::memcpy(line + at, &t.bytes[j * t.slot], t.lengths[j]);
      }
      at += t.lengths[j];
      previous_[k] = choice[k];
    }
    starts_[n_] = at;
    line[at] = '\r';
    line[at + 1] = '\n';
    return std::string_view(line, at + 2);
  }

  // Line(choice), appended to out. In place while the buffer has room: a
  // copy in fixed-size pieces, the last overrunning the line, is a few moves
  // where one of the line's exact length is a call.
  std::size_t Write(std::span<const int> choice, TextWriter& out) {
    const std::string_view line = Line(choice);
    char* to = out.Room(line.size() + kShortText);
    if (to == nullptr) {
      out.Write(line);
      return line.size();
    }
    for (std::size_t at = 0; at < line.size(); at += kShortText)
      std::memcpy(to + at, line.data() + at, kShortText);
    out.Wrote(line.size());
    return line.size();
  }

  // After Write: the same schedule's line with its last subject at position
  // `last`, appended to out. The subjects before it are copied from the
  // previous line as they stand, so it costs the same few moves however the
  // line's texts differ in length.
  std::size_t WriteWithLast(int last, TextWriter& out) {
    const std::size_t prefix = starts_[n_ - 1];
    const Texts& t = subjects_[n_ - 1];
    const std::size_t j = static_cast<std::size_t>(last - 1);
    const std::size_t size = prefix + t.lengths[j] + 2;
    char* to = out.Room(line_.size());
    if (to == nullptr) {
      // Through line_, which then holds this line.
      std::memcpy(line_.data() + prefix, &t.bytes[j * t.slot], t.lengths[j]);
      line_[size - 2] = '\r';
      line_[size - 1] = '\n';
      starts_[n_] = size - 2;
      previous_[n_ - 1] = last;
      out.Write(std::string_view(line_.data(), size));
      return size;
    }
    for (std::size_t at = 0; at < prefix; at += kShortText)
      std::memcpy(to + at, line_.data() + at, kShortText);
    if (t.slot == kShortText) {
      std::memcpy(to + prefix, &t.bytes[j * kShortText], kShortText);
    } else {
      std::memcpy(to + prefix, &t.bytes[j * t.slot], t.lengths[j]);
    }
    to[size - 2] = '\r';
    to[size - 1] = '\n';
    out.Wrote(size);
    // line_ still ends with an earlier last text: the next Line rewrites it.
    previous_[n_ - 1] = 0;
    return size;
  }

  // WriteWithLast for each of lastPositions in turn; after each line,
  // next(position, bytes) says whether to go on. Returns the lines written.
  // Lines go in place a few at a time, from locals: a store through char*
  // would otherwise have every member read again for each line.
  template <class Next>
  std::size_t WriteEachLast(std::span<const int> lastPositions, TextWriter& out, Next&& next) {
    constexpr std::size_t kLinesAtOnce = 16;
    const std::size_t prefix = starts_[n_ - 1];
    const Texts& t = subjects_[n_ - 1];
    const char* const line = line_.data();
    const char* const texts = t.bytes.data();
    const std::size_t* const lengths = t.lengths.data();
    const std::size_t slot = t.slot;
    const std::size_t count = lastPositions.size();
    std::size_t done = 0;
    while (done < count) {
      const std::size_t lines = std::min(count - done, kLinesAtOnce);
      char* const room = out.Room(line_.size() * lines);
      if (room == nullptr) {
        const int last = lastPositions[done++];
        if (!next(last, WriteWithLast(last, out))) return done;
        continue;
      }
      char* to = room;
      bool more = true;
      for (const std::size_t end = done + lines; more && done < end; ++done) {
        const int last = lastPositions[done];
        const std::size_t j = static_cast<std::size_t>(last - 1);
        for (std::size_t at = 0; at < prefix; at += kShortText)
          std::memcpy(to + at, line + at, kShortText);
        if (slot == kShortText) {
          std::memcpy(to + prefix, texts + j * kShortText, kShortText);
        } else {
          std::memcpy(to + prefix, texts + j * slot, lengths[j]);
        }
        const std::size_t size = prefix + lengths[j] + 2;
        to[size - 2] = '\r';
        to[size - 1] = '\n';
        to += size;
        more = next(last, size);
      }
      out.Wrote(static_cast<std::size_t>(to - room));
      previous_[n_ - 1] = 0;
      if (!more) return done;
    }
    return done;
  }

 private:
  // line_ has this much room after its longest line, for the pieces' overrun.
  static constexpr std::size_t kShortText = 32;
  // A subject's date texts, each followed by its blank, in slots of one size.
  struct Texts {
    std::size_t slot = 0;
    std::vector<char> bytes;
    std::vector<std::size_t> lengths;
  };

  std::size_t n_;
  std::vector<Texts> subjects_;
  std::vector<std::size_t> starts_;  // where subject k's text begins in line_
  std::vector<int> previous_;
  std::string line_;
  bool first_ = true;
};

}  // namespace dorvena
