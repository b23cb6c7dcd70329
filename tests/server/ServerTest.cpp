// quillbury-server run as a child process on the loopback, with players joined from this
// process: its arguments, a whole game and its stop in the middle of a question.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/ComputerPlayers.h"
#include "core/GroundDatabase.h"
#include "core/HeadlessDriver.h"
#include "localisation/IniFile.h"
#include "net/GameClient.h"
#include "net/Invite.h"
#include "persistence/GameFile.h"
#include "tests/FinalState.h"
#include "tests/Until.h"

namespace quillbury {
namespace {

using testing::FinalState;
using testing::Until;

const QString kServer = QStringLiteral(QUILLBURY_SERVER);
// The server's data folder, which the game at one screen reads too.
std::string AppDir() { return QFileInfo(kServer).absolutePath().toStdString() + "/"; }

// The server as a child, with a home and data folders of its own.
struct Server {
  QTemporaryDir home;
  QProcess process;

  void Start(const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    process.setProcessEnvironment(env);
    process.start(kServer, arguments);
  }
  // Where the invite on its standard output says to connect, on the loopback.
  std::optional<net::Invite> Invite() {
    if (!Until([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; },
               10000)) {
      return std::nullopt;
    }
    return net::ParseInvite(QString::fromLocal8Bit(process.readLine()));
  }
  ~Server() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }
};

// The invite's address is this machine's on the network; the tests stay on the loopback, over
// TLS to the server whose certificate the invite names.
QUrl Loopback(net::Invite invite) {
  invite.Host = QStringLiteral("127.0.0.1");
  return net::InviteUrl(invite);
}

// A player's fixed script: buys the companies of even index, never bribes, never uses a money
// action; at one screen it also rolls for itself.
class Script final : public Seat {
 public:
  explicit Script(GameRules* rollsIn = nullptr) : rules_(rollsIn) {}
  bool WantsToBuy(const GameState&, int, int ground) override {
    if (onBuy) onBuy();
    return ground % 2 == 0;
  }
  bool WantsToBribe(const GameState&, int) override { return false; }
  NumberAnswer ChooseNumber(NumberQuestion, const GameState&, int,
                            std::optional<std::int32_t>) override {
    return NumberAnswer::Nothing();
  }
  void TakeTurn(GameRules& rules) override {
    if (rules_ != nullptr) rules.Roll();
  }
  std::function<void()> onBuy;

