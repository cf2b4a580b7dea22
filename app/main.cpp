/*
 * Starts the windowed program: sets up the Qt application, builds the windows through Program and
 * runs the event loop until it quits. The application object comes first because the translations,
 * the icon and the windows need it. Recovery copies are set up before Start, and only when a
 * folder for them is given.
 */
#include <QIcon>

#include "app/program.h"
#include "planfile/recovery.h"
#include "platform/locale/locale_settings.h"
#include "platform/widgets/application.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/translations.h"
#include "ui/help_window.h"

int main(int argc, char** argv) {
  dorvena::Application app(argc, argv);
  dorvena::InstallTranslations(QLocale());
  // The installed menu entry and icon, so desktops match the windows to them.
  QGuiApplication::setDesktopFileName("org.example.dorvena");
  QApplication::setWindowIcon(QIcon::fromTheme("org.example.dorvena"));
  // Declared before program, whose windows are handed a reference to it, so it is destroyed after
  // them.
  dorvena::MessageBoxes messages;
  dorvena::Program program(dorvena::SystemFormatSettings(), messages,
                           dorvena::SystemFormatSettings);
  program.mainWindow().setHelpGuide(
      dorvena::HelpGuideBeside(QCoreApplication::applicationDirPath()));
  if (const std::string folder = dorvena::RecoveryFolderFromEnvironment(); !folder.empty()) {
    program.KeepRecoveryCopies(folder);
  }
  program.Start();
  return app.exec();
}
