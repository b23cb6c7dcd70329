#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <QWebSocketServer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/ComputerPlayers.h"
#include "core/GameRules.h"
#include "core/PlayedGame.h"
#include "net/PlayerText.h"

class QSslSocket;
class QWebSocket;

namespace quillbury::net {

class GameHost;

// A TCP listener that hands each new connection's descriptor on before anything is read from it.
class DescriptorServer final : public QTcpServer {
 public:
  std::function<void(qintptr descriptor)> Incoming;

 protected:
  void incomingConnection(qintptr descriptor) override { Incoming(descriptor); }
};

// A seat played from another computer: every question goes to that player's program, and the
// host waits for the answer as it waits for a person at its own screen. Only while the host lets
// the classic computer stand in does it decide, and a question it takes over is answered as the
// classic computer would.
class RemoteSeat final : public Seat {
 public:
  RemoteSeat(GameHost& host, int player) : host_(host), player_(player) {}
  bool WantsToBuy(const GameState& game, int player, int ground) override;
  bool WantsToBribe(const GameState& game, int player) override;
  NumberAnswer ChooseNumber(NumberQuestion question, const GameState& game, int player,
                            std::optional<std::int32_t> suggested) override;
  // While the classic computer stands in, it plays the turn; otherwise the player rolls himself.
  void TakeTurn(GameRules& rules) override;
  // The reason goes to the player's screen.
  void Refused(Refusal why, const GameState& game, int player, int ground) override;
  bool PlayedHere() const override { return standIn_; }
  // The classic computer plays the seat until it is given back.
  bool StandsIn() const { return standIn_; }
  void SetStandsIn(bool on) { standIn_ = on; }

 private:
  GameHost& host_;
  int player_;
  bool standIn_ = false;
  // The stand-in for a player who is away: the classic computer.
  std::unique_ptr<Seat> classic_ = MakeComputerSeat(ComputerLevel::Classic, 0, 0);
};

// Holds a game for players at other computers. The host's rules are the only ones: the joined
// programs get the state and the events, and send only the decisions of their own seat. Only
// who knows the invite code joins; each seat gets a token to come back with. Every connection is
// TLS 1.2 or newer with the host's own certificate (HostIdentity), whose fingerprint the invite
// carries; a connection that does not begin with a TLS handshake is closed without a word.
class GameHost final : public QObject, public GameListener, public GameSession {
  Q_OBJECT

 public:
  // How long the host waits for a player before it offers to let the computer play his seat.
  static constexpr int kOfferStandInMs = 30000;
  // What a connection may cost the host: its unfinished handshakes and connections that have not
  // joined, how long each may take, what may wait unsent to one peer, and how often one may
  // ask for the whole state.
  static constexpr int kMaxUnjoined = 16;
  static constexpr int kHandshakeMs = 10000;
  static constexpr int kJoinWithinMs = 30000;
  static constexpr qint64 kMaxUnsentBytes = 1024 * 1024;
  static constexpr int kStateRequestsPerMinute = 3;
  // A connection that answers no ping for this long is dead; pings go out a third as often.
  static constexpr int kDeadAfterMs = 45000;
  // Wrong invite codes from one address: after this many, its checks wait, doubling up to 5
  // minutes; so many addresses are remembered.
  static constexpr int kFreeGuesses = 3;
  static constexpr qint64 kLongestWaitMs = 5 * 60 * 1000;
  static constexpr std::size_t kMaxGuessers = 4096;
  // How long a message about a computer's move stays on every screen before the rules go on:
  // nobody presses OK for it in a network game.
  static constexpr int kComputerPaceMs = 2000;

  explicit GameHost(GameRules& rules, QObject* parent = nullptr);
  // Tells every joined program that the host has gone, as Close() does.
  ~GameHost() override;

  // Where Listen() finds the host's identity, or makes it the first time: the user's data folder
  // unless set (tests and benchmarks keep theirs in a temporary folder).
  void SetIdentityFolder(const QString& folder) { identityFolder_ = folder; }
  // Listens on port (0: any free one) with the host's identity. False with the reason when it
  // cannot.
  bool Listen(quint16 port, QString* why = nullptr);
  quint16 Port() const;
  QString InviteCode() const { return code_; }
  // The fingerprint of the host's certificate, once listening.
  QString Fingerprint() const { return fingerprint_; }
  // The invite to pass on: this computer's address, the port, the code and the fingerprint.
  QString Invite() const;
  const GameRules& Rules() const { return rules_; }
  // The player is played from another computer from now on.
  void OpenSeat(int player);
  // Whether the players may ask for hints and the review of their decisions; each joined
  // program is told when it joins.
  void SetAdviceAllowed(bool allowed) { adviceAllowed_ = allowed; }
  bool IsNetworkSeat(int player) const;
  // Somebody is connected to the seat.
  bool SeatTaken(int player) const;
  // The seat's own player decides: a network seat the computer does not stand in for.
  bool PlayedFromAfar(int player) const { return IsNetworkSeat(player) && !StandIn(player); }

