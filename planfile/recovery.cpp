/*
 * Keeps a copy of the unsaved plan on disk and finds copies that ended programs left behind. A
 * lock file for each copy decides who may touch it: Write takes a new id and lock when none is
 * held, and TakeLeftCopy hands out a copy only with its lock taken. The caller then passes that
 * copy to Adopt or Discard; if it is merely destroyed, the lock is released and the files stay for
 * a later search. Wherever a copy is deleted, its lock file goes last.
 */
#include "planfile/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <utility>

#include "platform/runtime/errors.h"
#include "platform/runtime/file_replacement.h"
#include "platform/runtime/text_reader.h"

namespace dorvena {

namespace {

constexpr char kPlanSuffix[] = ".plan";
constexpr char kNameSuffix[] = ".name";
constexpr char kLockSuffix[] = ".lock";
constexpr char kIdPrefix[] = "recovery-";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void MakeFolders(const std::string& folder) {
  // The search starts at 1 to pass over the leading slash: /a/b makes /a, then /a/b, where find
  // returns npos and substr takes the whole path. Folders that already exist are accepted.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    // The state folder holds what the user typed: for the user alone.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) throw EInOutError::FromErrno(errno);
    if (slash == std::string::npos) return;
  }
}

// The copy's folder is ours alone: a link found there is never followed, so
// none can turn a write of a copy onto another file.
std::string ReadWhole(const std::string& path) {
  try {
    return ReadFileBytes(path, TextReader::kNoLimit, Links::Refuse);
  } catch (const EInOutError&) {
    // A missing or unreadable name file must not keep the plan beside it from being recovered, so
    // the name is just empty.
    return {};
  }
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string RecoveryFolder(const char* stateHome, const char* home) {
  // A relative state folder is to be ignored, as if unset.
  if (stateHome && stateHome[0] == '/') return std::string(stateHome) + "/dorvena";
  if (home && home[0] == '/') return std::string(home) + "/.local/state/dorvena";
  return {};
}

std::string RecoveryFolderFromEnvironment() {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    // The result points to storage that a later getpwuid may overwrite; RecoveryFolder copies it
    // into a string before that can happen.
    const struct passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return RecoveryFolder(std::getenv("XDG_STATE_HOME"), home);
}

bool FileLock::TryLock(const std::string& path) {
  // A lock held from before is given up first, so it is gone even when the new attempt fails.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
  // keep the lock alive after we end. O_CREAT lets a copy be locked even when its lock file is
  // gone.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  // Whoever held it before may have removed it just before letting it go: a
  // lock on a file that is no longer there locks nothing.
  struct stat locked, named;
  if (fstat(fd, &locked) != 0 || lstat(path.c_str(), &named) != 0 ||
      locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
    close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor and with it drop the
// lock that moved here.
FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

void FileLock::RemoveAndRelease() {
  if (fd_ < 0) return;
  // Unlinked while still locked: the other way round, another program could take the lock in
  // between and then lose the file under it.
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
}

std::string RecoveryCopy::PathOf(const std::string& id, const char* suffix) const {
  return folder_ + "/" + id + suffix;
}

std::string RecoveryCopy::planPath() const { return PathOf(id_, kPlanSuffix); }

void RecoveryCopy::TakeNewId() {
  MakeFolders(folder_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = PathOf(std::string(kIdPrefix) + "XXXXXX", kLockSuffix);
    // Creates the file and replaces the XXXXXX in name with the characters chosen. The suffix
    // length leaves out the terminating zero that sizeof counts.
    const int fd = mkstemps(name.data(), static_cast<int>(sizeof kLockSuffix - 1));
    if (fd < 0) throw EInOutError::FromErrno(errno);
    close(fd);
    FileLock lock;
    if (!lock.TryLock(name)) continue;  // a program starting just now found it lone
    const std::string file = name.substr(folder_.size() + 1);
    // For a file recovery-Ab12Cd.lock the id is recovery-Ab12Cd, which the plan and name files
    // then share.
    id_ = file.substr(0, file.size() - (sizeof kLockSuffix - 1));
    lock_ = std::move(lock);
    return;
  }
  throw EInOutError::FromErrno(EEXIST);
}

void RecoveryCopy::Write(const Plan& plan, const std::vector<std::string>& names,
                         const std::string& planFileName, const FormatSettings& settings) {
  if (!lock_.held()) TakeNewId();
  // The name goes first because TakeLeftCopy searches for plan files: a program killed between the
  // two first writes leaves no plan without its name.
  ReplaceFile(PathOf(id_, kNameSuffix), planFileName, Links::Refuse, /*durable=*/true);
  WritePlanFile(PathOf(id_, kPlanSuffix), plan, names, settings, SystemClock(), Links::Refuse);
  written_ = true;
}

void RecoveryCopy::Remove() {
  if (!lock_.held()) return;
  // Once the plan file is gone a search no longer finds the copy, so being stopped after this line
  // leaves only files that are ignored.
  unlink(PathOf(id_, kPlanSuffix).c_str());
  unlink(PathOf(id_, kNameSuffix).c_str());
  lock_.RemoveAndRelease();
  written_ = false;
}

std::optional<LeftCopy> RecoveryCopy::TakeLeftCopy(const FormatSettings& settings,
                                                   const Clock& clock) {
  DIR* dir = opendir(folder_.c_str());
  if (!dir) return std::nullopt;
  struct Candidate {
    std::string id;
    struct timespec modified;
  };
  std::vector<Candidate> candidates;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind(kIdPrefix, 0) != 0 || !EndsWith(name, kPlanSuffix)) continue;
    const std::string id = name.substr(0, name.size() - (sizeof kPlanSuffix - 1));
    // Passes over our own copy; before the first Write id_ is empty and matches nothing.
    if (id == id_) continue;
    struct stat st;
    if (lstat(PathOf(id, kPlanSuffix).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    candidates.push_back({id, st.st_mtim});
  }
  closedir(dir);
  // Newest first, with nanoseconds deciding within the same second. The loop below returns the
  // first copy it can lock, and older ones wait for a later call.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec > b.modified.tv_sec;
    return a.modified.tv_nsec > b.modified.tv_nsec;
  });
  for (const Candidate& candidate : candidates) {
    LeftCopy copy;
    copy.id = candidate.id;
    if (!copy.lock.TryLock(PathOf(copy.id, kLockSuffix))) continue;
    // Another program may have taken and discarded it in the meantime.
    if (!IsRegularFile(PathOf(copy.id, kPlanSuffix))) {
      // TryLock may just have created this lock file anew, so it is removed rather than left
      // without a copy.
      copy.lock.RemoveAndRelease();
      continue;
    }
    copy.planFileName = ReadWhole(PathOf(copy.id, kNameSuffix));
    try {
      copy.plan = ReadPlanFile(PathOf(copy.id, kPlanSuffix), settings, clock, Links::Refuse);
    } catch (const std::exception& e) {
      // A copy that cannot be read is still returned, with its lock, so the caller can show the
      // reason and decide what happens to the files.
      copy.failure = ErrorBoxText(MessageOf(e));
    }
    return copy;
  }
  return std::nullopt;
}

void RecoveryCopy::Adopt(LeftCopy&& copy) {
  // Our own earlier copy has to go while id_ still names it; afterwards its files could no longer
  // be found from here.
  Remove();
  id_ = copy.id;
  lock_ = std::move(copy.lock);
  written_ = true;
}

void RecoveryCopy::Discard(LeftCopy&& copy) {
  unlink(PathOf(copy.id, kPlanSuffix).c_str());
  unlink(PathOf(copy.id, kNameSuffix).c_str());
  copy.lock.RemoveAndRelease();
}

}  // namespace dorvena
