// dorvena-generate --import run as a whole process, in the C locale ("m/d/yy")
// and with the clock's zone fixed (TZ), so zone conversions are known.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

struct Finished {
  int exitCode;
  std::string out;
  std::string err;
};

class ImportCommand : public ::testing::Test {
 protected:
  // launcher: a command put before the tool's, as "timeout 20 ".
  Finished Run(const std::string& arguments, const std::string& launcher = "") {
    const std::string command = launcher + "env LC_ALL=C TZ=" + zone + " '" DORVENA_GENERATE "' " +
                                arguments + " >'" + folder.File("stdout") + "' 2>'" +
                                folder.File("stderr") + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read("stdout"), Read("stderr")};
  }
  std::string File(const std::string& name) { return "'" + folder.File(name) + "'"; }
  void Write(const std::string& name, const std::string& bytes) {
    dorvena::testing::WriteBytes(folder.File(name), bytes);
  }
  std::string Read(const std::string& name) {
    return dorvena::testing::ReadBytes(folder.File(name));
  }

  dorvena::testing::ScratchFolder folder;
  std::string zone = "Europe/Budapest";
};

// New York's 20:00 on 14 June is 02:00 on 15 June in Budapest; Tokyo's 05:00
// on 1 July, named as Windows names it, is 22:00 on 30 June.
constexpr const char* kCalendar =
    "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Fizika\r\n"
    "DTSTART;TZID=America/New_York:20270614T200000\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\n"
    "END:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART:20270601\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\n"
    "SUMMARY:Kémia\r\nDTSTART;TZID=\"Tokyo Standard Time\":20270701T050000\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

