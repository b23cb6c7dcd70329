#include "app/HeadlessHost.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <random>

#include "core/GameRoutines.h"
#include "core/GroundDatabase.h"
#include "localisation/IniFile.h"
#include "persistence/AtomicFile.h"
#include "persistence/GameFile.h"

namespace quillbury {
namespace {

// Between moves the host looks for work this often; a walk goes at its own pace.
constexpr int kIdleMs = 20;

// What comes from the network (a player's name) may hold terminal controls: shown as '?'.
QString ForTerminal(const QString& text) {
  QString safe = text;
  for (QChar& c : safe) {
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) ||
        c.category() == QChar::Other_Format) {
      c = QLatin1Char('?');
    }
  }
  return safe;
}

void Log(const QString& line) {
  std::fprintf(stderr, "quillbury-server: %s\n", ForTerminal(line).toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

HeadlessHost::HeadlessHost(const ServerOptions& options, const std::string& appDir)
    : options_(options),
      seed_(options.Seed ? *options.Seed
                         : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}()),
      random_(seed_),
      computers_(seed_),
      rules_(dialogs_, random_, computers_) {
  rules_.Settings().AppDir = appDir;
  rules_.AddListener(*this);
  ticker_.setSingleShot(false);
  connect(&ticker_, &QTimer::timeout, this, &HeadlessHost::Tick);
  for (int p = 0; p < kMaxPlayers; ++p) {
    QTimer& gone = goneTimers_[static_cast<std::size_t>(p)];
    gone.setSingleShot(true);
    // A coarse timer may fire 5% early: never before the time the operator gave.
    gone.setTimerType(Qt::PreciseTimer);
    connect(&gone, &QTimer::timeout, this, [this, p] {
      if (host_->SeatTaken(p) || host_->StandIn(p)) return;
      Log(QStringLiteral("the classic computer plays for %1 until the player is back (gone %2 s)")
              .arg(NameOf(p), QString::number(options_.StandInSeconds)));
      host_->SetStandIn(p, true);
    });
  }
}

HeadlessHost::~HeadlessHost() {
  game_.SetSession(nullptr);
  dialogs_.SetHost(nullptr);
  host_.reset();
  rules_.RemoveListener(*this);
}

int HeadlessHost::Start(QString* why) {
  const std::string& appDir = rules_.Settings().AppDir;
  const std::string problem = GroundDatabaseProblem(IniFile(appDir + "database.dat"));
  if (!problem.empty()) {
    *why = QString::fromStdString(problem);
    return 2;
  }
  if (!options_.Save.isEmpty()) {
    // Found now rather than at the first move: nobody would read why the game is not kept.
    std::string target;
    const QFileInfo folder(QFileInfo(options_.Save).absolutePath());
    if (!folder.isDir() ||
        CheckReplaceable(options_.Save.toStdString(), &target) != ReplaceProblem::None) {
      *why = QStringLiteral("cannot save to %1: not a writable file in a writable folder")
                 .arg(options_.Save);
      return 2;
    }
  }
  std::optional<GameState> loaded;
  if (!options_.Load.isEmpty()) {
    std::string error;
    loaded = LoadStartPosition(options_.Load.toStdString(), appDir, &error);
    if (!loaded) {
      *why = QStringLiteral("cannot load %1: %2").arg(options_.Load, QString::fromStdString(error));
      return 2;
    }
    const bool person = std::any_of(loaded->Players.begin(), loaded->Players.end(),
                                    [](const Player& p) { return !p.CPU && p.Playing; });
    if (!person) {
      *why = QStringLiteral("%1 has no person still playing, who could join").arg(options_.Load);
      return 2;
    }
  }

  host_ = std::make_unique<net::GameHost>(rules_);
  QString reason;
  if (!host_->Listen(options_.Port, &reason)) {
    *why = QStringLiteral("cannot listen on port %1: %2").arg(options_.Port).arg(reason);
    return 1;
  }
  ConnectHost();
  dialogs_.SetHost(host_.get());
  game_.SetSessionListener(this);
  game_.SetSession(host_.get());
  if (loaded) {
    rules_.LoadGame(std::move(*loaded));
    for (int p = 0; p < rules_.State().PlayerCount(); ++p) {
      if (!rules_.State().Players[static_cast<std::size_t>(p)].CPU) host_->OpenSeat(p);
    }
  } else {
    NewGameChoice choice;
    choice.PlayerCount = static_cast<int>(options_.Seats.size());
    for (std::size_t p = 0; p < options_.Seats.size(); ++p) {
      const ServerOptions::Seat& seat = options_.Seats[p];
      choice.Seats[p] = {seat.Name, options_.StartMoney, !seat.Remote, seat.Level};
    }
    choice.Rounds = options_.Rounds;
    rules_.StartNewGame(choice);
    for (std::size_t p = 0; p < options_.Seats.size(); ++p) {
      if (options_.Seats[p].Remote) host_->OpenSeat(static_cast<int>(p));
    }
  }
  Log(QStringLiteral("seed %1, listening on port %2").arg(seed_).arg(host_->Port()));
  for (int p = 0; p < rules_.State().PlayerCount(); ++p) {
    Log(QStringLiteral("seat %1: %2, %3")
            .arg(p + 1)
            .arg(NameOf(p), host_->IsNetworkSeat(p) ? QStringLiteral("from another computer")
                                                    : QStringLiteral("the computer")));
  }
  ticker_.start(0);
  return 0;
}

void HeadlessHost::ConnectHost() {
  if (options_.StandInSeconds > 0) host_->SetOfferAfter(options_.StandInSeconds * 1000);
  connect(host_.get(), &net::GameHost::SeatJoined, this, [this](int p, const QString& name) {
    // One pass over the text: a name may hold "%2" itself.
    Log(QStringLiteral("%1 joined seat %2 as \"%3\"").arg(NameOf(p), QString::number(p + 1), name));
  });
  connect(host_.get(), &net::GameHost::SeatConnectionChanged, this, [this](int p, bool on) {
    QTimer& gone = goneTimers_[static_cast<std::size_t>(p)];
    if (on) {
      gone.stop();
      return;
    }
    Log(QStringLiteral("%1 dropped (seat %2)").arg(NameOf(p), QString::number(p + 1)));
    if (options_.StandInSeconds > 0) gone.start(options_.StandInSeconds * 1000);
  });
  // A player who is there but does not answer: the game waited for him the stand-in time.
  connect(host_.get(), &net::GameHost::StandInOfferReady, this, [this](int p) {
    if (options_.StandInSeconds <= 0 || !host_->SeatTaken(p) || host_->StandIn(p)) return;
    Log(QStringLiteral("the classic computer plays for %1 until the player is back (silent %2 s)")
            .arg(NameOf(p), QString::number(options_.StandInSeconds)));
    host_->SetStandIn(p, true);
  });
}

void HeadlessHost::OnSessionNotice(const SessionNotice& notice) {
  if (notice.Type == SessionNoticeType::Refused) {
    Log(QStringLiteral("refused wrong invite codes from %1 (%2 so far)")
            .arg(QString::fromStdString(notice.Text))
            .arg(notice.Count));
  }
}

void HeadlessHost::OnGameEvent(const GameEvent& event) {
  changed_ = true;
  if (event.Type == EventType::GameWon) {
    Log(QStringLiteral("%1 has won the game").arg(NameOf(event.Player)));
  } else if (event.Type == EventType::NobodyWon) {
    Log(QStringLiteral("the game is over: nobody has won"));
  }
}

QString HeadlessHost::NameOf(int player) const {
  return QString::fromStdString(PlayerNameOf(game_.State(), player));
}

void HeadlessHost::Tick() {
  // Never into rules that wait inside a move (a question, a computer's pace): the window lets
  // its timers run in its modal waits, but a game without one plays as at one screen.
  if (busy_ || host_->Asking() || host_->Pacing()) return;
  busy_ = true;
  if (game_.Walking()) {
    // As the window's animated walk: every player is settled between two squares.
    if (squaresWalked_ > 0 && rules_.State().StepsLeft > 0) game_.Settle();
    if (game_.Walking()) {
      game_.StepWalk();
      ++squaresWalked_;
    }
  } else {
    squaresWalked_ = 0;
    game_.Settle();
    game_.Poll();
    if (!nobody_.gameOver) game_.ComputerTick();
  }
  busy_ = false;
  if (nobody_.gameOver) return Finish();
  if (!game_.Walking()) {
    if (changed_ && !options_.Save.isEmpty()) Save(rules_.State());
    changed_ = false;
    ticker_.setInterval(kIdleMs);
  } else {
    // The first square follows the roll at once, and so does the end of the walk.
    const bool square = squaresWalked_ > 0 && rules_.State().StepsLeft > 0;
    ticker_.setInterval(square ? options_.WalkPaceMs : 0);
  }
}

bool HeadlessHost::Save(const GameState& game) {
  std::string error;
  if (WriteGameFile(game, options_.Save.toStdString(), &error)) return true;
  Log(QStringLiteral("cannot save to %1: %2").arg(options_.Save, QString::fromStdString(error)));
  return false;
}

void HeadlessHost::Finish() {
  ticker_.stop();
  // The finished game, which the rules have already replaced by the next one's board.
  const bool saved = options_.Save.isEmpty() || Save(game_.State());
  host_->Close();
  QCoreApplication::exit(saved ? 0 : 1);
}

void HeadlessHost::Stop(const char* reason) {
  Log(QStringLiteral("stopping on %1").arg(QLatin1String(reason)));
  ticker_.stop();
  const bool saved = options_.Save.isEmpty() || !rules_.HasGame() || Save(game_.State());
  if (saved && !options_.Save.isEmpty()) Log(QStringLiteral("saved to %1").arg(options_.Save));
  if (host_ != nullptr) host_->Close();
  std::fflush(stdout);
  std::fflush(stderr);
  // Ends here, inside whatever wait the rules are in: unwinding it would play on.
  ::_exit(saved ? 0 : 1);
}

}  // namespace quillbury
