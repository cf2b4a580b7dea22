// dorvena_output_floor PLAN OUTPUT: the floor that dorvena-generate's output
// is measured against on a plan whose search does next to nothing. A plain
// enumerator: every candidate's date text made once, each schedule's line
// copied into an 8 MiB buffer, written when full. It writes the
// same bytes as dorvena-generate in the C locale (m/d/yy dates), so the two
// can be compared as whole processes and their outputs with cmp.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "planfile/planfile.h"
#include "platform/runtime/dates.h"

namespace {

constexpr std::size_t kBufferBytes = std::size_t{8} << 20;

class Output {
 public:
  explicit Output(int fd) : fd_(fd), bytes_(std::make_unique_for_overwrite<char[]>(kBufferBytes)) {}
  void Write(const char* text, std::size_t size) {
    if (size > kBufferBytes - size_) Flush();
    std::memcpy(bytes_.get() + size_, text, size);
    size_ += size;
  }
  void Write(const std::string& text) { Write(text.data(), text.size()); }
  void Flush() {
    for (std::size_t done = 0; done < size_;) {
      const ssize_t n = ::write(fd_, bytes_.get() + done, size_ - done);
      if (n <= 0) {
        std::perror("write");
        std::exit(1);
      }
      done += static_cast<std::size_t>(n);
    }
    size_ = 0;
  }

 private:
  int fd_;
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

// Each subject writes its text into the line as it takes a candidate, so a
// schedule's line is there whole when the last one has. Which candidates of
// each later subject suit the choices so far is kept as a bit set per depth.
struct Enumerator {
  std::vector<std::vector<std::string>> texts;  // each with its blank
  // fits[(i * n + m) * most + j]: subject m's candidates that suit subject
  // i's candidate j, for m > i.
  std::vector<std::uint64_t> fits;
  std::vector<std::uint64_t> open;  // open[i * n + m]: subject m's, at depth i
  std::vector<std::size_t> ends;    // ends[k]: where subject k's text ends in line
  std::string line;
  Output& out;
  std::size_t n = 0;
  std::size_t most = 0;
  long long schedules = 0;

  void Place(std::size_t i) {
    const std::size_t start = i == 0 ? 0 : ends[i - 1];
    if (i == n) {
      line[start] = '\r';
      line[start + 1] = '\n';
      out.Write(line.data(), start + 2);
      ++schedules;
      return;
    }
    for (std::uint64_t left = open[i * n + i]; left != 0; left &= left - 1) {
      const std::size_t j = static_cast<std::size_t>(std::countr_zero(left));
      bool empty = false;
      for (std::size_t m = i + 1; m < n; ++m) {
        open[(i + 1) * n + m] = open[i * n + m] & fits[(i * n + m) * most + j];
        empty = empty || open[(i + 1) * n + m] == 0;
      }
      if (empty) continue;
      const std::string& text = texts[i][j];
      std::memcpy(line.data() + start, text.data(), text.size());
      ends[i] = start + text.size();
      Place(i + 1);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dorvena_output_floor PLAN OUTPUT\n");
    return 2;
  }
  try {
    const dorvena::FormatSettings settings = dorvena::DefaultFormatSettings();
    const dorvena::PlanFileContents contents = dorvena::ReadPlanFile(argv[1], settings);
    const int fd = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
      std::perror(argv[2]);
      return 1;
    }
    Output out(fd);
    for (const std::string& name : contents.names) {
      out.Write(name);
      out.Write(" ", 1);
    }
    out.Write("\r\n", 2);
    const std::size_t n = contents.names.size();
    Enumerator e{{}, {}, std::vector<std::uint64_t>((n + 1) * n), std::vector<std::size_t>(n),
                 {}, out, n};
    std::vector<std::vector<dorvena::DaySerial>> dates;
    std::size_t longest = 2;
    for (std::size_t k = 0; k < n; ++k) {
      dates.push_back(contents.plan.candidateDates(static_cast<int>(k) + 1));
      if (dates.back().size() > 64) {
        std::fprintf(stderr, "more than 64 candidates\n");
        return 1;
      }
      e.most = std::max(e.most, dates.back().size());
      e.texts.emplace_back();
      std::size_t widest = 0;
      for (const dorvena::DaySerial d : dates.back()) {
        e.texts.back().push_back(dorvena::DateToStr(d, settings) + " ");
        widest = std::max(widest, e.texts.back().back().size());
      }
      longest += widest;
      e.open[k] = dates.back().size() == 64 ? ~std::uint64_t{0}
                                            : (std::uint64_t{1} << dates.back().size()) - 1;
    }
    e.line.resize(longest);
    e.fits.assign(n * n * e.most, 0);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t m = i + 1; m < n; ++m) {
        const long long days = contents.plan.prepDays(static_cast<int>(m) + 1);
        for (std::size_t j = 0; j < dates[i].size(); ++j) {
          for (std::size_t c = 0; c < dates[m].size(); ++c) {
            const long long gap = static_cast<long long>(dates[m][c]) - dates[i][j];
            if ((gap < 0 ? -gap : gap) >= days)
              e.fits[(i * n + m) * e.most + j] |= std::uint64_t{1} << c;
          }
        }
      }
    }
    e.Place(0);
    if (e.schedules == 0) out.Write(std::string("Sajnos nincs megoldása a feladatnak"));
    out.Flush();
    ::close(fd);
    std::printf("%lld\n", e.schedules);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
