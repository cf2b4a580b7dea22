#include "platform/runtime/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "platform/runtime/translation.h"

namespace dorvena {

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::size_t kMaxNumberText = 32;
constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

int OpenForReading(const std::string& path, std::string& bytes, Links links) {
  bytes.clear();
  int fd;
  do {
    fd = ::open(path.c_str(),
                O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw EInOutError::FromErrno(errno);
  struct stat info {};
  int err = ::fstat(fd, &info) == 0 ? 0 : errno;
  // Linux opens a folder for reading; reading it is what fails.
  if (err == 0 && S_ISDIR(info.st_mode)) err = EACCES;
  // Opened without waiting, a FIFO with no writer reads as empty at once,
  // where a blocking read would wait for one for ever. One read without
  // waiting tells the two apart: no writer gives the end, a writer that has
  // not written yet EAGAIN. No writer is refused as the writer's open is.
  if (err == 0 && S_ISFIFO(info.st_mode)) {
    bytes.resize(kReadChunk);
    ssize_t n;
    do {
      n = ::read(fd, bytes.data(), kReadChunk);
    } while (n < 0 && errno == EINTR);
    if (n == 0) err = ENXIO;
    if (n < 0) err = errno == EAGAIN ? 0 : errno;
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  const int status = err == 0 ? ::fcntl(fd, F_GETFL) : -1;
  if (err == 0 && (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)) err = errno;
  if (err != 0) {
    ::close(fd);
    bytes.clear();
    throw EInOutError::FromErrno(err);
  }
  return fd;
}

std::string ReadFileBytes(const std::string& path, std::size_t maxBytes, Links links) {
  std::string bytes;
  const int fd = OpenForReading(path, bytes, links);
  char buffer[kReadChunk];
  while (bytes.size() <= maxBytes) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw EInOutError::FromErrno(err);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

TextReader::TextReader(const std::string& path, std::size_t maxBytes, Links links)
    : maxBytes_(maxBytes) {
  fd_ = OpenForReading(path, buffer_, links);
  try {
    Take(buffer_.size());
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
    throw TextFileTooLargeError(
        FillIn(TranslatedText("TextFile", "A fájl nagyobb a megengedett %1 bájtnál"),
               {std::to_string(maxBytes_)}));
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
