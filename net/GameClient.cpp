#include "net/GameClient.h"

#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>

#include "core/GameRoutines.h"
#include "net/HostIdentity.h"
#include "net/NetMessage.h"
#include "net/PlayerText.h"
#include "persistence/GameFile.h"

namespace quillbury::net {

GameClient::GameClient(Seat& decider, GroundList freshGrounds, QObject* parent)
    : QObject(parent), decider_(decider), freshGrounds_(std::move(freshGrounds)) {
  // Until the host's game comes: a board without players.
  state_.Grounds = freshGrounds_;
  // A message too large is refused before it is buffered.
  socket_.setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
  socket_.setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
  connect(&socket_, &QWebSocket::pong, this, [this] { heard_.start(); });
  connect(&aliveTimer_, &QTimer::timeout, this, [this] {
    if (socket_.state() != QAbstractSocket::ConnectedState) return;
    if (heard_.elapsed() > deadAfterMs_) {
      socket_.abort();
    } else if (heard_.elapsed() > deadAfterMs_ / 3) {
      socket_.ping();
    }
  });
  SetDeadAfter(kDeadAfterMs);
  connect(&socket_, &QWebSocket::textMessageReceived, this, &GameClient::Receive);
  connect(&socket_, &QWebSocket::disconnected, this, [this] {
    if (hostLeft_) return;
    if (wrongHost_) {
      emit IdentityMismatch();
      End(MessageId::NetIdentityMismatch);
      return;
    }
    emit Disconnected();
    End(Joined() ? MessageId::NetConnectionLost : MessageId::NetJoinRefused);
  });
  // No certificate authority vouches for a host: its certificate is its own, made on its
  // machine. With none to check against, every certificate comes with errors, and the only one
  // whose errors are ignored is the one whose digest the invite names.
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setProtocol(QSsl::TlsV1_2OrLater);
  tls.setCaCertificates({});
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  socket_.setSslConfiguration(tls);
  connect(&socket_, &QWebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
    bool named = !errors.isEmpty() && !fingerprint_.isEmpty();
    for (const QSslError& error : errors) {
      named = named && FingerprintOf(error.certificate()) == fingerprint_;
    }
    if (named) {
      hostTrusted_ = true;
      socket_.ignoreSslErrors();
    } else {
      // Not the invite's host: the handshake ends here, and nothing of ours went out.
      wrongHost_ = true;
      socket_.abort();
    }
  });
  connect(&socket_, &QWebSocket::connected, this, [this] {
    // Connected only through the errors ignored above, so only to the invite's host.
    if (!hostTrusted_) {
      wrongHost_ = true;
      socket_.abort();
      return;
    }
    QJsonObject join{{QStringLiteral("name"), name_}};
    if (token_.isEmpty()) {
      join.insert(QStringLiteral("code"), code_);
    } else {
      join.insert(QStringLiteral("token"), token_);
    }
    socket_.sendTextMessage(MakeMessage(QStringLiteral("join"), join));
  });
}

void GameClient::SetDeadAfter(int ms) {
  deadAfterMs_ = ms;
  aliveTimer_.start(std::max(1, std::min(1000, ms / 3)));
}

void GameClient::Join(const QUrl& url, const QString& code, const QString& name,
                      const QString& token) {
  code_ = code;
  name_ = name;
  token_ = token;
  url_ = url.adjusted(QUrl::RemoveFragment);
  fingerprint_ = url.fragment().toUpper();
  if (token_.isEmpty() && tokens_ != nullptr) {
    token_ = tokens_->Find(url.host(), static_cast<quint16>(url.port()), code);
  }
  seat_ = -1;
  hostLeft_ = false;
  hostTrusted_ = false;
  wrongHost_ = false;
  confirmId_ = -1;
  ended_.reset();
  heard_.start();
  if (url_.scheme() != QStringLiteral("wss") || !IsFingerprint(fingerprint_)) {
    // An invite of an older version: it cannot tell this program whom to trust.
    End(MessageId::NetOldInvite);
    return;
  }
  socket_.open(url_);
}

void GameClient::Roll() {
  myTurn_ = false;
  socket_.sendTextMessage(MakeMessage(QStringLiteral("roll")));
}

void GameClient::Chat(const std::string& text) {
  if (!Chats()) return;
  socket_.sendTextMessage(MakeMessage(QStringLiteral("chat"),
                                      {{QStringLiteral("text"), QString::fromStdString(text)}}));
}

void GameClient::Act(const QString& action) {
  socket_.sendTextMessage(
      MakeMessage(QStringLiteral("action"), {{QStringLiteral("action"), action}}));
}

bool GameClient::Confirm() {
  if (confirmId_ < 0) return false;
  Reply(confirmId_, true);
  confirmId_ = -1;
  return true;
}

void GameClient::Reply(const QJsonValue& id, const QJsonValue& value) {
  socket_.sendTextMessage(MakeMessage(
      QStringLiteral("answer"), {{QStringLiteral("id"), id}, {QStringLiteral("value"), value}}));
}