TEST_F(ImportCommand, WritesANewPlanAndPrintsWhatWasSkipped) {
  Write("dates.ics", kCalendar);
  const Finished run = Run("--import " + File("dates.ics") + " " + File("plan.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Fizika (új tantárgy): 2 dátum\n  6/15/27\n  6/22/27\n"
            "Kémia (új tantárgy): 1 dátum\n  6/30/27\n"
            "Kihagyott sorok: 1\n  7. sor: az eseménynek nincs neve (SUMMARY)\n");
  EXPECT_EQ(Read("plan.txt"),
            "2\r\nFizika\r\nKémia\r\n2\r\n1\r\n6/15/27\r\n6/22/27\r\n6/30/27\r\n0\r\n0\r\n");
}

TEST_F(ImportCommand, AddsToAnExistingPlanKeepingItsDays) {
  Write("plan.txt", "2\r\nMath\r\nFizika\r\n1\r\n1\r\n3/3/27\r\n6/22/27\r\n4\r\n7\r\n");
  Write("dates.ics", kCalendar);
  const Finished run = Run("--import " + File("dates.ics") + " " + File("plan.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Read("plan.txt"),
            "3\r\nMath\r\nFizika\r\nKémia\r\n1\r\n2\r\n1\r\n3/3/27\r\n6/22/27\r\n6/15/27\r\n"
            "6/30/27\r\n4\r\n7\r\n0\r\n");
}

TEST_F(ImportCommand, ARefusedFileLeavesThePlanAsItWas) {
  const std::string plan = "1\r\nMath\r\n0\r\n0\r\n3\r\n";
  Write("plan.txt", plan);
  Write("photo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  const Finished run = Run("--import " + File("photo.png") + " " + File("plan.txt"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "A fájl nem szöveg: nulla bájtot tartalmaz.\n");
  EXPECT_EQ(Read("plan.txt"), plan);
  EXPECT_EQ(Run("--import " + File("photo.png")).exitCode, 2);
}

// An exception names its occurrence by the instant, in whatever zone: New
// York's 23:00 on 1 June is 03:00 on 2 June in UTC.
TEST_F(ImportCommand, ExceptionsInAnotherZoneDropTheOccurrenceAtTheirInstant) {
  zone = "America/New_York";
  Write("dates.ics",
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Fizika\r\n"
        "DTSTART;TZID=America/New_York:20270601T230000\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
        "EXDATE:20270602T030000Z\r\n"
        "EXDATE;TZID=Europe/Budapest:20270604T050000\r\n"
        "EXDATE;TZID=America/New_York:20270605T220000\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n");
  const Finished run = Run("--import " + File("dates.ics") + " " + File("plan.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // 5 June at 22:00 is no occurrence: it drops nothing.
  EXPECT_EQ(run.out, "Fizika (új tantárgy): 3 dátum\n  6/2/27\n  6/4/27\n  6/5/27\n");
}

// "m/d/yy" reads a year back within 50 years before and 49 after this one; the
// years the plan offers reach past that.
TEST_F(ImportCommand, DatesPastTheTwoDigitWindowKeepTheirYearInThePlan) {
  Write("dates.csv", "Tantárgy,Dátum\r\nA,2003-01-02\r\nB,2099-12-31\r\n");
  const Finished first = Run("--import " + File("dates.csv") + " " + File("plan.txt"));
  EXPECT_EQ(first.exitCode, 0) << first.err;
  const std::string plan = Read("plan.txt");
  EXPECT_NE(plan.find("\r\n12/31/2099\r\n"), std::string::npos) << plan;
  const Finished again = Run("--import " + File("dates.csv") + " " + File("plan.txt"));
  EXPECT_EQ(again.out, "Nincs új dátum.\n");
  EXPECT_EQ(Read("plan.txt"), plan);
}

// Ctrl-Z ends a plan file, so a name holding it would cut the plan short.
TEST_F(ImportCommand, AControlCharacterInANameIsNotWrittenIntoThePlan) {
  Write("dates.csv", "Tantárgy,Dátum\r\nMa\x1Atek,2027-06-14\r\nFizika,2027-06-15\r\n");
  const Finished run = Run("--import " + File("dates.csv") + " " + File("plan.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Read("plan.txt"),
            "2\r\nMa tek\r\nFizika\r\n1\r\n1\r\n6/14/27\r\n6/15/27\r\n0\r\n0\r\n");
  EXPECT_EQ(Run("--import " + File("dates.csv") + " " + File("plan.txt")).out, "Nincs új dátum.\n");
}

// Four million broken rows printed one a line made 196 MB of output.
TEST_F(ImportCommand, PrintsTheFirstThousandSkippedLinesAndCountsTheRest) {
  std::string file = "Tantárgy,Dátum\nMath,2027-06-14\n";
  for (int i = 0; i < 4000000; ++i) file += "a,1\n";
  Write("dates.csv", file);
  const Finished run = Run("--import " + File("dates.csv") + " " + File("plan.txt"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(run.out.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 2u + 1u + 1000u + 1u);
  EXPECT_EQ(lines[2], "Kihagyott sorok: 4000000");
  EXPECT_EQ(lines[3], "  3. sor: a dátum nem értelmezhető: 1");
  EXPECT_EQ(lines[1002], "  1002. sor: a dátum nem értelmezhető: 1");
  EXPECT_EQ(lines.back(), "  … és még 3999000 kihagyott sor");
}

// Run with a time limit: a FIFO that made the import wait would hang the test.
TEST_F(ImportCommand, WhatCannotBeReadOrWrittenFailsAtOnceWithTheSystemsError) {
  Write("dates.csv", "Subject,Date\nMath,2003-03-04\n");
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("b", folder.File("a").c_str()), 0);
  ASSERT_EQ(symlink("a", folder.File("b").c_str()), 0);
  struct {
    const char* name;
    std::string arguments;
    std::string error;
  } cases[] = {
      {"dates from a FIFO with no writer", "fifo plan.txt", "I/O error 6.\n"},
      {"a plan that is a loop of links", "dates.csv a", "I/O error 40.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t space = c.arguments.find(' ');
    const Finished run = Run("--import " + File(c.arguments.substr(0, space)) + " " +
                                 File(c.arguments.substr(space + 1)),
                             "timeout -s KILL 20 ");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.error);
  }
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::is_symlink(folder.File("a")) && fs::is_symlink(folder.File("b")));
  EXPECT_EQ(fs::read_symlink(folder.File("a")), "b");
  EXPECT_FALSE(fs::exists(folder.File("plan.txt")));
}

}  // namespace
