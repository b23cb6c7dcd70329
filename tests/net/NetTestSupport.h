// What the network tests share: a started game held by a host on the loopback, with its identity
// in a folder of the tests' own, and the players who join it.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslError>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "core/ComputerPlayers.h"
#include "core/GameRules.h"
#include "core/GroundDatabase.h"
#include "localisation/IniFile.h"
#include "net/GameHost.h"
#include "net/HostIdentity.h"
#include "net/Invite.h"
#include "tests/Until.h"

// gtest shows a QString as its text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace quillbury::net::nettest {

inline std::string AppDir() { return std::string(QUILLBURY_TEST_DATA) + "/core/data/"; }

// A player who buys what he can afford, never bribes and never uses the finance actions.
class SimplePlayer final : public Seat {
 public:
  bool WantsToBuy(const GameState&, int, int) override { return true; }
  bool WantsToBribe(const GameState&, int) override { return false; }
  NumberAnswer ChooseNumber(NumberQuestion, const GameState&, int,
                            std::optional<std::int32_t>) override {
    return NumberAnswer::Nothing();
  }
};

// The hosts of these tests keep their identity in a folder of their own, made once for all of
// them, never in the user's data folder.
inline QString IdentityFolder() {
  static QTemporaryDir folder;
  return folder.path();
}

inline const HostIdentity& TestIdentity() {
  static const auto identity = HostIdentity::LoadOrMake(IdentityFolder());
  return *identity;
}

// A WebSocket of a test's own, for a peer that speaks the protocol by hand: it trusts whatever
// certificate the host shows (GameClient checks it against the invite).
inline void TrustAnyHost(QWebSocket& socket) {
  QObject::connect(&socket, &QWebSocket::sslErrors, &socket,
                   [&socket](const QList<QSslError>&) { socket.ignoreSslErrors(); });
}

using quillbury::testing::Until;

inline NewGameChoice Choice() {
  NewGameChoice choice;
  choice.PlayerCount = 3;
  choice.Seats[0] = {"Ann", 400000, false};
  choice.Seats[1] = {"Bob", 400000, false};
  choice.Seats[2] = {"Cid", 400000, true};
  return choice;
}

// A started game held by a host listening on a free port of the loopback.
struct HostedGame {
  explicit HostedGame(unsigned seed, const NewGameChoice& choice = Choice(),
                      GameDialogs* shown = nullptr)
      : random(seed), rules(shown != nullptr ? *shown : dialogs, random, computers) {
    rules.Settings().AppDir = AppDir();
    rules.StartNewGame(choice);
    host = std::make_unique<GameHost>(rules);
    host->SetIdentityFolder(IdentityFolder());
    listening = host->Listen(0);
    invite =
        Invite{QStringLiteral("127.0.0.1"), host->Port(), host->InviteCode(), host->Fingerprint()};
    url = InviteUrl(invite);
    address = url.adjusted(QUrl::RemoveFragment);
  }
  const GroundList grounds = FreshGrounds(IniFile(AppDir() + "database.dat"));
  SilentDialogs dialogs;
  SeededRandom random;
  ComputerPlayers computers;
  GameRules rules;
  std::unique_ptr<GameHost> host;
  bool listening = false;
  Invite invite;
  QUrl url;      // as a joining program is given it, with the fingerprint
  QUrl address;  // wss://127.0.0.1:PORT
};

}  // namespace quillbury::net::nettest
