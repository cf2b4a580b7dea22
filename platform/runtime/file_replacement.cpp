#include "platform/runtime/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "platform/runtime/errors.h"
#include "platform/runtime/text_writer.h"

namespace dorvena {

namespace detail {
bool forceNamedTemporary = false;
}  // namespace detail

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string OpenableFolder(const std::string& path) {
  const std::string folder = FolderOf(path);
  return folder.empty() ? "." : folder;
}

// viaSystem: a link on the way is the system's own, as /dev/stdout's to
// /proc/self/fd/1 is, which stands for an open file rather than a name.
std::string FollowLinks(std::string path, bool& viaSystem) {
  viaSystem = false;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    viaSystem = viaSystem || path.starts_with("/dev/") || path.starts_with("/proc/");
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(n));
    path = link.starts_with('/') ? link : FolderOf(path) + link;
  }
  return path;  // a loop; looking at it reports ELOOP
}

bool NamesOwnDescriptor(const std::string& path) {
  return path == "/dev/stdout" || path == "/dev/stderr" || path.starts_with("/dev/fd/") ||
         path.starts_with("/proc/self/fd/");
}

// Short, so that any name the folder takes works for the target too. Random
// from the system at each call: two threads or two programs never share a
// sequence, and the exclusive create settles the rest.
std::string HiddenName(const std::string& folder) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string name = folder + ".dorvena-";
  for (int i = 0; i < 6; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name;
}

// As mkstemp, but with the mode given (the umask applies): O_EXCL creates a
// new file and never follows a link in its place.
int CreateHidden(const std::string& folder, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = HiddenName(folder);
    int fd;
    do {
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Unnamed in the folder where the filesystem can do that.
int CreateUnnamed(const std::string& folder, mode_t mode) {
  if (detail::forceNamedTemporary) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::open(OpenableFolder(folder).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

bool OnlyWritableInPlace(const std::string& target, const struct stat& file) {
  const std::string folder = OpenableFolder(target);
  struct stat dir;
  if (::stat(folder.c_str(), &dir) != 0) return false;
  const uid_t me = ::geteuid();
  const bool stickyAndNotOurs =
      (dir.st_mode & S_ISVTX) && me != 0 && file.st_uid != me && dir.st_uid != me;
  return ::access(folder.c_str(), W_OK) != 0 || stickyAndNotOurs;
}

bool NoUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

}  // namespace

std::string LinkTarget(std::string path) {
  bool viaSystem = false;
  return FollowLinks(std::move(path), viaSystem);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st;
  // The system follows links best, /dev/stdout's among them; only a link to
  // nothing yet needs reading by hand.
  if (::stat(path.c_str(), &st) == 0) return FileIdentity{st.st_dev, st.st_ino, ""};
  if (errno != ENOENT) return std::nullopt;
  const std::string target = LinkTarget(path);
  const std::string folder = FolderOf(target);
  const std::string name = target.substr(folder.size());
  if (name.empty() || ::stat(OpenableFolder(target).c_str(), &st) != 0) {
    return std::nullopt;
  }
  return FileIdentity{st.st_dev, st.st_ino, name};
}

bool IsStreamOutput(const std::string& path) {
  if (NamesOwnDescriptor(path)) return true;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return true;
  bool viaSystem = false;
  FollowLinks(path, viaSystem);
  return viaSystem;
}

FileReplacement::FileReplacement(const std::string& path, Links links)
    : target_(path), writePath_(path) {
  struct stat old {};
  bool exists = false;
  if (links == Links::Follow) {
    inPlace_ = true;
    // A stream output is written as it is, by the name given: /dev/stdout's
    // link leads to no name that could be opened.
    if (path.empty() || IsStreamOutput(path)) return;
    bool viaSystem = false;
    target_ = FollowLinks(path, viaSystem);
    if (::stat(target_.c_str(), &old) == 0) {
      exists = true;
    } else if (errno != ENOENT) {
      throw EInOutError::FromErrno(errno);
    }
    // A folder fails at the open, as it should.
    if (exists && !S_ISREG(old.st_mode)) return;
    // The rename would not ask the old file's own protection.
    if (exists && ::access(target_.c_str(), W_OK) != 0) throw EInOutError::FromErrno(errno);
    // A folder we may not write takes no new name, and a sticky one lets no
    // other user's file be renamed over; both files can still be written.
    if (exists && OnlyWritableInPlace(target_, old)) return;
    inPlace_ = false;
  }
  const std::string folder = FolderOf(target_);
  // 0600 until it has the old file's mode: no other user reads a byte first.
  // Our own files are for the user alone.
  const mode_t mode = exists || links == Links::Refuse ? 0600 : 0666;
  int fd = CreateUnnamed(folder, mode);
  if (fd < 0 && NoUnnamedFiles(errno)) fd = CreateHidden(folder, mode, temporary_);
  if (fd < 0) {
    const int err = errno;
    temporary_.clear();
    if (exists && (err == EACCES || err == EPERM || err == EROFS)) {
      inPlace_ = true;
      target_ = writePath_ = path;
      return;
    }
    throw EInOutError::FromErrno(err);
  }
  int err = 0;
  if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  // Only root can give the file its old owner; a group we are in is kept too.
  struct stat made {};
  if (err == 0 && exists && ::fstat(fd, &made) == 0 &&
      (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
    const bool given = ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
                       ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    // A new owner or group clears the set-id bits.
    if (given && ::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  }
  if (err != 0) {
    ::close(fd);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    throw EInOutError::FromErrno(err);
  }
  if (temporary_.empty()) {
    unnamed_ = fd;
    writePath_ = "/proc/self/fd/" + std::to_string(fd);
  } else {
    ::close(fd);
    writePath_ = temporary_;
  }
}

FileReplacement::~FileReplacement() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  if (unnamed_ >= 0) ::close(unnamed_);
}

// Not synced here: a caller whose file must survive a crash closes its
// writer durably first.
void FileReplacement::Commit() {
  if (inPlace_) return;
  if (unnamed_ >= 0) {
    // A name in the folder, only to rename it at once.
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed_);
    for (int attempt = 0; temporary_.empty() && attempt < 100; ++attempt) {
      std::string name = HiddenName(FolderOf(target_));
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporary_ = std::move(name);
      } else if (errno != EEXIST) {
        throw EInOutError::FromErrno(errno);
      }
    }
    if (temporary_.empty()) throw EInOutError::FromErrno(EEXIST);
    ::close(std::exchange(unnamed_, -1));
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw EInOutError::FromErrno(errno);
  temporary_.clear();
}

void ReplaceFile(const std::string& path, const std::string& bytes, Links links, bool durable) {
  FileReplacement file(path, links);
  TextWriter out(file.writePath());
  out.Write(bytes);
  out.Close(durable);
  file.Commit();
}

}  // namespace dorvena
