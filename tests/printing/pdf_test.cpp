// The PDF as a reader sees it: pdftotext's text of each page.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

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

TEST(Pdf, HoldsEveryAccentedNameAndDateOfASchedule) {
  ScratchFolder folder;
  const std::vector<CalendarExam> exams = {{"Ősi őrség és űrkutatás", EncodeDate(2027, 6, 7)},
                                           {"Árvíztűrő tükörfúrógép", EncodeDate(2027, 6, 24)},
                                           {"ÁÉÍÓÖŐÚÜŰ áéíóöőúüű", EncodeDate(2027, 7, 1)}};
  const std::string text = WrittenText(folder, SchedulePrint(exams, 2));
  for (const char* expected :
       {"2. megoldás", "Tantárgy", "Napok az előző vizsga óta", "Ősi őrség és űrkutatás",
        "Árvíztűrő tükörfúrógép", "ÁÉÍÓÖŐÚÜŰ áéíóöőúüű", "2027. június 7., hétfő",
        "2027. június 24., csütörtök", "2027. július 1., csütörtök", "17", "7"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page";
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
  const auto pages = std::count(text.begin(), text.end(), '\f');
  EXPECT_GE(pages, 4) << "rows over pages, columns beside the first";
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
