#include "planfile/planfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>

#include "platform/runtime/integers.h"
#include "platform/runtime/textfile.h"
#include "platform/runtime/translation.h"

namespace dorvena {

namespace detail {
bool forceNamedTemporary = false;
}  // namespace detail

namespace {

// Line numbers are those of the layout the writer produces; blank lines that a
// hand edit put before a number are not counted.
std::string LimitMessage(int line, int count, const char* what, int limit) {
  return "Line " + IntToStr(line) + ": " + IntToStr(count) + " " + what +
         " is more than the limit of " + IntToStr(limit);
}

bool ReadsBackAs(const std::string& text, DaySerial date, const FormatSettings& settings,
                 const Clock& clock) {
  return TryStrToDate(text, settings, clock) == date;
}

// A pattern that does not read back at all is written as it always was.
std::string StoredDateText(DaySerial date, const FormatSettings& settings, const Clock& clock) {
  std::string text = DateToStr(date, settings);
  if (ReadsBackAs(text, date, settings, clock)) return text;
  FormatSettings fourDigits = settings;
  fourDigits.shortDateFormat = FourDigitYearPattern(settings.shortDateFormat);
  std::string full = DateToStr(date, fourDigits);
  return ReadsBackAs(full, date, settings, clock) ? full : text;
}

void WriteSections(TextWriter& out, const Plan& plan, const std::vector<std::string>& names,
                   const FormatSettings& settings, const Clock& clock) {
  const int n = static_cast<int>(names.size());
  out.WriteLine(IntToStr(n));
  for (const auto& name : names) out.WriteLine(name);
  for (int k = 1; k <= n; ++k) out.WriteLine(IntToStr(plan.candidateCount(k)));
  for (int k = 1; k <= n; ++k) {
    const int count = plan.candidateCount(k);
    if (count == 0) out.WriteLine("0");
    for (int j = 1; j <= count; ++j) {
      out.WriteLine(StoredDateText(plan.candidateDate(k, j), settings, clock));
    }
  }
  for (int k = 1; k <= n; ++k) out.WriteLine(IntToStr(plan.prepDays(k)));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Writing through a symbolic link writes its target, and creates it when it
// does not exist; so Save replaces or creates the target and the link stays.
// A relative link is read from the link's own folder.
std::string ResolvedTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(n));
    path = link.starts_with('/') ? link : FolderOf(path) + link;
  }
  return path;  // a loop; opening it reports ELOOP
}

std::string RandomTemporaryName(const std::string& folder) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 rng(std::random_device{}() ^ static_cast<unsigned>(getpid()));
  std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
  std::string name = folder + ".dorvena-";
  for (int i = 0; i < 6; ++i) name += kChars[pick(rng)];
  return name;
}

// A file being written under no name in the target's folder, or where the
// filesystem cannot do that, under a short hidden one (short, so that any
// name the folder takes works for the target).
struct Temporary {
  int fd = -1;
  std::string name;  // empty while it has none
};

Temporary CreateTemporaryBeside(const std::string& target, std::optional<mode_t> mode) {
  const std::string folder = FolderOf(target);
  // Made 0600 when the final mode is another's: the umask must not widen it,
  // and no other user may read a byte before fchmod gives the final one.
  const mode_t createMode = mode ? 0600 : 0666;
  Temporary temporary;
  if (!detail::forceNamedTemporary) {
    temporary.fd =
        open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
    if (temporary.fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      throw EInOutError::FromErrno(errno);
    }
  }
  for (int attempt = 0; temporary.fd < 0 && attempt < 100; ++attempt) {
    temporary.name = RandomTemporaryName(folder);
    temporary.fd =
        open(temporary.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (temporary.fd < 0 && errno != EEXIST) throw EInOutError::FromErrno(errno);
  }
  if (temporary.fd < 0) throw EInOutError::FromErrno(EEXIST);
  if (mode && fchmod(temporary.fd, *mode) != 0) {
    const int err = errno;
    close(temporary.fd);
    if (!temporary.name.empty()) unlink(temporary.name.c_str());
    throw EInOutError::FromErrno(err);
  }
  return temporary;
}

// Gives the unnamed file a name in the folder, only to rename it at once.
void NameTemporary(Temporary& temporary, const std::string& target) {
  const std::string self = "/proc/self/fd/" + std::to_string(temporary.fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = RandomTemporaryName(FolderOf(target));
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary.name = name;
      return;
    }
    if (errno != EEXIST) throw EInOutError::FromErrno(errno);
  }
  throw EInOutError::FromErrno(EEXIST);
}