 private:
  GameRules* rules_;
};

GroundList Grounds() { return FreshGrounds(IniFile(AppDir() + "database.dat")); }

struct BadArguments {
  QStringList Arguments;
  const char* Says;
};

TEST(Server, BadArgumentsAreRefusedWithTheirReasonAndExitStatus2) {
  const QString missing =
      QDir::temp().filePath(QStringLiteral("no-such-folder-quillbury/g.qbgame"));
  const std::vector<BadArguments> rows = {
      {{}, "--seats"},
      {{"--seats", "remote:Ann"}, "2 or 3 seats"},
      {{"--seats", "remote:Ann,remote:Bob,remote:Cid,remote:Dan"}, "2 or 3 seats"},
      {{"--seats", "classic:Ann,strong:Bob"}, "at least one remote"},
      {{"--seats", "remote:Ann,robot:Bob"}, "'robot:Bob' is no seat"},
      {{"--seats", "remote:,remote:Bob"}, "needs a name"},
      {{"--seats", "remote:Ann,remote:" + QString(1001, QLatin1Char('n'))}, "needs a name"},
      {{"--seats", "remote:Ann,remote:Bob", "--port", "65536"}, "--port needs"},
      {{"--seats", "remote:Ann,remote:Bob", "--start-money", "-5"}, "--start-money needs"},
      {{"--seats", "remote:Ann,remote:Bob", "--start-money", "1000000000"}, "--start-money needs"},
      {{"--seats", "remote:Ann,remote:Bob", "--rounds", "9"}, "--rounds needs"},
      {{"--seats", "remote:Ann,remote:Bob", "--stand-in", "0"}, "--stand-in needs"},
      {{"--seats", "remote:Ann,remote:Bob", "--seed", "x"}, "--seed needs"},
      {{"--seats", "remote:Ann,remote:Bob", "--walk-pace", "5001"}, "--walk-pace needs"},
      {{"--seats", "remote:Ann,remote:Bob", "--port"}, "--port needs a value"},
      {{"--seats", "remote:Ann,remote:Bob", "--frobnicate"}, "unknown argument '--frobnicate'"},
      {{"--load", "x.qbgame", "--rounds", "10"}, "--load plays on a saved game"},
      {{"--load", QDir::temp().filePath(QStringLiteral("no-such-game.qbgame"))}, "cannot load"},
      {{"--seats", "remote:Ann,remote:Bob", "--save", missing}, "cannot save to"},
  };
  for (const BadArguments& row : rows) {
    Server server;
    server.Start(row.Arguments);
    ASSERT_TRUE(server.process.waitForFinished(10000)) << row.Arguments.join(' ').toStdString();
    EXPECT_EQ(server.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.process.exitCode(), 2) << row.Arguments.join(' ').toStdString();
    const QString said = QString::fromLocal8Bit(server.process.readAllStandardError());
    EXPECT_TRUE(said.contains(QLatin1String(row.Says)))
        << row.Arguments.join(' ').toStdString() << ": " << said.toStdString();
    EXPECT_TRUE(server.process.readAllStandardOutput().isEmpty()) << "no invite";
  }
}

TEST(Server, PlaysAWholeSeededGameWithTwoPlayersAfarAsAtOneScreen) {
  constexpr std::uint64_t kSeed = 23;
  NewGameChoice choice;
  choice.PlayerCount = 2;
  choice.Seats[0] = {"Ann", 300000, false};
  choice.Seats[1] = {"Bob", 300000, false};
  choice.Rounds = 10;

  // The same seed and answers at one screen.
  GameState alone;
  {
    SilentDialogs dialogs;
    SeededRandom random(kSeed);
    ComputerPlayers computers(kSeed);
    GameRules rules(dialogs, random, computers);
    rules.Settings().AppDir = AppDir();
    Script script(&rules);
    rules.SetPersonSeat(script);
    FinalState final(rules);
    rules.AddListener(final);
    rules.StartNewGame(choice);
    ASSERT_EQ(PlayOn(rules, dialogs.gameOver, {}, 10000), DriveEnd::GameOver);
    alone = final.state;
    rules.RemoveListener(final);
  }

  Server server;
  const QString saved = server.home.filePath(QStringLiteral("game.qbgame"));
  server.Start({"--seats", "remote:Ann,remote:Bob", "--start-money", "300000", "--rounds", "10",
                "--seed", QString::number(kSeed), "--walk-pace", "0", "--port", "0", "--save",
                saved});
  const auto invite = server.Invite();
  ASSERT_TRUE(invite.has_value()) << server.process.readAllStandardError().toStdString();
  const GroundList grounds = Grounds();
  Script annsScript, bobsScript;
  net::GameClient ann(annsScript, grounds), bob(bobsScript, grounds);
  bool annTold = false, bobTold = false;
  for (auto [client, told] : {std::pair{&ann, &annTold}, std::pair{&bob, &bobTold}}) {
    QObject::connect(client, &net::GameClient::MyTurn, client, [client] { client->Roll(); });
    QObject::connect(client, &net::GameClient::HostLeft, client, [told] { *told = true; });
  }
  ann.Join(Loopback(*invite), invite->Code, QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return ann.Joined(); }));
  bob.Join(Loopback(*invite), invite->Code, QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return bob.Joined(); }));

  ASSERT_TRUE(Until([&] { return server.process.state() == QProcess::NotRunning; }, 60000))
      << "the game ends";
  EXPECT_EQ(server.process.exitCode(), 0) << server.process.readAllStandardError().toStdString();
  EXPECT_TRUE(Until([&] { return annTold && bobTold; })) << "both are told the host has gone";
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const auto final = ParseGameText(file.readAll().toStdString(), grounds);
  ASSERT_TRUE(final.has_value());
  EXPECT_EQ(BuildGameText(*final), BuildGameText(alone));
}

