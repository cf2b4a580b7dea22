#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <exception>
#include <optional>

#include "printing/pdf_module.h"
#include "printing/table_painter.h"

namespace {

// Standard error is the tool's own errors': Qt's notes about its
// environment do not go there.
void Quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool DorvenaPdfBytes(
    const dorvena::PrintTable* table, std::string* bytes) {
  static_assert(std::is_same_v<decltype(&DorvenaPdfBytes), dorvena::PdfModuleEntry>);
  try {
    // Fonts need an application object, gone again before Qt's own statics
    // are at exit; the offscreen platform draws nothing, so it needs no
    // display and never waits for one.
    int argc = 3;
    char name[] = "dorvena-generate";
    char option[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {name, option, platform, nullptr};
    std::optional<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) {
      qInstallMessageHandler(Quiet);
      application.emplace(argc, argv);
    }
    *bytes = dorvena::PdfBytes(*table, dorvena::LocalePageSize(QLocale::system()));
    return true;
  } catch (const std::exception& e) {
    *bytes = e.what();
    return false;
  }
}
