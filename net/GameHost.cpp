#include "net/GameHost.h"

#include <QDebug>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QWebSocket>

#include "core/GameRoutines.h"
#include "net/HostIdentity.h"
#include "net/Invite.h"
#include "net/NetMessage.h"
#include "persistence/GameFile.h"

namespace quillbury::net {
namespace {

// A peer that keeps sending what cannot be applied is let go.
constexpr int kStrikesBeforeDisconnect = 5;
constexpr int kTokenLength = 24;
// The first byte of every TLS handshake (a handshake record).
constexpr char kTlsHandshakeRecord = 0x16;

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
  identityFolder_ = HostIdentity::DefaultFolder();
  connect(&server_, &QWebSocketServer::newConnection, this, &GameHost::Accept);
  clock_.start();
  server_.setHandshakeTimeout(kHandshakeMs);
  // Our own listener: every connection is counted before anything of it is read, is TLS with
  // the host's certificate, and sends its small messages at once.
  tcp_.Incoming = [this](qintptr descriptor) { Incoming(descriptor); };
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
    Notify(SessionNoticeType::PlayerJoined, name.toStdString(), seat);
  });
  connect(this, &GameHost::WaitingChanged, this, [this] { Notify(SessionNoticeType::Changed); });
  connect(this, &GameHost::StandInOfferReady, this, [this] { Notify(SessionNoticeType::Changed); });
  connect(this, &GameHost::SeatConnectionChanged, this,
          [this] { Notify(SessionNoticeType::Changed); });
}

void GameHost::Notify(SessionNoticeType type, const std::string& text, int player) {
  if (listener_ == nullptr) return;
  SessionNotice notice;
  notice.Type = type;
  notice.Text = text;
  notice.Player = player;
  listener_->OnSessionNotice(notice);
}

QString GameHost::Invite() const {
  return InviteText({LocalAddress(), Port(), code_, fingerprint_});
}

SessionLine GameHost::Line() const {
  SessionLine line;
  const GameState& game = rules_.State();
  const IniFile* language = rules_.Settings().LanguageFile;
  const int waiting = WaitingFor();
  if (waiting < 0) {
    // Between waits: who the computer stands in for, else the invite to pass on.
    for (int p = 0; p < game.PlayerCount(); ++p) {
      if (StandIn(p)) line = {MessageId::NetStandIn, {SessionNameOf(game, p, language), {}}};
    }
    if (!line.Text) line = {MessageId::NetInvite, {Invite().toStdString(), {}}};
    return line;
  }
  const std::string name = SessionNameOf(game, waiting, language);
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
  // The listener's connections tell this host nothing more, and outlive the listener until the
  // WebSockets around them, whose deletion Close() queued, are gone.
  const QList<QSslSocket*> sockets = tcp_.findChildren<QSslSocket*>(Qt::FindDirectChildrenOnly);
  for (QSslSocket* socket : sockets) {
    socket->disconnect(this);
    socket->setParent(nullptr);
    socket->deleteLater();
  }
  LeaveRules();
}

void GameHost::LeaveRules() {
  if (leftRules_) return;
  leftRules_ = true;
  rules_.RemoveListener(*this);
  for (int p = 0; p < kMaxPlayers; ++p) {
    if (seats_[static_cast<std::size_t>(p)]) rules_.SetPlayerSeat(p, nullptr);
  }
}

bool GameHost::Listen(quint16 port, QString* why) {
  if (!QSslSocket::supportsSsl()) {
    if (why != nullptr) *why = QStringLiteral("TLS is not available (Qt's OpenSSL backend)");
    return false;
  }
  QString problem;
  const auto identity = HostIdentity::LoadOrMake(identityFolder_, &problem);
  if (!identity) {
    if (why != nullptr) *why = problem;
    return false;
  }
  // A new identity that could not be kept serves this game; the next one has another invite.
  if (!identity->Kept()) qWarning().noquote() << problem;
  tls_ = identity->ServerConfiguration();
  fingerprint_ = identity->Fingerprint();
  if (tcp_.listen(QHostAddress::Any, port)) return true;
  if (why != nullptr) *why = tcp_.errorString();
  return false;
}

