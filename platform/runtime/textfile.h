#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/errors.h"

namespace dorvena {

// A text file being written: created or emptied at construction, lines ended
// by CR LF. Writes are buffered, so a failing disk shows at a buffer flush or
// at Close. Every failure throws EInOutError; an empty path fails at once with
// code 105, as output to no file does.
class TextWriter {
 public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  // With write-behind a full buffer goes to the disk on a thread of its own
  // while the next one fills, for output that is written as fast as it is
  // made. A failure then shows at the next buffer's end or at Close.
  enum class Mode { Direct, WriteBehind };

  explicit TextWriter(const std::string& path, std::size_t bufferSize = kDefaultBufferSize,
                      Mode mode = Mode::Direct);
  // Writes to a file already open for writing, and closes it.
  explicit TextWriter(int fd, std::size_t bufferSize = kDefaultBufferSize);
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  // Closes a file that a failure left open; a failure there is swallowed.
  ~TextWriter();

  // A plain copy while the text fits: the schedule output comes through here
  // a line at a time, over a gigabyte of them. text.data() must not be null.
  void Write(std::string_view text) {
    if (text.size() <= bufferSize_ - buffer_.size) {
      std::memcpy(buffer_.bytes.get() + buffer_.size, text.data(), text.size());
      buffer_.size += text.size();
    } else {
      WriteAcross(text);
    }
  }
  void WriteLine(std::string_view text = {});
  // Flushes and closes. With durable, the data reach the disk before it returns.
  void Close(bool durable = false);

 private:
  class Behind;
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };

  void WriteAcross(std::string_view text);
  // last: the file's final block, written at once.
  void Flush(bool last = false);

  int fd_ = -1;
  std::size_t bufferSize_;
  Block buffer_;
  Mode mode_ = Mode::Direct;
  std::unique_ptr<Behind> behind_;
};

// Where a write to path lands: a symbolic link's target (a relative one read
// from the link's folder), for as many links as lead on; the open creates
// the last target when it does not exist.
std::string LinkTarget(std::string path);

// Two paths name one file when their identities are equal: the same device
// and inode, or, for a file that is not there yet, the same name in the same
// folder.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // only for a file not there yet
  bool operator==(const FileIdentity&) const = default;
};
// Nothing when it cannot be told (no such folder, for one), as opening it
// would then fail.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A whole new file for path, written under a hidden name in its target's
// folder and renamed over it by Commit: path names the old file or the
// complete new one, never a part. A link stays a link, the old file's mode
// is kept. Where the file cannot be replaced, as a pipe or a device, or a
// file of another user's, or in a folder that is not writable, it is written
// in place. Creating the hidden file throws EInOutError.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes the hidden file unless it was committed.
  ~FileReplacement();

  // What to write to: the hidden file, or the path itself.
  const std::string& writePath() const { return temporary_.empty() ? target_ : temporary_; }
  // The hidden file's name, empty when there is none (or no more).
  const std::string& temporaryName() const { return temporary_; }
  // Once it is written and closed: renamed over the target.
  void Commit();

 private:
  std::string target_;
  std::string temporary_;
};

// A file read as text ended before Ctrl-Z or its end.
class TextFileTooLargeError : public Exception {
 public:
  using Exception::Exception;
};

// A text file being read, with the tolerant rules that hand-edited plan files
// need: a line ends at CR LF, CR or LF; Ctrl-Z or the end of the data ends the
// file; past the end a number reads 0 and a line reads empty. The file is read
// as a stream, never past a Ctrl-Z, so a pipe or a device works like a file.
class TextReader {
 public:
  static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

  // Throws EInOutError when the file cannot be opened or read, and
  // TextFileTooLargeError once more than maxBytes come before the end.
  explicit TextReader(const std::string& path, std::size_t maxBytes = kNoLimit);
  static TextReader FromBytes(std::string bytes);
  TextReader(TextReader&& other) noexcept;
  TextReader& operator=(TextReader&&) = delete;
  ~TextReader();

  // Passes over bytes up to and including the blank, then takes at most 32
  // bytes above it as the number's text. Throws EInOutError with code 106
  // when that text is not an integer.
  int ReadInt();
  // Skips the rest of the current line and its line end.
  void ReadLn();
  // The rest of the current line, blanks kept; then skips the line end.
  std::string ReadLine();
  bool Eof();

 private:
  TextReader() = default;
  // The next byte, or -1 at the end.
  int Peek();
  bool Fill();
  // Takes the first n bytes of the buffer as the next chunk.
  bool Take(std::size_t n);

  int fd_ = -1;
  std::string buffer_;  // never holds a Ctrl-Z
  std::size_t pos_ = 0;
  std::size_t taken_ = 0;
  std::size_t maxBytes_ = kNoLimit;
};

}  // namespace dorvena
