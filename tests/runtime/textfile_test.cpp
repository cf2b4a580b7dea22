/*
 * Checks the reading, writing and replacing of text files against real files, FIFOs, devices and
 * descriptors in a folder of each test's own. Writers are judged by the bytes found after Close or
 * destruction, readers by short scripts of steps whose results are compared as text. Failures are
 * compared by message, with an empty message standing for success. The replacement tests write
 * through writePath(), close the writer and then call Commit(), the order in which a file gets its
 * new content whole.
 */
#include "platform/runtime/textfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/unprivileged.h"

namespace dorvena {
namespace {

namespace fs = std::filesystem;

// gtest builds a new fixture object for each test, so folder_ is not shared between them. Several
// tests compare folder_.Entries() with an exact list, so helpers added here must leave no files of
// their own behind.
class TextFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.File(name); }
  static std::string Contents(const std::string& path) { return testing::ReadBytes(path); }
  static void Put(const std::string& path, const std::string& bytes) {
    testing::WriteBytes(path, bytes);
  }

  testing::ScratchFolder folder_;
};

// Turns an outcome into one string: the message of the EInOutError that fn throws, or "" when it
// returns. Another exception type is not caught here and fails the test that called.
std::string MessageOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EInOutError& e) {
    return e.what();
  }
  return "";
}

TEST_F(TextFileTest, WriterEndsLinesWithCrLfAcrossBufferBoundaries) {
  const std::string path = PathOf("out.txt");
  const std::string longText(100, 'z');
  for (auto mode : {TextWriter::Mode::Direct, TextWriter::Mode::WriteBehind})
    for (std::size_t bufferSize :
         {std::size_t{1}, std::size_t{7}, TextWriter::kDefaultBufferSize}) {
      // The small sizes force pieces and their CR LF across buffer ends: with 7 bytes, "Math "
      // leaves room for two, so "Physics " cannot fit into the same buffer, and the line of 100
      // bytes needs many. The size must not show in the file.
      TextWriter writer(path, bufferSize, mode);
      writer.Write("Math ");
      writer.Write("Physics ");
      writer.WriteLine();
      writer.WriteLine("2003.03.03. 2003.03.20. ");
      writer.WriteLine(longText);
      writer.Write("Sajnos nincs megoldása a feladatnak");
      writer.Close();
      EXPECT_EQ(Contents(path), "Math Physics \r\n2003.03.03. 2003.03.20. \r\n" + longText +
                                    "\r\nSajnos nincs megoldása a feladatnak")
          << bufferSize << (mode == TextWriter::Mode::WriteBehind ? " behind" : "");
    }
}

TEST_F(TextFileTest, WriterEmptiesAnExistingFile) {
  const std::string path = PathOf("old.txt");
  // The old content is longer than the new, so a writer that did not truncate would leave its tail
  // behind the "0" line.
  Put(path, "a much longer old content\r\n");
  {
    TextWriter writer(path);
    writer.WriteLine("0");
    writer.Close(/*durable=*/true);
  }
  EXPECT_EQ(Contents(path), "0\r\n");
}

TEST_F(TextFileTest, WriterClosedByItsDestructorKeepsWhatWasWritten) {
  const std::string path = PathOf("unclosed.txt");
  {
    // The inner scope ends the writer without a Close, and the file is read only after that.
    TextWriter writer(path);
    writer.WriteLine("kept");
  }
  EXPECT_EQ(Contents(path), "kept\r\n");
}

