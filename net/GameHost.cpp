#include "net/GameHost.h"

#include <QRandomGenerator>
#include <QWebSocket>

#include "core/GameRoutines.h"
#include "net/Invite.h"
#include "net/NetMessage.h"
#include "persistence/GameFile.h"

namespace quillbury::net {
namespace {

// A peer that keeps sending what cannot be applied is let go.
constexpr int kStrikesBeforeDisconnect = 5;
constexpr int kTokenLength = 24;

QString RandomCode(int length) {
  QString code;
  for (int i = 0; i < length; ++i) {
    code += QLatin1Char(kInviteLetters[QRandomGenerator::system()->bounded(
        static_cast<int>(sizeof kInviteLetters) - 1)]);
  }
  return code;
}

}  // namespace

void RemoteSeat::TakeTurn(GameRules& rules) {
  if (standIn_) classic_->TakeTurn(rules);
}

bool RemoteSeat::WantsToBuy(const GameState& game, int player, int ground) {
  const auto answer = host_.Ask(player_, {{QStringLiteral("question"), QStringLiteral("buy")},
                                          {QStringLiteral("ground"), ground}});
  return answer ? answer->toBool() : classic_->WantsToBuy(game, player, ground);
}

bool RemoteSeat::WantsToBribe(const GameState& game, int player) {
  const auto answer = host_.Ask(player_, {{QStringLiteral("question"), QStringLiteral("bribe")}});
  return answer ? answer->toBool() : classic_->WantsToBribe(game, player);
}

NumberAnswer RemoteSeat::ChooseNumber(NumberQuestion question, const GameState& game, int player,
                                      std::optional<std::int32_t> suggested) {
  QJsonObject ask{{QStringLiteral("question"), QStringLiteral("number")},
                  {QStringLiteral("which"), static_cast<int>(question)}};
  if (suggested) ask.insert(QStringLiteral("suggested"), *suggested);
  const auto answer = host_.Ask(player_, ask);
  if (!answer) return classic_->ChooseNumber(question, game, player, suggested);
  if (!answer->isObject()) return NumberAnswer::Nothing();
  const QJsonObject a = answer->toObject();
  const int given = a.value(QStringLiteral("given")).toInt(0);
  if (given == static_cast<int>(NumberAnswer::Kind::Number)) {
    return NumberAnswer::Of(a.value(QStringLiteral("value")).toInt(0));
  }
  if (given == static_cast<int>(NumberAnswer::Kind::NotANumber)) {
    return {NumberAnswer::Kind::NotANumber, 0};
  }
  return NumberAnswer::Nothing();
}

GameHost::GameHost(GameRules& rules, QObject* parent)
    : QObject(parent),
      rules_(rules),
      server_(QStringLiteral("Quillbury"), QWebSocketServer::NonSecureMode),
      code_(RandomCode(kInviteCodeLength)) {
  rules_.AddListener(*this);
  connect(&server_, &QWebSocketServer::newConnection, this, &GameHost::Accept);
  // Our own listener, so that every connection sends its small messages at once: with Nagle's
  // delay a question could wait for the acknowledgement of the message before it.
  clock_.start();
  server_.setHandshakeTimeout(kHandshakeMs);
  connect(&tcp_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
      // Connections that have not joined are counted before anything of theirs is read.
      const qint64 now = clock_.elapsed();
      std::erase_if(handshakes_, [now](qint64 began) { return now - began > kHandshakeMs; });
      if (closed_ || Unjoined() >= kMaxUnjoined) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      handshakes_.push_back(now);
      socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      server_.handleConnection(socket);
    }
  });
  connectionTimer_.setInterval(1000);
  connect(&connectionTimer_, &QTimer::timeout, this, &GameHost::CheckConnections);
  connectionTimer_.start();
  offerTimer_.setSingleShot(true);
  // Never before the time the host was shown counting down.
  offerTimer_.setTimerType(Qt::PreciseTimer);
  connect(&offerTimer_, &QTimer::timeout, this, [this] {
    if (waitingFor_ >= 0) emit StandInOfferReady(waitingFor_);
  });
  // The screen's line under the board follows all of these.
  connect(this, &GameHost::SeatJoined, this, [this](int seat, const QString& name) {
    joinedSeats_ |= 1u << seat;
    Notify(SessionNoticeType::PlayerJoined, name.toStdString());
  });
  connect(this, &GameHost::WaitingChanged, this, [this] { Notify(SessionNoticeType::Changed); });
  connect(this, &GameHost::StandInOfferReady, this, [this] { Notify(SessionNoticeType::Changed); });
  connect(this, &GameHost::SeatConnectionChanged, this,
          [this] { Notify(SessionNoticeType::Changed); });
}

