// A host and two joined programs in one process, over real WebSocket connections on the
// loopback: the host's rules play, the joined seats decide from afar.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSslError>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>
#include <memory>
#include <tuple>

#include "NetTestSupport.h"
#include "core/ComputerPlayers.h"
#include "core/GroundDatabase.h"
#include "core/LocalGame.h"
#include "localisation/IniFile.h"
#include "net/GameClient.h"
#include "net/GameHost.h"
#include "net/HostIdentity.h"
#include "net/Invite.h"
#include "net/NetMessage.h"
#include "net/NetworkDialogs.h"
#include "net/SeatTokens.h"
#include "persistence/GameFile.h"
#include "tests/FinalState.h"
#include "tests/Until.h"

namespace quillbury::net {
namespace {

using namespace nettest;
using testing::FinalState;

// Plays the host's game to its end: the computer's ticks, the walk and the refresh, while the
// event loop carries the joined players' rolls and answers. Players 0 and 1 are persons.
GameState PlayOut(GameRules& rules, SilentDialogs& dialogs, const std::function<void()>& between,
                  int maxTurns = 3000) {
  // The window's timers wake its event loop every 10 ms; a waiting test needs the same.
  QTimer wake;
  wake.start(5);
  GameState last;
  for (int tick = 0; tick < maxTurns * 50 && !dialogs.gameOver; ++tick) {
    rules.RefreshStatus();
    if (dialogs.gameOver) break;
    between();
    rules.ComputerTurnTick();
    while (rules.Walking()) rules.StepWalk();
    last = rules.State();
  }
  return last;
}

// What a joined window draws: tokens, dice, money, loans, holdings and whose turn it is.
std::string Drawn(const GameState& game) {
  std::string text = std::to_string(game.CurrentPlayer) + " dice " + std::to_string(game.Die1) +
                     std::to_string(game.Die2) + " steps " + std::to_string(game.StepsLeft);
  for (const Player& p : game.Players) {
    text += " | " + std::to_string(p.CurrentPosition) + " $" + std::to_string(p.Money) + " L" +
            std::to_string(p.Loan) + (p.Playing ? "" : " out");
  }
  for (const Ground& g : game.Grounds) {
    text += " " + std::to_string(g.Owner) + ":" + std::to_string(g.House);
  }
  return text;
}

// A screen's game as each event is told.
class DrawnAtEachEvent final : public GameListener {
 public:
  explicit DrawnAtEachEvent(PlayedGame& game) : game_(game) { game_.AddListener(*this); }
  ~DrawnAtEachEvent() override { game_.RemoveListener(*this); }
  void OnGameEvent(const GameEvent& e) override {
    seen.push_back(std::string(EventName(e.Type)) + ": " + Drawn(game_.State()));
  }
  std::vector<std::string> seen;

 private:
  PlayedGame& game_;
};

TEST(NetworkGame, JoinedPlayersSeeTheHostsGameAndItEqualsTheSameGameAtOneScreen) {
  const GroundList grounds = FreshGrounds(IniFile(AppDir() + "database.dat"));

  // The same game at one screen, with the same decisions.
  GameState alone;
  {
    SilentDialogs dialogs;
    SeededRandom random(17);
    ComputerPlayers computers;
    GameRules rules(dialogs, random, computers);
    rules.Settings().AppDir = AppDir();
    SimplePlayer person;
    rules.SetPersonSeat(person);
    FinalState final(rules);
    rules.AddListener(final);
    rules.StartNewGame(Choice());
    PlayOut(rules, dialogs, [&] {
      if (!rules.State().Players[static_cast<std::size_t>(rules.State().CurrentPlayer)].CPU) {
        rules.Roll();
      }
    });
    ASSERT_TRUE(dialogs.gameOver) << "the game ends: current " << rules.State().CurrentPlayer
                                  << " roll " << rules.RollAllowed() << " walking "
                                  << rules.Walking() << " money " << rules.State().Players[0].Money
                                  << "/" << rules.State().Players[1].Money << "/"
                                  << rules.State().Players[2].Money << " playing "
                                  << rules.State().Players[0].Playing
                                  << rules.State().Players[1].Playing
                                  << rules.State().Players[2].Playing;
    alone = final.state;
  }

  HostedGame game(17);
  ASSERT_TRUE(game.listening);
  auto [rules, dialogs, host, url] = std::tie(game.rules, game.dialogs, *game.host, game.url);
  // The host's screen shows the game through the same interface as the joined screens.
  LocalGame onScreen(rules);
  FinalState final(rules);
  rules.AddListener(final);
  host.OpenSeat(0);
  host.OpenSeat(1);

  SimplePlayer ann, bob;
  GameClient a(ann, grounds), b(bob, grounds);
  QObject::connect(&a, &GameClient::MyTurn, &a, [&a] { a.Roll(); });
  // What each joined program holds when the end is told (the host then resets its board).
  QString aAtEnd, bAtEnd;
  QObject::connect(&a, &GameClient::EventReceived, &a, [&](const QString& name) {
    if (name == QStringLiteral("won") || name == QStringLiteral("no-winner"))
      aAtEnd = a.LastStateText();
  });
  QObject::connect(&b, &GameClient::EventReceived, &b, [&](const QString& name) {
    if (name == QStringLiteral("won") || name == QStringLiteral("no-winner"))
      bAtEnd = b.LastStateText();
  });
  QObject::connect(&b, &GameClient::MyTurn, &b, [&b] { b.Roll(); });
  a.Join(url, host.InviteCode(), QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return a.Joined(); }));
  b.Join(url, host.InviteCode(), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return b.Joined(); }));
  EXPECT_EQ(a.SeatIndex(), 0);
  EXPECT_EQ(b.SeatIndex(), 1);
  // After every event a joined screen draws what the host's did at that event.
  DrawnAtEachEvent onHost(onScreen), onA(a), onB(b);

  PlayOut(rules, dialogs, [&] {
    host.Poll();
    // A joined player's turn waits for his roll to come over the connection.
    const int current = rules.State().CurrentPlayer;
    if (current < 2 && rules.RollAllowed()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } else {
      QCoreApplication::processEvents();
    }
  });
  ASSERT_TRUE(dialogs.gameOver) << "current " << rules.State().CurrentPlayer << " roll "
                                << rules.RollAllowed() << " walking " << rules.Walking()
                                << " refused " << host.RefusedMessages() << " a " << a.Refusals();
  EXPECT_EQ(BuildGameText(final.state), BuildGameText(alone)) << "as at one screen";
  // The joined programs end with the host's final state.
  const QString expected = QString::fromStdString(BuildGameText(final.state));
  EXPECT_TRUE(Until([&] { return aAtEnd == expected && bAtEnd == expected; }));
  EXPECT_EQ(host.RefusedMessages(), 0);
  const std::vector<std::string> seen = onHost.seen;
  ASSERT_GT(seen.size(), 100u);
  ASSERT_EQ(onA.seen.size(), seen.size());
  ASSERT_EQ(onB.seen.size(), seen.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    ASSERT_EQ(onA.seen[i], seen[i]) << "event " << i;
    ASSERT_EQ(onB.seen[i], seen[i]) << "event " << i;
  }
}

