#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace dorvena {

// Opens path for writing, created or emptied, without waiting for a FIFO's
// reader: one with none fails at once with ENXIO. The process's own standard
// output or error, and /dev/fd/N, stand for a descriptor already open: it is
// duplicated, so what is written lands as the shell opened it (appending, when
// it was opened to append). Throws EInOutError.
int OpenForWriting(const std::string& path);

// A text file being written, lines ended by CR LF. Writes are buffered, so a
// failing disk shows at a buffer flush or at Close. Every failure throws
// EInOutError; an empty path fails at once with code 105, as output to no
// file does.
class TextWriter {
 public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  // With write-behind a full buffer goes to the disk on a thread of its own
  // while the next one fills, for output that is written as fast as it is
  // made. A failure then shows at the next buffer's end or at Close.
  enum class Mode { Direct, WriteBehind };

  // Opens path with OpenForWriting.
  explicit TextWriter(const std::string& path, std::size_t bufferSize = kDefaultBufferSize,
                      Mode mode = Mode::Direct);
  // Writes to a file already open for writing, and closes it.
  explicit TextWriter(int fd, std::size_t bufferSize = kDefaultBufferSize,
                      Mode mode = Mode::Direct);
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
  // Room for `bytes` more in the buffer, for a text written there in place
  // and then counted by Wrote; null when less is left, and the text must
  // come through Write, so that only whole buffers go to the disk.
  char* Room(std::size_t bytes) {
    return bytes <= bufferSize_ - buffer_.size ? buffer_.bytes.get() + buffer_.size : nullptr;
  }
  void Wrote(std::size_t bytes) { buffer_.size += bytes; }
  void WriteLine(std::string_view text = {});
  // Flushes and closes. With durable, the data reach the disk before it
  // returns. A file opened by its name that lost it meanwhile (its folder
  // removed) fails with "File not found": what was written is nowhere.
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
  bool named_ = false;  // opened by a name, which must still lead to it at Close
  std::unique_ptr<Behind> behind_;
};

}  // namespace dorvena