void GameHost::Notify(SessionNoticeType type, const std::string& text) {
  if (listener_ == nullptr) return;
  SessionNotice notice;
  notice.Type = type;
  notice.Text = text;
  listener_->OnSessionNotice(notice);
}

QString GameHost::Invite() const { return InviteText({LocalAddress(), Port(), code_}); }

SessionLine GameHost::Line() const {
  SessionLine line;
  const GameState& game = rules_.State();
  const int waiting = WaitingFor();
  if (waiting < 0) {
    // Between waits: who the computer stands in for, else the invite to pass on.
    for (int p = 0; p < game.PlayerCount(); ++p) {
      if (StandIn(p)) line = {MessageId::NetStandIn, {PlayerNameOf(game, p), {}}};
    }
    if (!line.Text) line = {MessageId::NetInvite, {Invite().toStdString(), {}}};
    return line;
  }
  const std::string name = PlayerNameOf(game, waiting);
  const bool offered = StandInOffered(waiting);
  if ((joinedSeats_ & (1u << waiting)) == 0 && !SeatTaken(waiting)) {
    line = {MessageId::NetWaitingToJoin, {name, Invite().toStdString()}};
  } else if (offered) {
    line = {SeatTaken(waiting) ? MessageId::NetOfferStandIn : MessageId::NetConnectionGone,
            {name, {}}};
  } else {
    const qint64 left = (OfferAfterMs() - WaitedMs() + 999) / 1000;
    line = {MessageId::NetWaitingFor, {name, std::to_string(std::max<qint64>(left, 0))}};
  }
  if (offered) line.StandInFor = waiting;
  return line;
}

GameHost::~GameHost() {
  Close();
  rules_.RemoveListener(*this);
  for (int p = 0; p < kMaxPlayers; ++p) {
    if (seats_[static_cast<std::size_t>(p)]) rules_.SetPlayerSeat(p, nullptr);
  }
}

bool GameHost::Listen(quint16 port, QString* why) {
  if (tcp_.listen(QHostAddress::Any, port)) return true;
  if (why != nullptr) *why = tcp_.errorString();
  return false;
}

quint16 GameHost::Port() const { return tcp_.serverPort(); }

RemoteSeat* GameHost::SeatOf(int player) const {
  if (player < 0 || player >= kMaxPlayers) return nullptr;
  return seats_[static_cast<std::size_t>(player)].get();
}

void GameHost::OpenSeat(int player) {
  if (player < 0 || player >= kMaxPlayers) return;
  auto& seat = seats_[static_cast<std::size_t>(player)];
  if (!seat) seat = std::make_unique<RemoteSeat>(*this, player);
  rules_.SetPlayerSeat(player, seat.get());
}

bool GameHost::IsNetworkSeat(int player) const { return SeatOf(player) != nullptr; }

bool GameHost::SeatTaken(int player) const {
  return player >= 0 && player < kMaxPlayers &&
         seatSockets_[static_cast<std::size_t>(player)] != nullptr;
}

void GameHost::SetStandIn(int player, bool standIn) {
  RemoteSeat* seat = SeatOf(player);
  if (seat == nullptr || seat->StandsIn() == standIn) return;
  seat->SetStandsIn(standIn);
  Broadcast(MakeMessage(QStringLiteral("stand-in"),
                        {{QStringLiteral("player"), player}, {QStringLiteral("on"), standIn}}));
  if (standIn && pending_ != nullptr && pending_->Player == player) {
    // The computer answers the question now; an answer that still comes is refused.
    pending_->Answer.reset();
    pending_->Loop->quit();
  }
  // Its player is told again when the seat is his once more.
  if (!standIn) toldTurn_ = ~std::uint64_t{0};
  UpdateWaiting();
  Notify(SessionNoticeType::Changed);
}

bool GameHost::StandIn(int player) const {
  const RemoteSeat* seat = SeatOf(player);
  return seat != nullptr && seat->StandsIn();
}

