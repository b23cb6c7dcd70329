// Holds a game for players at other computers without a window: quillbury-server.
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "app/HeadlessHost.h"
#include "app/ServerOptions.h"
#include "tools/ProgramDir.h"

namespace {

// The signal handler only writes the signal's number here; the event loop reads it, also inside
// a question's wait, and does the work.
int signalPipe[2] = {-1, -1};

void OnSignal(int signal) {
  const int saved = errno;
  const char number = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &number, 1);
  errno = saved;
}

bool CatchStopSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // A log or invite read by a pipe that has closed must not end the game.
  std::signal(SIGPIPE, SIG_IGN);
  return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Pellmark"));
  QCoreApplication::setApplicationName(QStringLiteral("Quillbury"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUILLBURY_VERSION));

  QString error;
  const auto options = quillbury::ParseServerOptions(app.arguments().mid(1), &error);
  if (!options) {
    std::fprintf(stderr, "quillbury-server: %s\n%s", error.toLocal8Bit().constData(),
                 quillbury::kServerUsage);
    return 2;
  }
  if (options->Help) {
    std::fputs(quillbury::kServerUsage, stdout);
    return 0;
  }
  if (options->Version) {
    std::printf("quillbury-server %s\n", QUILLBURY_VERSION);
    return 0;
  }
  if (!CatchStopSignals()) {
    std::perror("quillbury-server: cannot catch SIGINT and SIGTERM");
    return 1;
  }

  quillbury::HeadlessHost host(*options, quillbury::DataDir(QUILLBURY_DATA_FROM_PROGRAM));
  QSocketNotifier stop(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&stop, &QSocketNotifier::activated, &stop, [&host] {
    char number = 0;
    const ssize_t n = ::read(signalPipe[0], &number, 1);
    host.Stop(n == 1 && number == SIGINT ? "SIGINT" : "SIGTERM");
  });
  const int failed = host.Start(&error);
  if (failed != 0) {
    std::fprintf(stderr, "quillbury-server: %s\n", error.toLocal8Bit().constData());
    return failed;
  }
  // One line, for a script or a person to pass on.
  std::printf("%s\n", host.Invite().toLocal8Bit().constData());
  std::fflush(stdout);
  return app.exec();
}
