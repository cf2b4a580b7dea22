// The PDF as a reader sees it: pdftotext's text of each page.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/spelled_dates.h"
#include "printing/schedule_prints.h"
#include "printing/table_painter.h"
#include "tests/support/pdf_text.h"
#include "tests/support/scratch_folder.h"

namespace dorvena {
namespace {

using testing::PdfText;
using testing::ScratchFolder;

std::string WrittenText(const ScratchFolder& folder, const PrintTable& table,
                        const QPageSize& size = QPageSize(QPageSize::A4)) {
  const std::string path = folder.File("schedule.pdf");
  SavePdfFile(path, PdfBytes(table, size));
  return PdfText(path);
}

// pdftotext puts each cell on lines of its own, row after row, and ends each
// page with a form feed.
std::vector<std::string> CellsOf(const std::string& page) {
  std::vector<std::string> cells;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line != "\f") cells.push_back(line);
  }
  return cells;
}

std::vector<std::string> PagesOf(const std::string& text) {
  std::vector<std::string> pages;
  for (std::size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos;
       start = end + 1) {
    pages.push_back(text.substr(start, end - start));
  }
  return pages;
}

TEST(Pdf, HoldsEveryAccentedNameAndDateOfASchedule) {
  ScratchFolder folder;
  const std::vector<CalendarExam> exams = {{"Ősi őrség és űrkutatás", EncodeDate(2027, 6, 7)},
                                           {"Árvíztűrő tükörfúrógép", EncodeDate(2027, 6, 24)},
                                           {"ÁÉÍÓÖŐÚÜŰ áéíóöőúüű", EncodeDate(2027, 7, 1)}};
  const std::string text = WrittenText(folder, SchedulePrint(exams, 2));
  // In date order, each with the days since the one before.
  const std::vector<std::string> expected = {"2. megoldás",
                                             "Tantárgy",
                                             "Dátum",
                                             "Napok az előző vizsga óta",
                                             "Ősi őrség és űrkutatás",
                                             "2027. június 7., hétfő",
                                             "–",
                                             "Árvíztűrő tükörfúrógép",
                                             "2027. június 24., csütörtök",
                                             "17",
                                             "ÁÉÍÓÖŐÚÜŰ áéíóöőúüű",
                                             "2027. július 1., csütörtök",
                                             "7"};
  EXPECT_EQ(CellsOf(text), expected) << text;
  EXPECT_EQ(PagesOf(text).size(), 1u) << "one page";
}

// The first rows of a results table with this many subjects, its dates as
// long as a Hungarian date text is.
PrintTable WideTable(int subjects, int rows) {
  PrintTable table;
  table.title = "Az első " + std::to_string(rows) + " megoldás";
  table.header = {"Sorszám"};
  for (int k = 1; k <= subjects; ++k)
    table.header.push_back("Tantárgy " + std::to_string(k) + " ű");
  for (int r = 1; r <= rows; ++r) {
    std::vector<std::string> row{std::to_string(r) + "."};
    for (int k = 1; k <= subjects; ++k)
      row.push_back("2027. " + std::to_string(k % 12 + 1) + ". " + std::to_string(r % 28 + 1) +
                    ".");
    table.rows.push_back(row);
  }
  table.heading = {"Terv: tavasz.txt", "Sorrend: Legkevésbé zsúfolt",
                   "Rögzített dátumok: Tantárgy 1 ű: 2027. 2. 2."};
  return table;
}

// Whether each page is on its side, from the pages' /MediaBox [0 0 w h].
std::vector<bool> LandscapePages(const std::string& pdf) {
  std::vector<bool> pages;
  const std::string bytes = testing::ReadBytes(pdf);
  for (std::size_t at = 0; (at = bytes.find("/MediaBox [", at)) != std::string::npos; ++at) {
    double x = 0, y = 0, width = 0, height = 0;
    std::istringstream(bytes.substr(at + 11, 64)) >> x >> y >> width >> height;
    pages.push_back(width > height);
  }
  return pages;
}

// The height of the box pdftotext gives the word, which follows its text size.
double WordHeight(const std::string& pdf, const std::string& word) {
  const std::string html = PdfText(pdf, "-bbox");
  const std::size_t end = html.find(">" + word + "</word>");
  const std::size_t start = html.rfind("<word ", end);
  if (end == std::string::npos || start == std::string::npos) return 0;
  std::istringstream attributes(html.substr(start, end - start));
  double yMin = 0, yMax = 0;
  for (std::string attribute; attributes >> attribute;) {
    if (attribute.rfind("yMin=\"", 0) == 0) yMin = std::stod(attribute.substr(6));
    if (attribute.rfind("yMax=\"", 0) == 0) yMax = std::stod(attribute.substr(6));
  }
  return yMax - yMin;
}