  // The host's choice to let the classic computer play a network seat (its player dropped or
  // stops answering); a question waiting for him is answered by the computer at once. False
  // gives the seat back; it is also given back when its player returns.
  void SetStandIn(int player, bool standIn);
  bool StandIn(int player) const;

  // The network player whose answer or roll the game waits for, -1 when none, and for how long.
  // Follows every question and Poll().
  int WaitingFor() const { return waitingFor_; }
  // A question waits for its answer: the rules are inside a move.
  bool Asking() const { return pending_ != nullptr; }
  qint64 WaitedMs() const { return waitingFor_ >= 0 ? waitClock_.elapsed() : 0; }
  void SetOfferAfter(int ms) { offerAfterMs_ = ms; }
  int OfferAfterMs() const { return offerAfterMs_; }
  // The host may let the computer stand in for the player: the game waited for him at least
  // the offer time, or his connection is gone.
  bool StandInOffered(int player) const;

  // Tells every joined program that the host has paused the game (a window outside the game's
  // flow is open), or that it goes on.
  void SetPaused(bool paused) override;
  bool Paused() const { return paused_; }
  // Tells every joined program that the host quits, with the state as it stands, and closes.
  void Close();
  // Gives the players' seats back to the rules and follows them no more; the rules may then go
  // before this host does.
  void LeaveRules();

  // Bytes of messages sent to all joined programs so far, and the bytes that left for all
  // connections with TLS's records around them.
  qint64 BytesSent() const { return bytesSent_; }
  qint64 WireBytesSent() const { return wireBytes_; }
  // Tells a joined player that it is his turn to roll; the host's loop calls this between ticks.
  void Poll() override;

  // --- the session as the host's screen shows it ---
  // Whom the game waits for and for how long, whom the computer plays for, else the invite.
  SessionLine Line() const override;
  void LetComputerPlay(int player) override { SetStandIn(player, true); }
  void SetSessionListener(SessionListener* listener) override { listener_ = listener; }
  // How long a question waits before the computer answers it; below zero (the default) it waits
  // until the player answers or the host lets the computer stand in. For scripts and tests.
  void SetAnswerTimeout(int ms) { answerTimeoutMs_ = ms; }
  int RefusedMessages() const { return refused_; }
  // For tests: how long a connection's handshakes may take, how long it may stay without
  // joining, and after how long without a word a connection is dead.
  void SetHandshakeWithin(int ms);
  void SetJoinWithin(int ms) { joinWithinMs_ = ms; }
  void SetDeadAfter(int ms);

  // Sends the question to the player's program and waits for its answer, also across a drop and
  // rejoin; empty when the computer is to answer it (stand-in, timeout, host closed).
  std::optional<QJsonValue> Ask(int player, QJsonObject question);
  // Shows a message on the player's screen and waits until he confirms it, as a question.
  bool Confirm(int player, const QString& text);
  // Shows a message on the screen of a player who plays from afar.
  void Tell(int player, const QString& text);
  // Shows a message on every joined screen but the one of except.
  void ShowToAll(const QString& text, int except = -1);
  // Lets the rules wait the pace of a computer's message while the event loop runs on: answers
  // and connections are served, but no roll or money action is let into the rules meanwhile.
  void Pace();
  bool Pacing() const override { return paceLoop_ != nullptr; }
  // For tests: a shorter pace.
  void SetPace(int ms) { paceMs_ = ms; }
  // A chat line from the host's screen, held to the limits every player's lines are held to;
  // a refusal comes to the host's screen as a notice.
  void Chat(const std::string& text) override;
  // The seat the host's screen chats as: its first person who plays there; -1 when none.
  int HostPlayer() const;
  // A chat message seen this often within the chat window is a flood, each one a strike.
  static constexpr int kChatFlood = 4 * kChatLinesPerWindow;

  void OnGameEvent(const GameEvent& event) override;

 signals:
  void SeatJoined(int player, const QString& name);
  void SeatConnectionChanged(int player, bool connected);
  void WaitingChanged(int player);
  // The offer time for the player the game waits for has passed, or his connection is gone.
  void StandInOfferReady(int player);