TEST_F(TextFileTest, OpenFailuresAreMapped) {
  const std::string file = PathOf("file.txt");
  Put(file, "x");
  // reading and writing hold the messages expected when the path is opened for each; "" means that
  // the open succeeds, as when the writer creates missing.txt.
  struct Case {
    const char* name;
    std::string path;
    const char* reading;
    const char* writing;
  } cases[] = {
      {"missing directory", PathOf("no/such.txt"), "File not found", "File not found"},
      {"missing file", PathOf("missing.txt"), "File not found", ""},
      {"directory as the path", folder_.path(), "File access denied", "File access denied"},
      {"file as a directory", file + "/x.txt", "Invalid filename", "Invalid filename"},
      {"name too long", PathOf(std::string(300, 'n')), "Invalid filename", "Invalid filename"},
      {"empty name", "", "File not found", "I/O error 105"},
  };
  for (const Case& c : cases) {
    // The reader has to go first: the writer below creates missing.txt, and a reader after it
    // would find the file.
    EXPECT_EQ(MessageOf([&] { TextReader reader(c.path); }), c.reading) << c.name;
    EXPECT_EQ(MessageOf([&] { TextWriter writer(c.path); }), c.writing) << c.name;
  }
}

TEST_F(TextFileTest, AccessDeniedForAnUnprivilegedUser) {
  const std::string readOnly = PathOf("read-only.txt");
  Put(readOnly, "1\r\n");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string unreadable = PathOf("unreadable.txt");
  Put(unreadable, "1\r\n");
  fs::permissions(unreadable, fs::perms::none);
  const std::string lockedDir = PathOf("locked");
  fs::create_directory(lockedDir);
  // The owner keeps full rights, while others may list and enter the folder but not create
  // anything in it, which is what the writer of new.txt runs into.
  fs::permissions(lockedDir,
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);

  using testing::MessageThrownUnprivileged;
  EXPECT_EQ(MessageThrownUnprivileged([&] { TextWriter writer(readOnly); }), "File access denied");
  EXPECT_EQ(MessageThrownUnprivileged([&] { TextReader reader(unreadable); }),
            "File access denied");
  EXPECT_EQ(MessageThrownUnprivileged([&] { TextWriter writer(lockedDir + "/new.txt"); }),
            "File access denied");
  // The counter-check: a permitted open under the same helper gives no message, so the denials
  // above come from the permissions and not from the helper.
  EXPECT_EQ(MessageThrownUnprivileged([&] { TextReader reader(readOnly); }), "");
  // The refused writer must not have truncated the file on its way to the failure.
  EXPECT_EQ(Contents(readOnly), "1\r\n");
}

TEST_F(TextFileTest, TooManyOpenFiles) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer runtime cannot run without a free descriptor";
#endif
#endif
  const std::string file = PathOf("file.txt");
  Put(file, "x");
  // In a child process, so the lowered limit ends with it.
  const auto withNoFreeDescriptor = [](const std::function<void()>& open) {
    return testing::MessageThrownUnprivileged([&] {
      // The limit bounds the numbers that new descriptors may get and leaves those already open
      // working, so with zero the next open fails with EMFILE.
      const rlimit none{0, 0};
      // Aborting keeps a child whose limit could not be lowered from trying the open with
      // descriptors still free.
      if (setrlimit(RLIMIT_NOFILE, &none) != 0) std::abort();
      open();
    });
  };
  EXPECT_EQ(withNoFreeDescriptor([&] { TextWriter writer(file); }), "Too many open files");
  EXPECT_EQ(withNoFreeDescriptor([&] { TextReader reader(file); }), "Too many open files");
}

TEST(TextWriterFullDisk, FailsAtTheFlushThatFillsTheBuffer) {
  // Linux answers writes to /dev/full with ENOSPC, error 28. Ten bytes fit into the buffer of 16
  // and reach no device yet; the next ten make 20, so the second Write has to flush and meets the
  // failure.
  TextWriter writer("/dev/full", 16);
  writer.Write("0123456789");
  try {
    writer.Write("0123456789");
    FAIL() << "no failure";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 28);
    EXPECT_STREQ(e.what(), "I/O error 28");
  }
  // Leaving the scope after the failure must not throw again.
}

TEST(TextWriterFullDisk, FailsAtCloseWhenTheBufferNeverFilled) {
  // One short line stays in the buffer, so Close makes the first real write, and it has to report
  // the failure whether or not durable storage was asked for.
  for (bool durable : {false, true}) {
    TextWriter writer("/dev/full");
    writer.WriteLine("short");
    try {
      writer.Close(durable);
      ADD_FAILURE() << "no failure, durable " << durable;
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), "I/O error 28") << durable;
    }
  }
}