// SIGTERM while the server waits for a player's answer: it saves the game as it stands at the
// question, tells the players with the same state and exits 0.
TEST(Server, StopsOnSigtermWhileAQuestionIsOpenAndSavesWhereItWas) {
  Server server;
  const QString saved = server.home.filePath(QStringLiteral("game.qbgame"));
  server.Start({"--seats", "remote:Ann,remote:Bob", "--seed", "4", "--walk-pace", "0", "--port",
                "0", "--save", saved});
  const auto invite = server.Invite();
  ASSERT_TRUE(invite.has_value()) << server.process.readAllStandardError().toStdString();
  const GroundList grounds = Grounds();
  // The first question stays open while the server is stopped.
  bool stopped = false;
  Script script;
  script.onBuy = [&] {
    if (stopped) return;
    stopped = true;
    server.process.terminate();
    server.process.waitForFinished(10000);
  };
  net::GameClient ann(script, grounds), bob(script, grounds);
  bool bobTold = false;
  QObject::connect(&bob, &net::GameClient::HostLeft, &bob, [&] { bobTold = true; });
  for (net::GameClient* client : {&ann, &bob}) {
    QObject::connect(client, &net::GameClient::MyTurn, client, [client] { client->Roll(); });
  }
  ann.Join(Loopback(*invite), invite->Code, QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return ann.Joined(); }));
  bob.Join(Loopback(*invite), invite->Code, QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return bob.Joined(); }));

  ASSERT_TRUE(Until([&] { return stopped; }, 30000)) << "a question came";
  ASSERT_EQ(server.process.state(), QProcess::NotRunning);
  EXPECT_EQ(server.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(server.process.exitCode(), 0) << server.process.readAllStandardError().toStdString();
  ASSERT_TRUE(Until([&] { return bobTold; })) << "the players are told";
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const auto kept = ParseGameText(file.readAll().toStdString(), grounds);
  ASSERT_TRUE(kept.has_value()) << "a loadable game";
  const auto told = ParseGameText(bob.LastStateText().toStdString(), grounds);
  ASSERT_TRUE(told.has_value());
  EXPECT_EQ(*kept, *told) << "saved as it stood at the question";

  // The server plays on from that file, and SIGINT stops it as well.
  Server again;
  again.Start({"--load", saved, "--walk-pace", "0", "--port", "0"});
  const auto second = again.Invite();
  ASSERT_TRUE(second.has_value()) << again.process.readAllStandardError().toStdString();
  Script waits;
  net::GameClient back(waits, grounds);
  back.Join(Loopback(*second), second->Code, QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return back.Joined(); }));
  EXPECT_EQ(back.State().Players, kept->Players);
  ::kill(static_cast<pid_t>(again.process.processId()), SIGINT);
  ASSERT_TRUE(again.process.waitForFinished(10000));
  EXPECT_EQ(again.process.exitCode(), 0);
  EXPECT_TRUE(again.process.readAllStandardError().contains("stopping on SIGINT"));
}

// With --stand-in the classic computer plays a seat whose player is silent that long, and one
// whose player dropped that long; without it the game would wait for them. The log tells who
// joined, who was refused and who dropped; a name with a terminal's controls never reaches it.
TEST(Server, TheComputerStandsInForASilentAndForAGonePlayerAndTheLogSaysWhoCameAndWent) {
  Server server;
  server.Start({"--seats", "remote:Ann,remote:Bob", "--seed", "8", "--walk-pace", "0", "--port",
                "0", "--stand-in", "1"});
  const auto invite = server.Invite();
  ASSERT_TRUE(invite.has_value()) << server.process.readAllStandardError().toStdString();
  const GroundList grounds = Grounds();
  Script script;
  // Ann never rolls; Bob rolls until he leaves.
  net::GameClient ann(script, grounds), bob(script, grounds);
  QObject::connect(&bob, &net::GameClient::MyTurn, &bob, [&bob] { bob.Roll(); });
  std::vector<std::pair<int, bool>> standIns;
  QObject::connect(&ann, &net::GameClient::StandInChanged, &ann,
                   [&](int player, bool on) { standIns.emplace_back(player, on); });
  net::GameClient eve(script, grounds);
  eve.Join(Loopback(*invite), QStringLiteral("WRONG1"), QStringLiteral("Eve"));
  ASSERT_TRUE(Until([&] { return eve.Refusals() > 0; }));
  // A name with a terminal's controls is refused before it can reach the log.
  net::GameClient mallory(script, grounds);
  mallory.Join(Loopback(*invite), invite->Code, QStringLiteral("Ann\x1b[2J"));
  ASSERT_TRUE(Until([&] { return mallory.Refusals() > 0; }));
  ann.Join(Loopback(*invite), invite->Code, QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return ann.Joined(); }));
  bob.Join(Loopback(*invite), invite->Code, QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return bob.Joined(); }));

  ASSERT_TRUE(Until([&] { return !standIns.empty(); }, 10000)) << "Ann is silent";
  EXPECT_EQ(standIns.front(), std::make_pair(0, true));
  QElapsedTimer gone;
  gone.start();
  bob.Leave();
  ASSERT_TRUE(Until([&] { return standIns.back() == std::make_pair(1, true); }, 10000))
      << "Bob is gone";
  EXPECT_GE(gone.elapsed(), 1000) << "only after the stand-in time";
  server.process.terminate();
  ASSERT_TRUE(server.process.waitForFinished(10000));
  const QByteArray log = server.process.readAllStandardError();
  EXPECT_TRUE(log.contains("refused wrong invite codes from 127.0.0.1 (1 so far)"))
      << log.toStdString();
  EXPECT_TRUE(log.contains("Ann joined seat 1 as \"Ann\"")) << log.toStdString();
  EXPECT_FALSE(log.contains('\x1b')) << log.toStdString();
  EXPECT_TRUE(log.contains("Bob dropped (seat 2)")) << log.toStdString();
  EXPECT_TRUE(log.contains("plays for Ann until the player is back (silent 1 s)"))
      << log.toStdString();
  EXPECT_TRUE(log.contains("plays for Bob until the player is back (gone 1 s)"))
      << log.toStdString();
}

}  // namespace
}  // namespace quillbury

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
