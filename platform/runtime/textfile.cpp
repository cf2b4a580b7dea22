#include "platform/runtime/textfile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"

namespace dorvena {

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::size_t kMaxNumberText = 32;
constexpr std::size_t kReadChunk = 64 * 1024;

// The errno of the failed write, or 0.
int WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// A FIFO's open waits for its other end, for ever if none comes: opened
// without waiting, one with no reader fails at once with ENXIO. Blocking is
// restored after, so a slow peer is waited for as a full disk would be.
int OpenWithoutWaiting(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw EInOutError::FromErrno(errno);
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    throw EInOutError::FromErrno(err);
  }
  return fd;
}

}  // namespace

// One block in flight at a time: Submit waits for the previous one.
class TextWriter::Behind {
 public:
  Behind(int fd, std::size_t bufferSize)
      : fd_(fd), job_{std::make_unique_for_overwrite<char[]>(bufferSize)}, thread_([this] {
          // The signals that stop a program go to the thread that runs it.
          sigset_t stops;
          sigemptyset(&stops);
          for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stops, signal);
          pthread_sigmask(SIG_BLOCK, &stops, nullptr);
          Run();
        }) {}

  ~Behind() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // Takes block's bytes and leaves block empty; or, after a failure, leaves
  // block as it is and returns the failure's errno.
  int Submit(Block& block) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (error_ != 0) return error_;
    std::swap(block, job_);
    busy_ = true;
    changed_.notify_all();
    return 0;
  }

  int Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    return error_;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return busy_ || stop_; });
      if (!busy_) return;
      lock.unlock();
      const int err = error_ == 0 ? WriteAll(fd_, job_.bytes.get(), job_.size) : 0;
      lock.lock();
      job_.size = 0;
      if (error_ == 0) error_ = err;
      busy_ = false;
      changed_.notify_all();
    }
  }

  const int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Block job_;
  bool busy_ = false;
  bool stop_ = false;
  int error_ = 0;
  std::thread thread_;
};

TextWriter::TextWriter(const std::string& path, std::size_t bufferSize, Mode mode)
    : bufferSize_(std::max<std::size_t>(bufferSize, 1)),
      buffer_{std::make_unique_for_overwrite<char[]>(bufferSize_)},
      mode_(mode) {
  if (path.empty()) throw EInOutError(kFileNotOpenForOutput);
  fd_ = OpenWithoutWaiting(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
}

TextWriter::TextWriter(int fd, std::size_t bufferSize)
    : fd_(fd),
      bufferSize_(std::max<std::size_t>(bufferSize, 1)),
      buffer_{std::make_unique_for_overwrite<char[]>(bufferSize_)} {}

TextWriter::~TextWriter() {
  if (fd_ < 0) return;
  try {
    Flush(/*last=*/true);
  } catch (const Exception&) {
    // Already reported, or the handler is failing for another reason.
  }
  behind_.reset();
  ::close(fd_);
}

void TextWriter::WriteAcross(std::string_view text) {
  // Only whole buffers go to the disk, so a failing disk shows at a buffer's end.
  while (text.size() > bufferSize_ - buffer_.size) {
    const std::size_t room = bufferSize_ - buffer_.size;
    std::memcpy(buffer_.bytes.get() + buffer_.size, text.data(), room);
    buffer_.size = bufferSize_;
    text.remove_prefix(room);
    Flush();
  }
  Write(text);
}

void TextWriter::WriteLine(std::string_view text) {
  // An empty view may have no data at all, which memcpy must not see.
  if (!text.empty()) Write(text);
  Write("\r\n");
}

void TextWriter::Flush(bool last) {
  if (fd_ < 0) {
    buffer_.size = 0;
    throw EInOutError(kFileNotOpenForOutput);
  }
  // The thread starts with the first full buffer: a file that fits in one
  // is written at its close, as it would be then anyway, without one.
  if (mode_ == Mode::WriteBehind && !behind_ && !last)
    behind_ = std::make_unique<Behind>(fd_, bufferSize_);
  const int err =
      behind_ ? behind_->Submit(buffer_) : WriteAll(fd_, buffer_.bytes.get(), buffer_.size);
  // What did not reach the file is lost; it must not be written again later.
  buffer_.size = 0;
  if (err != 0) throw EInOutError::FromErrno(err);
}

void TextWriter::Close(bool durable) {
  Flush(/*last=*/true);
  if (behind_) {
    const int err = behind_->Wait();
    behind_.reset();
    if (err != 0) throw EInOutError::FromErrno(err);
  }
  // A device or pipe that cannot be synced has nothing to make durable.
  if (durable && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
    throw EInOutError::FromErrno(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw EInOutError::FromErrno(errno);
}

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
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
  return path;  // a loop; opening it reports ELOOP
}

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
  if (name.empty() || ::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) {
    return std::nullopt;
  }
  return FileIdentity{st.st_dev, st.st_ino, name};
}

FileReplacement::FileReplacement(const std::string& path) : target_(path) {
  struct stat old;
  // A pipe or a device is written as it is, by the name given: /dev/stdout's
  // link leads to no name that could be opened.
  if (target_.empty() || (::stat(path.c_str(), &old) == 0 && !S_ISREG(old.st_mode))) return;
  bool viaSystem = false;
  target_ = FollowLinks(path, viaSystem);
  // Renamed over, an open file's name would no longer be the file open.
  if (viaSystem) {
    target_ = path;
    return;
  }
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  const uid_t me = ::geteuid();
  // A rename would give another user's file our owner, and would not ask the
  // old file's own protection.
  if (exists && (!S_ISREG(old.st_mode) || (me != 0 && old.st_uid != me) ||
                 ::access(target_.c_str(), W_OK) != 0)) {
    target_ = path;
    return;
  }
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 rng(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
  std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = FolderOf(target_) + ".dorvena-";
    for (int i = 0; i < 6; ++i) name += kChars[pick(rng)];
    // 0600 until it has the old file's mode: no other user reads a byte first.
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      const int err = errno;
      if (exists && (err == EACCES || err == EPERM || err == EROFS)) {
        target_ = path;
        return;
      }
      throw EInOutError::FromErrno(err);
    }
    const int err = exists && ::fchmod(fd, old.st_mode & 07777) != 0 ? errno : 0;
    ::close(fd);
    if (err != 0) {
      ::unlink(name.c_str());
      throw EInOutError::FromErrno(err);
    }
    temporary_ = std::move(name);
    return;
  }
  throw EInOutError::FromErrno(EEXIST);
}