// A wrong invite code is refused without telling whether a seat is open; malformed, oversized,
// out-of-turn and unknown messages are refused and never applied.
TEST(NetworkGame, WrongCodesAndBadMessagesAreRefused) {
  HostedGame game(3);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(1);
  SimplePlayer player;

  GameClient stranger(player, grounds);
  stranger.Join(url, QStringLiteral("WRONG1"), QStringLiteral("Eve"));
  ASSERT_TRUE(Until([&] { return stranger.Refusals() == 1; }));
  EXPECT_FALSE(stranger.Joined());
  EXPECT_FALSE(host.SeatTaken(1));

  // A name longer than a saved game holds is refused, right code or not.
  GameClient longName(player, grounds);
  longName.Join(url, host.InviteCode(), QString(1001, QLatin1Char('n')));
  ASSERT_TRUE(Until([&] { return longName.Refusals() == 1; }));
  EXPECT_FALSE(longName.Joined());

  GameClient bob(player, grounds);
  bob.Join(url, host.InviteCode(), QString(1000, QLatin1Char('b')));
  ASSERT_TRUE(Until([&] { return bob.Joined(); }));
  const GameState before = rules.State();
  bob.SendRaw(QStringLiteral("not json"));
  bob.SendRaw(QStringLiteral("{\"v\": 99, \"type\": \"roll\"}"));
  bob.Roll();  // Ann's turn, not Bob's
  ASSERT_TRUE(Until([&] { return bob.Refusals() == 3; }));
  // Too large a message is not even buffered: the connection goes, the seat stays his.
  bob.SendRaw(QString(kMaxMessageBytes + 1, QLatin1Char('x')));
  ASSERT_TRUE(Until([&] { return bob.Line().Text == MessageId::NetConnectionLost; }));
  EXPECT_FALSE(host.SeatTaken(1));
  EXPECT_TRUE(host.IsNetworkSeat(1));
  EXPECT_EQ(rules.State(), before) << "nothing was applied";
  EXPECT_FALSE(rules.Walking());
}

// Guessing the invite code: after three wrong codes an address waits before its next check,
// doubling, and the host's screen is told once; a seat's token is never held back.
TEST(NetworkGame, WrongCodesMakeTheirAddressWait) {
  HostedGame game(7);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(0);
  host.OpenSeat(1);
  struct Told final : SessionListener {
    void OnSessionNotice(const SessionNotice& n) override {
      if (n.Type == SessionNoticeType::Refused)
        refusals.push_back(n.Text + " " + std::to_string(n.Count));
    }
    std::vector<std::string> refusals;
  } told;
  host.SetSessionListener(&told);
  SimplePlayer player;
  GameClient ann(player, grounds);
  ann.Join(url, host.InviteCode(), QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return ann.Joined(); }));

  auto attempt = [&](const QString& code) {
    GameClient guess(player, grounds);
    guess.Join(url, code, QStringLiteral("Eve"));
    EXPECT_TRUE(Until([&] { return guess.Joined() || guess.Refusals() > 0; }));
    return guess.Joined();
  };
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(attempt(QStringLiteral("WRONG1")));
  // Held back now: even the right code is not checked for a second.
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(attempt(host.InviteCode()));
  EXPECT_LT(clock.elapsed(), 1000) << "refused at once, not answered late";
  EXPECT_EQ(told.refusals, (std::vector<std::string>{"127.0.0.1 1"})) << "once a minute";

  // Ann's program drops and comes back with her token at once.
  const QString token = ann.Token();
  ann.Leave();
  ASSERT_TRUE(Until([&] { return !host.SeatTaken(0); }));
  GameClient back(player, grounds);
  back.Join(url, QString(), QStringLiteral("Ann"), token);
  ASSERT_TRUE(Until([&] { return back.Joined(); }));

  // After the wait the right code is checked again.
  Until([] { return false; }, 1100);
  EXPECT_TRUE(attempt(host.InviteCode()));
}

// What a connection may cost the host is bounded: one that asks for the whole state again and
// again, one that never joins and the connections beyond those the host counts are let go,
// while a player who joins properly still plays.
TEST(NetworkGame, ConnectionsThatCostTooMuchAreLetGo) {
  HostedGame game(6);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(1);
  host.SetJoinWithin(300);
  SimplePlayer player;

  // Asking for the whole state: three times a minute is honest, then each ask is a strike.
  GameClient greedy(player, grounds);
  greedy.Join(url, host.InviteCode(), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return greedy.Joined(); }));
  for (int i = 0; i < 3; ++i) greedy.SendRaw(MakeMessage(QStringLiteral("sync")));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(greedy.Refusals(), 0);
  for (int i = 0; i < 5; ++i) greedy.SendRaw(MakeMessage(QStringLiteral("sync")));
  ASSERT_TRUE(Until([&] { return greedy.Line().Text == MessageId::NetConnectionLost; }));
  EXPECT_GE(greedy.Refusals(), 4);
  EXPECT_FALSE(host.SeatTaken(1));

  // Connections that never join: beyond the host's count they are not let in at all, and the
  // others go when their time to join is up.
  std::vector<std::unique_ptr<QWebSocket>> idle;
  int dropped = 0;
  for (int i = 0; i < GameHost::kMaxUnjoined + 2; ++i) {
    idle.push_back(std::make_unique<QWebSocket>());
    TrustAnyHost(*idle.back());
    QObject::connect(idle.back().get(), &QWebSocket::disconnected, idle.back().get(),
                     [&dropped] { ++dropped; });
    idle.back()->open(game.address);
    ASSERT_TRUE(Until([&] {
      return idle.back()->state() == QAbstractSocket::ConnectedState ||
             idle.back()->state() == QAbstractSocket::UnconnectedState;
    }));
  }
  int connected = 0;
  for (const auto& socket : idle) connected += socket->state() == QAbstractSocket::ConnectedState;
  EXPECT_EQ(connected, GameHost::kMaxUnjoined);
  ASSERT_TRUE(Until([&] {
    return std::none_of(idle.begin(), idle.end(), [](const auto& socket) {
      return socket->state() == QAbstractSocket::ConnectedState;
    });
  }));

  // The player comes back with his token and plays his turn.
  rules.MutableState().CurrentPlayer = 1;
  GameClient bob(player, grounds);
  bob.Join(url, QString(), QStringLiteral("Bob"), greedy.Token());
  ASSERT_TRUE(Until([&] { return bob.Joined(); }));
  const int square = rules.State().Players[1].CurrentPosition;
  host.Poll();
  ASSERT_TRUE(Until([&] { return bob.MayRoll(); }));
  bob.Roll();
  ASSERT_TRUE(Until([&] {
    while (rules.Walking()) rules.StepWalk();
    return rules.State().Players[1].CurrentPosition != square;
  }));
}