TEST(TextWriterFullDisk, WriteBehindFailsAtTheNextBufferOrAtClose) {
  {
    TextWriter writer("/dev/full", 16, TextWriter::Mode::WriteBehind);
    writer.Write("0123456789012345");  // the first buffer goes off and fails
    EXPECT_EQ(MessageOf([&] {
                // The failed write happens behind the caller's back, so a later call reports it.
                // Which of the four that is depends on timing, and the check passes when one of
                // them throws.
                for (int i = 0; i < 4; ++i) writer.Write("0123456789012345");
              }),
              "I/O error 28");
  }
  TextWriter writer("/dev/full", 16, TextWriter::Mode::WriteBehind);
  // Exactly one buffer is filled and no further Write follows, which leaves Close as the call that
  // must pass the failure on.
  writer.Write("0123456789012345");
  EXPECT_EQ(MessageOf([&] { writer.Close(); }), "I/O error 28");
}

TEST(TextWriterFullDisk, DestructorSwallowsTheFailure) {
  // Destructors are noexcept unless declared otherwise, so a failure escaping from this one would
  // end the whole test program.
  EXPECT_NO_THROW({
    TextWriter writer("/dev/full");
    writer.WriteLine("never stored");
  });
}

TEST(TextWriter, WritingAfterCloseFails) {
  // The text written after Close is longer than the 4-byte buffer, so it cannot simply wait there
  // unnoticed. A second Close is a failure as well.
  TextWriter writer("/dev/null", 4);
  writer.Close();
  EXPECT_EQ(MessageOf([&] { writer.Write("more than four"); }), "I/O error 105");
  EXPECT_EQ(MessageOf([&] { writer.Close(); }), "I/O error 105");
}

// A script of reads against a byte fixture: i = ReadInt then ReadLn, n = ReadInt alone,
// l = ReadLine, e = Eof. Each step's result is written as text.
std::vector<std::string> RunSteps(TextReader& reader, const std::string& steps) {
  std::vector<std::string> results;
  for (char step : steps) {
    switch (step) {
      case 'i':
        results.push_back(IntToStr(reader.ReadInt()));
        // ReadInt stops before the line end. Without this ReadLn a following ReadLine would return
        // the empty rest of the number's line instead of the next line.
        reader.ReadLn();
        break;
      case 'n':
        results.push_back(IntToStr(reader.ReadInt()));
        break;
      case 'l':
        results.push_back(reader.ReadLine());
        break;
      case 'e':
        results.push_back(reader.Eof() ? "eof" : "more");
        break;
    }
  }
  return results;
}

// Each letter in steps yields one result, so steps and results must be equally long; name appears
// only in failure messages.
struct ReaderCase {
  const char* name;
  std::string bytes;
  std::string steps;
  std::vector<std::string> results;
};