bool GameHost::StandInOffered(int player) const {
  if (!PlayedFromAfar(player)) return false;
  return !SeatTaken(player) || (waitingFor_ == player && WaitedMs() >= offerAfterMs_);
}

QString GameHost::AddressOf(const QWebSocket& socket) {
  // An IPv4 peer on a dual-stack socket is one address, however it is written.
  const QHostAddress address = socket.peerAddress();
  bool v4 = false;
  const quint32 ip = address.toIPv4Address(&v4);
  return v4 ? QHostAddress(ip).toString() : address.toString();
}

bool GameHost::CodeCheckAllowed(const QString& address) {
  const auto it = guesses_.find(address);
  if (it == guesses_.end() || clock_.elapsed() >= it->second.WaitUntilMs) return true;
  ++it->second.Refused;
  TellRefusals(address, it->second);
  return false;
}

void GameHost::WrongCode(const QString& address) {
  const qint64 now = clock_.elapsed();
  // The addresses kept are bounded: those no longer held back go first.
  if (guesses_.size() >= kMaxGuessers) {
    std::erase_if(guesses_, [now](const auto& g) { return g.second.WaitUntilMs <= now; });
    if (guesses_.size() >= kMaxGuessers) guesses_.clear();
  }
  Guesses& g = guesses_[address];
  ++g.Wrong;
  ++g.Refused;
  if (g.Wrong >= kFreeGuesses) {
    // From the third wrong code on, the next check waits 1 s, then 2 s, ... up to 5 minutes.
    const int doublings = std::min(g.Wrong - kFreeGuesses, 9);
    g.WaitUntilMs = now + std::min<qint64>(qint64{1000} << doublings, kLongestWaitMs);
  }
  TellRefusals(address, g);
}

void GameHost::TellRefusals(const QString& address, Guesses& g) {
  // Once a minute per address, not once per guess.
  const qint64 now = clock_.elapsed();
  if (g.ToldMs >= 0 && now - g.ToldMs < 60000) return;
  g.ToldMs = now;
  if (listener_ == nullptr) return;
  SessionNotice notice;
  notice.Type = SessionNoticeType::Refused;
  notice.Text = address.toStdString();
  notice.Count = g.Refused;
  listener_->OnSessionNotice(notice);
}

int GameHost::Unjoined() const {
  int count = static_cast<int>(handshakes_.size());
  for (const auto& [socket, peer] : peers_) count += peer.Seat < 0 ? 1 : 0;
  return count;
}

void GameHost::SetDeadAfter(int ms) {
  deadAfterMs_ = ms;
  connectionTimer_.setInterval(std::max(1, std::min(1000, ms / 3)));
}

void GameHost::CheckConnections() {
  const qint64 now = clock_.elapsed();
  std::vector<QWebSocket*> gone;
  for (auto& [socket, peer] : peers_) {
    if ((peer.Seat < 0 && now - peer.ConnectedMs > joinWithinMs_) ||
        now - peer.SeenMs > deadAfterMs_) {
      gone.push_back(socket);
    } else if (now - peer.SeenMs > deadAfterMs_ / 3) {
      socket->ping();
    }
  }
  for (QWebSocket* socket : gone) socket->abort();
}

void GameHost::UpdateWaiting() {
  int now = -1;
  if (closed_) {
    now = -1;
  } else if (pending_ != nullptr) {
    now = pending_->Player;
  } else {
    const GameState& game = rules_.State();
    const int current = game.CurrentPlayer;
    if (rules_.RollAllowed() && PlayedFromAfar(current) && current < game.PlayerCount() &&
        game.Players[static_cast<std::size_t>(current)].Playing) {
      now = current;
    }
  }
  if (now == waitingFor_) return;
  waitingFor_ = now;
  waitClock_.start();
  offerTimer_.stop();
  if (now >= 0) offerTimer_.start(offerAfterMs_);
  emit WaitingChanged(now);
  if (now >= 0 && !SeatTaken(now)) emit StandInOfferReady(now);
}

void GameHost::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  Broadcast(MakeMessage(QStringLiteral("paused"), {{QStringLiteral("on"), paused}}));
}