// A player whose program drops keeps his seat: a question for him waits, offered to the
// computer, until he comes back with his token (never with the invite code alone) to the whole
// state and the question he left, which he answers once.
TEST(NetworkGame, ADroppedPlayerRejoinsWithHisTokenAndAnswersTheQuestionLeftWaiting) {
  HostedGame game(5);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(0);
  // Only a broken test waits this long; the computer's answer (no bribe) would show it.
  host.SetAnswerTimeout(10000);
  SimplePlayer player;
  std::vector<std::pair<int, bool>> connections;
  QObject::connect(&host, &GameHost::SeatConnectionChanged, &host,
                   [&](int p, bool on) { connections.emplace_back(p, on); });
  auto ann = std::make_unique<GameClient>(player, grounds);
  ann->Join(url, host.InviteCode(), QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return ann->Joined(); }));
  const QString token = ann->Token();
  ann->Leave();
  ASSERT_TRUE(Until([&] { return !host.SeatTaken(0); }));
  EXPECT_EQ(connections, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}}));

  class Briber final : public Seat {
   public:
    bool WantsToBuy(const GameState&, int, int) override { return false; }
    bool WantsToBribe(const GameState&, int) override {
      ++asked;
      return true;
    }
    NumberAnswer ChooseNumber(NumberQuestion, const GameState&, int,
                              std::optional<std::int32_t>) override {
      return NumberAnswer::Nothing();
    }
    int asked = 0;
  } briber;
  GameClient other(player, grounds), back(briber, grounds);
  bool offered = false;
  int waitedFor = -2;
  // While the question waits: a stranger with the code is refused, then Ann returns.
  QTimer script;
  script.start(5);
  QObject::connect(&script, &QTimer::timeout, &script, [&] {
    if (waitedFor == -2) {
      waitedFor = host.WaitingFor();
      offered = host.StandInOffered(0);
      other.Join(url, host.InviteCode(), QStringLiteral("Mallory"));
    } else if (other.Refusals() == 1 && !back.Joined() && back.Token().isEmpty()) {
      back.Join(url, QString(), QStringLiteral("Ann"), token);
    }
  });
  const auto answer = host.Ask(0, {{QStringLiteral("question"), QStringLiteral("bribe")}});
  script.stop();
  EXPECT_EQ(waitedFor, 0);
  EXPECT_TRUE(offered) << "the computer is offered at once for a player who is gone";
  EXPECT_EQ(other.Refusals(), 1);
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->toBool()) << "Ann's own answer, not the computer's";
  EXPECT_EQ(briber.asked, 1);
  EXPECT_EQ(back.SeatIndex(), 0);
  EXPECT_EQ(back.State(), *ParseGameText(BuildGameText(rules.State()), grounds));
  EXPECT_EQ(host.WaitingFor(), 0) << "now for her roll, as it is her turn";
  // Nothing more arrives for the question: it was answered once.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(briber.asked, 1);
  EXPECT_EQ(host.RefusedMessages(), 1);
}

// A program killed while a question waits for its player: a new one, with the same per-user
// file, joins with the same invite, gets the same seat and the open question.
TEST(NetworkGame, ANewProgramTakesItsSeatBackFromTheKeptToken) {
  HostedGame game(9);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(0);
  host.OpenSeat(1);
  host.SetAnswerTimeout(10000);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("seat-tokens"));
  SimplePlayer player;
  auto ann = std::make_unique<GameClient>(player, grounds);
  SeatTokens annTokens(file);
  ann->SetSeatTokens(&annTokens);
  ann->Join(url, host.InviteCode(), QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return ann->Joined(); }));
  // Only its owner may read it: the settings file is readable by others.
  constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  EXPECT_EQ(QFile::permissions(file) & kOthers, QFile::Permissions());

  ann.reset();  // killed: its program says nothing more
  ASSERT_TRUE(Until([&] { return !host.SeatTaken(0); }));
  struct Briber final : Seat {
    bool WantsToBuy(const GameState&, int, int) override { return false; }
    bool WantsToBribe(const GameState&, int) override { return ++asked > 0; }
    NumberAnswer ChooseNumber(NumberQuestion, const GameState&, int,
                              std::optional<std::int32_t>) override {
      return NumberAnswer::Nothing();
    }
    int asked = 0;
  } briber;
  SeatTokens newTokens(file);  // the new program's own reading of the same file
  GameClient back(briber, grounds);
  back.SetSeatTokens(&newTokens);
  QTimer script;
  script.start(5);
  QObject::connect(&script, &QTimer::timeout, &script, [&] {
    if (back.Token().isEmpty()) back.Join(url, host.InviteCode(), QStringLiteral("Ann"));
  });
  const auto answer = host.Ask(0, {{QStringLiteral("question"), QStringLiteral("bribe")}});
  script.stop();
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->toBool()) << "the new program's answer, not the computer's";
  EXPECT_EQ(briber.asked, 1);
  EXPECT_EQ(back.SeatIndex(), 0);
  EXPECT_TRUE(host.IsNetworkSeat(1) && !host.SeatTaken(1)) << "not the free seat";
}

// What a kept token file holds is read with care: lines that are not a whole entry, entries
// older than 30 days, and another invite's token give nothing.
TEST(SeatTokens, KeepsByInviteAndReadsOnlyWholeFreshEntries) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("tokens"));
  SeatTokens tokens(file);
  EXPECT_TRUE(tokens.Find(QStringLiteral("h"), 4747, QStringLiteral("CODE23")).isEmpty());
  ASSERT_TRUE(
      tokens.Keep(QStringLiteral("h"), 4747, QStringLiteral("CODE23"), QStringLiteral("T1")));
  ASSERT_TRUE(
      tokens.Keep(QStringLiteral("h"), 4747, QStringLiteral("CODE23"), QStringLiteral("T2")));
  EXPECT_EQ(tokens.Find(QStringLiteral("h"), 4747, QStringLiteral("CODE23")), QStringLiteral("T2"));
  EXPECT_TRUE(tokens.Find(QStringLiteral("h"), 4748, QStringLiteral("CODE23")).isEmpty());
  EXPECT_FALSE(tokens.Keep(QStringLiteral("h"), 1, QStringLiteral("A B"), QStringLiteral("T")))
      << "a space would break the line";

  QFile hostile(file);
  ASSERT_TRUE(hostile.open(QIODevice::WriteOnly));
  const qint64 old = QDateTime::currentSecsSinceEpoch() - SeatTokens::kKeepSeconds - 10;
  hostile.write("h 4747 OLD123 T3 " + QByteArray::number(old) + "\n");
  hostile.write("h 99999 BIG123 T4 1\nh 4747 FEW 12\n\xff\xfe 4747 BIN123 T5 9\n");
  hostile.write("h 4747 NEW123 T6 " + QByteArray::number(QDateTime::currentSecsSinceEpoch()));
  hostile.close();
  EXPECT_TRUE(tokens.Find(QStringLiteral("h"), 4747, QStringLiteral("OLD123")).isEmpty());
  EXPECT_TRUE(tokens.Find(QStringLiteral("h"), 4747, QStringLiteral("FEW")).isEmpty());
  EXPECT_EQ(tokens.Find(QStringLiteral("h"), 4747, QStringLiteral("NEW123")), QStringLiteral("T6"));
}