// Both the reader over bytes and the reader over a file run this table. In the 32-byte case the
// number text is cut to 31 zeros and the "1", which reads as 1; ReadLn drops the "2" and the next
// number is 9. The literals around \x1A are split because a hex escape would otherwise swallow the
// B or the cd that follows it.
const ReaderCase kReaderCases[] = {
    {"plan-shaped file",
     "2\r\nMath\r\nPhysics\r\n2\r\n0\r\n",
     "illiie",
     {"2", "Math", "Physics", "2", "0", "eof"}},
    {"blank lines and tabs before a number", "\r\n\r\n \t 7\r\nnext", "il", {"7", "next"}},
    {"rest of the line skipped", "12 abc\r\nnext\r\n", "il", {"12", "next"}},
    {"several numbers on a line, read alone", "1 2\t3\r\n", "nnne", {"1", "2", "3", "more"}},
    {"hex and sign", "$1F\r\n-4\r\n+0\r\n", "iii", {"31", "-4", "0"}},
    {"number text is at most 32 bytes", std::string(31, '0') + "12\r\n9\r\n", "ii", {"1", "9"}},
    {"Ctrl-Z ends the file",
     "5\r\nA\x1A"
     "B\r\n6\r\n",
     "ilie",
     {"5", "A", "0", "eof"}},
    {"Ctrl-Z inside a line",
     "ab\x1A"
     "cd\r\n",
     "lle",
     {"ab", "", "eof"}},
    {"missing final line end", "3\r\nlast", "ile", {"3", "last", "eof"}},
    {"missing final line end after a number", "3", "ne", {"3", "eof"}},
    {"number left with its line end", "3\r\n", "ne", {"3", "more"}},
    {"empty file", "", "eilie", {"eof", "0", "", "0", "eof"}},
    {"past the end", "1\r\n", "iiill", {"1", "0", "0", "", ""}},
    {"blanks only", "  \r\n \r\n", "i", {"0"}},
    {"blanks kept in a line", "  Math  \r\n", "l", {"  Math  "}},
    {"empty lines read as empty", "\r\n\r\nX", "lll", {"", "", "X"}},
    {"CR LF is one line end", "A\r\n\r\nB", "lll", {"A", "", "B"}},
    {"LF-only file", "2\nMath\nPhysics\n", "ille", {"2", "Math", "Physics", "eof"}},
    {"CR-only file", "2\rMath\rPhysics", "ille", {"2", "Math", "Physics", "eof"}},
    {"LF CR is two line ends", "A\n\rB", "lll", {"A", "", "B"}},
    {"bytes above 127 stay in a line", "Fizika \xC3\xA9s\r\n", "l", {"Fizika \xC3\xA9s"}},
};

TEST(TextReader, ReadingRules) {
  for (const ReaderCase& c : kReaderCases) {
    TextReader reader = TextReader::FromBytes(c.bytes);
    EXPECT_EQ(RunSteps(reader, c.steps), c.results) << c.name;
  }
}

TEST(TextReader, NumberTextThatIsNotAnInteger) {
  // A number's text runs on to the next blank or line end rather than stopping at the first byte
  // that is no digit, so "12abc" fails instead of giving 12. The 33 nines still overflow an int
  // after the cut to 32.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"letters after digits", "12abc\r\n"},
      {"fraction", "1.5\r\n"},
      {"word", "Math\r\n"},
      {"accented letter after digits", "5\xC3\xA9\r\n"},
      {"33 digits cut to 32 that overflow", std::string(33, '9') + "\r\n"},
  };
  for (const Case& c : cases) {
    TextReader reader = TextReader::FromBytes(c.bytes);
    try {
      reader.ReadInt();
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), kInvalidNumericInput) << c.name;
      EXPECT_STREQ(e.what(), "Invalid numeric input") << c.name;
    }
  }
}

TEST_F(TextFileTest, ReaderOfAFileFollowsTheSameRules) {
  const std::string path = PathOf("plan.txt");
  for (const ReaderCase& c : kReaderCases) {
    // The same path is rewritten for each case, and the reader must be opened after that.
    Put(path, c.bytes);
    TextReader reader(path);
    EXPECT_EQ(RunSteps(reader, c.steps), c.results) << c.name;
  }
}

TEST_F(TextFileTest, WrittenLinesReadBack) {
  const std::string path = PathOf("round.txt");
  // Eight bytes are fewer than the accented line or the last number take, so the lines span
  // several buffers on their way out.
  TextWriter writer(path, 8);
  writer.WriteLine(IntToStr(-12));
  writer.WriteLine("  Analízis I  ");
  writer.WriteLine();
  writer.WriteLine(IntToStr(2147483647));
  // Needed before the reader opens the path, since the last bytes may still be in the writer's
  // buffer.
  writer.Close();
  TextReader reader(path);
  EXPECT_EQ(RunSteps(reader, "illie"),
            (std::vector<std::string>{"-12", "  Analízis I  ", "", "2147483647", "eof"}));
}