void GameHost::Close() {
  if (closed_) return;
  closed_ = true;
  Broadcast(MakeMessage(QStringLiteral("closing"), {{QStringLiteral("state"), StateText()}}));
  for (auto& [socket, peer] : peers_) {
    socket->disconnect(this);
    socket->flush();
    socket->close();
    socket->deleteLater();
  }
  peers_.clear();
  seatSockets_.fill(nullptr);
  tcp_.close();
  // A question still waiting is answered by the computer; nobody can answer it any more.
  if (pending_ != nullptr) pending_->Loop->quit();
  UpdateWaiting();
}

void GameHost::Accept() {
  while (QWebSocket* socket = server_.nextPendingConnection()) {
    if (!handshakes_.empty()) handshakes_.erase(handshakes_.begin());
    if (closed_) {
      socket->close();
      socket->deleteLater();
      continue;
    }
    // A message too large is refused before it is buffered.
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    const qint64 now = clock_.elapsed();
    peers_[socket] = Peer{socket, -1, 0, now, now, {}};
    connect(socket, &QWebSocket::pong, this, [this, socket] {
      const auto it = peers_.find(socket);
      if (it != peers_.end()) it->second.SeenMs = clock_.elapsed();
    });
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& text) { Receive(socket, text); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray&) {
      Refuse(socket, QStringLiteral("binary message"));
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { Dropped(socket); });
  }
}

void GameHost::Dropped(QWebSocket* socket) {
  const auto it = peers_.find(socket);
  if (it == peers_.end()) return;
  const int seat = it->second.Seat;
  peers_.erase(it);
  socket->deleteLater();
  if (seat < 0) return;
  if (seatSockets_[static_cast<std::size_t>(seat)] != socket) return;
  // The seat stays his, and a question waiting for him waits for his return or the host.
  seatSockets_[static_cast<std::size_t>(seat)] = nullptr;
  emit SeatConnectionChanged(seat, false);
  if (waitingFor_ == seat) emit StandInOfferReady(seat);
}

void GameHost::Refuse(QWebSocket* socket, const QString& why) {
  ++refused_;
  auto it = peers_.find(socket);
  if (it == peers_.end()) return;
  socket->sendTextMessage(MakeMessage(QStringLiteral("refused"), {{QStringLiteral("why"), why}}));
  if (++it->second.Strikes >= kStrikesBeforeDisconnect) socket->close();
}

void GameHost::Join(QWebSocket* socket, Peer& peer, const QJsonObject& message) {
  if (peer.Seat >= 0) return Refuse(socket, QStringLiteral("already seated"));
  // The name is shown on the host's screen and may end up in a saved game.
  if (message.value(QStringLiteral("name")).toString().toUtf8().size() >
      static_cast<qsizetype>(kMaxGameTextBytes)) {
    return Refuse(socket, QStringLiteral("name too long"));
  }
  const QString token = message.value(QStringLiteral("token")).toString();
  int seat = -1;
  if (!token.isEmpty()) {
    // A token is never held back: friends behind one router share an address.
    for (int p = 0; p < kMaxPlayers; ++p) {
      if (tokens_[static_cast<std::size_t>(p)] == token && !SeatTaken(p)) seat = p;
    }
  } else {
    const QString address = AddressOf(*socket);
    if (!CodeCheckAllowed(address)) return Refuse(socket, QStringLiteral("wait"));
    if (message.value(QStringLiteral("code")).toString() == code_) {
      guesses_.erase(address);
      for (int p = 0; p < kMaxPlayers && seat < 0; ++p) {
        if (IsNetworkSeat(p) && tokens_[static_cast<std::size_t>(p)].isEmpty()) seat = p;
      }
    } else {
      WrongCode(address);
    }
  }
  // A wrong code and a full game look alike from outside.
  if (seat < 0) return Refuse(socket, QStringLiteral("cannot join"));
  peer.Seat = seat;
  seatSockets_[static_cast<std::size_t>(seat)] = socket;
  QString& seatToken = tokens_[static_cast<std::size_t>(seat)];
  if (seatToken.isEmpty()) seatToken = RandomCode(kTokenLength);
  heldState_[static_cast<std::size_t>(seat)] = rules_.State();
  bytesSent_ += socket->sendTextMessage(
      MakeMessage(QStringLiteral("welcome"), {{QStringLiteral("seat"), seat},
                                              {QStringLiteral("token"), seatToken},
                                              {QStringLiteral("paused"), paused_},
                                              {QStringLiteral("advice"), adviceAllowed_},
                                              {QStringLiteral("state"), StateText()}}));
  emit SeatJoined(seat, message.value(QStringLiteral("name")).toString());
  emit SeatConnectionChanged(seat, true);
  // A returning player takes his seat back and gets the question he left unanswered.
  SetStandIn(seat, false);
  if (pending_ != nullptr && pending_->Player == seat) Send(seat, pending_->Message);
  toldTurn_ = ~std::uint64_t{0};
}