// A player who is connected but does not answer is waited for; after the offer time the host
// may let the classic computer play his seat, which ends the question at once and plays on.
// His next message gives him the seat back; a late answer to the question taken over is not
// applied.
TEST(NetworkGame, ASilentPlayerIsWaitedForUntilTheHostLetsTheComputerPlay) {
  NewGameChoice choice = Choice();
  choice.PlayerCount = 2;
  HostedGame game(9, choice);
  ASSERT_TRUE(game.listening);
  auto [rules, host] = std::tie(game.rules, *game.host);
  host.OpenSeat(1);
  host.SetOfferAfter(150);
  std::vector<int> waits, offers;
  QObject::connect(&host, &GameHost::WaitingChanged, &host, [&](int p) { waits.push_back(p); });
  QObject::connect(&host, &GameHost::StandInOfferReady, &host, [&](int p) { offers.push_back(p); });
  // A program that joins and then never answers.
  QWebSocket silent;
  TrustAnyHost(silent);
  QStringList received;
  QObject::connect(&silent, &QWebSocket::textMessageReceived, &silent,
                   [&](const QString& text) { received << text; });
  QObject::connect(&silent, &QWebSocket::connected, &silent, [&] {
    silent.sendTextMessage(
        MakeMessage(QStringLiteral("join"), {{QStringLiteral("code"), host.InviteCode()},
                                             {QStringLiteral("name"), QStringLiteral("Bob")}}));
  });
  silent.open(game.address);
  ASSERT_TRUE(Until([&] { return host.SeatTaken(1); }));

  // His turn to roll: the host waits, and offers the computer only after the offer time.
  rules.MutableState().CurrentPlayer = 1;
  host.Poll();
  EXPECT_EQ(host.WaitingFor(), 1);
  EXPECT_FALSE(host.StandInOffered(1));
  EXPECT_FALSE(host.StandInOffered(0)) << "not a network seat";
  ASSERT_TRUE(Until([&] { return !offers.empty(); }));
  EXPECT_EQ(offers, std::vector<int>{1});
  EXPECT_TRUE(host.StandInOffered(1));
  EXPECT_GE(host.WaitedMs(), 150);
  rules.ComputerTurnTick();
  EXPECT_TRUE(rules.RollAllowed()) << "nobody rolls for him unasked";

  host.SetStandIn(1, true);
  host.Poll();
  EXPECT_EQ(host.WaitingFor(), -1);
  rules.ComputerTurnTick();
  EXPECT_FALSE(rules.RollAllowed()) << "the computer rolled for him";
  while (rules.Walking()) rules.StepWalk();

  // A question for him while the computer plays is the computer's; one under way when the
  // host chooses it ends at once.
  EXPECT_FALSE(host.Ask(1, {{QStringLiteral("question"), QStringLiteral("bribe")}}));
  host.SetStandIn(1, false);
  QTimer::singleShot(300, &host, [&] {
    EXPECT_EQ(host.WaitingFor(), 1);
    host.SetStandIn(1, true);
  });
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(host.Ask(1, {{QStringLiteral("question"), QStringLiteral("bribe")}}));
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(waits, (std::vector<int>{1, -1, 1, -1}));

  // His late answer gives him the seat back but is not applied.
  ASSERT_TRUE(Until([&] { return received.last().contains(QStringLiteral("bribe")); }));
  const auto ask = ReadMessage(received.last());
  const int refusedBefore = host.RefusedMessages();
  silent.sendTextMessage(MakeMessage(
      QStringLiteral("answer"),
      {{QStringLiteral("id"), ask->value(QStringLiteral("id"))}, {QStringLiteral("value"), true}}));
  ASSERT_TRUE(Until([&] { return !host.StandIn(1); }));
  EXPECT_TRUE(Until([&] { return host.RefusedMessages() == refusedBefore + 1; }));
}

// A seat whose player is gone is played by the classic computer once the host chooses it, until
// he is back; then his own program rolls again. When the host quits, every joined program is
// told so and keeps the host's last state, which is a whole saved game.
TEST(NetworkGame, TheComputerStandsInForAGonePlayerAndTheHostsEndIsTold) {
  NewGameChoice choice = Choice();
  choice.PlayerCount = 2;
  choice.Seats[0].Money = choice.Seats[1].Money = 50000000;  // no end in sight
  HostedGame game(9, choice);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, game.host, game.url);
  host->OpenSeat(1);
  SimplePlayer player;
  int rolls = 0;
  auto bob = std::make_unique<GameClient>(player, grounds);
  QObject::connect(bob.get(), &GameClient::MyTurn, bob.get(), [&] {
    ++rolls;
    bob->Roll();
  });
  bob->Join(url, host->InviteCode(), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return bob->Joined(); }));
  const QString token = bob->Token();

  // Ann at the host's screen and Bob from afar take turns.
  QTimer wake;
  wake.start(5);
  auto play = [&](int moves) {
    int moved = 0;
    for (int tick = 0; tick < 10000 && moved < moves; ++tick) {
      rules.RefreshStatus();
      host->Poll();
      if (rules.RollAllowed() && rules.State().CurrentPlayer == 0) rules.Roll();
      rules.ComputerTurnTick();
      if (rules.Walking()) ++moved;
      while (rules.Walking()) rules.StepWalk();
      const bool bobsTurn = rules.RollAllowed() && rules.State().CurrentPlayer == 1 &&
                            host->SeatTaken(1) && !host->StandIn(1);
      QCoreApplication::processEvents(bobsTurn ? QEventLoop::WaitForMoreEvents
                                               : QEventLoop::AllEvents);
    }
    return moved;
  };
  EXPECT_EQ(play(6), 6);
  EXPECT_GE(rolls, 2);

  bob->Leave();
  ASSERT_TRUE(Until([&] { return !host->SeatTaken(1); }));
  host->SetStandIn(1, true);
  const int before = rolls;
  EXPECT_EQ(play(6), 6) << "the game goes on without Bob";
  EXPECT_EQ(rolls, before);

  GameClient back(player, grounds);
  int backRolls = 0;
  QObject::connect(&back, &GameClient::MyTurn, &back, [&] {
    ++backRolls;
    back.Roll();
  });
  back.Join(url, QString(), QStringLiteral("Bob"), token);
  ASSERT_TRUE(Until([&] { return back.Joined(); }));
  EXPECT_FALSE(host->StandIn(1)) << "his return gives the seat back";
  EXPECT_EQ(play(6), 6);
  EXPECT_GE(backRolls, 2) << "Bob rolls for himself again";

  bool left = false, dropped = false;
  QObject::connect(&back, &GameClient::HostLeft, &back, [&] { left = true; });
  QObject::connect(&back, &GameClient::Disconnected, &back, [&] { dropped = true; });
  // A change the joined have not been told of yet goes with the goodbye.
  rules.MutableState().Players[0].Money += 1;
  const GameState atClose = *ParseGameText(BuildGameText(rules.State()), grounds);
  host.reset();
  ASSERT_TRUE(Until([&] { return left; }));
  const auto kept = ParseGameText(back.LastStateText().toStdString(), grounds);
  ASSERT_TRUE(kept.has_value()) << "what Bob holds can be saved and loaded";
  EXPECT_EQ(*kept, atClose);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_FALSE(dropped) << "the host's goodbye is not a dropped connection";
}

