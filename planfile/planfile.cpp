#include "planfile/planfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include "platform/runtime/integers.h"
#include "platform/runtime/textfile.h"

namespace dorvena {

namespace {

// Line numbers are those of the layout the writer produces; blank lines that a
// hand edit put before a number are not counted.
std::string LimitMessage(int line, int count, const char* what, int limit) {
  return "Line " + IntToStr(line) + ": " + IntToStr(count) + " " + what +
         " is more than the limit of " + IntToStr(limit);
}

void WriteSections(TextWriter& out, const Plan& plan, const std::vector<std::string>& names,
                   const FormatSettings& settings) {
  const int n = static_cast<int>(names.size());
  out.WriteLine(IntToStr(n));
  for (const auto& name : names) out.WriteLine(name);
  for (int k = 1; k <= n; ++k) out.WriteLine(IntToStr(plan.candidateCount(k)));
  for (int k = 1; k <= n; ++k) {
    const int count = plan.candidateCount(k);
    if (count == 0) out.WriteLine("0");
    for (int j = 1; j <= count; ++j) out.WriteLine(DateToStr(plan.candidateDate(k, j), settings));
  }
  for (int k = 1; k <= n; ++k) out.WriteLine(IntToStr(plan.prepDays(k)));
}

// Replacing a symbolic link's target, not the link, is what writing through
// the name would have done.
std::string ResolvedTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      std::string target(real);
      std::free(real);
      return target;
    }
  }
  return path;
}

// Creates an empty file in the target's folder that did not exist before.
// Its mode is what a plainly created file gets (0666 less the umask). The
// name is short, so that any name the folder takes works for the target.
std::string CreateTemporaryBeside(const std::string& target) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::random_device seed;
  std::mt19937 rng(seed() ^ static_cast<unsigned>(getpid()));
  std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder + ".dorvena-";
    for (int i = 0; i < 6; ++i) name += kChars[pick(rng)];
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      return name;
    }
    if (errno != EEXIST) throw EInOutError::FromErrno(errno);
  }
  throw EInOutError::FromErrno(errno);
}

void WriteInPlace(const std::string& path, const Plan& plan, const std::vector<std::string>& names,
                  const FormatSettings& settings) {
  TextWriter out(path);
  WriteSections(out, plan, names, settings);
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
  for (int k = 1; k <= n; ++k) {
    const int count = reader.ReadInt();
    reader.ReadLn();
    if (count > kMaxSubjectDates) {
      throw PlanFileLimitError(
          LimitMessage(1 + n + k, count, "dates for one subject", kMaxSubjectDates));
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
  TextReader reader(path);
  return ReadPlan(reader, settings, clock);
}

void WritePlanFile(const std::string& path, const Plan& plan, const std::vector<std::string>& names,
                   const FormatSettings& settings) {
  if (path.empty()) throw EInOutError(kFileNotOpenForOutput);
  const std::string target = ResolvedTarget(path);
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  // Only a regular file can be replaced whole; a device or a pipe is written
  // to as it is, and a folder fails there as it should.
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(target, plan, names, settings);
  // The rename would not ask the old file's own protection.
  if (exists && access(target.c_str(), W_OK) != 0) throw EInOutError::FromErrno(errno);

  const std::string temporary = CreateTemporaryBeside(target);
  try {
    {
      TextWriter out(temporary);
      WriteSections(out, plan, names, settings);
      out.Close(/*durable=*/true);
    }
    if (exists) chmod(temporary.c_str(), old.st_mode & 07777);
    if (rename(temporary.c_str(), target.c_str()) != 0) throw EInOutError::FromErrno(errno);
  } catch (...) {
    unlink(temporary.c_str());
    throw;
  }
}

}  // namespace dorvena
