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
  PrintTable table{"Az első " + std::to_string(rows) + " megoldás", {"Sorszám"}, {}};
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