void GameHost::Receive(QWebSocket* socket, const QString& text) {
  QString why;
  const auto message = ReadMessage(text, &why);
  const auto known = peers_.find(socket);
  if (known != peers_.end()) known->second.SeenMs = clock_.elapsed();
  if (!message && why == QLatin1String(kOtherVersion) && known != peers_.end() &&
      known->second.Seat < 0) {
    // Another version of the program cannot join this game: it is told so and let go.
    Refuse(socket, why);
    socket->close();
    return;
  }
  if (!message) return Refuse(socket, why);
  Peer& peer = peers_[socket];
  const QString type = message->value(QStringLiteral("type")).toString();
  if (type == QStringLiteral("join")) return Join(socket, peer, *message);
  if (peer.Seat < 0) return Refuse(socket, QStringLiteral("not seated"));
  if (type == QStringLiteral("sync")) {
    // An honest program that lost track asks once; one that keeps asking costs the host a
    // whole state each time.
    const qint64 now = clock_.elapsed();
    std::erase_if(peer.StateAsked, [now](qint64 at) { return now - at > 60000; });
    if (static_cast<int>(peer.StateAsked.size()) >= kStateRequestsPerMinute) {
      return Refuse(socket, QStringLiteral("too many state requests"));
    }
    peer.StateAsked.push_back(now);
    // The joined program lost track of the state: the whole text again.
    heldState_[static_cast<std::size_t>(peer.Seat)] = rules_.State();
    Send(peer.Seat, MakeMessage(QStringLiteral("state"), {{QStringLiteral("state"), StateText()}}));
    return;
  }
  static const QStringList kSeatMessages = {QStringLiteral("answer"), QStringLiteral("roll"),
                                            QStringLiteral("action")};
  if (!kSeatMessages.contains(type)) return Refuse(socket, QStringLiteral("unknown message"));
  // He is there again: the seat is his (a late answer to a question taken over stays refused).
  SetStandIn(peer.Seat, false);
  if (type == QStringLiteral("answer")) {
    if (pending_ == nullptr || peer.Seat != pending_->Player ||
        message->value(QStringLiteral("id")).toInt(-1) != pending_->Id) {
      return Refuse(socket, QStringLiteral("no such question"));
    }
    pending_->Answer = message->value(QStringLiteral("value"));
    pending_->Loop->quit();
    return;
  }
  // While the host's window outside the game is open, the game waits for everybody.
  if (paused_ && type != QStringLiteral("answer")) return Refuse(socket, QStringLiteral("paused"));
  if (type == QStringLiteral("roll")) {
    if (rules_.State().CurrentPlayer != peer.Seat || !rules_.RollAllowed() || pending_ != nullptr) {
      return Refuse(socket, QStringLiteral("not your turn"));
    }
    // Run after this message's handling: a roll or an action may wait for answers that come
    // over the same connection, which does not deliver while one of its messages is handled.
    const int seat = peer.Seat;
    QTimer::singleShot(0, this, [this, seat] {
      if (rules_.State().CurrentPlayer == seat && rules_.RollAllowed()) rules_.Roll();
    });
    return;
  }
  // A finance action, for the player's own turn between moves; its numbers are asked back.
  const auto action =
      MoneyActionNamed(message->value(QStringLiteral("action")).toString().toStdString());
  if (!action) return Refuse(socket, QStringLiteral("unknown action"));
  if (rules_.State().CurrentPlayer != peer.Seat || !rules_.ActionsAllowed() ||
      !rules_.RollAllowed() || pending_ != nullptr) {
    return Refuse(socket, QStringLiteral("not your turn"));
  }
  const MoneyAction run = *action;
  const int seat = peer.Seat;
  QTimer::singleShot(0, this, [this, run, seat] {
    // Still his turn: nothing else may have run in between, but a game may have been replaced.
    if (rules_.State().CurrentPlayer == seat && rules_.RollAllowed()) rules_.Act(run);
  });
}

