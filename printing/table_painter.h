#pragma once

#include <QPageSize>
#include <QString>
#include <string>

#include "printing/print_table.h"

class QLocale;
class QPagedPaintDevice;

namespace dorvena {

// The paper the locale's users buy: Letter where US measures are used, A4
// everywhere else.
QPageSize LocalePageSize(const QLocale& locale);

// A font family that has every letter of the names, accented ones included
// (ő and ű are missing from many); fontconfig stands in another when it is
// not installed.
inline constexpr const char* kPrintFontFamily = "DejaVu Sans";

// Lays the table onto the device's pages from its first one: the title and
// the header on each page, the rows below, columns that do not fit on the
// following pages beside column 0. Returns false when the device cannot be
// painted on.
bool PaintTable(QPagedPaintDevice& device, const PrintTable& table);

// The table as a PDF file's bytes, on pages of this size. Throws Exception
// when it cannot be drawn.
std::string PdfBytes(const PrintTable& table, const QPageSize& pageSize);

}  // namespace dorvena
