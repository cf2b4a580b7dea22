// The main window's rules, without a window: the calendar is a list of the
// cells it was given.

#include "ui/main_window_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "plan/plan.h"
#include "planfile/planfile.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/integers.h"
#include "tests/support/formats.h"
#include "tests/support/messages.h"
#include "tests/support/scratch_folder.h"
#include "ui/settings_model.h"

namespace dorvena {
namespace {

// Today, as far as these tests go: a new plan shows January 2003.
const FixedClock kJanuary2003(2003, 1);

// Keeps a model together with what it works on. The model is declared last because its constructor
// is handed the plan, the settings and the sink, which have to be built by then. Tests look at the
// same plan object the model changes, so they can check stored state and displayed state side by
// side.
class MainWindowModelTest : public ::testing::Test {
 protected:
  // Each cell the model draws replaces the former cell of that day, so the map is the calendar as
  // last drawn. The map never shrinks by itself: a test that wants to know whether something was
  // drawn clears it first and looks at its size afterwards.
  MainWindowModelTest()
      : model(
            plan, settings, messages, [this](int day, const DayCell& cell) { shown[day] = cell; },
            kJanuary2003) {}

  // The state at start-up once the settings window has given these names.
  void StartWith(const std::vector<std::string>& names) {
    // Activation takes the first line for a header and skips it, so the names have to begin at the
    // second.
    std::vector<std::string> lines{"Tantárgynevek/Subjects"};
    lines.insert(lines.end(), names.begin(), names.end());
    model.Activate(lines, "output.filename");
  }

  // What the user does: pick entry `index` of the subject selector.
  void Pick(int index) {
    // A real selector changes index and text together before it reports the choice, and
    // SwitchSubject reads that state. The index must name an existing entry, as it is used here
    // without a check.
    model.subjects.index = index;
    model.subjects.text = model.subjects.entries[static_cast<std::size_t>(index)];
    model.SwitchSubject();
  }