void GameHost::Incoming(qintptr descriptor) {
  // Connections that have not joined are counted before anything of theirs is read.
  if (closed_ || Unjoined() >= kMaxUnjoined) {
    QTcpSocket refused;
    if (refused.setSocketDescriptor(descriptor)) refused.abort();
    return;
  }
  // A child of the listener, as QTcpServer's own connections are.
  auto* socket = new QSslSocket(&tcp_);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    QTcpSocket refused;
    if (refused.setSocketDescriptor(descriptor)) refused.abort();
    return;
  }
  // Without Nagle's delay: a question could otherwise wait for the acknowledgement of the
  // message before it.
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket->setSslConfiguration(tls_);
  handshakes_[socket] = Handshake{socket, clock_.elapsed(), false};
  connect(socket, &QObject::destroyed, this, [this](QObject* gone) { handshakes_.erase(gone); });
  connect(socket, &QSslSocket::encryptedBytesWritten, this,
          [this](qint64 bytes) { wireBytes_ += bytes; });
  // Until TLS is up the connection is the host's to end; then the WebSocket server's.
  auto tlsPhase = std::make_shared<std::vector<QMetaObject::Connection>>();
  const auto drop = [socket] {
    socket->abort();
    socket->deleteLater();
  };
  tlsPhase->push_back(connect(socket, &QSslSocket::readyRead, this, [socket, drop] {
    if (socket->mode() != QSslSocket::UnencryptedMode) return;
    char first = 0;
    if (socket->peek(&first, 1) != 1) return;
    // A plain connection (an older program, a browser, a port scan) gets nothing from the host,
    // not even an alert.
    if (first != kTlsHandshakeRecord) return drop();
    socket->startServerEncryption();
  }));
  tlsPhase->push_back(connect(socket, &QAbstractSocket::errorOccurred, this, drop));
  tlsPhase->push_back(connect(socket, &QAbstractSocket::disconnected, this, drop));
  tlsPhase->push_back(connect(socket, &QSslSocket::encrypted, this, [this, socket, tlsPhase] {
    for (const QMetaObject::Connection& c : *tlsPhase) disconnect(c);
    const auto it = handshakes_.find(socket);
    if (it != handshakes_.end()) it->second.Secure = true;
    server_.handleConnection(socket);
  }));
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

void GameHost::SetHandshakeWithin(int ms) {
  handshakeMs_ = ms;
  server_.setHandshakeTimeout(ms);
  connectionTimer_.setInterval(std::max(1, std::min(connectionTimer_.interval(), ms / 3)));
}

void GameHost::SetDeadAfter(int ms) {
  deadAfterMs_ = ms;
  connectionTimer_.setInterval(std::max(1, std::min(1000, ms / 3)));
}

void GameHost::CheckConnections() {
  const qint64 now = clock_.elapsed();
  // Both handshakes together have the handshake time; a connection that takes longer is let go
  // and no longer counted.
  std::vector<Handshake> late;
  for (const auto& [key, handshake] : handshakes_) {
    if (now - handshake.BeganMs > handshakeMs_) late.push_back(handshake);
  }
  for (const Handshake& handshake : late) {
    handshakes_.erase(handshake.Socket);
    handshake.Socket->abort();
    // In the WebSocket handshake the WebSocket server deletes it once it is closed.
    if (!handshake.Secure) handshake.Socket->deleteLater();
  }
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
  for (const auto& [key, handshake] : handshakes_) handshake.Socket->abort();
  handshakes_.clear();
  // A question still waiting is answered by the computer; nobody can answer it any more.
  if (pending_ != nullptr) pending_->Loop->quit();
  if (paceLoop_ != nullptr) paceLoop_->quit();
  UpdateWaiting();
}