void GameClient::AddListener(GameListener& listener, EventMask mask) {
  listeners_.emplace_back(&listener, mask);
}

void GameClient::RemoveListener(GameListener& listener) {
  std::erase_if(listeners_, [&listener](const auto& l) { return l.first == &listener; });
}

void GameClient::Notify(SessionNoticeType type, const std::string& text, int player) {
  if (session_ == nullptr) return;
  SessionNotice notice;
  notice.Type = type;
  notice.Text = text;
  notice.Player = player == -2 ? state_.CurrentPlayer : player;
  if (ended_) notice.Why = *ended_;
  session_->OnSessionNotice(notice);
}

void GameClient::End(MessageId why) {
  if (ended_) return;
  ended_ = why;
  myTurn_ = false;
  Notify(SessionNoticeType::Ended);
}

SessionLine GameClient::Line() const {
  if (ended_) return {*ended_, {}};
  if (!Joined()) return {MessageId::NetJoining, {}};
  if (hostPaused_) return {MessageId::NetHostPaused, {}};
  const GameState& game = State();
  if (game.CurrentPlayer != seat_) {
    return {MessageId::NetTheirTurn, {SessionNameOf(game, game.CurrentPlayer, language_), {}}};
  }
  return {};
}

std::optional<GameState> GameClient::GameToSave() const {
  // The host's game as it last stood is a complete saved game: its moves so far.
  if (!haveState_) return std::nullopt;
  return state_;
}

QString GameClient::LastStateText() const {
  if (textStale_) {
    stateText_ = QString::fromStdString(BuildGameText(state_));
    textStale_ = false;
  }
  return stateText_;
}

bool GameClient::TakeState(const QString& text) {
  // The host's state is a saved game; one that does not read is ignored, the last one kept.
  auto game = ParseGameText(text.toStdString(), freshGrounds_);
  if (!game) return false;
  state_ = std::move(*game);
  stateText_ = text;
  textStale_ = false;
  haveState_ = true;
  emit StateChanged();
  return true;
}

bool GameClient::TakeChange(const QJsonObject& message) {
  const auto change = ChangeFromJson(message.value(QStringLiteral("change")));
  GameState next = state_;
  if (!haveState_ || !change || !ApplyChange(next, *change) ||
      FingerprintText(NumbersFingerprint(next)) != message.value(QStringLiteral("check"))) {
    return false;
  }
  state_ = std::move(next);
  textStale_ = true;
  emit StateChanged();
  return true;
}

void GameClient::Tell(const GameEvent& event) {
  finished_.Follow(event, state_);
  if (event.Type == EventType::TurnPassed) myTurn_ = false;
  // By index: a listener may leave while it is told.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    if ((listeners_[i].second & MaskOf(event.Type)) != 0) listeners_[i].first->OnGameEvent(event);
  }
}

void GameClient::TakeEvent(const QJsonObject& message) {
  // Every event that changed the host's game carries the change (or the whole state), so this
  // copy is always what the host's rules made of it. A change that does not lead to the host's
  // numbers means this program lost track: it asks for the whole state, which comes as a
  // message of its own.
  bool kept = true;
  if (message.contains(QStringLiteral("state"))) {
    kept = TakeState(message.value(QStringLiteral("state")).toString());
  } else if (message.contains(QStringLiteral("change"))) {
    kept = TakeChange(message);
  }
  if (!kept) socket_.sendTextMessage(MakeMessage(QStringLiteral("sync")));
  const auto event = EventFromJson(message);
  if (!event) return;
  QPointer<GameClient> self(this);
  Tell(*event);
  if (!self) return;
  emit GameEventReceived(*event);
  emit EventReceived(message.value(QStringLiteral("event")).toString());
}

void GameClient::Answer(const QJsonObject& ask) {
  const QString question = ask.value(QStringLiteral("question")).toString();
  const QJsonValue id = ask.value(QStringLiteral("id"));
  if (question == QStringLiteral("confirm")) {
    confirmId_ = id.toInt(-1);
    const QString text = ask.value(QStringLiteral("text")).toString();
    emit MessageShown(text, true);
    if (dialogs_ != nullptr) {
      // Confirmed as a person at a shared screen presses OK; this program may be gone by then.
      QPointer<GameClient> self(this);
      dialogs_->ShowMessage(text.toStdString());
      if (self) Confirm();
    } else if (autoConfirm_) {
      Confirm();
    }
    return;
  }
  QJsonValue value;
  if (question == QStringLiteral("buy")) {
    value = decider_.WantsToBuy(state_, seat_, ask.value(QStringLiteral("ground")).toInt());
  } else if (question == QStringLiteral("bribe")) {
    value = decider_.WantsToBribe(state_, seat_);
  } else {
    const int which = ask.value(QStringLiteral("which")).toInt(-1);
    // A question this program does not know stays unanswered rather than guessed at.
    if (question != QStringLiteral("number") || which < 0 ||
        which > static_cast<int>(NumberQuestion::BuildingsToSell)) {
      return;
    }
    std::optional<std::int32_t> suggested;
    if (ask.contains(QStringLiteral("suggested"))) {
      suggested = ask.value(QStringLiteral("suggested")).toInt();
    }
    const NumberAnswer a =
        decider_.ChooseNumber(static_cast<NumberQuestion>(which), state_, seat_, suggested);
    value = QJsonObject{{QStringLiteral("given"), static_cast<int>(a.Given)},
                        {QStringLiteral("value"), a.Value}};
  }
  Reply(id, value);
}

