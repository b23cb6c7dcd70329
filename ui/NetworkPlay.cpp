// The window's part in network games: the line under the board that every session fills, and
// the commands that host a game or join one held elsewhere.
#include <QDebug>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/GameRoutines.h"
#include "core/GroundDatabase.h"
#include "core/PersonSeat.h"
#include "localisation/Messages.h"
#include "net/GameClient.h"
#include "net/GameHost.h"
#include "net/Invite.h"
#include "net/NetworkDialogs.h"
#include "net/SeatTokens.h"
#include "ui/Autosave.h"
#include "ui/BoardView.h"
#include "ui/GameLogWindow.h"
#include "ui/HostGameDialog.h"
#include "ui/JoinGameDialog.h"
#include "ui/MainWindow.h"
#include "ui/PlainText.h"
#include "ui/StatisticsWindow.h"
#include "ui/WindowFont.h"

namespace quillbury::ui {

void MainWindow::BuildSessionBar() {
  sessionLine_ = PlacedLabel(this, QRect(), WindowFont(11, true), Qt::white);
  sessionLine_->setObjectName(QStringLiteral("networkStatus"));
  sessionLine_->setWordWrap(true);
  sessionLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  sessionLine_->hide();
  standInButton_ = new QPushButton(this);
  standInButton_->setObjectName(QStringLiteral("standInButton"));
  standInButton_->hide();
  connect(standInButton_, &QPushButton::clicked, this, [this] {
    Guarded("Stand in", [this] {
      const int player = shown_->Line().StandInFor;
      if (player >= 0) shown_->LetComputerPlay(player);
      UpdateSessionLine();
    });
  });
  sessionTimer_ = new QTimer(this);
  sessionTimer_->setInterval(250);
  connect(sessionTimer_, &QTimer::timeout, this, [this] {
    Guarded("Network", [this] {
      if (!Paused()) shown_->Poll();
      UpdateSessionLine();
    });
  });
}

void MainWindow::ShowChat(const QString& line) {
  chatLine_ = line;
  chatClock_.start();
  chatChanged_ = true;
  UpdateSessionLine();
}

void MainWindow::FollowChat() {
  if (log_ != nullptr) log_->SetChatShown(shown_->Chats());
}

void MainWindow::UpdateSessionLine() {
  FollowChat();
  const SessionLine line = shown_->Line();
  const bool chat = ChatFresh();
  // The line counts down while it shows, and a chat line goes when its time is up; without
  // either nothing is left to follow.
  if ((line.Text.has_value() || chat) != sessionTimer_->isActive()) {
    if (line.Text || chat) {
      sessionTimer_->start();
    } else {
      sessionTimer_->stop();
    }
  }
  if (!chat && !chatLine_.isEmpty()) {
    chatLine_.clear();
    chatChanged_ = true;
  }
  if (line == shownLine_ && !chatChanged_) return;
  shownLine_ = line;
  chatChanged_ = false;
  QString text = line.Text ? Say(*line.Text, {line.Args[0], line.Args[1]}) : QString();
  if (chat) {
    // The status and the chat line, one line each.
    const QFontMetrics metrics(sessionLine_->font());
    const int width = sessionLine_->width();
    const QString said = metrics.elidedText(chatLine_, Qt::ElideRight, width);
    text = text.isEmpty()
               ? said
               : metrics.elidedText(text, Qt::ElideRight, width) + QLatin1Char('\n') + said;
  }
  QString button;
  const GameState& game = shown_->State();
  if (line.StandInFor >= 0 && line.StandInFor < game.PlayerCount()) {
    // A name's '&' is part of the name, not a shortcut key.
    button =
        Say(MessageId::NetStandInButton,
            {MenuText(QString::fromStdString(PlayerNameOf(game, line.StandInFor))).toStdString()});
  }
  sessionLine_->setText(text);
  sessionLine_->setVisible(!text.isEmpty());
  standInButton_->setText(button);
  standInButton_->setVisible(!button.isEmpty());
}

void MainWindow::OnSessionNotice(const SessionNotice& notice) {
  Guarded("Network", [this, &notice] {
    switch (notice.Type) {
      case SessionNoticeType::PlayerJoined: {
        // A seat the host named keeps its name: the log tells who plays it now.
        const std::string seat = PlayerNameOf(shown_->State(), notice.Player);
        AddToLog(-1, seat.empty() || seat == notice.Text
                         ? Say(MessageId::NetPlayerJoined, {notice.Text})
                         : Say(MessageId::NetJoinedAs, {notice.Text, seat}));
        break;
      }
      case SessionNoticeType::Seated: {
        const QString seated = Say(MessageId::NetYouPlay, {notice.Text});
        AddToLog(-1, seated);
        notificationLabel_->setText(seated);
        break;
      }
      case SessionNoticeType::Chat: {
        const QString line =
            Say(MessageId::ChatLine,
                {SessionNameOf(shown_->State(), notice.Player, languageFile_.get()), notice.Text});
        AddToLog(-1, line);
        ShowChat(line);
        break;
      }
      case SessionNoticeType::ChatRefused: {
        const QString why = Say(notice.Why);
        AddToLog(-1, why);
        ShowChat(why);
        break;
      }
      case SessionNoticeType::Refused:
        AddToLog(-1, Say(MessageId::NetWrongCodes, {notice.Text, std::to_string(notice.Count)}));
        break;
      case SessionNoticeType::Told: {
        // Another player's move: it is told, and the game does not wait on this screen.
        const QString text = QString::fromStdString(notice.Text);
        AddToLog(notice.Player, text);
        notificationLabel_->setText(text);
        break;
      }
      case SessionNoticeType::Ended:
        UpdateSessionLine();
        Sync();
        Tell(MessageText(languageFile_.get(), notice.Why));
        return;
      case SessionNoticeType::Changed:
        break;
    }
    UpdateSessionLine();
    Sync();
  });
}

void MainWindow::LeaveNetworkGame() {
  if (host_ == nullptr && client_ == nullptr) return;
  netDialogs_->SetHost(nullptr);
  local_->SetSession(nullptr);
  if (host_ != nullptr) {
    host_->Close();
    host_->LeaveRules();
    host_->disconnect(this);
    // Leaving may come from inside the host's own wait for an answer or a pace; that wait still
    // returns through the host and its seats, so they go once control is back in the main loop.
    host_.release()->deleteLater();
  }
  // The window's own game is on the board again.
  ShowGame(*local_);
  if (client_ != nullptr) {
    client_->disconnect(this);
    client_->Leave();
  }
  client_.reset();
  clientWatchedSeat_.reset();
  clientSeat_.reset();
  UpdateSessionLine();
  ShowStatus();
  Sync();
}

bool MainWindow::HostNetworkGame(const QString& port) {
  if (DatabaseUnfit()) return false;
  HostGameDialog dialog(this, languageFile_.get());
  if (!port.isEmpty()) dialog.SetPort(port);
  int answer = QDialog::Rejected;
  bool resume = false;
  {
    const PauseScope pause(*this);
    // A game under way (a loaded one, say) may be hosted as it stands, with the same seats.
    // Setting up a new game instead loses it: one question offers both, and the save.
    if (client_ == nullptr && host_ == nullptr && game_->HasGame() && !local_->Finished()) {
      int which = QMessageBox::Cancel;
      if (Unsaved()) {
        which = AskToSave(Say(MessageId::NetHostCurrentUnsaved), true);
        if (which == QMessageBox::Save && !SaveCurrentGame()) return false;
      } else {
        PlainMessageBox ask(QMessageBox::Question, windowTitle(), Say(MessageId::NetHostCurrent),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        which = ask.exec();
      }
      if (which == QMessageBox::Cancel) return false;
      resume = which == QMessageBox::Yes;
    } else if (!MayDiscardGame()) {
      return false;
    }
    if (resume) dialog.SetFromGame(game_->State());
    answer = dialog.exec();
  }
  if (answer != QDialog::Accepted) return false;
  const HostSetup setup = dialog.Setup();
  LeaveNetworkGame();
  auto host = std::make_unique<net::GameHost>(*game_);
  QString why;
  if (!host->Listen(setup.Port, &why)) {
    Tell(MessageText(languageFile_.get(), MessageId::NetCannotListen,
                     {std::to_string(setup.Port), why.toStdString()}));
    return false;
  }
  host_ = std::move(host);
  host_->SetAdviceAllowed(setup.AllowAdvice);
  hostAllowsAdvice_ = setup.AllowAdvice;
  netDialogs_->SetHost(host_.get());
  local_->SetSession(host_.get());
  if (!resume) game_->StartNewGame(setup.Choice());
  for (int p = 0; p < setup.Players; ++p) {
    if (setup.Remote(p)) host_->OpenSeat(p);
  }
  const QString invite = host_->Invite();
  AddToLog(-1, Say(MessageId::NetInvite, {invite.toStdString()}));
  // Also on the terminal, for a host started from a script.
  qInfo().noquote() << Say(MessageId::NetInvite, {invite.toStdString()});
  UpdateSessionLine();
  Sync();
  return true;
}

bool MainWindow::JoinNetworkGame(const QString& invite) {
  if (DatabaseUnfit() || !MayDiscardGame()) return false;
  JoinGameDialog dialog(this, languageFile_.get());
  if (!invite.isEmpty()) dialog.SetInvite(invite);
  if (!joinName_.isEmpty()) dialog.SetName(joinName_);
  int answer = QDialog::Rejected;
  {
    const PauseScope pause(*this);
    answer = dialog.exec();
  }
  const std::optional<JoinSetup> setup = dialog.Setup();
  if (answer != QDialog::Accepted || !setup) return false;
  LeaveNetworkGame();
  // The window's own game rests: the joined game is the host's to play, and the player chose
  // to give his own up.
  if (autosave_ != nullptr) autosave_->Remove();
  clientSeat_ = std::make_unique<PersonSeat>(*this, &game_->Settings().LanguageFile);
  clientWatchedSeat_ = std::make_unique<WatchedSeat>(*clientSeat_, *this);
  client_ =
      std::make_unique<net::GameClient>(*clientWatchedSeat_, FreshGrounds(game_->Database()));
  client_->SetDialogs(this);
  client_->SetLanguage(languageFile_.get());
  // A player who comes back with the same invite takes his own seat again, also after a crash.
  if (!seatTokens_) seatTokens_ = std::make_unique<net::SeatTokens>();
  client_->SetSeatTokens(seatTokens_.get());
  joinName_ = setup->Name;
  ShowGame(*client_);
  client_->Join(net::InviteUrl(setup->Invite), setup->Invite.Code, setup->Name);
  return true;
}

}  // namespace quillbury::ui
