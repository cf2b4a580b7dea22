#include "platform/widgets/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <string>

#include "platform/runtime/translation.h"

namespace dorvena {

namespace {
std::string Translate(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toStdString();
}
}  // namespace

void InstallTranslations(const QLocale& locale) {
  static QTranslator qt;
  static QTranslator ours;
  QCoreApplication::removeTranslator(&qt);
  QCoreApplication::removeTranslator(&ours);
  // "qtbase" holds the widgets' texts; Debian's qt6-translations-l10n puts it here.
  if (qt.load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qt);
  }
  // Built from translations/*.ts into the program's resources.
  if (ours.load(locale, "dorvena", "_", ":/i18n")) QCoreApplication::installTranslator(&ours);
  SetTextTranslator(Translate);
}

}  // namespace dorvena
