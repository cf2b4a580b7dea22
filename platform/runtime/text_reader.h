#pragma once

#include <cstddef>
#include <string>

#include "platform/runtime/errors.h"

namespace dorvena {

// Whether a path's symbolic links lead on. A user's file is found through
// them; the program's own folders never follow one, so a link planted there
// cannot turn a write of ours onto another file.
enum class Links { Follow, Refuse };

// Opens path for reading without waiting: a FIFO with no writer fails at once
// with ENXIO, as the writer's open does, and a folder with EACCES. A FIFO
// whose writer has not written yet is waited for as a slow disk would be.
// bytes gets what a FIFO's first read brought. Throws EInOutError.
int OpenForReading(const std::string& path, std::string& bytes, Links links = Links::Follow);

// A file's bytes, read up to one past maxBytes, so that the caller tells a
// file that is too large, also from a pipe. Throws EInOutError.
std::string ReadFileBytes(const std::string& path, std::size_t maxBytes,
                          Links links = Links::Follow);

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
  explicit TextReader(const std::string& path, std::size_t maxBytes = kNoLimit,
                      Links links = Links::Follow);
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
