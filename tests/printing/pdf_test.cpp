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

TEST(Pdf, ATableLongerAndWiderThanAPageGoesOnOnPagesOfItsOwn) {
  ScratchFolder folder;
  PrintTable table{"Az első 120 megoldás", {"Sorszám"}, {}};
  for (int k = 1; k <= 12; ++k) table.header.push_back("Tantárgy " + std::to_string(k) + " ű");
  for (int r = 1; r <= 120; ++r) {
    std::vector<std::string> row{std::to_string(r) + "."};
    for (int k = 1; k <= 12; ++k)
      row.push_back("2027. " + std::to_string(k) + ". " + std::to_string(r % 28 + 1) + ".");
    table.rows.push_back(row);
  }
  const std::string text = WrittenText(folder, table);
  const std::vector<std::string> pages = PagesOf(text);
  EXPECT_GE(pages.size(), 4u) << "rows over pages, columns beside the first";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> cells = CellsOf(pages[p]);
    EXPECT_NE(std::find(cells.begin(), cells.end(), "Sorszám"), cells.end())
        << "page " << p + 1 << " repeats the first column:\n"
        << pages[p];
  }
  for (int k = 1; k <= 12; ++k) {
    const std::string name = "Tantárgy " + std::to_string(k) + " ű";
    EXPECT_NE(text.find(name), std::string::npos) << name;
  }
  for (const char* cell : {"120.", "2027. 12. 9.", "2027. 1. 2."}) {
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
