// Starts the game: splash, application set-up, the main window and its event loop.
#include <QCommandLineParser>
#include <QDir>
#include <QSettings>
#include <cstdio>
#include <string_view>

#include "app/StartupMeasure.h"
#include "tools/ProgramDir.h"
#include "ui/Autosave.h"
#include "ui/CrashReport.h"
#include "ui/MainWindow.h"
#include "ui/SplashScreen.h"

namespace {

// Called on both paths, so the help and version texts carry the application's name and version.
void Name() {
  QCoreApplication::setOrganizationName(QStringLiteral("Pellmark"));
  QCoreApplication::setApplicationName(QStringLiteral("Quillbury"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUILLBURY_VERSION));
}

// True when the command line only asks for the help or the version text.
bool AsksForTextOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // These are the flags that addHelpOption and addVersionOption give the parser, so the light
    // path below handles each of them.
    if (a == "-h" || a == "--help" || a == "--help-all" || a == "-?" || a == "-v" ||
        a == "--version") {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Quillbury: a board game for two or three players on one screen."));
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption seed(QStringLiteral("seed"),
                          QStringLiteral("Seed of the dice, for a reproducible game."),
                          QStringLiteral("N"));
  parser.addOption(seed);
  QCommandLineOption host(QStringLiteral("host"),
                          QStringLiteral("Open the Host network game dialog with this port."),
                          QStringLiteral("PORT"));
  parser.addOption(host);
  QCommandLineOption join(QStringLiteral("join"),
                          QStringLiteral("Open the Join network game dialog with this invite "
                                         "(quillbury://ADDRESS:PORT/CODE)."),
                          QStringLiteral("INVITE"));
  parser.addOption(join);
  parser.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("A saved game (.qbgame) to open."),
                               QStringLiteral("[file]"));
  if (AsksForTextOnly(argc, argv)) {
    // The help and the version need no display: they are printed before any window exists.
    QCoreApplication text(argc, argv);
    Name();
    // For help or version, process prints the text and exits the program itself.
    parser.process(text);
    return 0;
  }

  quillbury::ui::QuillburyApplication app(argc, argv);
  Name();
  const QString appDir = QString::fromStdString(quillbury::DataDir(QUILLBURY_DATA_FROM_PROGRAM));
  // Runs after the full application exists, so an unknown option is reported and ends the program
  // only once the display is set up.
  parser.process(app);

  quillbury::ui::MainWindow::StartOptions options;
  options.AppDir = appDir;
  if (parser.isSet(seed)) {
    bool ok = false;
    // toULongLong rejects a negative, empty or too large value, and such a seed ends the program
    // with status 2.
    const quint64 value = parser.value(seed).toULongLong(&ok);
    if (!ok) {
      std::fprintf(stderr, "quillbury: --seed needs a whole number of 0 or more\n");
      return 2;
    }
    options.Seed = value;
  }
  options.AutosaveFolder = quillbury::ui::AutosaveFolder();
  options.HostPort = parser.value(host);
  options.JoinInvite = parser.value(join);
  if (!parser.positionalArguments().isEmpty()) {
    // A relative path is resolved against the directory the program was started in.
    options.GameFile = QDir::current().absoluteFilePath(parser.positionalArguments().first());
  }

  std::unique_ptr<quillbury::ui::SplashScreen> splash;
  // Left out while measuring, so the splash is not counted in the time to the first paint.
  if (!qEnvironmentVariableIsSet("QUILLBURY_MEASURE")) {
    quillbury::ui::Artwork art(appDir, app.devicePixelRatio());
    splash = std::make_unique<quillbury::ui::SplashScreen>(art);
    splash->ShowPainted();
  }
  splash.reset();

  quillbury::ui::MainWindow window(options);
  // The lambda holds the window by reference, which stays valid because the window lives until
  // main returns.
  quillbury::WatchStartup(&window,
                          [&window] { return QString::fromStdString(window.CurrentFile()); });
  if (window.StartupFailed()) return 1;  // the player has been told why
  window.show();
  // The benchmark measures the window with the chart open, too.
  if (qEnvironmentVariableIsSet("QUILLBURY_MEASURE_STATISTICS")) window.ShowStatistics();
  return app.exec();
}