// A joined player's finance actions run on the host for his own turn only; their numbers are
// asked back on his screen.
// Only in his own turn, not while the host is paused, and a refused action says why.
TEST(NetworkGame, AJoinedPlayerBorrowsOnHisOwnTurnOnly) {
  HostedGame game(4);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(1);
  class Borrower final : public Seat {
   public:
    bool WantsToBuy(const GameState&, int, int) override { return false; }
    bool WantsToBribe(const GameState&, int) override { return false; }
    NumberAnswer ChooseNumber(NumberQuestion q, const GameState&, int,
                              std::optional<std::int32_t>) override {
      asked = q;
      return NumberAnswer::Of(q == NumberQuestion::LoanAmount      ? 100000
                              : q == NumberQuestion::GroundToBuild ? 3
                                                                   : 1);
    }
    std::optional<NumberQuestion> asked;
  } borrower;
  GameClient bob(borrower, grounds);
  bob.Join(url, host.InviteCode(), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return bob.Joined(); }));

  bob.Act(QStringLiteral("loan"));  // Ann's turn
  ASSERT_TRUE(Until([&] { return bob.Refusals() == 1; }));
  EXPECT_EQ(rules.State().Players[1].Loan, 0);

  rules.MutableState().CurrentPlayer = 1;
  // The host's loop runs the action's question inside its nested wait; pump until it lands.
  bob.Act(QStringLiteral("loan"));
  ASSERT_TRUE(Until([&] { return rules.State().Players[1].Loan == 100000; }));
  EXPECT_EQ(borrower.asked, NumberQuestion::LoanAmount);
  bob.Act(QStringLiteral("juggle"));
  ASSERT_TRUE(Until([&] { return bob.Refusals() == 2; }));

  // While the host is paused nothing of his is done.
  host.SetPaused(true);
  bob.Act(QStringLiteral("loan"));
  ASSERT_TRUE(Until([&] { return bob.Refusals() == 3; }));
  EXPECT_EQ(rules.State().Players[1].Loan, 100000);
  host.SetPaused(false);

  // An action the rules turn down is explained on his own screen.
  QStringList told;
  QObject::connect(&bob, &GameClient::MessageShown, &bob,
                   [&](const QString& text, bool) { told.push_back(text); });
  rules.MutableState().Grounds[2].Owner = 0;
  bob.Act(QStringLiteral("build"));
  ASSERT_TRUE(Until([&] { return !told.isEmpty(); }));
  EXPECT_EQ(told.back(), QStringLiteral("Company 3 is not yours."));
  EXPECT_EQ(rules.State().Grounds[2].House, -1);
}

// The host window's dialogs, as far as a test needs to see them.
class WindowDialogs final : public SilentDialogs {
 public:
  bool ShowsMessages() const override { return true; }
  void ShowMessage(const std::string& text) override { shown.push_back("message: " + text); }
  void ShowCasino(const std::string& text) override { shown.push_back("casino: " + text); }
  void ShowWon(const std::string& caption, std::int32_t, std::int32_t) override {
    shown.push_back("won: " + caption);
  }
  bool AskYesNo(const std::string& text) override {
    shown.push_back("ask: " + text);
    return true;
  }
  std::vector<std::string> shown;
};

using Shown = std::vector<std::pair<QString, bool>>;

// Every message reaches every screen. One about the move of a player at another computer waits
// for him to confirm it, while the host's window shows it without waiting; for a person at the
// host's screen the host's own dialog shows it.
TEST(NetworkGame, MessagesReachEveryScreenAndTheMoverConfirmsHisOwn) {
  WindowDialogs window;
  NetworkDialogs dialogs(window);
  NewGameChoice choice = Choice();
  choice.Seats[2].CPU = false;
  HostedGame game(2, choice, &dialogs);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(1);
  host.OpenSeat(2);
  dialogs.SetHost(&host);
  std::vector<std::string> aside;
  dialogs.ShowWithoutWaiting = [&](const std::string& text) { aside.push_back(text); };
  SimplePlayer player;
  GameClient bob(player, grounds), cid(player, grounds);
  bob.SetAutoConfirm(false);
  Shown toBob, toCid;
  int waitedForBob = -2;
  QObject::connect(&bob, &GameClient::MessageShown, &bob, [&](const QString& text, bool confirm) {
    toBob.emplace_back(text, confirm);
    if (confirm) {
      QTimer::singleShot(100, &bob, [&] {
        waitedForBob = host.WaitingFor();
        EXPECT_TRUE(bob.Confirm());
      });
    }
  });
  QObject::connect(&cid, &GameClient::MessageShown, &cid,
                   [&](const QString& text, bool confirm) { toCid.emplace_back(text, confirm); });
  bob.Join(url, host.InviteCode(), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return bob.Joined(); }));
  cid.Join(url, host.InviteCode(), QStringLiteral("Cid"));
  ASSERT_TRUE(Until([&] { return cid.Joined(); }));

  // Ann's move at the host's screen: her dialog, and everybody reads along.
  dialogs.ShowMessage("Ann pays rent");
  EXPECT_EQ(window.shown, std::vector<std::string>{"message: Ann pays rent"});
  EXPECT_TRUE(Until([&] { return toBob.size() == 1 && toCid.size() == 1; }));
  EXPECT_EQ(toBob, (Shown{{QStringLiteral("Ann pays rent"), false}}));

  // Bob's move: he confirms it on his screen, the host waits for him without a dialog.
  rules.MutableState().CurrentPlayer = 1;
  QElapsedTimer clock;
  clock.start();
  dialogs.ShowMessage("Bob goes to jail");
  EXPECT_GE(clock.elapsed(), 100);
  EXPECT_EQ(waitedForBob, 1);
  dialogs.ShowCasino("Bob wins at the casino");
  EXPECT_EQ(window.shown.size(), 1u) << "no dialog the host must press";
  EXPECT_EQ(aside, (std::vector<std::string>{"Bob goes to jail", "Bob wins at the casino"}));
  EXPECT_FALSE(bob.ConfirmPending());
  EXPECT_TRUE(Until([&] { return toCid.size() == 3; }));
  EXPECT_EQ(toBob, (Shown{{QStringLiteral("Ann pays rent"), false},
                          {QStringLiteral("Bob goes to jail"), true},
                          {QStringLiteral("Bob wins at the casino"), true}}));
  EXPECT_EQ(toCid, (Shown{{QStringLiteral("Ann pays rent"), false},
                          {QStringLiteral("Bob goes to jail"), false},
                          {QStringLiteral("Bob wins at the casino"), false}}));

  // While the computer plays Bob's seat nobody presses OK: the host's window shows it without
  // a dialog and the rules go on after the pace. The game's end, the questions and prompts are
  // the host's own.
  host.SetPace(150);
  host.SetStandIn(1, true);
  clock.restart();
  dialogs.ShowMessage("Bob buys a company");
  EXPECT_GE(clock.elapsed(), 150);
  dialogs.ShowWon("Bob has won", 100, 0);
  EXPECT_TRUE(dialogs.AskYesNo("Save?"));
  EXPECT_EQ(window.shown,
            (std::vector<std::string>{"message: Ann pays rent", "won: Bob has won", "ask: Save?"}));
  EXPECT_EQ(aside.back(), "Bob buys a company");
  EXPECT_TRUE(Until([&] { return toBob.size() == 5 && toCid.size() == 5; }));
  EXPECT_EQ(toBob.back(), std::make_pair(QStringLiteral("Bob has won"), false));
  EXPECT_EQ(host.RefusedMessages(), 0);

  // Without a host the window's dialogs are all there is.
  dialogs.SetHost(nullptr);
  host.SetStandIn(1, false);
  dialogs.ShowMessage("alone again");
  EXPECT_EQ(window.shown.back(), "message: alone again");
}