// Runs open in a thread. Should it wait for the FIFO's other end, the test
// opens that end itself after a while, so the fault fails the test instead
// of hanging it.
std::string MessageWithoutWaiting(const std::function<void()>& open, const std::string& fifo,
                                  int otherEnd) {
  // The open runs in a thread of its own so that this one can time it. otherEnd is the access mode
  // of the side that open would be waiting for.
  auto opening = std::async(std::launch::async, [&] { return MessageOf(open); });
  if (opening.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ADD_FAILURE() << "the open waited for the other end";
    // O_NONBLOCK keeps the rescue itself from waiting on the FIFO.
    const int fd = ::open(fifo.c_str(), otherEnd | O_NONBLOCK);
    opening.wait();
    ::close(fd);
  }
  return opening.get();
}

TEST_F(TextFileTest, AFifoWithoutItsOtherEndFailsAtOnce) {
  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(MessageWithoutWaiting([&] { TextWriter writer(fifo); }, fifo, O_RDONLY), "I/O error 6");
  // The system itself gives error 6, ENXIO, to a non-blocking open for writing without a reader,
  // but lets one for reading succeed without a writer. The reader's 6 therefore has to come from a
  // check of its own.
  EXPECT_EQ(MessageWithoutWaiting([&] { TextReader reader(fifo); }, fifo, O_WRONLY), "I/O error 6");
}

TEST_F(TextFileTest, AFifoWithItsOtherEndWorksAsAFileDoes) {
  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Far more than the pipe holds: the writer must wait for the reader, not fail.
  const std::string line(999, 'x');
  constexpr int kLines = 2000;
  // Opened for both, so that it reads on until it has every byte rather than
  // see an end before the writer has come.
  const int readEnd = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(readEnd, 0);
  // A line is 999 bytes and its CR LF, so 2000 lines make 2,002,000 bytes.
  const std::size_t expected = kLines * (line.size() + 2);
  std::string received;
  std::thread reader([&] {
    char chunk[65536];
    // The loop ends by the byte count, because readEnd is open for writing too and so read would
    // not report an end of file.
    for (ssize_t n; received.size() < expected && (n = ::read(readEnd, chunk, sizeof chunk)) > 0;) {
      received.append(chunk, n);
    }
  });
  EXPECT_EQ(MessageWithoutWaiting(
                [&] {
                  TextWriter writer(fifo);
                  for (int i = 0; i < kLines; ++i) writer.WriteLine(line);
                  writer.Close();
                },
                fifo, O_RDONLY),
            "");
  // received belongs to the thread until it has been joined.
  reader.join();
  ::close(readEnd);
  EXPECT_EQ(received.size(), expected);

  // A writer that is there but has not written yet is waited for.
  const int writeEnd = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(writeEnd, 0);
  TextReader plan(fifo);
  std::thread writer([&] {
    // The pause lets the reader ask for its first byte while the FIFO is still empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    static constexpr char kBytes[] = "2\r\nMath\r\n";
    // The size less one leaves out the terminating NUL, so nine bytes are sent.
    EXPECT_EQ(::write(writeEnd, kBytes, sizeof kBytes - 1), ssize_t{sizeof kBytes - 1});
    ::close(writeEnd);
  });
  // The final "eof" depends on the thread closing writeEnd, by then the last descriptor open for
  // writing.
  EXPECT_EQ(RunSteps(plan, "ile"), (std::vector<std::string>{"2", "Math", "eof"}));
  writer.join();
}

