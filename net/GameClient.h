#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <utility>
#include <vector>

#include "core/GameDialogs.h"
#include "core/GameEvent.h"
#include "core/GameState.h"
#include "core/MoneyAction.h"
#include "core/PlayedGame.h"
#include "core/Seat.h"
#include "net/SeatTokens.h"

namespace quillbury::net {

// A program that joined a game held elsewhere: the game on its screen. It keeps the state the
// host sends with every event, answers the host's questions for its own seat through a local
// seat (a person's dialogs, or a script), and sends its player's roll and money actions.
class GameClient final : public QObject, public PlayedGame {
  Q_OBJECT

 public:
  // freshGrounds: the company database's grounds, to read the host's states with.
  GameClient(Seat& decider, GroundList freshGrounds, QObject* parent = nullptr);

  // Joins the host at url (InviteUrl(): "wss://HOST:PORT#FINGERPRINT") with the invite code, or
  // with a seat's token to come back (without one, the token kept for this invite, if any). The
  // connection is TLS, and only to the host whose certificate has the fingerprint: another is
  // refused before anything is sent (NetIdentityMismatch), and an address without a fingerprint
  // is an older invite the host must send anew (NetOldInvite).
  void Join(const QUrl& url, const QString& code, const QString& name,
            const QString& token = QString());
  // The same by its name on the network; the host refuses a name that is no action.
  void Act(const QString& action);
  // Confirms the message the host waits on this player to read (MessageShown with
  // needsConfirm); false when none waits.
  bool Confirm();
  // Whether a message that needs confirming is confirmed at once. A script wants that; a
  // window shows the messages on its dialogs instead (SetDialogs).
  void SetAutoConfirm(bool on) { autoConfirm_ = on; }
  // Where the seat's token is kept, so that the same invite takes the same seat again, also in a
  // program started anew; nullptr keeps it only in this program.
  void SetSeatTokens(SeatTokens* tokens) { tokens_ = tokens; }
  // A message to confirm is shown there and confirmed when its player closed it.
  void SetDialogs(GameDialogs* dialogs) { dialogs_ = dialogs; }
  void SendRaw(const QString& text) { socket_.sendTextMessage(text); }
  // A host that answers nothing for this long is gone; pings go out a third as often.
  static constexpr int kDeadAfterMs = 45000;
  void SetDeadAfter(int ms);
  void Leave() { socket_.close(); }

  bool Joined() const { return seat_ >= 0; }
  int SeatIndex() const { return seat_; }
  QString Token() const { return token_; }
  // The game as the host last told it, as a saved game's text.
  QString LastStateText() const;
  int Refusals() const { return refusals_; }
  bool HostIsPaused() const { return hostPaused_; }
  // The host lets its players ask for hints and the review of their decisions.
  bool AdviceAllowed() const { return adviceAllowed_; }
  bool ConfirmPending() const { return confirmId_ >= 0; }

  // --- the game on this screen ---
  // The game as the host last told it.
  const GameState& State() const override { return finished_.Or(state_); }
  bool Finished() const override { return finished_.Finished(); }
  void AddListener(GameListener& listener, EventMask mask = kEveryEvent) override;
  void RemoveListener(GameListener& listener) override;
  void SetSessionListener(SessionListener* listener) override { session_ = listener; }
  // The joined player acts only in his own turn, and rolls once the host told him to.
  bool MayRoll() const override { return OwnTurn() && myTurn_; }
  bool MayAct() const override { return OwnTurn() && state_.StepsLeft == 0; }
  // Asks the host to roll for the joined seat (it refuses one out of turn).
  void Roll() override;
  // A money action for the joined seat; the host asks its numbers back.
  void Act(MoneyAction action) override { Act(QString::fromLatin1(InfoOf(action).Name)); }
  SessionLine Line() const override;
  // Talks while the session lasts; the host checks every line and says when it refuses one.
  bool Chats() const override { return Joined() && !ended_; }
  void Chat(const std::string& text) override;
  // The language of the names this program makes up for the line under the board.
  void SetLanguage(const IniFile* language) { language_ = language; }
  std::optional<GameState> GameToSave() const override;
  bool KeptHere() const override { return false; }

 signals:
  void Welcomed();
  void MyTurn();
  void StateChanged();
  void EventReceived(const QString& name);
  // After State() shows it.
  void GameEventReceived(const quillbury::GameEvent& event);
  void MessageShown(const QString& text, bool needsConfirm);
  void HostPaused(bool paused);
  // The computer plays the player's seat on the host, or gave it back.
  void StandInChanged(int player, bool standIn);
  // The host quit; LastStateText() is the game as it stood. No Disconnected() follows.
  void HostLeft();
  // The host refused to let this program in (a wrong invite code, a full game or a stale token).
  void JoinRefused();
  // The host's certificate is not the one the invite names: nothing was sent to it.
  void IdentityMismatch();
  // The connection dropped without the host saying goodbye.
  void Disconnected();
  // A chat line from player (-1: the host's screen, which plays no seat), as every screen
  // shows it; or this program's line was refused (ChatTooLong, ChatTooFast).
  void ChatReceived(int player, const QString& text);
  void ChatRefused(quillbury::MessageId why);

 private:
  void Receive(const QString& text);
  bool TakeState(const QString& text);
  // Applies the numbers an event changed; false when they do not lead to the host's.
  bool TakeChange(const QJsonObject& message);
  void TakeEvent(const QJsonObject& message);
  void Tell(const GameEvent& event);
  void Answer(const QJsonObject& ask);
  void Reply(const QJsonValue& id, const QJsonValue& value);
  void Notify(SessionNoticeType type, const std::string& text = {}, int player = -2);
  // The session is over for this screen, for the first reason that came.
  void End(MessageId why);
  bool OwnTurn() const {
    return Joined() && !ended_ && !hostPaused_ && !Finished() && state_.CurrentPlayer == seat_;
  }

  Seat& decider_;
  GroundList freshGrounds_;
  QWebSocket socket_;
  QString code_, name_, token_;
  int seat_ = -1;
  int refusals_ = 0;
  int confirmId_ = -1;
  bool autoConfirm_ = true;
  GameDialogs* dialogs_ = nullptr;
  SeatTokens* tokens_ = nullptr;
  QUrl url_;
  QString fingerprint_;       // the invite's, of the host's certificate
  bool hostTrusted_ = false;  // its certificate was the invite's
  bool wrongHost_ = false;    // its certificate was another
  bool hostPaused_ = false;
  bool adviceAllowed_ = false;
  bool hostLeft_ = false;
  bool myTurn_ = false;  // the host told this player to roll
  std::optional<MessageId> ended_;
  GameState state_;
  bool haveState_ = false;     // the host's game came
  mutable QString stateText_;  // state_'s text, made when asked
  mutable bool textStale_ = false;
  FinishedGame finished_;
  std::vector<std::pair<GameListener*, EventMask>> listeners_;
  QElapsedTimer heard_;  // since the host's last word or pong
  QTimer aliveTimer_;
  int deadAfterMs_ = kDeadAfterMs;
  SessionListener* session_ = nullptr;
  const IniFile* language_ = nullptr;
};

}  // namespace quillbury::net