// When each event of the rules was told, on a clock.
class EventTimes final : public GameListener {
 public:
  explicit EventTimes(const QElapsedTimer& clock) : clock_(clock) {}
  void OnGameEvent(const GameEvent& e) override { at.emplace_back(clock_.elapsed(), e.Type); }
  std::vector<std::pair<qint64, EventType>> at;

 private:
  const QElapsedTimer& clock_;
};

// A computer's moves in a network game wait for nobody's OK: each of its messages reaches the
// joined screen and the host's screen without a dialog, and the rules go on only after the
// pace, while the window's timers keep ticking.
TEST(NetworkGame, AComputersMessagesAreShownEverywhereAndItsGameGoesOnAfterThePace) {
  constexpr int kPace = 250;
  WindowDialogs window;
  NetworkDialogs dialogs(window);
  NewGameChoice choice = Choice();
  choice.PlayerCount = 2;
  choice.Seats[1] = {"Cid", 5000000, true};
  HostedGame game(11, choice, &dialogs);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(0);
  host.SetPace(kPace);
  dialogs.SetHost(&host);
  LocalGame onScreen(rules);
  onScreen.SetSession(&host);
  QElapsedTimer clock;
  clock.start();
  EventTimes events(clock);
  rules.AddListener(events);
  // The computer's messages on the host's screen, when they came and how many events before.
  struct Aside {
    std::string Text;
    qint64 At;
    std::size_t EventsBefore;
  };
  std::vector<Aside> aside;
  dialogs.ShowWithoutWaiting = [&](const std::string& text) {
    if (rules.State().CurrentPlayer == 1)
      aside.push_back({text, clock.elapsed(), events.at.size()});
  };
  SimplePlayer player;
  GameClient ann(player, grounds);
  Shown toAnn;
  QObject::connect(&ann, &GameClient::MessageShown, &ann,
                   [&](const QString& text, bool confirm) { toAnn.emplace_back(text, confirm); });
  QObject::connect(&ann, &GameClient::MyTurn, &ann, [&ann] { ann.Roll(); });
  ann.Join(url, host.InviteCode(), QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return ann.Joined(); }));

  // The window's timers: the walk, the refresh, the computer and the line's poll.
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, &ticks, [&] {
    onScreen.Poll();
    onScreen.Settle();
    onScreen.ComputerTick();
    onScreen.StepWalk();
  });
  ticks.start(5);
  ASSERT_TRUE(Until([&] { return aside.size() >= 3; }, 30000)) << aside.size();
  ticks.stop();
  rules.RemoveListener(events);

  EXPECT_TRUE(window.shown.empty()) << "no dialog at the host: " << window.shown.front();
  for (const Aside& shown : aside) {
    const auto toHer = std::find_if(toAnn.begin(), toAnn.end(), [&](const auto& m) {
      return m.first == QString::fromStdString(shown.Text);
    });
    ASSERT_NE(toHer, toAnn.end()) << shown.Text << " reached Ann's screen";
    EXPECT_FALSE(toHer->second) << "nobody confirms " << shown.Text;
    ASSERT_LT(shown.EventsBefore, events.at.size()) << "the game went on after " << shown.Text;
    EXPECT_GE(events.at[shown.EventsBefore].first - shown.At, kPace)
        << "the rules wait the pace after " << shown.Text;
  }
}

// While a computer's message is paced nothing else of the game runs: neither the computer nor
// the refresh acts, and Roll is off; yet the host serves its connections.
TEST(NetworkGame, NothingElseOfTheGameRunsWhileAComputersMessageIsPaced) {
  WindowDialogs window;
  NetworkDialogs dialogs(window);
  NewGameChoice choice = Choice();
  choice.Seats[1] = {"Cid", 400000, true};
  HostedGame game(12, choice, &dialogs);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(0);
  host.OpenSeat(2);
  host.SetPace(300);
  dialogs.SetHost(&host);
  LocalGame onScreen(rules);
  onScreen.SetSession(&host);
  SimplePlayer player;
  GameClient ann(player, grounds), bob(player, grounds);
  ann.Join(url, host.InviteCode(), QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return ann.Joined(); }));
  // The computer's turn, before it rolled.
  rules.MutableState().CurrentPlayer = 1;
  ASSERT_TRUE(rules.RollAllowed());
  const GameState before = rules.State();

  QTimer::singleShot(50, [&] {
    EXPECT_TRUE(host.Pacing());
    EXPECT_FALSE(onScreen.MayRoll());
    onScreen.ComputerTick();
    onScreen.Settle();
    bob.Join(url, host.InviteCode(), QStringLiteral("Bob"));
  });
  QElapsedTimer clock;
  clock.start();
  dialogs.ShowMessage("Cid pays rent");
  EXPECT_GE(clock.elapsed(), 300);
  EXPECT_TRUE(bob.Joined()) << "joined during the pace";
  EXPECT_EQ(rules.State(), before) << "nothing ran into the rules";
  EXPECT_FALSE(rules.Walking());

  // After the pace the computer acts again.
  onScreen.ComputerTick();
  EXPECT_TRUE(rules.Walking());

  // The host's window leaves the network game inside a pace: the pace ends with the host.
  host.SetPace(10000);
  QTimer::singleShot(50, [&] {
    dialogs.SetHost(nullptr);
    onScreen.SetSession(nullptr);
    game.host.reset();
  });
  clock.restart();
  dialogs.ShowMessage("Cid builds");
  EXPECT_LT(clock.elapsed(), 5000);
}

// The host's pause is shown on every joined screen, also to who joins while it lasts; when the
// host quits, the joined are told and keep the game as it stood at that moment.
TEST(NetworkGame, PauseAndQuitAreToldToEveryJoinedProgram) {
  HostedGame game(6);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(0);
  host.OpenSeat(1);
  SimplePlayer player;
  GameClient ann(player, grounds), bob(player, grounds);
  std::vector<bool> annPauses;
  QObject::connect(&ann, &GameClient::HostPaused, &ann, [&](bool on) { annPauses.push_back(on); });
  ann.Join(url, host.InviteCode(), QStringLiteral("Ann"));
  ASSERT_TRUE(Until([&] { return ann.Joined(); }));

  host.SetPaused(true);
  host.SetPaused(true);  // told once
  ASSERT_TRUE(Until([&] { return ann.HostIsPaused(); }));
  bob.Join(url, host.InviteCode(), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return bob.Joined(); }));
  EXPECT_TRUE(bob.HostIsPaused()) << "told on joining";
  host.SetPaused(false);
  ASSERT_TRUE(Until([&] { return !ann.HostIsPaused() && !bob.HostIsPaused(); }));
  EXPECT_EQ(annPauses, (std::vector<bool>{true, false}));

  bool annLeft = false, bobLeft = false, dropped = false;
  QObject::connect(&ann, &GameClient::HostLeft, &ann, [&] { annLeft = true; });
  QObject::connect(&bob, &GameClient::HostLeft, &bob, [&] { bobLeft = true; });
  QObject::connect(&ann, &GameClient::Disconnected, &ann, [&] { dropped = true; });
  rules.MutableState().Players[1].Loan = 123456;
  rules.MutableState().Grounds[3].Owner = 1;
  const GameState atClose = *ParseGameText(BuildGameText(rules.State()), grounds);
  host.Close();
  ASSERT_TRUE(Until([&] { return annLeft && bobLeft; }));
  for (const GameClient* client : {&ann, &bob}) {
    const auto kept = ParseGameText(client->LastStateText().toStdString(), grounds);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, atClose);
    EXPECT_EQ(client->State(), atClose);
  }
  EXPECT_FALSE(dropped);
  // Nobody can answer any more: the game goes on with the computer's answers, at once.
  EXPECT_FALSE(host.Ask(0, {{QStringLiteral("question"), QStringLiteral("bribe")}}));
  EXPECT_EQ(host.WaitingFor(), -1);
}