FileReplacement::~FileReplacement() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

// Not synced first: the output it replaces was never synced either, and a
// sync of a large output costs more than its writing.
void FileReplacement::Commit() {
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw EInOutError::FromErrno(errno);
  temporary_.clear();
}

TextReader::TextReader(const std::string& path, std::size_t maxBytes) : maxBytes_(maxBytes) {
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw EInOutError::FromErrno(errno);
  struct stat info {};
  int err = ::fstat(fd_, &info) == 0 ? 0 : errno;
  // Linux opens a folder for reading; reading it is what fails.
  if (err == 0 && S_ISDIR(info.st_mode)) err = EACCES;
  // Opened without waiting, a FIFO with no writer reads as empty at once,
  // where a blocking read would wait for one for ever. One read without
  // waiting tells the two apart: no writer gives the end, a writer that has
  // not written yet EAGAIN. No writer is refused as the writer's open is.
  ssize_t n = 0;
  if (err == 0 && S_ISFIFO(info.st_mode)) {
    buffer_.resize(kReadChunk);
    do {
      n = ::read(fd_, buffer_.data(), kReadChunk);
    } while (n < 0 && errno == EINTR);
    if (n == 0) err = ENXIO;
    if (n < 0) err = errno == EAGAIN ? 0 : errno;
  }
  const int status = err == 0 ? ::fcntl(fd_, F_GETFL) : -1;
  if (err == 0 && (status < 0 || ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) != 0)) err = errno;
  if (err != 0) {
    ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    throw EInOutError::FromErrno(err);
  }
  try {
    Take(n > 0 ? static_cast<std::size_t>(n) : 0);
  } catch (...) {
    if (fd_ >= 0) ::close(fd_);
    throw;
  }
}

TextReader TextReader::FromBytes(std::string bytes) {
  TextReader reader;
  if (const std::size_t end = bytes.find(kCtrlZ); end != std::string::npos) bytes.resize(end);
  reader.buffer_ = std::move(bytes);
  return reader;
}

TextReader::TextReader(TextReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)),
      pos_(other.pos_),
      taken_(other.taken_),
      maxBytes_(other.maxBytes_) {}

TextReader::~TextReader() {
  if (fd_ >= 0) ::close(fd_);
}

// Reads the next chunk into the buffer. A Ctrl-Z ends the data there and then:
// what follows it is never read, so a pipe that stays open cannot stall us.
bool TextReader::Fill() {
  if (fd_ < 0) return false;
  buffer_.resize(kReadChunk);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data(), kReadChunk);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    const int err = errno;
    buffer_.clear();
    throw EInOutError::FromErrno(err);
  }
  if (n == 0) {
    ::close(fd_);
    fd_ = -1;
  }
  return Take(static_cast<std::size_t>(n));
}

bool TextReader::Take(std::size_t n) {
  buffer_.resize(n);
  pos_ = 0;
  const std::size_t end = buffer_.find(kCtrlZ);
  if (end != std::string::npos && fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (end != std::string::npos) buffer_.resize(end);
  taken_ += buffer_.size();
  if (taken_ > maxBytes_) {
    buffer_.clear();
    throw TextFileTooLargeError("The file is larger than the limit of " +
                                std::to_string(maxBytes_) + " bytes");
  }
  return !buffer_.empty();
}

int TextReader::Peek() {
  while (pos_ >= buffer_.size()) {
    if (!Fill()) return -1;
  }
  return static_cast<unsigned char>(buffer_[pos_]);
}

int TextReader::ReadInt() {
  for (int c; (c = Peek()) >= 0 && c <= 0x20;) ++pos_;
  std::string text;
  for (int c; text.size() < kMaxNumberText && (c = Peek()) > 0x20; ++pos_) {
    text += static_cast<char>(c);
  }
  if (text.empty()) return 0;
  const std::optional<int> value = TryStrToInt(text);
  if (!value) throw EInOutError(kInvalidNumericInput);
  return *value;
}

void TextReader::ReadLn() {
  for (int c; (c = Peek()) >= 0 && c != '\r' && c != '\n';) ++pos_;
  if (Peek() == '\r') ++pos_;
  if (Peek() == '\n') ++pos_;
}

std::string TextReader::ReadLine() {
  std::string line;
  for (int c; (c = Peek()) >= 0 && c != '\r' && c != '\n';) {
    const std::size_t start = pos_;
    while (pos_ < buffer_.size() && buffer_[pos_] != '\r' && buffer_[pos_] != '\n') ++pos_;
    line.append(buffer_, start, pos_ - start);
  }
  ReadLn();
  return line;
}

bool TextReader::Eof() { return Peek() < 0; }

}  // namespace dorvena
