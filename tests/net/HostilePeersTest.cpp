// Hostile peers against a real quillbury-server, over TLS on the loopback. For every row of the
// table the server is started anew as a child process, Ann joins it as an honest player, the
// attack begins, and while it goes on Ann rolls. Each row must show that the server's peak
// memory (VmHWM) grew by less than 50 MB, that Ann's roll was applied, and that the game is
// exactly what her roll alone makes of it: the same as in the row without an attack.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "NetTestSupport.h"
#include "RawPeer.h"
#include "core/GroundDatabase.h"
#include "localisation/IniFile.h"
#include "net/GameClient.h"
#include "net/HostIdentity.h"
#include "net/Invite.h"
#include "net/NetMessage.h"

namespace quillbury::net {
namespace {

using namespace nettest;

constexpr qint64 kMaxGrowthKb = 50 * 1024;

// A field of /proc/PID/status in kB, -1 when it cannot be read.
qint64 StatusKb(qint64 pid, const char* field) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ')[0].toLongLong();
  }
  return -1;
}

int OpenFiles(qint64 pid) {
  return static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                              .entryList(QDir::NoDotAndDotDot | QDir::System)
                              .size());
}

// quillbury-server with two seats played from afar and fixed dice, its user's files in a
// folder of the test's own.
class Server {
 public:
  Server(const QString& home, const QString& save) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
    process_.setProcessEnvironment(env);
    process_.start(
        QStringLiteral(QUILLBURY_SERVER),
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seats"),
         QStringLiteral("remote:Ann,remote:Bob"), QStringLiteral("--seed"), QStringLiteral("17"),
         QStringLiteral("--walk-pace"), QStringLiteral("0"), QStringLiteral("--save"), save});
  }
  ~Server() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  // The invite it printed, for the loopback.
  std::optional<Invite> WaitForInvite() {
    if (!Until(
            [this] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; },
            10000)) {
      return std::nullopt;
    }
    auto invite = ParseInvite(QString::fromUtf8(process_.readLine()));
    if (invite) invite->Host = QStringLiteral("127.0.0.1");
    return invite;
  }
  qint64 Pid() const { return process_.processId(); }
  QString Log() { return QString::fromUtf8(process_.readAllStandardError()); }

 private:
  QProcess process_;
};

// Where the attack is aimed.
struct Target {
  quint16 Port = 0;
  QString Code;
  QString Fingerprint;
  QUrl Url;
};

// One row: what it does to the host, step by step while Ann plays, and what it must have seen.
class Attack {
 public:
  virtual ~Attack() = default;
  virtual void Start(const Target& target) = 0;
  virtual void Pump() {}
  // Ann's roll waits until the attack is under way.
  virtual bool UnderWay() const { return true; }
  virtual void Check() {}
};

// --- the table's rows ---

class NoAttack final : public Attack {
 public:
  void Start(const Target&) override {}
};

// Frames announced larger than any limit, and their bytes sent as fast as they go, from peers
// that never join: one of 256 MiB, and four of 768 MiB at once.
class OversizedFrames final : public Attack {
 public:
  void Start(const Target& target) override {
    for (int i = 0; i < 5; ++i) {
      peers_.push_back(std::make_unique<RawPeer>(target.Port));
      sent_.push_back(0);
      upgraded_.push_back(false);
    }
  }
  void Pump() override {
    const QByteArray chunk(256 * 1024, 'x');
    for (std::size_t i = 0; i < peers_.size(); ++i) {
      RawPeer& peer = *peers_[i];
      if (peer.Closed()) continue;
      if (!upgraded_[i]) {
        if (!peer.Ready()) continue;
        peer.SendUpgrade();
        peer.SendHeader(i == 0 ? 256ull << 20 : 768ull << 20);
        upgraded_[i] = true;
      }
      if (sent_[i] < kMaxSent && peer.Socket().bytesToWrite() < 1024 * 1024) {
        peer.Send(chunk);
        sent_[i] += chunk.size();
      }
    }
  }
  bool UnderWay() const override {
    return std::all_of(upgraded_.begin(), upgraded_.end(), [](bool up) { return up; });
  }
  void Check() override {
    for (std::size_t i = 0; i < peers_.size(); ++i) {
      EXPECT_TRUE(Until([&] { return peers_[i]->Closed(); }, 5000)) << "peer " << i << " let go";
      EXPECT_LT(sent_[i], kMaxSent) << "peer " << i << " was cut off before it sent all";
    }
  }

