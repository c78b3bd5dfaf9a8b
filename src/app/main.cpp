// tessitype: the desktop program.

#include <QFileInfo>
#include <QIcon>
#include <csignal>
#include <cstdio>
#include <exception>

#include "app/application.h"
#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
  // A save into a pipe whose reader has gone must end in an error message, not end the program.
  signal(SIGPIPE, SIG_IGN);
  tessitype::TApplication app(argc, argv);
  app.setWindowIcon(QIcon(QStringLiteral(":/tessitype.svg")));
  app.setDesktopFileName(QStringLiteral("io.github.tessitype.tessitype"));
  try {
    const tessitype::WindowPaths paths = tessitype::FindProgramFolders(
        QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath().toStdString(),
        tessitype::UserEnvironment::OfThisProcess());
    tessitype::MakeUserFolders(paths);
    tessitype::PlaceQtSettings(paths);
    tessitype::QtDialogs dialogs;
    tessitype::QtDesktop desktop;
    tessitype::TForm1 form(paths, dialogs, desktop);
    // Qt has taken its own options (-platform, -style, ...) out of the arguments by now.
    QStringList ignored;
    form.OpenAtStart(tessitype::StartFiles(app.arguments().mid(1), &ignored));
    for (const QString& option : ignored)
      std::fprintf(stderr, "tessitype: unknown option %s ignored\n", qPrintable(option));
    form.show();
    return app.exec();
  } catch (...) {
    // A failure while the window is being built: shown, and the program ends.
    app.ShowException(std::current_exception());
    return 1;
  }
}