TEST_F(TextFileTest, AReplacementIsTheOldFileUntilCommittedThenTheNewOneWhole) {
  const std::string path = PathOf("out.txt");
  Put(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  // A relative target is resolved in the link's own folder, so link.txt leads to out.txt beside
  // it.
  fs::create_symlink("out.txt", PathOf("link.txt"));
  {
    // Leaving the scope without Commit drops the replacement: the half-written content must vanish
    // and the old file stay, with no temporary left among the entries.
    FileReplacement dropped(PathOf("link.txt"));
    EXPECT_NE(dropped.writePath(), path);
    EXPECT_FALSE(dropped.inPlace());
    Put(dropped.writePath(), "half");
  }
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"link.txt", "out.txt"}));

  FileReplacement replacement(PathOf("link.txt"));
  TextWriter writer(replacement.writePath());
  writer.WriteLine("new");
  // Close has to come before Commit, or bytes still in the writer's buffer would be missing from
  // the file put in place.
  writer.Close();
  EXPECT_EQ(Contents(path), "old");
  replacement.Commit();
  EXPECT_EQ(Contents(path), "new\r\n");
  // The link survives and its target has the new content, so the replacement followed the link
  // instead of taking its place.
  EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"link.txt", "out.txt"}));

  // What cannot be renamed over is written in place.
  FileReplacement device("/dev/null");
  EXPECT_EQ(device.writePath(), "/dev/null");
  EXPECT_TRUE(device.inPlace());
}