 private:
  static constexpr qint64 kMaxSent = 64ll << 20;
  std::vector<std::unique_ptr<RawPeer>> peers_;
  std::vector<qint64> sent_;
  std::vector<bool> upgraded_;
};

// Takes Bob's seat with the code, then asks for the whole state again and again and never reads
// what comes; when the host lets it go, it comes back with its token and goes on.
class StateFlood final : public Attack {
 public:
  void Start(const Target& target) override {
    target_ = target;
    Connect();
  }
  void Pump() override {
    if (!peer_) return;
    if (peer_->Closed()) {
      ++drops_;
      Connect();
      return;
    }
    switch (step_) {
      case 0:
        if (!peer_->Ready()) return;
        peer_->SendUpgrade();
        step_ = 1;
        return;
      case 1: {
        const QByteArray& got = peer_->Received();
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (end < 0) return;
        peer_->Skip(end + 4);
        QJsonObject join{{QStringLiteral("name"), QStringLiteral("Bob")}};
        if (token_.isEmpty()) {
          join.insert(QStringLiteral("code"), target_.Code);
        } else {
          join.insert(QStringLiteral("token"), token_);
        }
        peer_->SendText(MakeMessage(QStringLiteral("join"), join).toUtf8());
        step_ = 2;
        return;
      }
      case 2:
        for (const QByteArray& text : peer_->Texts()) {
          const auto message = ReadMessage(QString::fromUtf8(text));
          if (message && message->value(QStringLiteral("type")) == QStringLiteral("welcome")) {
            token_ = message->value(QStringLiteral("token")).toString();
            ++seated_;
            peer_->StopReading();
            step_ = 3;
          }
        }
        return;
      default:
        for (int i = 0; i < 50; ++i) peer_->SendText(kSync);
        asked_ += 50;
    }
  }
  bool UnderWay() const override { return asked_ > 0; }
  void Check() override {
    EXPECT_GE(seated_, 1) << "it did sit down";
    EXPECT_GE(drops_, 1) << "the host let it go";
    std::printf("    [state flood: %d whole-state requests sent, seated %d times, dropped %d]\n",
                asked_, seated_, drops_);
  }

 private:
  void Connect() {
    peer_ = std::make_unique<RawPeer>(target_.Port);
    step_ = 0;
  }
  const QByteArray kSync = MakeMessage(QStringLiteral("sync")).toUtf8();
  Target target_;
  std::unique_ptr<RawPeer> peer_;
  QString token_;
  int step_ = 0, asked_ = 0, seated_ = 0, drops_ = 0;
};

// Guesses the code, four at a time, each on a connection of its own.
class WrongCodes final : public Attack {
 public:
  void Start(const Target& target) override {
    target_ = target;
    for (auto& slot : slots_) slot = Slot{std::make_unique<RawPeer>(target_.Port), 0};
  }
  void Pump() override {
    for (Slot& slot : slots_) {
      RawPeer& peer = *slot.Peer;
      if (slot.Step == 0 && peer.Ready()) {
        peer.SendUpgrade();
        slot.Step = 1;
      } else if (slot.Step == 1 && peer.Received().contains("\r\n\r\n")) {
        peer.Skip(peer.Received().indexOf("\r\n\r\n") + 4);
        // Never the right code: its letters are not even in the invite alphabet.
        peer.SendText(
            MakeMessage(QStringLiteral("join"),
                        {{QStringLiteral("code"), QStringLiteral("WRONG%1").arg(tries_ % 10)},
                         {QStringLiteral("name"), QStringLiteral("Eve")}})
                .toUtf8());
        ++tries_;
        slot.Step = 2;
      } else if (slot.Step == 2) {
        for (const QByteArray& text : peer.Texts()) {
          const auto message = ReadMessage(QString::fromUtf8(text));
          if (!message) continue;
          const QString type = message->value(QStringLiteral("type")).toString();
          if (type == QStringLiteral("welcome")) ++welcomed_;
          if (type == QStringLiteral("refused")) {
            ++refused_;
            if (message->value(QStringLiteral("why")) == QStringLiteral("wait")) ++heldBack_;
            if (message->value(QStringLiteral("why")) == QStringLiteral("cannot join")) {
              ++checked_;
            }
          }
        }
      }
      if (slot.Step == 2 && (peer.Closed() || !peer.Texts().isEmpty())) {
        slot = Slot{std::make_unique<RawPeer>(target_.Port), 0};
      } else if (peer.Closed()) {
        slot = Slot{std::make_unique<RawPeer>(target_.Port), 0};
      }
    }
  }
  bool UnderWay() const override { return tries_ >= 8; }
  void Check() override {
    EXPECT_EQ(welcomed_, 0);
    EXPECT_GE(refused_, 8);
    // Three free guesses, then one check after each wait (1 s, then 2 s, ...): the rest are
    // refused unchecked.
    EXPECT_LE(checked_, 3 + 2) << "codes checked in the few seconds of the attack";
    EXPECT_EQ(heldBack_ + checked_, refused_);
    std::printf("    [wrong codes: %d tries, %d checked, %d refused unchecked]\n", tries_, checked_,
                heldBack_);
  }