void GameHost::Accept() {
  while (QWebSocket* socket = server_.nextPendingConnection()) {
    // Its handshakes are over: it counts as a connection that has not joined from now on.
    std::erase_if(handshakes_, [socket](const auto& h) {
      return h.second.Secure && h.second.Socket->peerPort() == socket->peerPort() &&
             h.second.Socket->peerAddress() == socket->peerAddress();
    });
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
  // The name is shown on every screen and may end up in a saved game. The joining program's
  // dialog checks it by the same rules, so only a program of another make sends a bad one.
  const QString name = AcceptedName(message.value(QStringLiteral("name")).toString());
  if (name.isEmpty()) return Refuse(socket, QStringLiteral("bad name"));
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
  // A seat the host left without a name takes the name of the player who joins it; a named
  // seat keeps its name, also when its player comes back under another.
  if (QString::fromStdString(PlayerNameOf(rules_.State(), seat)).trimmed().isEmpty() &&
      seat < rules_.State().PlayerCount()) {
    rules_.NamePlayer(seat, name.toStdString());
    for (int p = 0; p < kMaxPlayers; ++p) {
      if (p == seat || !SeatTaken(p)) continue;
      heldState_[static_cast<std::size_t>(p)] = rules_.State();
      Send(p, MakeMessage(QStringLiteral("state"), {{QStringLiteral("state"), StateText()}}));
    }
  }
  heldState_[static_cast<std::size_t>(seat)] = rules_.State();
  bytesSent_ += socket->sendTextMessage(
      MakeMessage(QStringLiteral("welcome"), {{QStringLiteral("seat"), seat},
                                              {QStringLiteral("token"), seatToken},
                                              {QStringLiteral("paused"), paused_},
                                              {QStringLiteral("advice"), adviceAllowed_},
                                              {QStringLiteral("state"), StateText()}}));
  emit SeatJoined(seat, name);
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
  if (type == QStringLiteral("chat")) {
    // A line too many or too long is a player's slip and is answered politely; a stream of
    // them is not.
    const qint64 now = clock_.elapsed();
    std::erase_if(peer.ChatTried, [now](qint64 at) { return now - at > kChatWindowMs; });
    if (static_cast<int>(peer.ChatTried.size()) >= kChatFlood) {
      return Refuse(socket, QStringLiteral("chat flood"));
    }
    peer.ChatTried.push_back(now);
    if (const auto refusal =
            SendChat(peer.Seat, message->value(QStringLiteral("text")).toString())) {
      Send(peer.Seat, MakeMessage(QStringLiteral("chat-refused"),
                                  {{QStringLiteral("why"), *refusal == MessageId::ChatTooLong
                                                               ? QStringLiteral("too long")
                                                               : QStringLiteral("too fast")}}));
    }
    return;
  }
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
    if (rules_.State().CurrentPlayer != peer.Seat || !rules_.RollAllowed() || pending_ != nullptr ||
        Pacing()) {
      return Refuse(socket, QStringLiteral("not your turn"));
    }
    // Run after this message's handling: a roll or an action may wait for answers that come
    // over the same connection, which does not deliver while one of its messages is handled.
    RunOnHisTurn(peer.Seat, [this] { rules_.Roll(); });
    return;
  }
  // A finance action, for the player's own turn between moves; its numbers are asked back.
  const auto action =
      MoneyActionNamed(message->value(QStringLiteral("action")).toString().toStdString());
  if (!action) return Refuse(socket, QStringLiteral("unknown action"));
  if (rules_.State().CurrentPlayer != peer.Seat || !rules_.ActionsAllowed() ||
      !rules_.RollAllowed() || pending_ != nullptr || Pacing()) {
    return Refuse(socket, QStringLiteral("not your turn"));
  }
  const MoneyAction run = *action;
  RunOnHisTurn(peer.Seat, [this, run] { rules_.Act(run); });
}

void GameHost::RunOnHisTurn(int seat, const std::function<void()>& run, int delayMs) {
  QTimer::singleShot(delayMs, this, [this, seat, run] {
    // Still his turn: a game may have been replaced in between.
    if (closed_ || rules_.State().CurrentPlayer != seat || !rules_.RollAllowed()) return;
    // Never into rules that wait inside a move: they would run it twice over.
    if (pending_ != nullptr || Pacing()) return RunOnHisTurn(seat, run, 10);
    run();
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

void GameHost::Pace() {
  if (closed_ || Pacing() || paceMs_ <= 0) return;
  QEventLoop loop;
  paceLoop_ = &loop;
  // At least the pace: a coarse timer, Qt's choice from 2 s on, may end it 5% early.
  QTimer::singleShot(paceMs_, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  // The window may close and destroy the host from inside the pace (leaving the game).
  const QPointer<GameHost> alive(this);
  loop.exec();
  if (alive) paceLoop_ = nullptr;
}

int GameHost::HostPlayer() const {
  const GameState& game = rules_.State();
  for (int p = 0; p < game.PlayerCount(); ++p) {
    if (!IsNetworkSeat(p) && !game.Players[static_cast<std::size_t>(p)].CPU) return p;
  }
  return -1;
}

void GameHost::Chat(const std::string& text) {
  if (closed_) return;
  if (const auto refusal = SendChat(HostPlayer(), QString::fromStdString(text))) {
    if (listener_ == nullptr) return;
    SessionNotice notice;
    notice.Type = SessionNoticeType::ChatRefused;
    notice.Why = *refusal;
    listener_->OnSessionNotice(notice);
  }
}

std::optional<MessageId> GameHost::SendChat(int player, const QString& text) {
  QString line;
  const ChatVerdict verdict = CleanChat(text, &line);
  if (verdict == ChatVerdict::TooLong) return MessageId::ChatTooLong;
  // A blank line says nothing and goes nowhere.
  if (verdict == ChatVerdict::Empty) return std::nullopt;
  const qint64 now = clock_.elapsed();
  std::vector<qint64>& sent = chatSent_[player];
  std::erase_if(sent, [now](qint64 at) { return now - at > kChatWindowMs; });
  if (static_cast<int>(sent.size()) >= kChatLinesPerWindow) return MessageId::ChatTooFast;
  sent.push_back(now);
  Broadcast(MakeMessage(QStringLiteral("chat"),
                        {{QStringLiteral("player"), player}, {QStringLiteral("text"), line}}));
  Notify(SessionNoticeType::Chat, line.toStdString(), player);
  return std::nullopt;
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