TEST_F(TextFileTest, AReplacementFailsOnALoopOfLinksAndOwnFoldersReplaceALinkItself) {
  fs::create_symlink("b", PathOf("a"));
  fs::create_symlink("a", PathOf("b"));
  try {
    FileReplacement loop(PathOf("a"));
    ADD_FAILURE() << "a loop of links was replaced";
  } catch (const EInOutError& e) {
    // 40 is ELOOP on Linux, which the system reports for links that lead back to each other.
    EXPECT_EQ(e.Message(), "I/O error 40");
  }
  EXPECT_EQ(fs::read_symlink(PathOf("a")), "b");

  // The program's own folder: the link is replaced, its target untouched.
  Put(PathOf("target.txt"), "target");
  fs::create_symlink("target.txt", PathOf("own.txt"));
  ReplaceFile(PathOf("own.txt"), "own", Links::Refuse);
  EXPECT_EQ(Contents(PathOf("target.txt")), "target");
  EXPECT_FALSE(fs::is_symlink(PathOf("own.txt")));
  EXPECT_EQ(Contents(PathOf("own.txt")), "own");
  // The replaced name was a link, so no mode is carried over from its target: the new file is for
  // its owner alone, 0600.
  EXPECT_EQ(fs::status(PathOf("own.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // And the reader of it refuses a link.
  fs::create_symlink("target.txt", PathOf("link.txt"));
  EXPECT_THROW(ReadFileBytes(PathOf("link.txt"), 100, Links::Refuse), EInOutError);
  EXPECT_EQ(ReadFileBytes(PathOf("link.txt"), 100), "target");
  EXPECT_EQ(folder_.Entries(),
            (std::vector<std::string>{"a", "b", "link.txt", "own.txt", "target.txt"}));
}

TEST_F(TextFileTest, AReplacementKeepsTheOldFilesOwnerAndSetIdBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  const std::string path = PathOf("theirs.txt");
  Put(path, "old");
  // chown may clear the set-ID bits, so the mode is set after it. 02640 is set-group-ID with read
  // and write for the owner and read for the group.
  ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
  ReplaceFile(path, "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
}

// A named temporary, as where the filesystem has no unnamed files, is created
// exclusively and cleaned up when dropped.
TEST_F(TextFileTest, ANamedTemporaryIsHiddenAndGoesWhenDropped) {
  // The switch is shared by the whole process and is turned off again further down. It stays on
  // through ReplaceFile, so that the commit of a named temporary is covered as well as its
  // removal.
  detail::forceNamedTemporary = true;
  {
    FileReplacement dropped(PathOf("out.txt"));
    // The temporary lies in the target's own folder, as a rename cannot cross filesystems.
    EXPECT_TRUE(dropped.temporaryName().starts_with(PathOf(".dorvena-")));
    EXPECT_EQ(dropped.writePath(), dropped.temporaryName());
    EXPECT_EQ(folder_.Entries().size(), 1u);
  }
  EXPECT_TRUE(folder_.Entries().empty());
  ReplaceFile(PathOf("out.txt"), "new");
  detail::forceNamedTemporary = false;
  EXPECT_EQ(Contents(PathOf("out.txt")), "new");
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileTest, StreamOutputsAreToldFromFiles) {
  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Put(PathOf("file.txt"), "x");
  fs::create_symlink("/dev/stdout", PathOf("to-stdout"));
  struct {
    const char* name;
    std::string path;
    bool stream;
  } cases[] = {
      {"standard output", "/dev/stdout", true},
      {"a descriptor", "/dev/fd/1", true},
      {"a link to standard output", PathOf("to-stdout"), true},
      {"a device", "/dev/null", true},
      {"a FIFO", fifo, true},
      {"a file", PathOf("file.txt"), false},
      {"a new file", PathOf("new.txt"), false},
      {"a folder", folder_.path(), false},
  };
  // A path that does not exist yet counts as a file, since opening it for writing would create
  // one.
  for (const auto& c : cases) EXPECT_EQ(IsStreamOutput(c.path), c.stream) << c.name;
}

// A descriptor named as /dev/fd/N is written where it stands, appending as
// it was opened to; closing the writer leaves it open.
TEST_F(TextFileTest, ADescriptorIsWrittenAsItWasOpened) {
  const std::string path = PathOf("log.txt");
  Put(path, "kept\n");
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  {
    TextWriter writer("/dev/fd/" + std::to_string(fd));
    writer.WriteLine("added");
    writer.Close();
  }
  // Succeeds only if the writer's Close left fd itself open, and O_APPEND puts the x behind the
  // added line.
  EXPECT_EQ(::write(fd, "x", 1), 1);
  ::close(fd);
  EXPECT_EQ(Contents(path), "kept\nadded\r\nx");
}

// The bytes of a file whose folder went before the close are nowhere.
TEST_F(TextFileTest, AWriterWhoseFileLostItsNameFailsAtTheClose) {
  fs::create_directory(PathOf("sub"));
  TextWriter writer(PathOf("sub/out.txt"));
  writer.WriteLine("lost");
  // On Unix a removed file can still be written through its open descriptor, so the writes give no
  // sign of the loss and Close has to look for it.
  fs::remove_all(PathOf("sub"));
  try {
    writer.Close();
    ADD_FAILURE() << "closed as if written";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File not found");
  }
}

TEST_F(TextFileTest, IdentitiesTellWhenTwoPathsAreOneFile) {
  const std::string file = PathOf("file.txt");
  Put(file, "x");
  Put(PathOf("other.txt"), "x");
  fs::create_hard_link(file, PathOf("hard.txt"));
  fs::create_symlink("file.txt", PathOf("soft.txt"));
  fs::create_symlink("new.txt", PathOf("dangling.txt"));
  fs::create_directory(PathOf("sub"));
  struct {
    const char* name;
    std::string one;
    std::string other;
    bool same;
  } cases[] = {
      {"a hard link", file, PathOf("hard.txt"), true},
      {"a symbolic link", PathOf("soft.txt"), file, true},
      {"through another folder", PathOf("sub/../file.txt"), file, true},
      {"two files", file, PathOf("other.txt"), false},
      {"a new name twice", PathOf("new.txt"), PathOf("sub/../new.txt"), true},
      {"a link to a new name", PathOf("dangling.txt"), PathOf("new.txt"), true},
      {"two new names", PathOf("new.txt"), PathOf("newer.txt"), false},
      {"a new name in another folder", PathOf("new.txt"), PathOf("sub/new.txt"), false},
  };
  for (const auto& c : cases) {
    const auto one = IdentityOf(c.one);
    // Stops the test before the dereference below if the path has no identity.
    ASSERT_TRUE(one) << c.name;
    EXPECT_EQ(*one == IdentityOf(c.other), c.same) << c.name;
  }
  // For a new name in an existing folder there is an identity, as the cases above show; here the
  // folder is missing too.
  EXPECT_FALSE(IdentityOf(PathOf("no/such.txt")));
}

}  // namespace
}  // namespace dorvena