std::optional<QJsonValue> GameHost::Ask(int player, QJsonObject question) {
  if (closed_ || !PlayedFromAfar(player) || pending_ != nullptr) return std::nullopt;
  QEventLoop loop;
  PendingAsk pending;
  pending.Player = player;
  pending.Id = ++nextAsk_;
  pending.Loop = &loop;
  question.insert(QStringLiteral("id"), pending.Id);
  pending.Message = MakeMessage(QStringLiteral("ask"), question);
  pending_ = &pending;
  Send(player, pending.Message);
  UpdateWaiting();
  if (answerTimeoutMs_ >= 0) QTimer::singleShot(answerTimeoutMs_, &loop, &QEventLoop::quit);
  loop.exec();
  pending_ = nullptr;
  UpdateWaiting();
  return pending.Answer;
}

bool GameHost::Confirm(int player, const QString& text) {
  return Ask(player, {{QStringLiteral("question"), QStringLiteral("confirm")},
                      {QStringLiteral("text"), text}})
      .has_value();
}

void GameHost::Tell(int player, const QString& text) {
  if (PlayedFromAfar(player)) {
    Send(player, MakeMessage(QStringLiteral("message"), {{QStringLiteral("text"), text}}));
  }
}

void RemoteSeat::Refused(Refusal why, const GameState&, int, int ground) {
  // The reason goes to the player's own screen, as a person at the host's screen is told.
  host_.Tell(player_, QString::fromStdString(
                          RefusalText(why, ground, host_.Rules().Settings().LanguageFile)));
}

void GameHost::ShowToAll(const QString& text, int except) {
  Broadcast(MakeMessage(QStringLiteral("message"), {{QStringLiteral("text"), text}}), except);
}

void GameHost::Poll() {
  UpdateWaiting();
  const int current = rules_.State().CurrentPlayer;
  const std::uint64_t turn = rules_.Take().Turn;
  if (closed_ || !rules_.RollAllowed() || !SeatTaken(current) || StandIn(current) ||
      turn == toldTurn_) {
    return;
  }
  toldTurn_ = turn;
  Send(current, MakeMessage(QStringLiteral("turn"), {{QStringLiteral("player"), current}}));
}

QString GameHost::StateText() const {
  return QString::fromStdString(BuildGameText(rules_.State()));
}

void GameHost::Send(int seat, const QString& message) {
  QWebSocket* socket = seatSockets_[static_cast<std::size_t>(seat)];
  // A connection closing from the other side is dropped once its end arrives.
  if (socket != nullptr && socket->state() == QAbstractSocket::ConnectedState) {
    bytesSent_ += socket->sendTextMessage(message);
    // A peer that reads nothing is let go rather than buffered for: his seat waits as for any
    // drop. Aborted after this call, as the caller may be going through the seats.
    if (socket->bytesToWrite() > kMaxUnsentBytes) {
      QTimer::singleShot(0, socket, [socket] { socket->abort(); });
    }
  }
}

void GameHost::Broadcast(const QString& message, int except) {
  for (int p = 0; p < kMaxPlayers; ++p) {
    if (p != except) Send(p, message);
  }
}

void GameHost::OnGameEvent(const GameEvent& event) {
  const QJsonObject fields = EventToJson(event);
  // The joined programs apply no rule themselves: every event that changed the game carries
  // the numbers it changed (and a fingerprint of them all), or the whole state when more than
  // numbers differ, so their copy is what these rules made of it.
  const GameState& now = rules_.State();
  QString whole, check;
  for (int p = 0; p < kMaxPlayers; ++p) {
    if (!SeatTaken(p)) continue;
    QJsonObject message = fields;
    GameState& held = heldState_[static_cast<std::size_t>(p)];
    if (!(held == now)) {
      if (const auto change = ChangeBetween(held, now)) {
        if (!change->empty()) {
          if (check.isEmpty()) check = FingerprintText(NumbersFingerprint(now));
          message.insert(QStringLiteral("change"), ChangeToJson(*change));
          message.insert(QStringLiteral("check"), check);
        }
      } else {
        if (whole.isEmpty()) whole = StateText();
        message.insert(QStringLiteral("state"), whole);
      }
      held = now;
    }
    Send(p, MakeMessage(QStringLiteral("event"), message));
  }
  UpdateWaiting();
}

}  // namespace quillbury::net