// Programs of another protocol version cannot play together: each side says so and lets go,
// rather than waiting for messages it cannot read.
TEST(NetworkGame, AnotherVersionIsRefusedWithAClearMessage) {
  HostedGame game(5);
  ASSERT_TRUE(game.listening);
  game.host->OpenSeat(1);
  // An older program joins the host.
  QWebSocket old;
  TrustAnyHost(old);
  bool oldDropped = false;
  QObject::connect(&old, &QWebSocket::disconnected, &old, [&] { oldDropped = true; });
  QObject::connect(&old, &QWebSocket::connected, &old, [&] {
    old.sendTextMessage(QStringLiteral(R"({"v": 1, "type": "join", "code": "%1", "name": "Old"})")
                            .arg(game.host->InviteCode()));
  });
  old.open(game.address);
  ASSERT_TRUE(Until([&] { return oldDropped; }));
  EXPECT_FALSE(game.host->SeatTaken(1));

  // This program joins an older host, which answers in its own version.
  QWebSocketServer server(QStringLiteral("old host"), QWebSocketServer::SecureMode);
  server.setSslConfiguration(TestIdentity().ServerConfiguration());
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&] {
    QWebSocket* peer = server.nextPendingConnection();
    peer->setParent(&server);
    QObject::connect(peer, &QWebSocket::textMessageReceived, peer, [peer](const QString&) {
      peer->sendTextMessage(QStringLiteral(R"({"v": 1, "type": "welcome", "seat": 1})"));
    });
  });
  SimplePlayer player;
  GameClient client(player, game.grounds);
  client.Join(InviteUrl({QStringLiteral("127.0.0.1"), server.serverPort(), QStringLiteral("CODE"),
                         TestIdentity().Fingerprint()}),
              QStringLiteral("CODE"), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return client.Line().Text == MessageId::NetOtherVersion; }));
  EXPECT_FALSE(client.Joined());
  EXPECT_FALSE(client.MayRoll());
}

// A joined program whose state is not the one a change was made for asks for the whole
// state once, and holds the host's game again; meanwhile it keeps what it had.
TEST(NetworkGame, AProgramThatLostTrackOfTheStateAsksForItWhole) {
  HostedGame game(8);
  auto [grounds, rules] = std::tie(game.grounds, game.rules);
  const QString first = QString::fromStdString(BuildGameText(rules.State()));
  rules.MutableState().Players[0].Money = 1;
  const QString other = QString::fromStdString(BuildGameText(rules.State()));
  rules.MutableState().Players[1].Money = 2;
  const QString latest = QString::fromStdString(BuildGameText(rules.State()));

  // A host that welcomes with one state and then sends a change made from another.
  QWebSocketServer server(QStringLiteral("test"), QWebSocketServer::SecureMode);
  server.setSslConfiguration(TestIdentity().ServerConfiguration());
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  QWebSocket* peer = nullptr;
  QStringList asked;
  QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&] {
    peer = server.nextPendingConnection();
    peer->setParent(&server);
    QObject::connect(peer, &QWebSocket::textMessageReceived, peer, [&](const QString& text) {
      const QString type = ReadMessage(text)->value(QStringLiteral("type")).toString();
      asked << type;
      if (type == QStringLiteral("join")) {
        peer->sendTextMessage(
            MakeMessage(QStringLiteral("welcome"), {{QStringLiteral("seat"), 1},
                                                    {QStringLiteral("token"), QStringLiteral("T")},
                                                    {QStringLiteral("state"), first}}));
        // The numbers that take another state than the one welcomed to the latest.
        QJsonObject event = EventToJson(GameEvent{});
        const GameState from = *ParseGameText(other.toStdString(), grounds);
        const GameState to = *ParseGameText(latest.toStdString(), grounds);
        event.insert(QStringLiteral("change"), ChangeToJson(*ChangeBetween(from, to)));
        event.insert(QStringLiteral("check"), FingerprintText(NumbersFingerprint(to)));
        peer->sendTextMessage(MakeMessage(QStringLiteral("event"), event));
      } else if (type == QStringLiteral("sync")) {
        peer->sendTextMessage(
            MakeMessage(QStringLiteral("state"), {{QStringLiteral("state"), latest}}));
      }
    });
  });
  SimplePlayer player;
  GameClient client(player, grounds);
  int events = 0;
  QObject::connect(&client, &GameClient::GameEventReceived, &client, [&](const GameEvent&) {
    ++events;
    EXPECT_EQ(client.LastStateText(), first) << "the change was not for this state";
  });
  client.Join(InviteUrl({QStringLiteral("127.0.0.1"), server.serverPort(), QStringLiteral("CODE"),
                         TestIdentity().Fingerprint()}),
              "CODE", QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return client.LastStateText() == latest; }));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(client.State().Players[0].Money, 1);
  EXPECT_EQ(client.State().Players[1].Money, 2);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(asked, (QStringList{QStringLiteral("join"), QStringLiteral("sync")}));
}

}  // namespace
}  // namespace quillbury::net

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

namespace quillbury::net {
namespace {

// The notices a screen's session gives, by type.
struct Notices final : SessionListener {
  void OnSessionNotice(const SessionNotice& notice) override { seen.push_back(notice); }
  std::vector<SessionNotice> Of(SessionNoticeType type) const {
    std::vector<SessionNotice> found;
    for (const SessionNotice& n : seen) {
      if (n.Type == type) found.push_back(n);
    }
    return found;
  }
  std::vector<SessionNotice> seen;
};

// Ann's seat was named by the host; the second network seat was left empty for whoever joins.
TEST(NetworkGame, AnEmptySeatTakesItsPlayersNameAndKeepsItAcrossARejoin) {
  NewGameChoice choice = Choice();
  choice.Seats[1].Name.clear();
  HostedGame game(11, choice);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host, url] = std::tie(game.grounds, game.rules, *game.host, game.url);
  host.OpenSeat(0);
  host.OpenSeat(1);
  SimplePlayer player;
  Notices xSaw, ySaw;