 private:
  struct Slot {
    std::unique_ptr<RawPeer> Peer;
    int Step = 0;
  };
  Target target_;
  std::array<Slot, 4> slots_;
  int tries_ = 0, refused_ = 0, checked_ = 0, heldBack_ = 0, welcomed_ = 0;
};

// A hundred connections that say nothing: half never begin TLS, half finish it and stop.
class IdleConnections final : public Attack {
 public:
  void Start(const Target& target) override {
    for (int i = 0; i < 100; ++i)
      peers_.push_back(std::make_unique<RawPeer>(target.Port, i % 2 == 1));
  }
  void Check() override {
    int open = 0;
    for (const auto& peer : peers_) open += peer->Closed() ? 0 : 1;
    EXPECT_LE(open, GameHost::kMaxUnjoined) << "the rest were not let in";
    for (const auto& peer : peers_) EXPECT_TRUE(peer->Received().isEmpty());
    std::printf("    [idle: %d of 100 still open]\n", open);
  }

 private:
  std::vector<std::unique_ptr<RawPeer>> peers_;
};

// Half a frame, then nothing: from Bob's seat, and from fifty peers that have not joined.
class HalfFrames final : public Attack {
 public:
  void Start(const Target& target) override {
    seated_ = std::make_unique<RawPeer>(target.Port);
    code_ = target.Code;
    for (int i = 0; i < 50; ++i) peers_.push_back(std::make_unique<RawPeer>(target.Port));
  }
  void Pump() override {
    if (seatedStep_ == 0 && seated_->Ready()) {
      seated_->SendUpgrade();
      seatedStep_ = 1;
    } else if (seatedStep_ == 1 && seated_->Received().contains("\r\n\r\n")) {
      seated_->Skip(seated_->Received().indexOf("\r\n\r\n") + 4);
      seated_->SendText(
          MakeMessage(QStringLiteral("join"), {{QStringLiteral("code"), code_},
                                               {QStringLiteral("name"), QStringLiteral("Bob")}})
              .toUtf8());
      seatedStep_ = 2;
    } else if (seatedStep_ == 2 && !seated_->Texts().isEmpty()) {
      seated_->SendHeader(1000);
      seated_->Send(QByteArray(500, '{'));
      seatedStep_ = 3;
    }
    for (std::size_t i = 0; i < peers_.size(); ++i) {
      if (sent_.size() <= i) sent_.push_back(false);
      if (sent_[i] || !peers_[i]->Ready()) continue;
      peers_[i]->SendUpgrade();
      peers_[i]->SendHeader(1000);
      peers_[i]->Send(QByteArray(10, '{'));
      sent_[i] = true;
    }
  }
  bool UnderWay() const override { return seatedStep_ == 3; }
  void Check() override {
    int open = 0;
    for (const auto& peer : peers_) open += peer->Closed() ? 0 : 1;
    EXPECT_LE(open, GameHost::kMaxUnjoined);
    std::printf("    [half frames: %d of 50 unjoined still open]\n", open);
  }

 private:
  std::unique_ptr<RawPeer> seated_;
  QString code_;
  int seatedStep_ = 0;
  std::vector<std::unique_ptr<RawPeer>> peers_;
  std::vector<bool> sent_;
};