TEST(Pdf, ATableTooWideTurnsThePageThenShrinksItsTextBeforeSplittingColumns) {
  ScratchFolder folder;
  const double normalHeight = [&] {
    SavePdfFile(folder.File("narrow.pdf"), PdfBytes(WideTable(2, 5), QPageSize(QPageSize::A4)));
    return WordHeight(folder.File("narrow.pdf"), "Sorszám");
  }();
  ASSERT_GT(normalHeight, 0);
  const struct {
    const char* name;
    int subjects;
    bool landscape;
    double smallest, largest;  // the text's height against the normal size's
    std::size_t pages;         // for 20 rows
  } cases[] = {
      {"fits upright", 4, false, 0.99, 1.01, 1},
      {"turned, at the normal size", 8, true, 0.99, 1.01, 1},
      {"turned and smaller", 11, true, 0.7, 0.95, 1},
      {"turned, at the smallest size, its columns split", 24, true, 0.65, 0.75, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("table.pdf");
    SavePdfFile(path, PdfBytes(WideTable(c.subjects, 20), QPageSize(QPageSize::A4)));
    const std::vector<bool> landscape = LandscapePages(path);
    ASSERT_EQ(landscape.size(), c.pages);
    for (const bool turned : landscape) EXPECT_EQ(turned, c.landscape);
    const double ratio = WordHeight(path, "Sorszám") / normalHeight;
    EXPECT_GE(ratio, c.smallest);
    EXPECT_LE(ratio, c.largest);
    // Every page's heading names the plan, the order and the fixed dates.
    const std::vector<std::string> pages = PagesOf(PdfText(path));
    ASSERT_EQ(pages.size(), c.pages);
    for (const std::string& page : pages) {
      for (const char* line : {"Terv: tavasz.txt", "Sorrend: Legkevésbé zsúfolt",
                               "Rögzített dátumok: Tantárgy 1 ű: 2027. 2. 2."}) {
        EXPECT_NE(page.find(line), std::string::npos) << line << " in\n" << page;
      }
    }
  }
}

TEST(Pdf, ATableLongerAndWiderThanAPageGoesOnOnPagesOfItsOwn) {
  ScratchFolder folder;
  // Too wide even on its side at the smallest size.
  const PrintTable table = WideTable(24, 120);
  const std::string text = WrittenText(folder, table);
  const std::vector<std::string> pages = PagesOf(text);
  EXPECT_GE(pages.size(), 4u) << "rows over pages, columns beside the first";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> cells = CellsOf(pages[p]);
    EXPECT_NE(std::find(cells.begin(), cells.end(), "Sorszám"), cells.end())
        << "page " << p + 1 << " repeats the first column:\n"
        << pages[p];
  }
  for (int k = 1; k <= 24; ++k) {
    const std::string name = "Tantárgy " + std::to_string(k) + " ű";
    EXPECT_NE(text.find(name), std::string::npos) << name;
  }
  for (const char* cell : {"120.", "2027. 1. 9.", "2027. 2. 2."}) {
    EXPECT_NE(text.find(cell), std::string::npos) << cell;
  }
}

// A schedule's page with its timeline: Történelem on Saturday 5 June 2027
// after 3 days, Fizika on the 9th after 1, Kémia on 1 July after 2.
PrintTable ScheduleWithTimeline(DaySerial last = EncodeDate(2027, 7, 1)) {
  const std::vector<CalendarExam> exams = {
      {"Történelem", EncodeDate(2027, 6, 5)}, {"Fizika", EncodeDate(2027, 6, 9)}, {"Kémia", last}};
  PrintTable table = SchedulePrint(exams, 4);
  table.timeline = LayOutTimeline({ScheduleOnTimeline(4, exams, {3, 1, 2})}, 0);
  return table;
}

// Each word pdftotext finds, with its box, and the page's size, in points.
struct PdfWord {
  std::string text;
  double xMin, yMin, xMax, yMax;
};

double Attribute(const std::string& tag, const std::string& name) {
  const std::size_t at = tag.find(" " + name + "=\"");
  return at == std::string::npos ? -1 : std::stod(tag.substr(at + name.size() + 3));
}