// A file another user owns in a sticky folder cannot be renamed over, and
// neither can any in a folder we may not write; both can still be written.
bool OnlyWritableInPlace(const std::string& target, const struct stat& file) {
  const std::string folder = FolderOf(target);
  struct stat dir;
  if (stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) return false;
  const bool folderWritable = access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
  const uid_t me = geteuid();
  const bool stickyAndNotOurs =
      (dir.st_mode & S_ISVTX) && me != 0 && file.st_uid != me && dir.st_uid != me;
  return !folderWritable || stickyAndNotOurs;
}

void WriteInPlace(const std::string& path, const Plan& plan, const std::vector<std::string>& names,
                  const FormatSettings& settings, const Clock& clock) {
  TextWriter out(path);
  WriteSections(out, plan, names, settings, clock);
  out.Close();
}

}  // namespace

PlanFileContents ReadPlan(TextReader& reader, const FormatSettings& settings, const Clock& clock) {
  PlanFileContents contents;
  const int n = reader.ReadInt();
  reader.ReadLn();
  if (n > kMaxPlanSubjects) {
    throw PlanFileLimitError(LimitMessage(1, n, "subjects", kMaxPlanSubjects));
  }
  for (int k = 1; k <= n; ++k) contents.names.push_back(reader.ReadLine());

  Plan& plan = contents.plan;
  int total = 0;
  for (int k = 1; k <= n; ++k) {
    const int count = reader.ReadInt();
    reader.ReadLn();
    if (count > kMaxSubjectDates) {
      throw PlanFileLimitError(
          LimitMessage(1 + n + k, count, "dates for one subject", kMaxSubjectDates));
    }
    total += std::max(count, 0);
    if (total > kMaxPlanDates) {
      throw PlanFileLimitError(LimitMessage(1 + n + k, total, "dates in all", kMaxPlanDates));
    }
    plan.SetCandidateCount(k, count);
  }
  for (int k = 1; k <= n; ++k) {
    const int count = plan.candidateCount(k);
    if (count == 0) reader.ReadLn();
    for (int j = 1; j <= count; ++j) {
      plan.SetCandidateDate(k, j, StrToDate(reader.ReadLine(), settings, clock));
    }
  }
  for (int k = 1; k <= static_cast<int>(contents.names.size()); ++k) {
    const int days = reader.ReadInt();
    reader.ReadLn();
    plan.SetPrepDays(k, days);
  }
  return contents;
}

PlanFileContents ReadPlanFile(const std::string& path, const FormatSettings& settings,
                              const Clock& clock) {
  try {
    TextReader reader(path, kMaxPlanFileBytes);
    return ReadPlan(reader, settings, clock);
  } catch (const TextFileTooLargeError& e) {
    throw PlanFileLimitError(e.Message());
  }
}

void WritePlanFile(const std::string& path, const Plan& plan, const std::vector<std::string>& names,
                   const FormatSettings& settings, const Clock& clock) {
  if (path.empty()) throw EInOutError(kFileNotOpenForOutput);
  const std::string target = ResolvedTarget(path);
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  // Only a regular file can be replaced whole; a device or a pipe is written
  // to as it is, and a folder fails there as it should.
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(target, plan, names, settings, clock);
  // The rename would not ask the old file's own protection.
  if (exists && access(target.c_str(), W_OK) != 0) throw EInOutError::FromErrno(errno);
  if (exists && OnlyWritableInPlace(target, old)) {
    return WriteInPlace(target, plan, names, settings, clock);
  }

  Temporary temporary = CreateTemporaryBeside(
      target, exists ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt);
  try {
    const int writerFd = dup(temporary.fd);
    if (writerFd < 0) throw EInOutError::FromErrno(errno);
    {
      TextWriter out(writerFd);
      WriteSections(out, plan, names, settings, clock);
      out.Close(/*durable=*/true);
    }
    if (temporary.name.empty()) NameTemporary(temporary, target);
    if (rename(temporary.name.c_str(), target.c_str()) != 0) throw EInOutError::FromErrno(errno);
    close(temporary.fd);
  } catch (...) {
    close(temporary.fd);
    if (!temporary.name.empty()) unlink(temporary.name.c_str());
    throw;
  }
}

void RefuseOutputOverPlan(const std::string& planPath, const std::string& outputPath) {
  struct stat plan, output;
  if (stat(planPath.c_str(), &plan) != 0 || stat(outputPath.c_str(), &output) != 0) return;
  if (plan.st_dev == output.st_dev && plan.st_ino == output.st_ino) {
    throw Exception(TranslatedText("PlanFile", kOutputIsPlanFileMessage));
  }
}

}  // namespace dorvena