  // Names that break the rules are refused and say so; the seat stays unnamed.
  const std::pair<const char*, QString> bad[] = {
      {"blank", QStringLiteral("   ")},
      {"a control character", QStringLiteral("Ev\x07"
                                             "e")},
      {"a line break", QStringLiteral("Eve\nHost")},
      {"a mark that turns the text around", QStringLiteral("Eve\u202E")},
      {"longer than a saved game holds", QString(1001, QLatin1Char('e'))},
  };
  for (const auto& [why, name] : bad) {
    GameClient eve(player, grounds);
    eve.Join(url, host.InviteCode(), name);
    ASSERT_TRUE(Until([&] {
      return eve.Line().Text.has_value() && *eve.Line().Text != MessageId::NetJoining;
    })) << why;
    EXPECT_EQ(eve.Line().Text, MessageId::NetNameRefused) << why;
    EXPECT_FALSE(host.SeatTaken(0) || host.SeatTaken(1)) << why;
  }

  GameClient x(player, grounds);
  x.SetSessionListener(&xSaw);
  x.Join(url, host.InviteCode(), QStringLiteral("Xavier"));
  ASSERT_TRUE(Until([&] { return x.Joined(); }));
  EXPECT_EQ(x.SeatIndex(), 0);
  EXPECT_EQ(rules.State().Players[0].Name, "Ann") << "a named seat keeps the host's name";
  ASSERT_EQ(xSaw.Of(SessionNoticeType::Seated).size(), 1u);
  EXPECT_EQ(xSaw.Of(SessionNoticeType::Seated)[0].Text, "Ann") << "he is told whom he plays";

  auto y = std::make_unique<GameClient>(player, grounds);
  y->SetSessionListener(&ySaw);
  y->Join(url, host.InviteCode(), QStringLiteral("  Bea "));
  ASSERT_TRUE(Until([&] { return y->Joined(); }));
  EXPECT_EQ(y->SeatIndex(), 1);
  EXPECT_EQ(rules.State().Players[1].Name, "Bea");
  EXPECT_EQ(y->State().Players[1].Name, "Bea");
  ASSERT_EQ(ySaw.Of(SessionNoticeType::Seated).size(), 1u);
  EXPECT_EQ(ySaw.Of(SessionNoticeType::Seated)[0].Text, "Bea");
  ASSERT_TRUE(Until([&] { return x.State().Players[1].Name == "Bea"; }))
      << "the other screens are told the new name at once";
  const auto saved = ParseGameText(BuildGameText(rules.State()), grounds);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->Players[1].Name, "Bea");

  // Bea's program is killed; she comes back with her token under another name.
  const QString token = y->Token();
  y.reset();
  ASSERT_TRUE(Until([&] { return !host.SeatTaken(1); }));
  GameClient back(player, grounds);
  back.Join(url, QString(), QStringLiteral("Beatrice"), token);
  ASSERT_TRUE(Until([&] { return back.Joined(); }));
  EXPECT_EQ(back.SeatIndex(), 1);
  EXPECT_EQ(rules.State().Players[1].Name, "Bea");
  EXPECT_EQ(back.State().Players[1].Name, "Bea");
}

// Chat goes both ways, to every screen, cleaned of what must not travel; a line too long or
// one too many in 10 s is refused to its sender only (the host's own player included), and
// only a flood costs the connection.
TEST(NetworkGame, ChatReachesEveryScreenWithinItsLimits) {
  struct Row {
    const char* Name;
    bool FromHost;
    QString Text;
    int Times;
    QStringList Delivered;
    std::optional<MessageId> Refusal;
    bool Dropped = false;
  };
  const QString full(500, QLatin1Char('a'));
  const QString over(501, QLatin1Char('a'));
  const QString line = QStringLiteral("line");
  const Row rows[] = {
      {"a joined player's line",
       false,
       QStringLiteral("hi <b>Ann</b>"),
       1,
       {QStringLiteral("hi <b>Ann</b>")},
       {}},
      {"the host's line", true, QStringLiteral("hello Bob"), 1, {QStringLiteral("hello Bob")}, {}},
      {"500 characters", false, full, 1, {full}, {}},
      {"501 characters", false, over, 1, {}, MessageId::ChatTooLong},
      {"501 characters from the host", true, over, 1, {}, MessageId::ChatTooLong},
      {"a sixth line within 10 s", false, line, 6, QStringList(5, line), MessageId::ChatTooFast},
      {"the host's sixth line within 10 s", true, line, 6, QStringList(5, line),
       MessageId::ChatTooFast},
      {"breaks, tabs, control characters and reversing marks",
       false,
       QStringLiteral(" a\tb\nc\r\nd\x01\x1b[2Je\u202Ef "),
       1,
       {QStringLiteral("a b c  d[2Jef")},
       {}},
      {"a flood", false, line, 40, QStringList(5, line), MessageId::ChatTooFast, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    HostedGame game(13);
    ASSERT_TRUE(game.listening);
    GameHost& host = *game.host;
    host.OpenSeat(1);
    Notices hostSaw;
    host.SetSessionListener(&hostSaw);
    SimplePlayer player;
    GameClient bob(player, game.grounds);
    QStringList bobGot;
    std::vector<MessageId> bobRefused;
    QObject::connect(&bob, &GameClient::ChatReceived, &bob, [&](int from, const QString& text) {
      EXPECT_EQ(from, row.FromHost ? 0 : 1);
      bobGot << text;
    });
    QObject::connect(&bob, &GameClient::ChatRefused, &bob,
                     [&](MessageId why) { bobRefused.push_back(why); });
    bob.Join(game.url, host.InviteCode(), QStringLiteral("Bob"));
    ASSERT_TRUE(Until([&] { return bob.Joined(); }));

    for (int i = 0; i < row.Times; ++i) {
      if (row.FromHost) {
        host.Chat(row.Text.toStdString());
      } else {
        bob.Chat(row.Text.toStdString());
      }
    }
    const std::size_t refusals = row.Refusal && !row.FromHost ? 1 : 0;
    ASSERT_TRUE(Until(
        [&] { return bobGot.size() == row.Delivered.size() && bobRefused.size() >= refusals; }));
    if (row.Dropped) {
      ASSERT_TRUE(Until([&] { return !host.SeatTaken(1); }));
    } else {
      // The host has handled every line by now; what it sent before a last message of its own
      // has come when that has.
      bool marked = false;
      QObject::connect(&bob, &GameClient::MessageShown, &bob, [&] { marked = true; });
      host.ShowToAll(QStringLiteral("end"));
      ASSERT_TRUE(Until([&] { return marked; }));
      EXPECT_TRUE(host.SeatTaken(1)) << "a refused line is no strike";
    }
    EXPECT_EQ(bobGot, row.Delivered);
    QStringList hostGot;
    for (const SessionNotice& n : hostSaw.Of(SessionNoticeType::Chat)) {
      EXPECT_EQ(n.Player, row.FromHost ? 0 : 1);
      hostGot << QString::fromStdString(n.Text);
    }
    EXPECT_EQ(hostGot, row.Delivered);
    const auto hostRefused = hostSaw.Of(SessionNoticeType::ChatRefused);
    if (row.Refusal && row.FromHost) {
      ASSERT_EQ(hostRefused.size(), 1u);
      EXPECT_EQ(hostRefused[0].Why, *row.Refusal);
    } else {
      EXPECT_TRUE(hostRefused.empty()) << "the host is not told of another's refusal";
    }
    if (row.Refusal && !row.FromHost) EXPECT_EQ(bobRefused.front(), *row.Refusal);
  }
}

}  // namespace
}  // namespace quillbury::net