std::vector<PdfWord> WordsOf(const std::string& pdf, double& pageWidth, double& pageHeight) {
  const std::string html = PdfText(pdf, "-bbox");
  const std::size_t page = html.find("<page ");
  pageWidth = page == std::string::npos ? 0 : Attribute(html.substr(page, 80), "width");
  pageHeight = page == std::string::npos ? 0 : Attribute(html.substr(page, 80), "height");
  std::vector<PdfWord> words;
  for (std::size_t at = 0; (at = html.find("<word ", at)) != std::string::npos;) {
    const std::size_t open = html.find('>', at), close = html.find("</word>", at);
    const std::string tag = html.substr(at, open - at);
    words.push_back({html.substr(open + 1, close - open - 1), Attribute(tag, "xMin"),
                     Attribute(tag, "yMin"), Attribute(tag, "xMax"), Attribute(tag, "yMax")});
    at = close;
  }
  return words;
}

// The timeline between the title and the table, every word of it inside
// the page: a week's upright, a month's on a turned page, half a year's in
// bands of whole weeks; its month names and weekday letters, the exams'
// names, and below it every row of the table.
TEST(Pdf, ASchedulesPageCarriesItsTimelineAboveTheTable) {
  const struct {
    const char* name;
    DaySerial last;  // Kémia's date
    bool landscape;
    std::vector<std::string> texts;
  } cases[] = {
      {"a week", EncodeDate(2027, 6, 10), false, {"2027. június", "Sze", "Cs", "Szo"}},
      {"a month", EncodeDate(2027, 7, 1), true, {"2027. június", "Szo", "Történelem", "Fizika"}},
      {"half a year",
       EncodeDate(2027, 12, 1),
       true,
       {"2027. június", "2027. július", "2027. augusztus", "2027. szeptember", "2027. október",
        "2027. november", "Szo"}},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("schedule.pdf");
    SavePdfFile(path, PdfBytes(ScheduleWithTimeline(c.last), QPageSize(QPageSize::A4)));
    EXPECT_EQ(LandscapePages(path), std::vector<bool>{c.landscape});
    const std::string text = PdfText(path);
    EXPECT_EQ(PagesOf(text).size(), 1u);
    const std::size_t title = text.find("4. megoldás"), header = text.find("Tantárgy");
    ASSERT_NE(header, std::string::npos);
    for (const std::string& word : c.texts) {
      const std::size_t at = text.find(word, title);
      EXPECT_LT(at, header) << word;
    }
    const CivilDate last = DecodeDate(c.last);
    for (const std::string& row :
         {std::string("2027. június 5., szombat"), std::string("2027. június 9., szerda"),
          DateWithWeekday(last.year, last.month, last.day)}) {
      EXPECT_GT(text.find(row), header) << row;
    }
    double width = 0, height = 0;
    const std::vector<PdfWord> words = WordsOf(path, width, height);
    ASSERT_GT(words.size(), 20u);
    for (const PdfWord& word : words) {
      EXPECT_GE(word.xMin, 0) << word.text;
      EXPECT_LE(word.xMax, width) << word.text;
      EXPECT_GE(word.yMin, 0) << word.text;
      EXPECT_LE(word.yMax, height) << word.text;
    }
  }
}

// The timeline's text keeps a size one can read, however long the period.
TEST(Pdf, ALongPeriodsTimelineKeepsItsTextSize) {
  ScratchFolder folder;
  const auto letterHeight = [&](DaySerial last) {
    SavePdfFile(folder.File("timeline.pdf"),
                PdfBytes(ScheduleWithTimeline(last), QPageSize(QPageSize::A4)));
    return WordHeight(folder.File("timeline.pdf"), "Szo");
  };
  const double month = letterHeight(EncodeDate(2027, 7, 1));
  ASSERT_GT(month, 0);
  EXPECT_NEAR(letterHeight(EncodeDate(2027, 12, 1)) / month, 1.0, 0.01);
}

TEST(Pdf, PaperFollowsTheLocale) {
  EXPECT_EQ(LocalePageSize(QLocale("hu_HU")).id(), QPageSize::A4);
  EXPECT_EQ(LocalePageSize(QLocale("de_DE")).id(), QPageSize::A4);
  EXPECT_EQ(LocalePageSize(QLocale("en_US")).id(), QPageSize::Letter);
}

}  // namespace
}  // namespace dorvena

int main(int argc, char** argv) {
  // Fonts need an application; no display is needed, also when listing the tests.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