  FormatSettings settings = testing::DottedSettings();
  Plan plan;
  testing::RecordingSink messages;
  std::map<int, DayCell> shown;
  MainWindowModel model;
};

TEST_F(MainWindowModelTest, ActivationTakesTheSettingsNamesAndOutputName) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string fileName;
    std::vector<std::string> entries;
    std::string outputFileName;
    int currentSubject;
  } cases[] = {
      {"placeholder becomes dorvena.txt, header skipped",
       {"Tantárgynevek/Subjects", "Math", "Physics"},
       "output.filename",
       {"Math", "Physics"},
       "dorvena.txt",
       1},
      {"a typed name is kept", {"header", "Math"}, "out/plan.txt", {"Math"}, "out/plan.txt", 1},
      {"header only: no subject current", {"header"}, "x", {}, "x", 0},
      {"nothing at all", {}, "", {}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plan fresh;
    // Assigned into the fixture's plan, because the model keeps working on that object. The
    // selector is emptied as well; otherwise the names of the row before would stay in front of
    // the new ones.
    plan = fresh;
    model.subjects = {};
    model.Activate(c.lines, c.fileName);
    EXPECT_EQ(model.subjects.entries, c.entries);
    EXPECT_EQ(model.outputFileName, c.outputFileName);
    EXPECT_EQ(plan.currentSubject(), c.currentSubject);
    // The selector counts from 0 and the plan from 1, with 0 for no subject. With the header alone
    // the subject is 0 and the index -1.
    EXPECT_EQ(model.subjects.index, c.currentSubject - 1);
    EXPECT_EQ(model.shownMonth().year(), 2003);
    EXPECT_EQ(model.shownMonth().month(), 1);
    EXPECT_EQ(shown.size(), 31u);
  }
}

TEST_F(MainWindowModelTest, ActivationAgainAddsAfterTheOldNamesAndKeepsTheCurrentSubjectsWork) {
  StartWith({"A", "B"});
  model.prepDaysText = "5";
  Pick(1);  // B
  // The switch before this stored the 5 for A. The two days now go into B's working list, and the
  // 9 is only typed, so the coming activation has to commit both before it makes A current.
  const DaySerial first = EncodeDate(2003, 1, 5), second = EncodeDate(2003, 1, 20);
  model.ClickDay(5, shown[5].caption);
  model.ClickDay(20, shown[20].caption);
  model.prepDaysText = "9";
  // Moves the display away from 2003. A has no dates, so the activation falls back to the clock's
  // January 2003, which is index 0.
  model.yearIndex = 4;
  StartWith({"C"});
  EXPECT_EQ(model.subjects.entries, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(model.subjects.text, "A");
  EXPECT_EQ(plan.currentSubject(), 1);
  EXPECT_EQ(model.yearIndex, 0);
  // The plan numbers subjects from 1, so B, entry 1 of the selector, is subject 2 here.
  EXPECT_EQ(plan.candidateDates(2), (std::vector<DaySerial>{first, second}));
  EXPECT_EQ(plan.prepDays(2), 9);
  EXPECT_EQ(model.prepDaysText, "5");  // A's days, A being current again
  EXPECT_EQ(shown[5].caption, DateToStr(first, settings));

  Pick(1);  // back to B
  EXPECT_EQ(model.prepDaysText, "9");
  EXPECT_EQ(shown[5].caption, "Vizsga");
  EXPECT_EQ(shown[20].caption, "Vizsga");
  EXPECT_EQ(plan.prepDays(1), 5);
}

TEST_F(MainWindowModelTest, ActivationCommitsTheBoxOnlyWhenItHoldsAnInteger) {
  struct Case {
    const char* name;
    bool subjectCurrent;
    std::string box;
    int storedDays;         // the current subject's days afterwards, when there is one
    std::string shownText;  // the box after the step
  } cases[] = {
      {"first visit: the box's 7 stays for the first subject", false, "7", 0, "7"},
      {"first visit with another text: left alone", false, "x", 0, "x"},
      {"an integer is stored and shown again", true, "12", 12, "12"},
      {"hex is an integer", true, "$10", 16, "16"},
      {"no integer: the old days stay, no message", true, "abc", 3, "3"},
      {"an empty box: the old days stay", true, "", 3, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plan = Plan();
    model.subjects = {};
    messages.messages.clear();
    // Rows with a current subject go through two activations: this one makes A current, the one
    // below commits A's box. The other rows see only the one below, as a first visit of the
    // settings window does.
    if (c.subjectCurrent) {
      StartWith({"A"});
      // Gives A a stored 3 that differs from each row's box, so the check afterwards can tell a
      // stored box from one that was ignored: "$10" reads as 16 and replaces the 3, while "abc"
      // leaves it.
      plan.SetPrepDays(1, 3);
      plan.Mark(EncodeDate(2003, 1, 2));
    }
    model.prepDaysText = c.box;
    StartWith({"Z"});
    EXPECT_EQ(model.prepDaysText, c.shownText);
    EXPECT_TRUE(messages.messages.empty());
    if (c.subjectCurrent) {
      EXPECT_EQ(plan.prepDays(1), c.storedDays);
      EXPECT_EQ(plan.candidateCount(1), 1);  // the dates were committed whatever the box
    } else {
      // The text stays in the box but is not stored for the first subject yet; the later commit of
      // that subject is what brings it into the plan.
      EXPECT_EQ(plan.prepDays(1), 0);
    }
  }
}

TEST_F(MainWindowModelTest, SwitchStoresTheBoxAndShowsTheNewSubjectsDays) {
  StartWith({"Math", "Physics"});
  model.prepDaysText = "10";
  // Leaving Math stores the 10 for it. The box then takes the stored days of Physics, which are
  // still 0, so nothing typed for one subject carries over to the next.
  Pick(1);
  EXPECT_EQ(plan.prepDays(1), 10);
  EXPECT_EQ(model.prepDaysText, "0");
  EXPECT_EQ(plan.currentSubject(), 2);
  Pick(0);
  EXPECT_EQ(model.prepDaysText, "10");
}

TEST_F(MainWindowModelTest, SwitchWithABadBoxCommitsTheDatesThenStops) {
  StartWith({"Math", "Physics"});
  model.prepDaysText = "3";
  // Going to Physics and back stores 3 for Math and makes it current again, so the failing switch
  // below has a known earlier value to leave alone.
  Pick(1);
  Pick(0);
  const DaySerial day = EncodeDate(2003, 1, 7);
  plan.Mark(day);
  model.prepDaysText = "x";
  // Emptied so that an empty map afterwards proves that the failing switch drew no cell.
  shown.clear();
  model.subjects.index = 1;
  model.subjects.text = "Physics";
  try {
    model.SwitchSubject();
    FAIL() << "no failure";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'x' is not a valid integer value");
  }
  // The dates were committed; the count, the days and the current subject were not.
  EXPECT_EQ(plan.candidateDate(1, 1), day);
  // The date is written to its place before the box is read, and the count only after it. The
  // failure falls between the two, so place 1 holds the day while the count still says 0.
  EXPECT_EQ(plan.candidateCount(1), 0);
  EXPECT_EQ(plan.prepDays(1), 3);
  EXPECT_EQ(plan.currentSubject(), 1);
  EXPECT_EQ(model.prepDaysText, "x");
  // The selector already names Physics although the plan stays on Math, because the user's choice
  // was made before the switch failed and is not turned back.
  EXPECT_EQ(model.subjects.text, "Physics");
  EXPECT_TRUE(shown.empty());
}

TEST_F(MainWindowModelTest, TypingInTheSelectorMakesNoSubjectCurrent) {
  StartWith({"Math"});
  model.subjects.index = -1;
  model.subjects.text = "Ma";
  // The index alone decides. With -1 the plan gets subject 0, which means none, even though the
  // text is the beginning of an entry, and the box shows 0.
  model.SwitchSubject();
  EXPECT_EQ(plan.currentSubject(), 0);
  EXPECT_EQ(model.prepDaysText, "0");
}

TEST_F(MainWindowModelTest, MonthSteps) {
  struct Case {
    const char* name;
    bool next;
    // The year shown is 2003 plus the index, so -1 is 2002: no entry is selected, yet the calendar
    // can still be drawn. Stepping back again from January stays at -1 instead of going lower, and
    // stepping on from entry 96 stays at 96, so the year index keeps within -1 and 96.
    int yearIndex, monthIndex;
    int expectedYear, expectedMonth;  // indexes
  } cases[] = {
      {"December 2003 to January 2004", true, 0, 11, 1, 0},
      {"January 2004 back to December 2003", false, 1, 0, 0, 11},
      {"March to April", true, 0, 2, 0, 3},
      {"before January 2003: no year selected (2002)", false, 0, 0, -1, 11},
      {"again before January: still none", false, -1, 0, -1, 11},
      {"after December 2002: 2003", true, -1, 11, 0, 0},
      {"after December 2020: January 2021", true, 17, 11, 18, 0},
      {"after December 2098: January 2099", true, 95, 11, 96, 0},
      {"after December 2099, the last year: the year stays", true, 96, 11, 96, 0},
      {"before January 2099: December 2098", false, 96, 0, 95, 11},
      {"a typed month, next: January", true, 3, -1, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.yearIndex = c.yearIndex;
    model.monthIndex = c.monthIndex;
    // Cleared so that the cells counted below come from this step.
    shown.clear();
    c.next ? model.NextMonth() : model.PreviousMonth();
    EXPECT_EQ(model.yearIndex, c.expectedYear);
    EXPECT_EQ(model.monthIndex, c.expectedMonth);
    // The calendar has 31 cells and each is drawn whatever the month's length: the row that ends
    // in April also expects 31.
    EXPECT_EQ(shown.size(), 31u);
  }
}

TEST_F(MainWindowModelTest, YearListRunsFrom2003To2099) {
  const std::vector<std::string> years = MainWindowModel::YearEntries();
  // 2003 to 2099, both ends included, makes 2099 - 2003 + 1 = 97 entries, so the last index is 96
  // and 2027 stands at 24.
  ASSERT_EQ(years.size(), 97u);
  struct Case {
    const char* name;
    int index;
    std::string entry;
    int year;
  } cases[] = {
      {"first entry", 0, "2003", 2003},
      {"the old last entry", 17, "2020", 2020},
      {"a year of this decade", 24, "2027", 2027},
      {"last entry", 96, "2099", 2099},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(years[static_cast<std::size_t>(c.index)], c.entry);
    // No redraw is needed before the check, because shownMonth follows the selector indexes
    // directly.
    model.yearIndex = c.index;
    EXPECT_EQ(model.shownMonth().year(), c.year);
  }
  // Activation still starts at the first entry, January.
  model.yearIndex = 96;
  model.monthIndex = 11;
  StartWith({"Math"});
  EXPECT_EQ(model.yearIndex, 0);
  EXPECT_EQ(model.monthIndex, 0);
  // The calendar of the last month there is.
  model.yearIndex = 96;
  model.monthIndex = 11;
  model.Refresh();
  EXPECT_EQ(shown[31].caption, DateToStr(EncodeDate(2099, 12, 31), settings));
}

TEST_F(MainWindowModelTest, FinishedTypingSelectsTheEntryOfEqualTextOnly) {
  struct Case {
    const char* name;
    bool year;  // else the month selector
    std::string typed;
    int expectedIndex;  // from no selection
  } cases[] = {
      {"a year entry", true, "2027", 24},
      {"the last year entry", true, "2099", 96},
      {"a year past the list", true, "2100", -1},
      {"a year with a blank", true, "2027 ", -1},
      {"a two-digit year", true, "27", -1},
      {"a month entry", false, "December", 11},
      {"a month in other case", false, "december", -1},
      {"a month's start", false, "Dec", -1},
      {"nothing", false, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the selector under test starts without a selection. The other one holds a valid entry,
    // so that a match leaves a complete month that can be drawn.
    model.yearIndex = c.year ? -1 : 0;
    model.monthIndex = c.year ? 0 : -1;
    shown.clear();
    c.year ? model.SelectTypedYear(c.typed) : model.SelectTypedMonth(c.typed);
    EXPECT_EQ(c.year ? model.yearIndex : model.monthIndex, c.expectedIndex);
    // Text of no entry redraws nothing: without a month that would fail again.
    EXPECT_EQ(shown.size(), c.expectedIndex < 0 ? 0u : 31u);
  }
}

TEST_F(MainWindowModelTest, ATypedMonthStaysUnselectedBackwardsAndFailsToShow) {
  model.yearIndex = 0;
  model.monthIndex = -1;
  shown.clear();
  try {
    // Stepping back from no month leaves -1, and the redraw then tries to make a date of it. The
    // exception comes before the first cell is drawn, so the map stays empty and the index is as
    // it was.
    model.PreviousMonth();
    FAIL() << "no failure";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid argument to date encode");
  }
  EXPECT_EQ(model.monthIndex, -1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(MainWindowModelTest, SpinArrows) {
  struct Case {
    const char* name;
    std::string box;
    bool up;
    std::string expected;
  } cases[] = {
      {"at 1, down: stays 1", "1", false, "1"},
      {"at 7, up", "7", true, "8"},
      {"at 0, down: 1", "0", false, "1"},
      {"negative, up: 1", "-5", true, "1"},
      {"not an integer, up: from 7", "x", true, "8"},
      {"not an integer, down: from 7", "", false, "6"},
      {"hex is an integer", "$10", true, "17"},
      {"the largest integer, up: wraps to 1", IntToStr(INT_MAX), true, "1"},
      {"the largest integer, down", IntToStr(INT_MAX), false, IntToStr(INT_MAX - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.prepDaysText = c.box;
    // A box without an integer counts as 7, so "x" goes up to 8 and an empty one down to 6. A
    // result below 1 becomes 1: -5 goes up to -4 and is raised to 1, and the largest integer plus
    // one wraps to a negative number and ends at 1 as well.
    model.StepPrepDays(c.up);
    EXPECT_EQ(model.prepDaysText, c.expected);
  }
  EXPECT_EQ(plan.prepDays(0), 0);  // only the box changes
}

TEST_F(MainWindowModelTest, DayClickMarksAndUnmarksFromTheCaption) {
  StartWith({"Math"});
  const std::string text = shown[5].caption;
  // ClickDay is given the caption the cell shows now and returns the one it gets. That caption,
  // not a look into the plan, says whether the click marks or unmarks, so a caller has to pass
  // what is on display.
  EXPECT_EQ(model.ClickDay(5, text), "Vizsga");
  EXPECT_TRUE(plan.Contains(EncodeDate(2003, 1, 5)));
  EXPECT_EQ(model.ClickDay(5, "Vizsga"), text);
  EXPECT_FALSE(plan.Contains(EncodeDate(2003, 1, 5)));
}

TEST_F(MainWindowModelTest, NewEmptiesTheSelectorAndKeepsTheBox) {
  StartWith({"Math"});
  model.NextMonth();
  model.prepDaysText = "12";
  model.New();
  EXPECT_TRUE(model.subjects.entries.empty());
  // The selector loses its list, its text and its index together, so nothing left in it can name a
  // subject the emptied plan no longer has.
  EXPECT_EQ(model.subjects.text, "");
  EXPECT_EQ(model.subjects.index, -1);
  EXPECT_EQ(model.prepDaysText, "12");
  EXPECT_EQ(model.monthIndex, 0);  // the current month, as at start
  EXPECT_EQ(plan.currentSubject(), 0);
}

// Runs Generate on a thread of its own, asks for a stop once a schedule has
// been written, and notes when the thread has ended.
struct StoppingRunner {
  void operator()(const std::function<void()>& generate, MainWindowModel::Progress& progress) {
    std::thread worker(generate);
    // The limit of ten seconds keeps a search that never writes a schedule from holding the test
    // forever; the stop is asked for in either case, so the join below comes to an end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (progress.found.load() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    progress.stop = true;
    worker.join();
    // Set only after the join, so a message that finds it true was shown when the worker had
    // already finished.
    ended = true;
  }
  std::atomic<bool> ended{false};
};

// Messages with where and when they were shown.
class ThreadNotingSink final : public MessageSink {
 public:
  // The sink keeps a reference, so the runner must outlive it and has to be the very one that
  // Generate runs.
  explicit ThreadNotingSink(const StoppingRunner& runner) : runner_(runner) {}
  void ShowMessage(const std::string& text) override {
    // The three lists grow together, so entry i of each belongs to message i.
    texts.push_back(text);
    onCallersThread.push_back(std::this_thread::get_id() == caller_);
    afterTheEnd.push_back(runner_.ended.load());
  }
  std::vector<std::string> texts;
  std::vector<bool> onCallersThread;
  std::vector<bool> afterTheEnd;

 private:
  const StoppingRunner& runner_;
  // Taken when the sink is built, so the thread that creates the sink is the one that counts as
  // the caller's.
  std::thread::id caller_ = std::this_thread::get_id();
};

TEST(MainWindowModelElsewhere, MessagesWaitForTheEndAndComeInOrderOnTheCallersThread) {
  testing::ScratchFolder folder;
  const FormatSettings settings = testing::DottedSettings();
  Plan plan;
  StoppingRunner runner;
  ThreadNotingSink messages(runner);
  // Filled only by the drawing callback and read again for the caption that each click needs.
  std::map<int, DayCell> shown;
  MainWindowModel model(plan, settings, messages,
                        [&](int day, const DayCell& cell) { shown[day] = cell; });
  model.Activate({"Tantárgynevek/Subjects", "A", "B", "C", "D"}, folder.File("out.txt"));
  // Every day of January for each subject, no days between: 31^4 schedules.
  for (int k = 0; k < 4; ++k) {
    model.subjects.Select(k);
    // The switch stores the box for the subject being left and loads that of the new one. That is
    // why the "0" is set at the end of each round: it belongs to the subject now current and is
    // stored by the next round's switch.
    model.SwitchSubject();
    for (int day = 1; day <= 31; ++day) model.ClickDay(day, shown[day].caption);
    model.prepDaysText = "0";
  }
  model.prepDaysText = "x";  // the last subject gets 7 and a message
  // Passed by reference because the runner holds an atomic and cannot be copied, and because the
  // sink watches this object's flag. The 31^4 = 923521 schedules keep the search busy long enough
  // for the stop to arrive in the middle of it.
  const GenerateOutcome outcome = model.Generate(nullptr, std::ref(runner));
  EXPECT_TRUE(outcome.search.stopped);
  // The first message arises before the search and the second after it, yet both must come only
  // when the worker has ended and in the order in which they arose.
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_EQ(messages.texts[0], "Napnak egész számnak kell lennie!");
  EXPECT_EQ(messages.texts[1],
            "Leállítva: " + IntToStr(outcome.schedules) + " megoldást találtam.");
  EXPECT_GT(outcome.schedules, 0);
  EXPECT_EQ(messages.onCallersThread, (std::vector<bool>{true, true}));
  EXPECT_EQ(messages.afterTheEnd, (std::vector<bool>{true, true}));
}

// Before a Generate whose output would pass 1 GiB, the count runs through the
// runner and the question comes: No stores and writes nothing; Yes writes.
// A small output is not asked about.
TEST(MainWindowModelElsewhere, AsksBeforeAHugeOutputAndNoChangesNothing) {
  testing::ScratchFolder folder;
  const FormatSettings settings = testing::DottedSettings();
  Plan plan;
  testing::RecordingSink messages;
  std::map<int, DayCell> shown;
  MainWindowModel model(plan, settings, messages,
                        [&](int day, const DayCell& cell) { shown[day] = cell; });
  const std::string output = folder.File("out.txt");
  model.Activate({"Tantárgynevek/Subjects", "A", "B", "C", "D", "E", "F", "G", "H"}, output);
  // Twelve days of January each and none between: 12^8 schedules of 98 bytes.
  for (int k = 0; k < 8; ++k) {
    model.subjects.Select(k);
    model.SwitchSubject();
    for (int day = 1; day <= 12; ++day) model.ClickDay(day, shown[day].caption);
    model.prepDaysText = "0";
  }
  // As good as 0 here; Generate stores it, a No does not.
  model.prepDaysText = "-1";
  std::vector<std::string> questions;
  // The callback reads this variable by reference, so one callback says No to the first Generate
  // and Yes to the second.
  bool answer = false;
  model.confirmLargeOutput = [&](const std::string& question) {
    questions.push_back(question);
    return answer;
  };
  // Gets one entry for each time the runner is used: true for a count, false for the writing. The
  // list therefore shows which work was run and in what order.
  std::vector<bool> counting;
  auto runner = [&](const std::function<void()>& work, MainWindowModel::Progress& progress) {
    counting.push_back(progress.counting.load());
    // Lets the waiting loop end when the work is over before a schedule has been found; without it
    // such a run would spin forever.
    std::atomic<bool> done{false};
    std::thread worker([&] {
      work();
      done = true;
    });
    // Generate is stopped at its first schedule; the count runs to its end.
    if (!progress.counting) {
      while (progress.found.load() == 0 && !done) std::this_thread::yield();
      progress.stop = true;
    }
    worker.join();
  };
  // Noted after the -1 was typed, so a No that stored the box would show as one more step or as
  // changed days.
  const std::size_t steps = model.history().undoCount();
  const int daysBefore = plan.prepDays(8);
  // If the stored days were -1 already, the checks below could not tell a stored box from an
  // ignored one.
  ASSERT_NE(daysBefore, -1);
  const GenerateOutcome declined = model.Generate(nullptr, runner);
  EXPECT_TRUE(declined.declined);
  // 12^8 is 429981696, and at 98 bytes each that is 42138206208 bytes, which the question gives as
  // 42,1 GB in decimal units. The groups of the number are parted by no-break spaces, so ordinary
  // blanks would not match.
  EXPECT_EQ(questions, std::vector<std::string>{"A kimenet kb. 42,1 GB lesz "
                                                "(429\u00a0981\u00a0696 megoldás). Folytatja?"});
  // The count alone ran. The question comes after it, and the No ends the command before the
  // runner is used a second time.
  EXPECT_EQ(counting, std::vector<bool>{true});
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(messages.messages, std::vector<std::string>{});
  EXPECT_EQ(plan.prepDays(8), daysBefore);
  EXPECT_EQ(model.history().undoCount(), steps);

  answer = true;
  counting.clear();
  const GenerateOutcome agreed = model.Generate(nullptr, runner);
  EXPECT_FALSE(agreed.declined);
  EXPECT_TRUE(agreed.search.stopped);
  // The Yes does not reuse the count of the declined run: it is counted and asked about again, and
  // only then does the writing go to the runner.
  EXPECT_EQ(counting, (std::vector<bool>{true, false}));
  EXPECT_TRUE(std::filesystem::exists(output));
  EXPECT_EQ(plan.prepDays(8), -1);
  EXPECT_EQ(questions.size(), 2u);

  // One subject of twelve days: a few hundred bytes, not asked about.
  model.Activate({"Tantárgynevek/Subjects", "A"}, output);
  const GenerateOutcome small = model.Generate(nullptr, runner);
  EXPECT_FALSE(small.declined);
  EXPECT_EQ(questions.size(), 2u);
}

TEST(MainWindowModelElsewhere, AFailureReachesTheCallerAfterTheMessages) {
  const FormatSettings settings = testing::DottedSettings();
  Plan plan;
  testing::RecordingSink messages;
  MainWindowModel model(plan, settings, messages, [](int, const DayCell&) {});
  // The folder does not exist, so opening the output fails, but only after the box's "x" has led
  // to its message. That gives a run with both a waiting message and an exception.
  model.Activate({"Tantárgynevek/Subjects", "A"}, "/nonexistent-folder/out.txt");
  model.prepDaysText = "x";
  auto onAThread = [](const std::function<void()>& generate, MainWindowModel::Progress&) {
    // An exception that leaves a thread's function ends the program. The test can only pass if the
    // work handed to the runner holds the failure back and Generate throws it again on this
    // thread.
    std::thread(generate).join();
  };
  try {
    model.Generate(nullptr, onAThread);
    ADD_FAILURE() << "no failure";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "File not found");
  }
  // The message collected before the failure is still shown; the exception does not swallow it.
  EXPECT_EQ(messages.messages, std::vector<std::string>{"Napnak egész számnak kell lennie!"});
}

TEST(AcceptSettings, RefusesThePlaceholderAndANameTheListHolds) {
  // The list holds an empty name too, so the row with two empty lines shows that these pass both
  // against the list and against each other, unlike a real name.
  const std::vector<std::string> subjects{"Math", "Physics", ""};
  struct Case {
    const char* name;
    std::string fileName;
    std::vector<std::string> names;  // after the header line
    std::vector<std::string> said;
  } cases[] = {
      {"the placeholder: asks and stays open",
       "output.filename",
       {"Math"},
       {"Please write output filename!"}},
      {"a name closes the window", "plan.txt", {"Chemistry"}, {}},
      {"an empty file name also closes it", "", {}, {}},
      {"a name in the list",
       "plan.txt",
       {"Art", "Physics"},
       {"Ez a tantárgy már szerepel: Physics"}},
      {"a name typed twice",
       "plan.txt",
       {"Art", "Bio", "Art"},
       {"Ez a tantárgy már szerepel: Art"}},
      {"only the same letters count", "plan.txt", {"math", "Math "}, {}},
      {"empty lines are subjects each", "plan.txt", {"", "Art", ""}, {}},
      {"the header is no subject", "plan.txt", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::RecordingSink messages;
    std::vector<std::string> lines{"Math"};  // a header that reads as a subject
    lines.insert(lines.end(), c.names.begin(), c.names.end());
    // Accepting goes with silence: the function returns true exactly where the row expects no
    // message, and a refusal names the first offending name.
    EXPECT_EQ(AcceptSettings(c.fileName, lines, subjects, messages), c.said.empty());
    EXPECT_EQ(messages.messages, c.said);
  }
}

TEST(DropDownState, SelectFollowsTheList) {
  DropDownState box{{"a", "b"}, "typed", -1};
  box.Select(2);  // past the end: unchanged
  EXPECT_EQ(box.index, -1);
  EXPECT_EQ(box.text, "typed");
  box.Select(1);
  EXPECT_EQ(box.text, "b");
  // -3 comes out as -1: an index below zero clears the selection and its text, while one past the
  // end, tried above, changes nothing.
  box.Select(-3);
  EXPECT_EQ(box.index, -1);
  EXPECT_EQ(box.text, "");
}

// Runs a command's work on the spot.
const MainWindowModel::Runner kHere = [](const std::function<void()>& work,
                                         MainWindowModel::Progress&) { work(); };

// Check plan sees what Generate would: the current subject's marks and box.
TEST_F(MainWindowModelTest, CheckPlanCommitsTheCurrentSubjectFirst) {
  StartWith({"Matek", "Fizika"});
  plan.Mark(EncodeDate(2003, 1, 1));
  model.prepDaysText = "2";
  Pick(1);
  plan.Mark(EncodeDate(2003, 1, 4));
  // No integer, so the check takes 7 for Fizika and says so, as Generate does.
  model.prepDaysText = "x";
  const MainWindowModel::CheckPlanAnswer answer = model.CheckPlan(kHere);
  // Matek is on the 1st and Fizika on the 4th, 3 days apart where Fizika needs 7. So Matek could
  // go 7 days before the 4th (28 December) or after it (11 January), and Fizika 7 days after the
  // 1st (the 8th) or before it (25 December), or make do with 3 days.
  EXPECT_EQ(answer.sentences.Lines(),
            (std::vector<std::string>{
                "Ezek közül bármelyik változtatás egymagában megoldást ad:",
                "1. „Matek”: új nap kijelölése: 2002.12.28. vagy bármelyik korábbi nap.",
                "2. „Matek”: új nap kijelölése: 2003.01.11. vagy bármelyik későbbi nap.",
                "3. „Fizika”: legfeljebb 3 nap felkészülési idő 7 helyett.",
                "4. „Fizika”: új nap kijelölése: 2003.01.08. vagy bármelyik későbbi nap.",
                "5. „Fizika”: új nap kijelölése: 2002.12.25. vagy bármelyik korábbi nap.",
                "Miért nincs megoldás:",
                "„Matek” és „Fizika”: a napjaik legfeljebb 3 nap távolságra vannak egymástól, "
                "„Fizika” felkészülési ideje viszont 7 nap."}));
  // Offers and their sentences match one to one, so the entry a user picks by its number can be
  // applied by the same index.
  EXPECT_EQ(answer.offers.size(), answer.sentences.offers.size());
  EXPECT_EQ(messages.messages, std::vector<std::string>{"Napnak egész számnak kell lennie!"});
  EXPECT_EQ(plan.candidateCount(2), 1);
  EXPECT_EQ(plan.prepDays(2), 7);

  // The distance between the 1st and the 4th is just these 3 days, so the limit itself counts as
  // enough.
  model.prepDaysText = "3";
  EXPECT_EQ(model.CheckPlan(kHere).sentences.Lines(),
            (std::vector<std::string>{"A feladatnak van megoldása.",
                                      "Minden kijelölt dátum szerepel legalább egy megoldásban."}));
}

// An offer of Check plan is one step: the plan changes and is changed, the
// calendar shows its subject at the month of its day, and undo takes it back
// whole, the other subject's unstored marks kept as a switch keeps them.
TEST_F(MainWindowModelTest, AnAppliedOfferIsOneStep) {
  StartWith({"Matek", "Fizika"});
  plan.Mark(EncodeDate(2003, 1, 1));
  Pick(1);
  plan.Mark(EncodeDate(2003, 1, 4));
  model.prepDaysText = "7";
  const MainWindowModel::CheckPlanAnswer answer = model.CheckPlan(kHere);
  ASSERT_FALSE(answer.offers.empty());
  // Looks for an offer that adds a day to Fizika, subject 2, and takes its date from the offer
  // instead of fixing one here. The checks below derive month and year from it, so they do not
  // depend on the order of the offers.
  const auto day = std::find_if(answer.offers.begin(), answer.offers.end(), [](const Offer& o) {
    return o.changes.front().kind == PlanChange::Kind::AddDay && o.changes.front().subject == 2;
  });
  ASSERT_NE(day, answer.offers.end());
  const DaySerial added = day->changes.front().day;
  Pick(0);
  plan.Mark(EncodeDate(2003, 1, 20));  // Matek's, not stored yet
  // June is neither the month of the marks nor that of the offered day, so applying must move the
  // calendar and undo must bring June back.
  model.monthIndex = 5;
  const std::size_t steps = model.history().undoCount();
  const std::uint64_t changes = model.changeCount();

  model.ApplyOffer(*day);
  EXPECT_TRUE(model.changed());
  EXPECT_GT(model.changeCount(), changes);
  EXPECT_EQ(model.history().undoCount(), steps + 1);
  EXPECT_EQ(model.history().toUndo()->name, "Javaslat alkalmazása");
  EXPECT_EQ(plan.currentSubject(), 2);
  EXPECT_EQ(model.subjects.text, "Fizika");
  EXPECT_EQ(model.prepDaysText, "7");
  EXPECT_EQ(model.monthIndex + 1, DecodeDate(added).month);
  EXPECT_EQ(model.yearIndex + MainWindowModel::kFirstYear, DecodeDate(added).year);
  EXPECT_EQ(plan.workDates(), (std::vector<DaySerial>{EncodeDate(2003, 1, 4), added}));
  // The 20th was only in the working list when the offer switched to Fizika, so it must have been
  // committed on the way or it would be lost.
  EXPECT_EQ(plan.candidateDates(1),
            (std::vector<DaySerial>{EncodeDate(2003, 1, 1), EncodeDate(2003, 1, 20)}));
  EXPECT_EQ(model.CheckPlan(kHere).sentences.before.front(), "A feladatnak van megoldása.");

  model.Undo();
  EXPECT_EQ(plan.currentSubject(), 1);
  EXPECT_EQ(model.monthIndex, 5);
  // Undo makes Matek current again with both days in its working list, including the one that had
  // never been stored before the offer was applied.
  EXPECT_EQ(plan.workDates(),
            (std::vector<DaySerial>{EncodeDate(2003, 1, 1), EncodeDate(2003, 1, 20)}));
  EXPECT_EQ(plan.candidateDates(2), std::vector<DaySerial>{EncodeDate(2003, 1, 4)});
  model.Redo();
  EXPECT_EQ(plan.currentSubject(), 2);
  EXPECT_EQ(plan.workDates(), (std::vector<DaySerial>{EncodeDate(2003, 1, 4), added}));

  // Fewer preparation days show in the box.
  model.Undo();
  // Runs on Fizika's other kind of offer, again from Matek as the current subject, so the box can
  // only show the new number if the switch and the lower days are applied together.
  const auto fewer = std::find_if(answer.offers.begin(), answer.offers.end(), [](const Offer& o) {
    return o.changes.front().kind == PlanChange::Kind::LowerPrepDays;
  });
  ASSERT_NE(fewer, answer.offers.end());
  model.ApplyOffer(*fewer);
  EXPECT_EQ(model.prepDaysText, IntToStr(fewer->changes.front().prepDays));
  EXPECT_EQ(plan.prepDays(2), fewer->changes.front().prepDays);
  model.Undo();
  EXPECT_EQ(plan.prepDays(2), 7);
}

// Check plan follows the rule Generate would: Matek, listed first, needs its
// 3 days before its exam only when each exam's own days count.
TEST_F(MainWindowModelTest, CheckPlanFollowsThePrepDaysRule) {
  StartWith({"Matek", "Fizika"});
  plan.Mark(EncodeDate(2003, 1, 5));
  model.prepDaysText = "3";
  Pick(1);
  plan.Mark(EncodeDate(2003, 1, 3));
  model.prepDaysText = "0";
  // Fizika is placed after Matek and has 0 days of its own, so by the starting rule the 3rd and
  // the 5th go together although only 2 days lie between them.
  EXPECT_EQ(model.CheckPlan(kHere).sentences.before.front(), "A feladatnak van megoldása.");
  // Now the later exam's own days count: Matek on the 5th needs 3 days and Fizika's exam is only 2
  // days before it, so the same plan has no solution.
  model.prepDaysRule = PrepDaysRule::BeforeEachExam;
  const std::vector<std::string> reason = model.CheckPlan(kHere).sentences.after;
  ASSERT_EQ(reason.size(), 2u);
  // Searching backwards from position 0 tests for a prefix; the rest of the sentence is left open
  // here.
  EXPECT_EQ(reason[1].rfind("„Fizika” és „Matek”: a napjaik legfeljebb 2 nap", 0), 0u);
}

// Stop in the progress window ends the check as its time limit would, and
// says so; the work runs where the runner puts it.
TEST_F(MainWindowModelTest, CheckPlanEndsAtAStop) {
  StartWith({"A", "B"});
  plan.Mark(EncodeDate(2003, 2, 1));
  model.prepDaysText = "0";
  Pick(1);
  plan.Mark(EncodeDate(2003, 2, 1));
  model.prepDaysText = "2";
  // A plain bool is enough although another thread writes it, because the runner joins that thread
  // before this one reads it.
  bool elsewhere = false;
  const MainWindowModel::CheckPlanAnswer answer = model.CheckPlan(
      [&elsewhere](const std::function<void()>& work, MainWindowModel::Progress& progress) {
        // Set before the work begins, and the time limit is an hour, so only this stop can account
        // for the check ending early.
        progress.stop.store(true);
        std::thread([&] {
          elsewhere = true;
          work();
        }).join();
      },
      DiagnosisOptions{std::chrono::hours(1)});
  EXPECT_TRUE(elsewhere);
  // The search for changes gives up at the stop, but the reason is still named: both subjects have
  // only the 1st of February, and B needs 2 days.
  EXPECT_EQ(
      answer.sentences.Lines(),
      (std::vector<std::string>{
          "Nem sikerült a leállításig megoldást adó változtatást találni.", "Miért nincs megoldás:",
          "„A” és „B”: minden napjuk ugyanarra a napra esik, „B” felkészülési ideje "
          "viszont 2 nap."}));
  EXPECT_TRUE(answer.offers.empty());
}

// A run of the model on its own: the fixture's parts, for tables that need a
// fresh run per row.
struct Session {
  // Only a reference is kept, so the folder has to outlive the session. Tables use this to give
  // all their sessions one folder while each row starts with a fresh plan.
  explicit Session(const testing::ScratchFolder& folder) : folder(folder) {}
  void StartWith(const std::vector<std::string>& names) {
    std::vector<std::string> lines{"Tantárgynevek/Subjects"};
    lines.insert(lines.end(), names.begin(), names.end());
    model.Activate(lines, "output.filename");
  }
  void Pick(int index) {
    model.subjects.Select(index);
    model.SwitchSubject();
  }
  // Passes on the caption last drawn for that day, so a second click on the same day unmarks it.
  // The month must have been drawn before, or the map hands over an empty caption.
  void Click(int day) { model.ClickDay(day, shown[day].caption); }
  std::string File(const std::string& name) const { return folder.File(name); }
  GenerateOutcome Generate() {
    // The work runs on the calling thread and nobody asks for a stop, so the search runs to its
    // end before Generate returns.
    return model.Generate(nullptr, [](const std::function<void()>& generate,
                                      MainWindowModel::Progress&) { generate(); });
  }

  const testing::ScratchFolder& folder;
  FormatSettings settings = testing::DottedSettings();
  Plan plan;
  testing::RecordingSink messages;
  std::map<int, DayCell> shown;
  // Declared last, as it is handed the members above it, and with a clock fixed at January 2003,
  // so the days clicked by number fall into a known month.
  MainWindowModel model{plan, settings, messages,
                        [this](int day, const DayCell& cell) { shown[day] = cell; }, kJanuary2003};
};

TEST(ChangedState, SetByChangesOfThePlanAndClearedBySaveLoadAndNew) {
  testing::ScratchFolder folder;
  testing::WriteBytes(folder.File("other.plan"), "1\r\nArt\r\n0\r\n0\r\n3\r\n");
  // The x stands where a number of dates belongs, so loading this file fails partway and the rows
  // can check that the old plan is left as it was.
  testing::WriteBytes(folder.File("bad.plan"), "1\r\nArt\r\nx\r\n");
  struct Case {
    const char* name;
    std::function<void(Session&)> command;
    bool changed;
  } cases[] = {
      {"a mark", [](Session& s) { s.Click(5); }, true},
      {"an unmark of a saved day", [](Session& s) { s.Click(9); }, true},
      {"a switch storing other days",
       [](Session& s) {
         s.model.prepDaysText = "9";
         s.Pick(1);
       },
       true},
      {"a switch storing the same days", [](Session& s) { s.Pick(1); }, false},
      {"a switch that fails on the box",
       [](Session& s) {
         // The dates are committed before the switch fails on the box, but they are the ones the
         // plan already showed, so the plan does not count as changed.
         s.model.prepDaysText = "x";
         EXPECT_THROW(s.Pick(1), EConvertError);
       },
       false},
      {"months and spin arrows",
       [](Session& s) {
         s.model.NextMonth();
         s.model.PreviousMonth();
         s.model.StepPrepDays(true);
       },
       false},
      {"settings with another subject",
       [](Session& s) {
         // The first line is skipped whatever it says, so "header" adds no subject; only Chemistry
         // does.
         s.model.Activate({"header", "Chemistry"}, "output.filename");
       },
       true},
      {"settings with another output file",
       [](Session& s) { s.model.Activate({"header"}, "elsewhere.txt"); }, true},
      {"settings with nothing new",
       [](Session& s) { s.model.Activate({"header"}, "output.filename"); }, false},
      {"Generate storing other days",
       [](Session& s) {
         s.model.outputFileName = s.File("out.txt");
         s.model.prepDaysText = "3";
         s.Generate();
       },
       true},
      {"Generate storing the same days",
       [](Session& s) {
         s.model.outputFileName = s.File("out.txt");
         s.Generate();
       },
       false},
      {"Check plan storing other days",
       [](Session& s) {
         s.model.prepDaysText = "4";
         s.model.CheckPlan(kHere);
       },
       true},
      {"New after a mark",
       [](Session& s) {
         s.Click(5);
         s.model.New();
       },
       false},
      {"Load after a mark",
       [](Session& s) {
         s.Click(5);
         s.model.Load(s.File("other.plan"));
       },
       false},
      {"Save after a mark",
       [](Session& s) {
         s.Click(5);
         EXPECT_TRUE(s.model.Save(s.File("again.plan")));
       },
       false},
      {"a cancelled Save after a mark",
       [](Session& s) {
         s.Click(5);
         // No file name stands for a cancelled dialog: Save returns false and the mark stays an
         // unsaved change.
         EXPECT_FALSE(s.model.Save(std::nullopt));
       },
       true},
      {"a failed Load after a mark",
       [](Session& s) {
         s.Click(5);
         EXPECT_THROW(s.model.Load(s.File("bad.plan")), EInOutError);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(folder);
    session.StartWith({"Math", "Physics"});
    EXPECT_TRUE(session.model.changed());  // the subjects came from the settings
    session.Click(9);
    // The save also stores the box's 7 as Math's days. That is why a switch or a Generate with the
    // box untouched counts as no change, while 9, 3 and 4 do.
    ASSERT_TRUE(session.model.Save(folder.File("saved.plan")));
    EXPECT_FALSE(session.model.changed());
    const std::uint64_t before = session.model.changeCount();
    c.command(session);
    EXPECT_EQ(session.model.changed(), c.changed);
    if (c.changed) {
      // Callers can watch this number instead of the flag: it has to grow even when the plan was
      // already changed before the command, which the flag alone cannot show.
      EXPECT_GT(session.model.changeCount(), before);
    }
  }
}

TEST(ChangedState, AFreshStartAndAMarkWithoutASubjectAreNoChange) {
  testing::ScratchFolder folder;
  Session session(folder);
  session.StartWith({});
  // No subject is current, so the mark belongs to none and there is nothing a user could lose by
  // closing.
  session.Click(5);
  EXPECT_FALSE(session.model.changed());
  EXPECT_EQ(session.model.planFileName(), "");
}

TEST(PlanFileName, SaveAndLoadSetItAndNewKeepsIt) {
  testing::ScratchFolder folder;
  Session session(folder);
  session.StartWith({"Math"});
  EXPECT_FALSE(session.model.Save(std::nullopt));
  EXPECT_EQ(session.model.planFileName(), "");
  ASSERT_TRUE(session.model.Save(folder.File("a.plan")));
  EXPECT_EQ(session.model.planFileName(), folder.File("a.plan"));
  testing::WriteBytes(folder.File("b.plan"), "0\r\n");
  session.model.Load(folder.File("b.plan"));
  EXPECT_EQ(session.model.planFileName(), folder.File("b.plan"));
  session.model.New();
  // This name outlives New, whereas fileName in the next test is emptied by it: the one still
  // recalls the last place used, the other says which file the plan on display belongs to.
  EXPECT_EQ(session.model.planFileName(), folder.File("b.plan"));
}

// The plan's own file, which Save writes without asking, and the title that names it.
TEST(PlanFile, SaveAndLoadGiveItNewTakesItAndTheTitleNamesIt) {
  testing::ScratchFolder folder;
  Session session(folder);
  MainWindowModel& model = session.model;
  session.StartWith({"Math"});
  EXPECT_EQ(model.fileName(), "");
  // The caller gives the mark for unsaved changes, and the title puts it right after the name.
  // With no file yet it follows the program's name, and it is there because the subject has not
  // been saved.
  EXPECT_EQ(model.WindowTitle("*"), "Dorvena*");
  ASSERT_TRUE(model.Save(folder.File("a.plan")));
  EXPECT_EQ(model.fileName(), folder.File("a.plan"));
  EXPECT_EQ(model.WindowTitle("*"), "a.plan – Dorvena");
  session.Click(5);
  EXPECT_EQ(model.WindowTitle("*"), "a.plan* – Dorvena");
  // A Save that fails keeps the file the plan had.
  testing::WriteBytes(folder.File("file"), "");
  // "file" is an ordinary file, so no path can lie below it and the save must fail. The plan's
  // file may be replaced only once the writing has succeeded.
  EXPECT_THROW(model.Save(folder.File("file") + "/b.plan"), EInOutError);
  EXPECT_EQ(model.fileName(), folder.File("a.plan"));
  testing::WriteBytes(folder.File("b.plan"), "0\r\n");
  model.Load(folder.File("b.plan"));
  EXPECT_EQ(model.WindowTitle("*"), "b.plan – Dorvena");
  model.New();
  EXPECT_EQ(model.fileName(), "");
  EXPECT_EQ(model.WindowTitle("*"), "Dorvena");
}

// The subject list's edits carry each subject's dates and days along, and
// keep the current subject's marks and typed days first, as a switch does.
TEST(SubjectEdits, KeepEachSubjectsDatesAndDays) {
  testing::ScratchFolder folder;
  Session s(folder);
  MainWindowModel& model = s.model;
  s.StartWith({"A", "B", "C"});
  s.Click(5);
  model.prepDaysText = "3";
  s.Pick(1);
  s.Click(6);
  model.prepDaysText = "4";  // typed, not yet stored
  const DaySerial fifth = EncodeDate(2003, 1, 5), sixth = EncodeDate(2003, 1, 6);
  // B is current, so its row has to come from the working list and the box: one day and 4, though
  // neither is stored yet. A's row comes from what the switch stored.
  EXPECT_EQ(model.SubjectRows(), (std::vector<SubjectRow>{{"A", 1, 3}, {"B", 1, 4}, {"C", 0, 0}}));

  // The first argument is the entry counted from 0, the second the direction, -1 for up. B goes to
  // the front and stays current, so its number in the plan falls from 2 to 1 while dates and days
  // travel with it.
  model.MoveSubject(1, -1);
  EXPECT_EQ(model.subjects.entries, (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(s.plan.currentSubject(), 1);
  EXPECT_EQ(model.subjects.text, "B");
  EXPECT_EQ(model.prepDaysText, "4");
  EXPECT_EQ(s.plan.candidateDates(1), std::vector<DaySerial>{sixth});
  EXPECT_EQ(s.plan.prepDays(1), 4);
  EXPECT_EQ(s.plan.candidateDates(2), std::vector<DaySerial>{fifth});
  EXPECT_EQ(s.plan.prepDays(2), 3);
  EXPECT_EQ(s.shown[6].caption, "Vizsga");
  model.MoveSubject(0, -1);  // nowhere to go: no step
  model.MoveSubject(2, 1);
  EXPECT_EQ(model.history().toUndo()->name, "Tantárgy áthelyezése");

  // The current subject removed: the one after it takes its place, with its days.
  model.RemoveSubject(0);
  EXPECT_EQ(model.subjects.entries, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(s.plan.currentSubject(), 1);
  EXPECT_EQ(model.subjects.text, "A");
  EXPECT_EQ(model.prepDaysText, "3");
  EXPECT_EQ(s.shown[5].caption, "Vizsga");
  // Two subjects are left, so the third place must be empty; dates remaining there would fall to
  // the next subject that is added.
  EXPECT_EQ(s.plan.candidateCount(3), 0);

  const std::size_t steps = model.history().undoCount();
  // Another subject has this name, so the rename is refused with a message and makes no step.
  // Keeping one's own name is not a clash and counts as success.
  EXPECT_FALSE(model.RenameSubject(1, "A"));
  EXPECT_EQ(s.messages.messages, std::vector<std::string>{"Ez a tantárgy már szerepel: A"});
  EXPECT_TRUE(model.RenameSubject(1, "C"));  // its own name: nothing to do
  EXPECT_EQ(model.history().undoCount(), steps);
  EXPECT_TRUE(model.RenameSubject(0, "Art"));
  EXPECT_EQ(model.subjects.text, "Art");

  // The last subject removed: none is current.
  model.RemoveSubject(1);
  model.RemoveSubject(0);
  EXPECT_TRUE(model.subjects.entries.empty());
  EXPECT_EQ(s.plan.currentSubject(), 0);
  EXPECT_EQ(model.subjects.text, "");
  EXPECT_EQ(s.plan.workCount(), 0);
}

// A subject's preparation days part it from the subjects before it, so the
// order decides whether a schedule exists.
TEST(SubjectEdits, AMoveChangesWhatGenerateFinds) {
  testing::ScratchFolder folder;
  Session s(folder);
  s.model.outputFileName = s.File("out.txt");
  s.StartWith({"A", "B"});
  s.Click(1);
  s.model.prepDaysText = "0";
  s.Pick(1);
  s.Click(3);
  s.model.prepDaysText = "7";  // B, placed after A, needs 7 days from it
  s.Generate();
  // Before the move B on the 3rd needs 7 days from A on the 1st and has 2, so nothing is found.
  // With B in front, its 7 days have no subject before them to count from, and A needs 0 days, so
  // one schedule exists.
  s.model.MoveSubject(1, -1);
  s.Generate();
  EXPECT_EQ(s.messages.messages, (std::vector<std::string>{"Sajnos nincs megoldasa a feladatnak.",
                                                           "1 megoldást találtam!"}));
}

TEST(SubjectRows, TextQuestionAndButtons) {
  EXPECT_EQ(SubjectRowText({"Math", 3, 7}), "Math – 3 nap, felkészülés: 7 nap");
  EXPECT_EQ(RemoveQuestion({"Math", 3, 7}), "Törli a(z) „Math” tantárgyat és 3 megjelölt napját?");
  // An empty question tells the caller to remove at once; only a subject with marked days is worth
  // asking about, whatever its preparation days are.
  EXPECT_EQ(RemoveQuestion({"Math", 0, 7}), "");  // goes without a question
  struct Case {
    const char* name;
    int selected, count;
    // The last two flags follow the position: the third is off for the first entry, which cannot
    // go up, and the fourth for the last, which cannot go down. An index below 0 or at the count
    // gives the same buttons as no selection.
    SubjectButtons buttons;
  } cases[] = {
      {"nothing selected", -1, 3, {}},
      {"the only one", 0, 1, {true, true, false, false}},
      {"the first", 0, 3, {true, true, false, true}},
      {"in the middle", 1, 3, {true, true, true, true}},
      {"the last", 2, 3, {true, true, true, false}},
      {"past the list", 3, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ButtonsFor(c.selected, c.count), c.buttons);
  }
}

TEST(GenerateOverThePlanFile, IsRefusedBeforeAnythingIsWrittenOrStored) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& plan, const std::string& folder)> output;
  } cases[] = {
      {"the same path", [](const std::string& plan, const std::string&) { return plan; }},
      {"the path spelt another way",
       [](const std::string&, const std::string& folder) { return folder + "/./exams.plan"; }},
      {"a hard link",
       [](const std::string& plan, const std::string& folder) {
         // A hard link shares no part of its path with the plan file, so comparing paths, even
         // resolved ones, would miss it; the refusal has to rest on the file itself.
         const std::string link = folder + "/hard.txt";
         EXPECT_EQ(::link(plan.c_str(), link.c_str()), 0);
         return link;
       }},
      {"a symbolic link",
       [](const std::string&, const std::string& folder) {
         const std::string link = folder + "/soft.txt";
         // The target is relative and is looked up from the link's own folder, so it leads to the
         // plan file whatever the current folder is.
         EXPECT_EQ(symlink("exams.plan", link.c_str()), 0);
         return link;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchFolder folder;
    Session session(folder);
    session.StartWith({"Math", "Physics"});
    session.Click(3);
    session.Click(20);
    const std::string planFile = folder.File("exams.plan");
    ASSERT_TRUE(session.model.Save(planFile));
    // This mark and the "x" in the box are bait: a Generate that got as far as committing would
    // raise the count from 2 to 3, store 7 days and show a message. None of these may be seen
    // after the refusal.
    session.Click(25);  // marked, not yet committed
    session.model.prepDaysText = "x";
    session.model.outputFileName = c.output(planFile, folder.path());
    const std::string bytes = testing::ReadBytes(planFile);
    const Plan before = session.plan;
    try {
      session.Generate();
      ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
      EXPECT_EQ(ErrorBoxText(e.Message()), "A kimeneti fájl maga a tervfájl.");
    }
    EXPECT_EQ(testing::ReadBytes(planFile), bytes);
    EXPECT_TRUE(session.messages.messages.empty());  // not even the box's message
    EXPECT_EQ(session.plan.candidateCount(1), before.candidateCount(1));
    EXPECT_EQ(session.plan.prepDays(1), before.prepDays(1));
    EXPECT_EQ(session.plan.workDates(), before.workDates());
    // The two path rows leave just the plan file in the folder, and the link rows the plan and the
    // link. One more entry would mean that an output or a helper file had been written before the
    // refusal.
    EXPECT_EQ(folder.Entries().size(), std::string(c.name) == "the same path" ||
                                               std::string(c.name) == "the path spelt another way"
                                           ? 1u
                                           : 2u);
  }
}

TEST(GenerateMessage, NamesTheOutputFileByItsFullPathUnderTheLastMessage) {
  testing::ScratchFolder folder;
  struct Case {
    const char* name;
    std::vector<std::string> subjects;
    std::string box;
    std::vector<std::string> messages;
    std::vector<std::string> notes;
  } cases[] = {
      {"schedules found", {"Math"}, "7", {"1 megoldást találtam!"}, {"written to OUT"}},
      {"after the box's message",
       {"Math"},
       "x",
       {"Napnak egész számnak kell lennie!", "1 megoldást találtam!"},
       {"", "written to OUT"}},
      {"no schedule",
       {"Math", "Physics"},
       "7",
       {"Sajnos nincs megoldasa a feladatnak."},
       {"written to OUT"}},
      {"no subjects, no message", {}, "7", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(folder);
    session.StartWith(c.subjects);
    // The note is kept beside the message it belongs to, so the two lists have equal length and a
    // message without a note shows as an empty string.
    session.model.outputFileNote = [](const std::string& path) { return "written to " + path; };
    // Only the first subject gets a day. In the row with two subjects Physics stays without one,
    // which is why no schedule can be found there.
    if (!c.subjects.empty()) session.Click(5);
    session.model.prepDaysText = c.box;
    // Relative to the current folder, as the default name is.
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back right after Generate,
    // before the checks.
    std::filesystem::current_path(folder.path());
    session.model.outputFileName = "out.txt";
    session.Generate();
    std::filesystem::current_path(before);
    std::vector<std::string> notes = c.notes;
    for (std::string& note : notes) {
      // The folder is made anew at run time, so the table can only hold the ending OUT; its three
      // letters are replaced by the full path before the comparison.
      if (note.ends_with("OUT")) note.replace(note.size() - 3, 3, folder.File("out.txt"));
    }
    EXPECT_EQ(session.messages.messages, c.messages);
    EXPECT_EQ(session.messages.notes, notes);
  }
}

// What a step may change, as the plan stands: each subject's dates (the
// working list for the current one, which no commit has to have stored),
// days, names, output file and the month shown.
struct PlanState {
  std::vector<std::vector<DaySerial>> dates;
  std::vector<int> prepDays;
  int currentSubject;
  int selected;
  std::string selectedText;
  std::vector<std::string> subjects;
  std::string outputFileName;
  int yearIndex;
  int monthIndex;
  // Compared member by member, with the dates place by place: the same days in another order count
  // as another state. A field added to the struct joins each check by itself.
  friend bool operator==(const PlanState&, const PlanState&) = default;
  // GoogleTest prints a value through this operator, so a failed comparison shows both plans in
  // words instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const PlanState& state) {
    out << "current " << state.currentSubject << ", selected " << state.selected << " "
        << state.selectedText << ", month " << state.yearIndex << "/" << state.monthIndex
        << ", output " << state.outputFileName;
    // Names and days are looked up by the index of the dates, so the three lists must have one
    // entry per subject, as StateOf fills them.
    for (std::size_t k = 0; k < state.dates.size(); ++k) {
      out << "; " << state.subjects[k] << " " << state.prepDays[k] << " days:";
      for (DaySerial date : state.dates[k]) out << " " << date;
    }
    return out;
  }
};

// Offered dates as an import reads them, one a line.
OfferedDates Offered(const std::vector<std::pair<std::string, DaySerial>>& dates) {
  OfferedDates offered;
  int line = 1;
  for (const auto& [subject, date] : dates) offered.dates.push_back({++line, subject, date});
  return offered;
}

PlanState StateOf(const Session& s) {
  PlanState state{{},
                  {},
                  s.plan.currentSubject(),
                  s.model.subjects.index,
                  s.model.subjects.text,
                  s.model.subjects.entries,
                  s.model.outputFileName,
                  s.model.yearIndex,
                  s.model.monthIndex};
  for (int k = 1; k <= static_cast<int>(s.model.subjects.entries.size()); ++k) {
    state.dates.push_back(k == s.plan.currentSubject() ? s.plan.workDates()
                                                       : s.plan.candidateDates(k));
    // These are the days stored in the plan, not the text in the box, so typing alone does not
    // alter a state.
    state.prepDays.push_back(s.plan.prepDays(k));
  }
  return state;
}

TEST(History, EveryCommandThatChangesThePlanIsOneStepUndoneAndRedone) {
  testing::ScratchFolder folder;
  struct Case {
    const char* name;
    // Brings the plan into the position the row is about; the steps made here are counted before
    // the command and are not undone by the test.
    std::function<void(Session&)> setUp;
    std::function<void(Session&)> command;
    // What the user does afterwards that is no step of its own.
    std::function<void(Session&)> meanwhile = [](Session&) {};
  } cases[] = {
      {"a mark", [](Session&) {}, [](Session& s) { s.Click(5); }},
      {"an unmark of a saved day",
       [](Session& s) {
         s.Click(9);
         s.Pick(1);
         s.Pick(0);
       },
       [](Session& s) { s.Click(9); }},
      {"an unmark of the first of three, the last moving up",
       [](Session& s) {
         // With the 9 marked earlier the list is 9, 3, 4, 5, and unmarking the 3 puts the 5 in its
         // place. Undo has to give back the old order, since the states are compared place by
         // place.
         s.Click(3);
         s.Click(4);
         s.Click(5);
       },
       [](Session& s) { s.Click(3); }},
      {"a mark on the same date twice, the second unmarked from its place",
       [](Session& s) {
         s.Click(3);
         s.Click(4);
         s.Click(3);  // unmarks 3: 4 moves to the front
         s.Click(3);  // marks 3 again, at the end
       },
       [](Session& s) { s.Click(4); }},
      {"a mark undone from another subject and month", [](Session&) {},
       [](Session& s) { s.Click(5); },
       [](Session& s) {
         // Leaves the calendar on another subject and month, so undoing the first mark must first
         // find its way back to Math and January.
         s.Pick(1);
         s.model.NextMonth();
         s.Click(7);  // a step of its own, undone first
       }},
      {"a switch storing other days", [](Session&) {},
       [](Session& s) {
         s.model.prepDaysText = "9";
         s.Pick(1);
       }},
      {"a switch storing other days after a mark on the subject left",
       [](Session& s) { s.Click(12); },
       [](Session& s) {
         s.model.prepDaysText = "11";
         s.Pick(1);
       }},
      {"Generate storing other days",
       [](Session& s) { s.model.outputFileName = s.File("out.txt"); },
       [](Session& s) {
         s.model.prepDaysText = "3";
         s.Generate();
       }},
      {"Generate storing 7 for a box without an integer",
       [](Session& s) { s.model.outputFileName = s.File("out.txt"); },
       [](Session& s) {
         s.model.prepDaysText = "x";
         s.Generate();
       }},
      {"Check plan storing other days", [](Session&) {},
       [](Session& s) {
         s.model.prepDaysText = "4";
         s.model.CheckPlan(kHere);
       }},
      {"Save storing other days", [](Session&) {},
       [](Session& s) {
         // Save is a step only because it commits 6 days in place of the old number; writing the
         // file is nothing that undo could take back.
         s.model.prepDaysText = "6";
         ASSERT_TRUE(s.model.Save(s.File("days.plan")));
       }},
      {"settings with another subject", [](Session& s) { s.model.NextMonth(); },
       [](Session& s) {
         // The calendar stood at February before this, and the visit goes back to January. The
         // month is part of the state, so undo has to return to February too.
         s.model.Activate({"header", "Chemistry"}, "output.filename");
       }},
      {"settings with another output file", [](Session&) {},
       [](Session& s) { s.model.Activate({"header"}, "elsewhere.txt"); }},
      {"settings storing the box's days and a mark",
       [](Session& s) {
         s.Pick(1);
         s.Click(8);
       },
       [](Session& s) {
         s.model.prepDaysText = "13";
         s.model.Activate({"header"}, "output.filename");
       }},
      {"a rename", [](Session&) {},
       [](Session& s) { ASSERT_TRUE(s.model.RenameSubject(1, "Fizika")); }},
      {"a rename of the current subject", [](Session&) {},
       [](Session& s) { ASSERT_TRUE(s.model.RenameSubject(0, "Matek")); }},
      {"a removal of the current subject, its marks and typed days never stored",
       [](Session& s) { s.model.prepDaysText = "5"; },
       [](Session& s) { s.model.RemoveSubject(0); }},
      {"a removal of another subject with stored dates",
       [](Session& s) {
         // Leaves Physics with a stored date and stored days while Math is current, so undoing the
         // removal has to restore data that is not in the working list.
         s.Pick(1);
         s.Click(3);
         s.model.prepDaysText = "2";
         s.Pick(0);
       },
       [](Session& s) { s.model.RemoveSubject(1); }},
      {"a move down of the current subject", [](Session& s) { s.model.prepDaysText = "4"; },
       [](Session& s) { s.model.MoveSubject(0, 1); }},
      {"a move up of another subject",
       [](Session& s) {
         s.Pick(1);
         s.Click(6);
       },
       [](Session& s) { s.model.MoveSubject(1, -1); }},
      {"several changes as one step, as an import makes them", [](Session&) {},
       [](Session& s) {
         // The clicks and the switch inside would each be a step of their own; within the group
         // they are gathered into one, which a single undo takes back.
         s.model.AsOneStep("import", [&] {
           s.Click(5);
           s.Click(9);
           s.model.prepDaysText = "2";
           s.Pick(1);
           s.Click(6);
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(folder);
    session.StartWith({"Math", "Physics"});
    session.Click(9);
    c.setUp(session);
    const PlanHistory& history = session.model.history();
    const std::size_t earlier = history.undoCount();
    const PlanState before = StateOf(session);
    c.command(session);
    const PlanState after = StateOf(session);
    // A command that changed nothing would make the comparisons below meaningless, so this ends
    // the row early.
    ASSERT_NE(after, before);
    ASSERT_EQ(history.undoCount(), earlier + 1);
    EXPECT_FALSE(history.toUndo()->name.empty());
    c.meanwhile(session);
    // Steps are undone strictly from the newest, so those made meanwhile have to be taken back
    // before the one under test can be reached.
    const std::size_t later = history.undoCount() - earlier - 1;
    for (std::size_t i = 0; i < later; ++i) session.model.Undo();
    const PlanState meanwhile = StateOf(session);

    session.model.Undo();
    EXPECT_EQ(StateOf(session), before);
    // Every month has 28 days, so the loop stays within whichever month is shown. The captions are
    // checked against the plan because undo must also redraw, not just restore data.
    for (int day = 1; day <= 28; ++day) {  // the calendar shows the plan again
      const DaySerial date = ShownDate(session.model.shownMonth(), day);
      EXPECT_EQ(session.shown[day].caption == "Vizsga", session.plan.Contains(date)) << day;
    }
    session.model.Redo();
    EXPECT_EQ(StateOf(session), after);
    session.model.Undo();
    EXPECT_EQ(StateOf(session), before);
    session.model.Redo();
    for (std::size_t i = 0; i < later; ++i) session.model.Redo();
    if (later > 0) {
      // The state was noted after the later steps had been undone. With them redone the mark on
      // the 7th is there again, so the two must differ.
      EXPECT_NE(StateOf(session), meanwhile);
    }
    // Undo and redo are no steps.
    EXPECT_EQ(history.undoCount(), earlier + 1 + later);
    EXPECT_EQ(history.redoCount(), 0u);
  }
}

TEST(History, NoChangeNoStep) {
  testing::ScratchFolder folder;
  Session session(folder);
  session.StartWith({"Math", "Physics"});
  session.Pick(1);  // stores the box's 7 for Math
  const std::size_t steps = session.model.history().undoCount();
  // Physics shows its stored 0 in the box, so this switch has nothing new to store. The settings
  // visit after it names no subject and no other file, and the spin arrow touches only the box.
  session.Pick(0);
  session.model.NextMonth();
  session.model.Activate({"header"}, "output.filename");
  session.model.StepPrepDays(true);
  session.model.prepDaysText = "x";
  EXPECT_THROW(session.Pick(0), EConvertError);
  EXPECT_EQ(session.model.history().undoCount(), steps);
  // A group is judged by its outcome: one that changes nothing leaves no empty entry that undo
  // would appear to ignore.
  session.model.AsOneStep("nothing", [] {});
  EXPECT_EQ(session.model.history().undoCount(), steps);
}

// Marks, unmarks and switches with other days, undone one by one back to the
// start and redone to the end: each state on the way comes back exactly.
TEST(History, ALongRunUndoneAndRedoneStepByStep) {
  testing::ScratchFolder folder;
  Session session(folder);
  session.StartWith({"A", "B", "C"});
  const std::size_t earlier = session.model.history().undoCount();
  // A step is undone to the state just before it, which differs from the one
  // after the step before where a switch or a month step came between.
  std::vector<PlanState> before, after;
  // A fixed start makes the sequence the same in each run, so the step number in a failure message
  // can be looked up again. Unsigned arithmetic may wrap here without harm.
  unsigned seed = 7;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    // The upper half is used because the low bits of such a generator repeat after very few draws.
    return (seed >> 16) % n;
  };
  // A settings visit or an import is kept as what it changed, so a switch
  // between it and its undo must not bring another subject's marks back.
  int added = 0;
  for (int i = 0; i < 300; ++i) {
    const PlanState start = StateOf(session);
    const unsigned what = next(12);
    if (what == 0) {
      session.model.prepDaysText = std::to_string(next(4));
      session.Pick(static_cast<int>(next(3)));
    } else if (what == 1) {
      session.model.NextMonth();
    } else if (what == 2) {
      // The settings window lists only the names typed in this visit.
      std::vector<std::string> lines{"Tantárgynevek/Subjects"};
      // Adds D once and then E once at most, and only in some visits, so the run also covers
      // visits that change just the output file or nothing.
      if (added < 2 && next(3) == 0) lines.push_back(added++ == 0 ? "D" : "E");
      session.model.Activate(lines, next(2) ? "a.txt" : "b.txt");
    } else if (what == 3) {
      const char* subject = next(2) ? "A" : "C";
      // Imports use the 1st to the 6th, the same days as the clicks, so offered days often exist
      // already and clicks often unmark what an import brought.
      session.model.Import(session.model.ProposeImport(
          Offered({{subject, EncodeDate(2003, 1, static_cast<int>(next(6)) + 1)}})));
    } else {
      session.Click(static_cast<int>(next(6)) + 1);
    }
    // All steps so far, less those from before the run and those already recorded, gives what this
    // round made: one step or none. Rounds without a step, such as a month change, are not
    // recorded, as undo will not stop at them.
    const std::size_t made = session.model.history().undoCount() - earlier - before.size();
    ASSERT_LE(made, 1u);
    if (made == 0) continue;
    before.push_back(start);
    after.push_back(StateOf(session));
  }
  // Guards the test itself: with few steps recorded the loops below would pass without proving
  // much.
  ASSERT_GT(before.size(), 200u);
  // The index is tested before it is lowered, so the unsigned counter ends at 0 without wrapping.
  for (std::size_t i = before.size(); i-- > 0;) {
    session.model.Undo();
    ASSERT_EQ(StateOf(session), before[i]) << "undoing step " << i;
  }
  for (std::size_t i = 0; i < after.size(); ++i) {
    session.model.Redo();
    ASSERT_EQ(StateOf(session), after[i]) << "redoing step " << i;
  }
}

TEST(History, TheChangedStateFollowsThePlaceLastSaved) {
  testing::ScratchFolder folder;
  Session session(folder);
  session.StartWith({});
  // The start without names made no step, so this second visit is the first entry in the history,
  // which gives the four steps asserted below.
  session.model.Activate({"header", "Math"}, "output.filename");
  session.model.prepDaysText = "0";  // Save stores no other days
  session.Click(5);
  ASSERT_TRUE(session.model.Save(folder.File("a.plan")));
  session.Click(6);
  session.Click(7);
  const PlanHistory& history = session.model.history();
  ASSERT_EQ(history.undoCount(), 4u);  // the settings, 5, 6 and 7
  ASSERT_TRUE(session.model.changed());
  struct Move {
    const char* name;
    bool undo;
    bool changed;
  } moves[] = {{"7 undone", true, true},
               {"6 undone: as saved", true, false},
               {"5 undone", true, true},
               {"the settings undone", true, true},
               {"the settings redone", false, true},
               {"5 redone: as saved", false, false},
               {"6 redone", false, true}};
  for (const Move& move : moves) {
    SCOPED_TRACE(move.name);
    // Undo and redo must raise the number even when they lead back to the saved state, because the
    // content has changed since it was last looked at.
    const std::uint64_t count = session.model.changeCount();
    if (move.undo) {
      session.model.Undo();
    } else {
      session.model.Redo();
    }
    EXPECT_EQ(session.model.changed(), move.changed);
    EXPECT_GT(session.model.changeCount(), count);  // the recovery copy follows
  }
  // A new step where 5 was undone: the saved place can no longer be reached.
  session.model.Undo();
  // The moves above ended after the 6, so these two undos take back the 6 and the 5. The click
  // that follows replaces both in the history, and with them the way to the saved place.
  session.model.Undo();
  session.Click(20);
  EXPECT_EQ(history.redoCount(), 0u);
  session.model.Undo();
  EXPECT_TRUE(session.model.changed());
  session.model.Redo();  // the new step again; the one that led to the save is gone
  EXPECT_TRUE(session.model.changed());
  session.model.Undo();
  session.Click(5);  // as it was when saved, but no longer known to be
  EXPECT_TRUE(session.model.changed());
  // A Save that stores other days saves after its own step.
  session.model.prepDaysText = "3";
  const std::size_t beforeSave = history.undoCount();
  ASSERT_TRUE(session.model.Save(folder.File("b.plan")));
  ASSERT_EQ(history.undoCount(), beforeSave + 1);
  // The place marked as saved lies after the step that stored the 3 days. Were it marked before
  // that step, a plan just written would count as changed.
  EXPECT_FALSE(session.model.changed());
  session.model.Undo();
  EXPECT_TRUE(session.model.changed());
  EXPECT_EQ(session.model.prepDaysText, "0");
}

TEST(History, NewLoadAndARestoredCopyBeginANewOne) {
  testing::ScratchFolder folder;
  testing::WriteBytes(folder.File("other.plan"), "1\r\nArt\r\n0\r\n0\r\n3\r\n");
  testing::WriteBytes(folder.File("bad.plan"), "1\r\nArt\r\nx\r\n");
  struct Case {
    const char* name;
    std::function<void(Session&)> command;
    bool restarted;
  } cases[] = {
      {"New", [](Session& s) { s.model.New(); }, true},
      {"Load", [](Session& s) { s.model.Load(s.File("other.plan")); }, true},
      {"a failed Load",
       [](Session& s) { EXPECT_THROW(s.model.Load(s.File("bad.plan")), EInOutError); }, false},
      {"Save", [](Session& s) { ASSERT_TRUE(s.model.Save(s.File("c.plan"))); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(folder);
    session.StartWith({"Math"});
    session.Click(5);
    const std::size_t steps = session.model.history().undoCount();
    ASSERT_GT(steps, 0u);
    c.command(session);
    // Only emptiness is compared: a Save may add a step for the box's 7 days, which is fine, but
    // it must not start the history afresh.
    EXPECT_EQ(session.model.history().undoCount() == 0, c.restarted);
    if (c.restarted) EXPECT_EQ(session.model.history().bytes(), 0u);
  }
}

// A settings visit that changes only the output file keeps what it changed,
// not the plan: sixty of them over a large subject hold a few kilobytes, and
// each undo and redo brings its file name back.
TEST(History, SettingsVisitsOverALargePlanHoldOnlyWhatChanged) {
  testing::ScratchFolder folder;
  Session session(folder);
  session.StartWith({"A", "B"});
  constexpr int kDates = 200000;
  // Filled past the model, so these dates are in the plan without having made a step. The count
  // comes first, then each place from 1 on gets a date of its own.
  session.plan.SetCandidateCount(1, kDates);
  for (int j = 1; j <= kDates; ++j) session.plan.SetCandidateDate(1, j, -j);
  // A settings visit commits the current subject's working list, so the stored dates must be in
  // that list too before the first visit.
  session.plan.Restore(1);
  const PlanHistory& history = session.model.history();
  const std::size_t earlier = history.undoCount();
  const std::size_t heldBefore = history.bytes();
  const PlanState start = StateOf(session);
  constexpr int kVisits = 60;
  for (int visit = 1; visit <= kVisits; ++visit) {
    session.model.Activate({"header"}, "out" + std::to_string(visit) + ".txt");
  }
  ASSERT_EQ(history.undoCount(), earlier + kVisits);
  // Sixty times 512 is 30720 bytes. Even at one byte a date a single copy of the 200000 dates
  // would be several times that, so no step can hold the plan.
  EXPECT_LT(history.bytes() - heldBefore, std::size_t{kVisits} * 512);
  for (int visit = kVisits; visit >= 1; --visit) {
    // The name is checked before its step is undone, so each round sees the file set by the visit
    // of the same number.
    EXPECT_EQ(session.model.outputFileName, "out" + std::to_string(visit) + ".txt");
    session.model.Undo();
  }
  EXPECT_EQ(StateOf(session), start);
  EXPECT_EQ(session.plan.candidateCount(1), kDates);
  for (int visit = 1; visit <= kVisits; ++visit) session.model.Redo();
  EXPECT_EQ(session.model.outputFileName, "out60.txt");
  EXPECT_EQ(session.plan.candidateDates(1).back(), -kDates);
}

// Past its memory limit the history lets its oldest steps go: what it holds
// stays under the limit, the steps kept still undo and redo exactly, and a
// save whose place went with them can no longer be reached by undo.
TEST(History, TheOldestStepsGoPastTheMemoryLimit) {
  testing::ScratchFolder folder;
  struct Case {
    const char* name;
    int savedAfterClick;  // 0: saved before the first click
    bool unchangedAtTheStart;
    bool unchangedSomewhere;
  } cases[] = {
      {"saved where a dropped step began", 0, false, false},
      {"saved right where the oldest kept step begins", 8, true, true},
      {"saved after a kept step", 14, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(folder);
    session.StartWith({"Math"});
    session.model.prepDaysText = "0";  // Save stores no other days, so makes no step
    const PlanHistory& history = session.model.history();
    // Measures what one click costs and takes it back, so the limit can be given as twelve clicks
    // and the test does not depend on the size of a step.
    const std::size_t stepBytes = [&] {
      const std::size_t before = history.bytes();
      session.Click(1);
      const std::size_t bytes = history.bytes() - before;
      session.model.Undo();
      return bytes;
    }();
    session.model.setHistoryMemoryLimit(12 * stepBytes);
    if (c.savedAfterClick == 0) ASSERT_TRUE(session.model.Save(session.File("a.plan")));
    // Entry n is the state after click n, with entry 0 before the first, so undoing click n must
    // lead to entry n - 1.
    std::vector<PlanState> states{StateOf(session)};
    for (int click = 1; click <= 20; ++click) {
      session.Click(click);
      states.push_back(StateOf(session));
      if (click == c.savedAfterClick) ASSERT_TRUE(session.model.Save(session.File("a.plan")));
      EXPECT_LE(history.bytes(), 12 * stepBytes);
    }
    // Clicks 1 ... 8 are gone; 9 ... 20 are kept.
    ASSERT_EQ(history.undoCount(), 12u);
    bool unchanged = false;
    for (int click = 20; click >= 9; --click) {
      session.model.Undo();
      ASSERT_EQ(StateOf(session), states[static_cast<std::size_t>(click - 1)]) << click;
      // Notes whether any state on the way back counts as saved. A save after click 14 is met once
      // click 15 is undone, while one before click 1 lies behind the dropped steps and is never
      // met.
      unchanged = unchanged || !session.model.changed();
    }
    session.model.Undo();  // nothing older is kept
    EXPECT_EQ(StateOf(session), states[8]);
    // With the oldest kept step undone the plan stands after click 8. A save made right there is
    // still recognised, since the step that begins at it was kept.
    EXPECT_EQ(!session.model.changed(), c.unchangedAtTheStart);
    EXPECT_EQ(unchanged || !session.model.changed(), c.unchangedSomewhere);
    for (int click = 9; click <= 20; ++click) {
      session.model.Redo();
      ASSERT_EQ(StateOf(session), states[static_cast<std::size_t>(click)]) << click;
    }
  }
}

}  // namespace
}  // namespace dorvena

namespace dorvena {
namespace {

TEST_F(MainWindowModelTest, ImportCommitsTheCurrentSubjectAndAddsAsOneChange) {
  StartWith({"A", "B"});
  Pick(1);  // B
  const DaySerial fifth = EncodeDate(2003, 1, 5), seventh = EncodeDate(2003, 1, 7);
  model.ClickDay(5, shown[5].caption);  // marked, not yet committed
  model.prepDaysText = "9";
  const std::uint64_t before = model.changeCount();
  const ImportProposal proposal =
      model.ProposeImport(Offered({{"B", fifth}, {"B", seventh}, {"C", EncodeDate(2003, 1, 9)}}));
  ASSERT_EQ(proposal.subjects.size(), 2u);
  // The 5th is only in B's working list, yet the proposal leaves it out, so the comparison has to
  // take in marks that are not committed.
  EXPECT_EQ(proposal.subjects[0].dates, std::vector<DaySerial>{seventh});  // the 5th stays once
  model.Import(proposal);
  EXPECT_EQ(model.subjects.entries, (std::vector<std::string>{"A", "B", "C"}));
  // Unlike a settings visit, which goes back to the first subject, an import into a list with a
  // current subject keeps that subject.
  EXPECT_EQ(model.subjects.text, "B");
  EXPECT_EQ(plan.currentSubject(), 2);
  EXPECT_EQ(plan.candidateDates(2), (std::vector<DaySerial>{fifth, seventh}));
  EXPECT_EQ(plan.prepDays(2), 9);
  EXPECT_EQ(plan.candidateDates(3), std::vector<DaySerial>{EncodeDate(2003, 1, 9)});
  // A subject that comes with an import has no preparation days until the user gives it some; the
  // 9 in the box belongs to B alone.
  EXPECT_EQ(plan.prepDays(3), 0);
  EXPECT_EQ(shown[7].caption, "Vizsga");
  // The 9th was added to C, which is not current, so its cell goes on showing the date.
  EXPECT_EQ(shown[9].caption, DateToStr(EncodeDate(2003, 1, 9), settings));
  EXPECT_TRUE(model.changed());
  EXPECT_GT(model.changeCount(), before);
}

// An import is one step: undone, the plan and the subjects are as before it;
// redone, as after it.
TEST_F(MainWindowModelTest, AnImportIsUndoneAndRedoneWhole) {
  StartWith({"A"});
  model.ClickDay(5, shown[5].caption);
  const std::size_t earlier = model.history().undoCount();
  const std::vector<DaySerial> before = plan.workDates();
  model.Import(
      model.ProposeImport(Offered({{"A", EncodeDate(2003, 1, 7)}, {"B", EncodeDate(2003, 1, 9)}})));
  ASSERT_EQ(model.history().undoCount(), earlier + 1);
  model.Undo();
  EXPECT_EQ(model.subjects.entries, std::vector<std::string>{"A"});
  EXPECT_EQ(plan.workDates(), before);
  // The calendar has to be redrawn by the undo as well: the 7th, marked by the import, shows its
  // date again.
  EXPECT_EQ(shown[7].caption, DateToStr(EncodeDate(2003, 1, 7), settings));
  model.Redo();
  EXPECT_EQ(model.subjects.entries, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(plan.candidateDates(2), std::vector<DaySerial>{EncodeDate(2003, 1, 9)});
  EXPECT_EQ(shown[7].caption, "Vizsga");
}

TEST_F(MainWindowModelTest, ImportIntoAnEmptyListMakesTheFirstSubjectCurrent) {
  StartWith({});
  // With no subject to keep, the import makes its first one current, and the imported day is
  // loaded as its mark.
  model.Import(model.ProposeImport(Offered({{"Math", EncodeDate(2003, 1, 3)}})));
  EXPECT_EQ(model.subjects.text, "Math");
  EXPECT_EQ(plan.currentSubject(), 1);
  EXPECT_EQ(model.prepDaysText, "7");  // as after the first settings visit
  EXPECT_EQ(shown[3].caption, "Vizsga");
}

TEST_F(MainWindowModelTest, AnImportThatAddsNothingIsNoChange) {
  StartWith({"Math"});
  model.ClickDay(3, shown[3].caption);
  const ImportProposal proposal = model.ProposeImport(Offered({{"Math", EncodeDate(2003, 1, 3)}}));
  // The day offered is already marked, so nothing is left to add. Importing the empty proposal
  // must not even raise the change number.
  EXPECT_TRUE(proposal.empty());
  const std::uint64_t before = model.changeCount();
  model.Import(proposal);
  EXPECT_EQ(model.changeCount(), before);
}

// A plan that comes in whole shows the month of its current subject's earliest
// date, or today's month; the dates are those of the first subject unless it
// says otherwise.
TEST(ShownMonth, FollowsThePlanOrToday) {
  testing::ScratchFolder folder;
  // December 2026 is the month of no date in the table, so a row that expects today's month cannot
  // pass by showing one of its plan's dates.
  const FixedClock today(2026, 12);
  struct Case {
    const char* name;
    std::function<void(Session&)> command;
    int year, month;  // 0: today's
  } cases[] = {
      {"the start", [](Session&) {}, 0, 0},
      {"Load: the earliest date, not the first",
       [](Session& s) {
         // A has two dates, the later one written first, and B has one in January 2003. The month
         // comes from A's earliest, March 2027, and not from B's, which is earlier still.
         testing::WriteBytes(s.File("a.plan"),
                             "2\r\nA\r\nB\r\n2\r\n1\r\n2027.06.20.\r\n2027.03.02.\r\n"
                             "2003.01.05.\r\n0\r\n0\r\n");
         s.model.Load(s.File("a.plan"));
       },
       2027, 3},
      {"Load: a first subject without dates",
       [](Session& s) {
         // A comes first and has no dates, so today's month is shown; B's March 2027 is not used
         // in its place.
         testing::WriteBytes(s.File("b.plan"),
                             "2\r\nA\r\nB\r\n0\r\n1\r\n0\r\n2027.03.02.\r\n0\r\n0\r\n");
         s.model.Load(s.File("b.plan"));
       },
       0, 0},
      {"Load: a date before the year list",
       [](Session& s) {
         // 1999 is no entry of the year list, so the date cannot be shown there and today's month
         // takes its place.
         testing::WriteBytes(s.File("c.plan"), "1\r\nA\r\n1\r\n1999.05.01.\r\n0\r\n");
         s.model.Load(s.File("c.plan"));
       },
       0, 0},
      {"a settings visit: the first subject's dates, marked before it",
       [](Session& s) {
         s.StartWith({"A"});
         s.model.yearIndex = 10;
         s.model.monthIndex = 7;
         // Entry 10 is 2013 and month index 7 is August. Both were set directly, so the calendar
         // must be drawn before the click, which passes on the caption now on display.
         s.model.Refresh();
         s.Click(9);
         s.model.NextMonth();
         s.model.Activate({"header", "B"}, "output.filename");
       },
       2013, 8},
      {"an import",
       [](Session& s) {
         s.StartWith({"A"});
         s.model.Import(s.model.ProposeImport(Offered({{"A", EncodeDate(2030, 4, 2)}})));
       },
       2030, 4},
      {"New after a Load",
       [](Session& s) {
         testing::WriteBytes(s.File("d.plan"), "1\r\nA\r\n1\r\n2027.03.02.\r\n0\r\n");
         s.model.Load(s.File("d.plan"));
         s.model.New();
       },
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(folder);
    // Set before the first activation, because that is where the month to show is chosen from the
    // clock.
    session.model.setClock(today);
    session.StartWith({});
    c.command(session);
    EXPECT_EQ(session.model.shownMonth().year(), c.year == 0 ? 2026 : c.year);
    EXPECT_EQ(session.model.shownMonth().month(), c.month == 0 ? 12 : c.month);
  }
}

// Today outside the year list shows its nearer end.
TEST(ShownMonth, TodayOutsideTheListShowsItsNearerEnd) {
  testing::ScratchFolder folder;
  for (const auto& [year, shown] : {std::pair{1999, 2003}, std::pair{2150, 2099}}) {
    Session session(folder);
    const FixedClock today(year, 6);
    session.model.setClock(today);
    session.StartWith({});
    EXPECT_EQ(session.model.shownMonth().year(), shown);
    // The month does not stay June: at either end of the list the calendar goes to January of the
    // year taken.
    EXPECT_EQ(session.model.shownMonth().month(), 1);
  }
}

}  // namespace
}  // namespace dorvena
