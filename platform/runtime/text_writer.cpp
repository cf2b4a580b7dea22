#include "platform/runtime/text_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/runtime/errors.h"

namespace dorvena {

namespace {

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

// The descriptor that path stands for, when it names one the process holds.
std::optional<int> OwnDescriptor(const std::string& path) {
  int fd = -1;
  if (path == "/dev/stdout") {
    fd = STDOUT_FILENO;
  } else if (path == "/dev/stderr") {
    fd = STDERR_FILENO;
  } else {
    std::string_view digits = path;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
      if (digits.starts_with(prefix)) digits.remove_prefix(prefix.size());
    }
    if (digits.size() == path.size() || digits.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  }
  // One that is not open is opened by its name, and fails as that does.
  if (::fcntl(fd, F_GETFD) < 0) return std::nullopt;
  return fd;
}

}  // namespace

int OpenForWriting(const std::string& path) {
  if (path.empty()) throw EInOutError(kFileNotOpenForOutput);
  if (const std::optional<int> own = OwnDescriptor(path)) {
    const int fd = ::fcntl(*own, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) throw EInOutError::FromErrno(errno);
    return fd;
  }
  // A FIFO's open waits for its other end, for ever if none comes: opened
  // without waiting, one with no reader fails at once with ENXIO. Blocking is
  // restored after, so a slow peer is waited for as a full disk would be.
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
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
    : TextWriter(OpenForWriting(path), bufferSize, mode) {
  named_ = !OwnDescriptor(path);
}

TextWriter::TextWriter(int fd, std::size_t bufferSize, Mode mode)
    : fd_(fd),
      bufferSize_(std::max<std::size_t>(bufferSize, 1)),
      buffer_{std::make_unique_for_overwrite<char[]>(bufferSize_)},
      mode_(mode) {}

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
  // An output whose folder went meanwhile took every byte and holds none.
  struct stat info {};
  const bool unnamed =
      named_ && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 0;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw EInOutError::FromErrno(errno);
  if (unnamed) throw EInOutError(kFileNotFound);
}

}  // namespace dorvena
