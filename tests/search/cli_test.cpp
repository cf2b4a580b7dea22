// dorvena-generate run as a whole process, in the C locale ("m/d/yy", "/").

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) { return dorvena::testing::ReadBytes(path.string()); }

struct Finished {
  int exitCode;
  std::string out;
  std::string err;
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dorvena-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }

  Finished Generate(const std::string& arguments) {
    const std::string command = "LC_ALL=C '" DORVENA_GENERATE "' " + arguments + " >'" +
                                (dir_ / "stdout").string() + "' 2>'" + (dir_ / "stderr").string() +
                                "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Bytes(dir_ / "stdout"),
            Bytes(dir_ / "stderr")};
  }

  std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

  fs::path dir_;
};

// Math on 3 March 2003, Physics on 20 March 2003 with 7 days.
constexpr const char* kPlan = "2\r\nMath\r\nPhysics\r\n1\r\n1\r\n3/3/03\r\n3/20/03\r\n0\r\n7\r\n";

TEST_F(CommandLine, WritesTheOutputAsTheWindowWould) {
  const fs::path plan = Write("plan.txt", kPlan);
  const Finished run = Generate(Quoted(plan) + " " + Quoted(dir_ / "out.txt"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "1 megoldást találtam!\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Bytes(dir_ / "out.txt"), "Math Physics \r\n3/3/03 3/20/03 \r\n");
}

TEST_F(CommandLine, FailuresGoToStandardErrorAsTheErrorBoxShowsThem) {
  using namespace std::string_literals;
  const fs::path plan = Write("plan.txt", kPlan);
  const fs::path badDate = Write("bad.txt", "1\r\nMath\r\n1\r\nsoon\r\n0\r\n");
  const fs::path nulDate = Write("nul.txt", "1\r\nMath\r\n1\r\n3/1\0/03\r\n0\r\n"s);
  struct Case {
    const char* name;
    std::string arguments;
    std::string err;
  } cases[] = {
      {"missing plan", Quoted(dir_ / "none.txt") + " " + Quoted(dir_ / "out.txt"),
       "File not found.\n"},
      {"date that does not read", Quoted(badDate) + " " + Quoted(dir_ / "out.txt"),
       "'soon' is not a valid date.\n"},
      {"output in a missing folder", Quoted(plan) + " " + Quoted(dir_ / "no" / "out.txt"),
       "File not found.\n"},
      {"empty output name", Quoted(plan) + " ''", "I/O error 105.\n"},
      {"output onto the plan itself", Quoted(plan) + " " + Quoted(plan),
       "The output file is the plan file.\n"},
      {"a NUL byte in a date is kept", Quoted(nulDate) + " " + Quoted(dir_ / "out.txt"),
       "'3/1\0/03' is not a valid date.\n"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished run = Generate(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(Bytes(plan), kPlan);
}

TEST_F(CommandLine, WrongArgumentsAreBadUsage) {
  for (const std::string arguments : {"", "one", "one two three"}) {
    EXPECT_EQ(this->Generate(arguments).exitCode, 2) << arguments;
  }
}

}  // namespace