// A man in the middle without the host's key: he shows a certificate of his own to a player who
// joins with the real invite. The player refuses it and sends him nothing; twenty try.
class WrongCertificate final : public Attack {
 public:
  WrongCertificate() : impostor_(QStringLiteral("impostor"), QWebSocketServer::SecureMode) {}
  void Start(const Target& target) override {
    const auto identity = HostIdentity::Make();
    ASSERT_TRUE(identity.has_value());
    impostor_.setSslConfiguration(identity->ServerConfiguration());
    ASSERT_TRUE(impostor_.listen(QHostAddress::LocalHost));
    QObject::connect(&impostor_, &QWebSocketServer::newConnection, &impostor_,
                     [this] { ++heard_; });
    target_ = target;
    url_ = InviteUrl(
        {QStringLiteral("127.0.0.1"), impostor_.serverPort(), target.Code, target.Fingerprint});
  }
  void Pump() override {
    if (bob_ && bob_->Line().Text == MessageId::NetIdentityMismatch) {
      ++refused_;
      bob_.reset();
    }
    if (!bob_ && tries_ < 20) {
      bob_ = std::make_unique<GameClient>(player_, grounds_);
      bob_->Join(url_, target_.Code, QStringLiteral("Bob"));
      ++tries_;
    }
  }
  bool UnderWay() const override { return refused_ >= 1; }
  void Check() override {
    EXPECT_TRUE(Until(
        [&] {
          Pump();
          return refused_ == 20;
        },
        10000));
    EXPECT_EQ(heard_, 0) << "the impostor heard nothing";
    std::printf("    [wrong certificate: %d of %d joins refused, impostor heard %d]\n", refused_,
                tries_, heard_);
  }

 private:
  QWebSocketServer impostor_;
  SimplePlayer player_;
  const GroundList grounds_ = FreshGrounds(IniFile(AppDir() + "database.dat"));
  std::unique_ptr<GameClient> bob_;
  Target target_;
  QUrl url_;
  int tries_ = 0, refused_ = 0, heard_ = 0;
};

// Plain WebSocket, as an older program or a browser speaks it: fifty connections send the
// request and a join with the right code in clear.
class PlainConnections final : public Attack {
 public:
  void Start(const Target& target) override {
    code_ = target.Code;
    for (int i = 0; i < 50; ++i) peers_.push_back(std::make_unique<RawPeer>(target.Port, false));
    sent_.assign(peers_.size(), false);
  }
  void Pump() override {
    for (std::size_t i = 0; i < peers_.size(); ++i) {
      if (sent_[i] || !peers_[i]->Ready()) continue;
      peers_[i]->SendUpgrade();
      peers_[i]->SendText(
          MakeMessage(QStringLiteral("join"), {{QStringLiteral("code"), code_},
                                               {QStringLiteral("name"), QStringLiteral("Eve")}})
              .toUtf8());
      sent_[i] = true;
    }
  }
  bool UnderWay() const override { return std::count(sent_.begin(), sent_.end(), true) >= 10; }
  void Check() override {
    for (std::size_t i = 0; i < peers_.size(); ++i) {
      EXPECT_TRUE(Until([&] { return peers_[i]->Closed(); }, 5000)) << "peer " << i;
      EXPECT_TRUE(peers_[i]->Received().isEmpty()) << "peer " << i << " got something";
    }
  }

 private:
  QString code_;
  std::vector<std::unique_ptr<RawPeer>> peers_;
  std::vector<bool> sent_;
};

struct Row {
  const char* Name;
  std::function<std::unique_ptr<Attack>()> Make;
};

struct Seen {
  bool Rolled = false;
  QString Final;
  QString Saved;
  qint64 PeakBeforeKb = -1, PeakAfterKb = -1;
  int FilesBefore = -1, FilesPeak = -1;
  qint64 RollMs = -1;
};

