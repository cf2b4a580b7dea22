#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <exception>
#include <memory>

#include "printing/pdf_module.h"
#include "printing/table_painter.h"

namespace {

// Fonts need an application object; the offscreen platform draws nothing,
// so it needs no display and never waits for one.
// Standard error is the tool's own errors': Qt's notes about its
// environment do not go there.
void Quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  qInstallMessageHandler(Quiet);
  static int argc = 3;
  static char name[] = "dorvena-generate";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  static const std::unique_ptr<QGuiApplication> application =
      std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool DorvenaPdfBytes(
    const dorvena::PrintTable* table, std::string* bytes) {
  static_assert(std::is_same_v<decltype(&DorvenaPdfBytes), dorvena::PdfModuleEntry>);
  try {
    EnsureApplication();
    *bytes = dorvena::PdfBytes(*table, dorvena::LocalePageSize(QLocale::system()));
    return true;
  } catch (const std::exception& e) {
    *bytes = e.what();
    return false;
  }
}