 private:
  struct Peer {
    QWebSocket* Socket = nullptr;
    int Seat = -1;
    int Strikes = 0;
    qint64 SeenMs = 0;               // the last word or pong, on clock_
    qint64 ConnectedMs = 0;          // on clock_
    std::vector<qint64> StateAsked;  // when it asked for the whole state, on clock_
    std::vector<qint64> ChatTried;   // when it sent chat lines, refused or not, on clock_
  };
  struct PendingAsk {
    int Player = -1;
    QString Message;  // as sent, to send again when the player rejoins
    int Id = 0;
    QEventLoop* Loop = nullptr;
    std::optional<QJsonValue> Answer;
  };
  // A new connection: counted, then its TLS handshake, then its WebSocket handshake.
  void Incoming(qintptr descriptor);
  void Accept();
  void Dropped(QWebSocket* socket);
  void Receive(QWebSocket* socket, const QString& text);
  void Join(QWebSocket* socket, Peer& peer, const QJsonObject& message);
  void Refuse(QWebSocket* socket, const QString& why);
  void Send(int seat, const QString& message);
  // Runs a roll or money action of the seat's player after this message's handling, once the
  // rules wait for nothing (a question, a pace), and only while it is still his turn to roll.
  void RunOnHisTurn(int seat, const std::function<void()>& run, int delayMs = 0);
  void Broadcast(const QString& message, int except = -1);
  struct Guesses {
    int Wrong = 0;
    int Refused = 0;
    qint64 WaitUntilMs = 0;  // on clock_
    qint64 ToldMs = -1;      // when the host's screen was last told of this address
  };
  static QString AddressOf(const QWebSocket& socket);
  // False, counting a refusal, while the address must wait after its wrong codes.
  bool CodeCheckAllowed(const QString& address);
  void WrongCode(const QString& address);
  void TellRefusals(const QString& address, Guesses& g);
  void UpdateWaiting();
  // Drops connections that never joined in time and those that answer nothing; pings the rest.
  void CheckConnections();
  int Unjoined() const;
  void Notify(SessionNoticeType type, const std::string& text = {}, int player = -1);
  // Sends the player's chat line to every screen; the reason when it is refused.
  std::optional<MessageId> SendChat(int player, const QString& text);
  QString StateText() const;
  RemoteSeat* SeatOf(int player) const;

  GameRules& rules_;
  DescriptorServer tcp_;
  QWebSocketServer server_;
  QString identityFolder_;
  QSslConfiguration tls_;
  QString fingerprint_;
  QString code_;
  std::map<QWebSocket*, Peer> peers_;
  std::array<std::unique_ptr<RemoteSeat>, kMaxPlayers> seats_;
  std::array<QString, kMaxPlayers> tokens_;
  std::array<QWebSocket*, kMaxPlayers> seatSockets_{};
  int answerTimeoutMs_ = -1;
  int offerAfterMs_ = kOfferStandInMs;
  int refused_ = 0;
  qint64 bytesSent_ = 0;
  qint64 wireBytes_ = 0;
  int nextAsk_ = 0;
  PendingAsk* pending_ = nullptr;
  QEventLoop* paceLoop_ = nullptr;
  int paceMs_ = kComputerPaceMs;
  int waitingFor_ = -1;
  QElapsedTimer waitClock_;
  QTimer offerTimer_;
  bool paused_ = false;
  bool closed_ = false;
  bool leftRules_ = false;
  bool adviceAllowed_ = false;
  std::array<GameState, kMaxPlayers> heldState_;  // the game as each seat holds it
  std::uint64_t toldTurn_ = ~std::uint64_t{0};
  unsigned joinedSeats_ = 0;  // the seats whose player has joined, by bit
  QElapsedTimer clock_;
  QTimer connectionTimer_;
  // The connections whose TLS or WebSocket handshake is not finished, and when each began (on
  // clock_); Secure once TLS is.
  struct Handshake {
    QSslSocket* Socket = nullptr;
    qint64 BeganMs = 0;
    bool Secure = false;
  };
  std::map<const QObject*, Handshake> handshakes_;
  int handshakeMs_ = kHandshakeMs;
  int joinWithinMs_ = kJoinWithinMs;
  std::map<QString, Guesses> guesses_;  // by address
  int deadAfterMs_ = kDeadAfterMs;
  SessionListener* listener_ = nullptr;
  std::map<int, std::vector<qint64>> chatSent_;  // by player: when his lines went, on clock_
};

}  // namespace quillbury::net
