/*
 * Draws a PrintTable onto a paged device, and wraps that in a PDF writer to get a file's bytes.
 * PaintTable first measures the texts in the device's own units, lets ChooseTableLayout pick
 * orientation and text size, and turns the page if needed. It then works out how much height the
 * title, heading and timeline take, has PaginateTable divide the rows and columns, and paints
 * sheet by sheet. The heights reserved while planning and the steps taken while painting must
 * agree, or rows would run off the page.
 */
#include "printing/table_painter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/runtime/errors.h"
#include "timeline/timeline_picture.h"

namespace dorvena {

namespace {

constexpr double kTitlePoints = 14;
// The timeline's text, smaller than the table's: a month's days fit across a
// turned page.
constexpr double kTimelinePoints = 8;
// Of a page whose table needs it all, the share the timeline keeps.
constexpr double kTimelineShareOfPage = 0.4;
constexpr double kMarginMillimetres = 15;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Locales with British imperial measures get A4 too, since just the US system is tested for.
QPageSize LocalePageSize(const QLocale& locale) {
  return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                           : QPageSize::A4);
}

bool PaintTable(QPagedPaintDevice& device, const PrintTable& table) {
  const auto fontsAt = [](double points) {
    QFont font(kPrintFontFamily);
    font.setPointSizeF(points);
    QFont bold = font;
    bold.setBold(true);
    return std::pair{font, bold};
  };
  // Each column as wide as its widest text, with a character's room each side.
  const auto widthsAt = [&](double points) {
    // Measured against the device, so the widths are in the same pixels as the page widths they
    // are compared with. Header cells are measured in bold, as they are drawn. A row may have
    // fewer or more cells than the header; the extra ones are ignored.
    const auto [font, bold] = fontsAt(points);
    const QFontMetricsF text(font, &device);
    const QFontMetricsF heading(bold, &device);
    std::vector<double> widths(table.header.size(), 0.0);
    for (std::size_t column = 0; column < widths.size(); ++column) {
      widths[column] = heading.horizontalAdvance(Text(table.header[column]));
    }
    for (const auto& row : table.rows) {
      for (std::size_t column = 0; column < widths.size() && column < row.size(); ++column) {
        widths[column] = std::max(widths[column], text.horizontalAdvance(Text(row[column])));
      }
    }
    for (double& width : widths) width += 2 * text.averageCharWidth();
    return widths;
  };
  const int dpi = device.logicalDpiX();
  // Both widths are worked out on copies of the layout, whichever way the device's page is turned
  // now. The device itself must be turned before the painter begins, for the first page to follow.
  QPageLayout portrait = device.pageLayout();
  portrait.setOrientation(QPageLayout::Portrait);
  QPageLayout landscape = portrait;
  landscape.setOrientation(QPageLayout::Landscape);
  const TableLayout layout = ChooseTableLayout(
      [&](double points) {
        const std::vector<double> widths = widthsAt(points);
        return std::accumulate(widths.begin(), widths.end(), 0.0);
      },
      portrait.paintRectPixels(dpi).width(), landscape.paintRectPixels(dpi).width());
  // Paper outlives the day it is printed on: its timeline marks no today.
  Timeline timeline = table.timeline;
  for (TimelineDay& day : timeline.days) day.today = false;
  QFont timelineFont(kPrintFontFamily);
  timelineFont.setPointSizeF(kTimelinePoints);
  const TimelinePicture picture(timeline, timelineFont, PaperPalette(), &device);
  const QSizeF pictureSize = timeline.days.empty() ? QSizeF() : picture.size();
  // A period too long for an upright page turns it too, before it shrinks.
  const bool turn = layout.landscape || pictureSize.width() > portrait.paintRectPixels(dpi).width();
  // Only ever turned, never back: a page the print dialog turned stays so.
  if (turn && !device.setPageOrientation(QPageLayout::Landscape)) return false;

  QPainter painter;
  if (!painter.begin(&device)) return false;
  const std::pair<QFont, QFont> fonts = fontsAt(layout.textPoints);
  const QFont& font = fonts.first;
  const QFont& bold = fonts.second;
  QFont titleFont = bold;
  titleFont.setPointSizeF(kTitlePoints);
  const QFontMetricsF text(font, &device);
  const QFontMetricsF title(titleFont, &device);

  // Read from the device after any turn, so the measures below match the pages really painted.
  const QRectF page(QPointF(0, 0),
                    device.pageLayout().paintRectPixels(device.logicalDpiX()).size().toSizeF());
  const double padding = text.averageCharWidth();
  std::vector<double> widths = widthsAt(layout.textPoints);
  for (double& width : widths) width = std::min(width, page.width());
  const double rowHeight = text.height() * 1.5;
  const double lineHeight = text.height() * 1.2;
  // Mirrors the drawing below: three heading lines take 1.5 title heights plus 3.5 line heights,
  // the last half being the gap above what follows.
  const double titleHeight = title.height() * 1.5 +
                             static_cast<double>(table.heading.size()) * lineHeight +
                             (table.heading.empty() ? 0 : lineHeight / 2);
  // One row height goes to the table's header, and the cast drops a partial row. A page of 1000
  // with a title of 100 and rows of 30 holds 870 / 30 = 29 rows.
  const auto rowsPerPage =
      static_cast<std::int64_t>((page.height() - titleHeight - rowHeight) / rowHeight);
  // Above the table's first rows, the timeline in one band when the page is
  // wide enough, else in bands of whole weeks, so that a weekday keeps its
  // column; shrunk only when they would leave the table too little of the
  // page: its rows, or else most of the page.
  const std::size_t days = timeline.days.size();
  std::size_t bandDays = days;
  if (pictureSize.width() > page.width()) {
    // If 17 days fit, a band takes 14; if only 5 fit, it takes 5, as there is no whole week to
    // keep.
    const std::size_t fit = picture.DaysIn(page.width());
    bandDays = fit >= 7 ? fit / 7 * 7 : fit;
  }
  // Rounds up: 30 days in bands of 14 need 3. Without days bandDays is 0, and the test avoids
  // dividing by it.
  const std::size_t bands = days == 0 ? 0 : (days + bandDays - 1) / bandDays;
  const QSizeF band = picture.size(bandDays);
  const double bandGap = lineHeight / 2;
  double pictureScale = 1, pictureHeight = 0;
  if (bands > 0) {
    const double height = static_cast<double>(bands) * (band.height() + bandGap) - bandGap;
    // The larger of the fixed share and what all the rows leave over. On a page of 1000 with title
    // 100, rows of 30 and line height 24, 5 rows leave 696; 50 rows leave nothing, so the timeline
    // gets 400.
    const double room =
        std::max(page.height() * kTimelineShareOfPage,
                 page.height() - titleHeight -
                     rowHeight * static_cast<double>(table.rows.size() + 1) - lineHeight);
    // The 1.0 keeps a small timeline from being enlarged. Bands 800 high with room for 400 are
    // halved, and with the line below them take 424.
    pictureScale = std::min({1.0, page.width() / band.width(), room / height});
    pictureHeight = height * pictureScale + lineHeight;
  }
  const auto firstRowsPerPage = static_cast<std::int64_t>(
      (page.height() - titleHeight - pictureHeight - rowHeight) / rowHeight);
  const std::vector<TablePage> pages =
      PaginateTable(widths, page.width(), static_cast<std::int64_t>(table.rows.size()), rowsPerPage,
                    firstRowsPerPage);

  for (std::size_t p = 0; p < pages.size(); ++p) {
    // Beginning the painter has already opened the first page.
    if (p > 0 && !device.newPage()) return false;
    const TablePage& sheet = pages[p];
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, 0, page.width(), title.height()), Qt::AlignLeft | Qt::AlignTop,
                     Text(table.title));
    painter.setFont(font);
    double line = title.height() * 1.5;
    for (const std::string& heading : table.heading) {
      painter.drawText(QRectF(0, line, page.width(), lineHeight), Qt::AlignLeft | Qt::AlignTop,
                       text.elidedText(Text(heading), Qt::ElideRight, page.width()));
      line += lineHeight;
    }
    // Draws this sheet's cells and returns their right edge, where the line under the header ends.
    // A cell missing from a short row is left blank, and text too long for its column is elided.
    auto drawRow = [&](double top, const std::vector<std::string>& cells, const QFont& cellFont) {
      painter.setFont(cellFont);
      double left = 0;
      for (const int column : sheet.columns) {
        const QRectF cell(left + padding, top, widths[column] - 2 * padding, rowHeight);
        const QString cellText = static_cast<std::size_t>(column) < cells.size()
                                     ? Text(cells[static_cast<std::size_t>(column)])
                                     : QString();
        painter.drawText(
            cell, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(cellFont, &device).elidedText(cellText, Qt::ElideRight, cell.width()));
        left += widths[column];
      }
      return left;
    };
    double top = titleHeight;
    // Holds for each sheet of the first block, so when the columns need several sheets the
    // timeline is repeated on all of them. PaginateTable gave those same sheets the smaller row
    // count.
    if (pictureHeight > 0 && sheet.firstRow == 0) {
      // Saved and restored so that the shift and scale do not reach the table. Inside, band
      // offsets are in unscaled units.
      painter.save();
      painter.translate(0, top);
      painter.scale(pictureScale, pictureScale);
      for (std::size_t b = 0; b < bands; ++b) {
        picture.Paint(painter, {0, static_cast<double>(b) * (band.height() + bandGap)},
                      b * bandDays, bandDays);
      }
      painter.restore();
      top += pictureHeight;
    }
    const double right = drawRow(top, table.header, bold);
    top += rowHeight;
    painter.drawLine(QPointF(0, top), QPointF(right, top));
    for (std::int64_t r = sheet.firstRow; r < sheet.firstRow + sheet.rowCount; ++r) {
      drawRow(top, table.rows[static_cast<std::size_t>(r)], font);
      top += rowHeight;
    }
  }
  return painter.end();
}

std::string PdfBytes(const PrintTable& table, const QPageSize& pageSize) {
  QBuffer buffer;
  // The buffer is declared outside the block so that it outlives the writer, which is gone before
  // the bytes are read.
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(Text(table.title));
    writer.setCreator(QStringLiteral("Dorvena"));
    // Starts upright; PaintTable turns the page when the table or timeline calls for it.
    writer.setPageLayout(QPageLayout(
        pageSize, QPageLayout::Portrait,
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter));
    // A failed drawing must not come out as a PDF of blank or missing pages.
    if (!PaintTable(writer, table)) {
      throw Exception(
          QCoreApplication::translate("TablePainter", "A PDF lapjai nem rajzolhatók meg.")
              .toStdString());
    }
  }
  return buffer.data().toStdString();
}

}  // namespace dorvena