void GameClient::Receive(const QString& text) {
  heard_.start();
  QString why;
  const auto message = ReadMessage(text, &why);
  if (!message) {
    // A host of another version cannot be played with: say so rather than wait.
    if (why == QLatin1String(kOtherVersion)) {
      End(MessageId::NetOtherVersion);
      hostLeft_ = true;
      socket_.close();
    }
    return;
  }
  const QString type = message->value(QStringLiteral("type")).toString();
  if (type == QStringLiteral("welcome")) {
    seat_ = message->value(QStringLiteral("seat")).toInt(-1);
    token_ = message->value(QStringLiteral("token")).toString();
    if (tokens_ != nullptr && seat_ >= 0 && !code_.isEmpty()) {
      tokens_->Keep(url_.host(), static_cast<quint16>(url_.port()), code_, token_);
    }
    TakeState(message->value(QStringLiteral("state")).toString());
    // A host that says nothing allows nothing.
    adviceAllowed_ = message->value(QStringLiteral("advice")).toBool(false);
    const bool paused = message->value(QStringLiteral("paused")).toBool();
    if (paused != hostPaused_) {
      hostPaused_ = paused;
      emit HostPaused(paused);
    }
    emit Welcomed();
    // The host's game is on this screen now, as a loaded one would be.
    GameEvent joined;
    joined.Type = EventType::GameLoaded;
    joined.Player = state_.CurrentPlayer;
    QPointer<GameClient> self(this);
    Tell(joined);
    if (!self) return;
    // The seat may carry the host's name for it rather than the one typed: he is told which.
    Notify(SessionNoticeType::Seated, SessionNameOf(state_, seat_, language_), seat_);
    Notify(SessionNoticeType::Changed);
  } else if (type == QStringLiteral("event")) {
    TakeEvent(*message);
  } else if (type == QStringLiteral("turn")) {
    if (message->value(QStringLiteral("player")).toInt(-1) == seat_) {
      myTurn_ = true;
      emit MyTurn();
      Notify(SessionNoticeType::Changed);
    }
  } else if (type == QStringLiteral("ask")) {
    // Answered after this message's handling: a person's dialog waits in its own loop, and
    // the connection delivers nothing more while one of its messages is being handled.
    QTimer::singleShot(0, this, [this, ask = *message] { Answer(ask); });
  } else if (type == QStringLiteral("state")) {
    TakeState(message->value(QStringLiteral("state")).toString());
  } else if (type == QStringLiteral("message")) {
    const QString told = message->value(QStringLiteral("text")).toString();
    emit MessageShown(told, false);
    Notify(SessionNoticeType::Told, told.toStdString());
  } else if (type == QStringLiteral("paused")) {
    hostPaused_ = message->value(QStringLiteral("on")).toBool();
    emit HostPaused(hostPaused_);
    Notify(SessionNoticeType::Changed);
  } else if (type == QStringLiteral("stand-in")) {
    emit StandInChanged(message->value(QStringLiteral("player")).toInt(-1),
                        message->value(QStringLiteral("on")).toBool());
  } else if (type == QStringLiteral("closing")) {
    TakeState(message->value(QStringLiteral("state")).toString());
    hostLeft_ = true;
    emit HostLeft();
    End(MessageId::NetHostLeft);
  } else if (type == QStringLiteral("chat")) {
    // The host checked the line; a host of another make is not trusted to have.
    const int player = message->value(QStringLiteral("player")).toInt(-2);
    QString line;
    if (player < -1 || player >= state_.PlayerCount() ||
        CleanChat(message->value(QStringLiteral("text")).toString(), &line) != ChatVerdict::Fine) {
      return;
    }
    emit ChatReceived(player, line);
    Notify(SessionNoticeType::Chat, line.toStdString(), player);
  } else if (type == QStringLiteral("chat-refused")) {
    const MessageId why =
        message->value(QStringLiteral("why")).toString() == QStringLiteral("too long")
            ? MessageId::ChatTooLong
            : MessageId::ChatTooFast;
    emit ChatRefused(why);
    if (session_ != nullptr) {
      SessionNotice notice;
      notice.Type = SessionNoticeType::ChatRefused;
      notice.Why = why;
      session_->OnSessionNotice(notice);
    }
  } else if (type == QStringLiteral("refused")) {
    ++refusals_;
    if (seat_ < 0) {
      emit JoinRefused();
      End(message->value(QStringLiteral("why")).toString() == QStringLiteral("bad name")
              ? MessageId::NetNameRefused
              : MessageId::NetJoinRefused);
    }
  }
}

}  // namespace quillbury::net