QByteArray FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts a server, lets Ann join, starts the attack, rolls for Ann while it goes on, and
// returns what was seen.
Seen Play(const QString& home, const Row& row) {
  Seen seen;
  const auto failures = [] {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  };
  const int failedBefore = failures();
  QTemporaryDir folder;
  const QString save = folder.filePath(QStringLiteral("game.qbgame"));
  Server server(home, save);
  const auto invite = server.WaitForInvite();
  EXPECT_TRUE(invite.has_value()) << server.Log().toStdString();
  if (!invite) return seen;

  const GroundList grounds = FreshGrounds(IniFile(AppDir() + "database.dat"));
  SimplePlayer person;
  GameClient ann(person, grounds);
  bool rolled = false, passed = false;
  QObject::connect(&ann, &GameClient::GameEventReceived, &ann, [&](const GameEvent& e) {
    if (e.Type == EventType::Rolled && e.Player == 0) rolled = true;
    if (rolled && e.Type == EventType::TurnPassed) passed = true;
  });
  ann.Join(InviteUrl(*invite), invite->Code, QStringLiteral("Ann"));
  EXPECT_TRUE(Until([&] { return ann.MayRoll(); }, 10000)) << "Ann joins and may roll";
  const QString before = ann.LastStateText();

  const Target target{invite->Port, invite->Code, invite->Fingerprint, InviteUrl(*invite)};
  seen.PeakBeforeKb = StatusKb(server.Pid(), "VmHWM:");
  seen.FilesBefore = OpenFiles(server.Pid());
  seen.FilesPeak = seen.FilesBefore;
  const std::unique_ptr<Attack> attack = row.Make();
  attack->Start(target);
  QElapsedTimer clock;
  clock.start();
  const auto pump = [&] {
    attack->Pump();
    seen.FilesPeak = std::max(seen.FilesPeak, OpenFiles(server.Pid()));
  };
  // The attack gets going (at most 5 s), then runs half a second more before Ann rolls.
  Until(
      [&] {
        pump();
        return attack->UnderWay();
      },
      5000);
  EXPECT_TRUE(attack->UnderWay());
  Until(
      [&] {
        pump();
        return false;
      },
      500);
  EXPECT_EQ(ann.LastStateText(), before) << "nothing changed the game";
  EXPECT_TRUE(ann.MayRoll()) << "Ann's turn is still hers";
  QElapsedTimer roll;
  roll.start();
  ann.Roll();
  seen.Rolled = Until(
      [&] {
        pump();
        return passed;
      },
      15000);
  seen.RollMs = roll.elapsed();
  // The attack goes on a little after the roll, then is told what it should have seen.
  Until(
      [&] {
        pump();
        return clock.elapsed() > 2000;
      },
      2000);
  attack->Check();
  seen.Final = ann.LastStateText();
  // The host's own copy, as it saved it after the move.
  Until(
      [&] {
        pump();
        return QString::fromUtf8(FileText(save)) == seen.Final;
      },
      5000);
  seen.Saved = QString::fromUtf8(FileText(save));
  seen.PeakAfterKb = StatusKb(server.Pid(), "VmHWM:");
  if (failures() > failedBefore) std::printf("%s", server.Log().toLocal8Bit().constData());
  return seen;
}

TEST(HostilePeers, NoneCostsTheServerMemoryOrStopsAnHonestRoll) {
  QTemporaryDir home;
  const Row kRows[] = {
      {"no attack", [] { return std::make_unique<NoAttack>(); }},
      {"oversized frames before joining", [] { return std::make_unique<OversizedFrames>(); }},
      {"a seated peer floods whole-state requests without reading",
       [] { return std::make_unique<StateFlood>(); }},
      {"wrong codes in a loop", [] { return std::make_unique<WrongCodes>(); }},
      {"a hundred idle connections", [] { return std::make_unique<IdleConnections>(); }},
      {"stalled half-frames", [] { return std::make_unique<HalfFrames>(); }},
      {"a wrong certificate", [] { return std::make_unique<WrongCertificate>(); }},
      {"plain connections", [] { return std::make_unique<PlainConnections>(); }},
  };
  QString expected;
  std::printf("    %-58s %9s %9s %7s %7s\n", "row", "HWM kB", "growth", "files", "roll ms");
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.Name);
    const Seen seen = Play(home.path(), row);
    std::printf("    %-58s %9lld %9lld %3d-%-3d %7lld\n", row.Name,
                static_cast<long long>(seen.PeakAfterKb),
                static_cast<long long>(seen.PeakAfterKb - seen.PeakBeforeKb), seen.FilesBefore,
                seen.FilesPeak, static_cast<long long>(seen.RollMs));
    std::fflush(stdout);
    EXPECT_TRUE(seen.Rolled) << "Ann's roll was applied";
    ASSERT_GT(seen.PeakBeforeKb, 0);
    EXPECT_LT(seen.PeakAfterKb - seen.PeakBeforeKb, kMaxGrowthKb);
    EXPECT_LE(seen.FilesPeak, seen.FilesBefore + GameHost::kMaxUnjoined + 4)
        << "connections beyond the host's count are not kept";
    EXPECT_EQ(seen.Saved, seen.Final) << "the host's game is the one Ann sees";
    if (expected.isEmpty()) {
      expected = seen.Final;
      ASSERT_FALSE(expected.isEmpty());
    } else {
      EXPECT_EQ(seen.Final, expected) << "the game is what Ann's roll alone made of it";
    }
  }
}

}  // namespace
}  // namespace quillbury::net

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
