// The window's odds, hints and review of decisions: the engine plays the game on from the
// position on the board in the background, and the window shows what it finds.
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/GameRoutines.h"
#include "net/GameClient.h"
#include "net/GameHost.h"
#include "net/NetworkDialogs.h"
#include "core/PersonSeat.h"
#include "ui/AdviceText.h"
#include "ui/DecisionReview.h"
#include "ui/GameLogWindow.h"
#include "ui/MainWindow.h"
#include "ui/PlainText.h"
#include "ui/Settings.h"
#include "ui/StatusPanel.h"

namespace quillbury::ui {
namespace {

// Rollouts per alternative of a hint: about two seconds of one core for the two of them.
constexpr int kHintRollouts = 700;

// Stored under kSettingsKey as "1" or "0": BuildAdvice reads it and ToggleOdds writes it, and any
// stored value other than "1" reads as off.
const QString kOddsSetting = QStringLiteral("Odds");

// The money action a person's event reports, with the numbers its questions were answered with
// (a company by its number on the board); none for an event that is no decision of his (a
// settlement's loan or sale).
std::optional<PlannedAction> ActionOf(const GameEvent& event) {
  // The event counts grounds and levels from zero, while a plan uses board numbers, hence the +1:
  // an event with Ground 4 and Level 1 becomes Build {5, 2}. A loan taken automatically is no
  // decision, so it gives none; a repayment always counts.
  switch (event.Type) {
    case EventType::LoanTaken:
      if (event.Automatic) return std::nullopt;
      return PlannedAction{MoneyAction::Loan, {event.Amount}};
    case EventType::LoanRepaid:
      return PlannedAction{MoneyAction::PayBack, {event.Amount}};
    case EventType::BoughtFromPlayer:
      return PlannedAction{MoneyAction::BuyCompany, {event.Ground + 1}};
    case EventType::Built:
      return PlannedAction{MoneyAction::Build, {event.Ground + 1, event.Level + 1}};
    case EventType::CompanySold:
      if (event.Forced) return std::nullopt;
      return PlannedAction{MoneyAction::SellCompany, {event.Ground + 1}};
    case EventType::BuildingSold:
      if (event.Forced) return std::nullopt;
      return PlannedAction{MoneyAction::SellBuilding, {event.Ground + 1, event.Count}};
    default:
      return std::nullopt;
  }
}

// False for an empty player list as well as when every player is out.
bool AnyonePlaying(const GameState& game) {
  for (const Player& p : game.Players) {
    if (p.Playing) return true;
  }
  return false;
}

}  // namespace

// The pool must exist before the estimator and the review, since both are given *pool_. The
// estimator plays rollouts with options.Rollouts when one is given, else with PlayRollouts. The
// courier is shared so that hint work queued on the pool can still reach it.
void MainWindow::BuildAdvice(const StartOptions& options) {
  courier_ = std::make_shared<Courier>(this);
  pool_ = std::make_unique<RolloutPool>();
  estimator_ = new OddsEstimator(
      *pool_, options.Rollouts ? options.Rollouts : RolloutFunction(PlayRollouts), this);
  connect(estimator_, &OddsEstimator::Estimated, this,
          [this](const Odds& odds) { ShowOdds(odds); });
  review_ = new DecisionReview(*pool_, Review, this);
  connect(review_, &DecisionReview::Changed, this, [this] { ShowReviewText(); });
  // The persons at this screen answer through the window's dialogs as before; the window only
  // learns of their questions.
  personSeat_ = std::make_unique<PersonSeat>(*netDialogs_, &game_->Settings().LanguageFile);
  // The watched seat wraps the person seat, so it has to be made second; the game then asks its
  // questions through the watcher.
  watchedSeat_ = std::make_unique<WatchedSeat>(*personSeat_, *this);
  game_->SetPersonSeat(*watchedSeat_);
  // Single shot at 30 ms: start() restarts a running timer, so a burst of events at rest leads to
  // a single estimate once they stop.
  oddsTimer_ = new QTimer(this);
  oddsTimer_->setSingleShot(true);
  oddsTimer_->setInterval(30);
  connect(oddsTimer_, &QTimer::timeout, this, &MainWindow::EstimateShownPosition);
  oddsOn_ = ReadSetting(kSettingsKey, kOddsSetting) == QStringLiteral("1");
}

// Out-of-range seats and computer players are never mine. A client owns only its own seat, and
// only while the shown game is the client's. A host owns every seat not played over the network. A
// local game owns every person.
bool MainWindow::Mine(int player) const {
  const GameState& game = shown_->State();
  if (player < 0 || player >= game.PlayerCount()) return false;
  if (game.Players[static_cast<std::size_t>(player)].CPU) return false;
  if (client_ != nullptr) return shown_ == client_.get() && player == client_->SeatIndex();
  if (host_ != nullptr) return !host_->IsNetworkSeat(player);
  return true;
}

// A client follows the permission its host sent; a host uses its own choice; a game without a
// network always allows advice.
bool MainWindow::AdviceAllowed() const {
  if (client_ != nullptr) return client_->AdviceAllowed();
  if (host_ != nullptr) return hostAllowsAdvice_;
  return true;
}

// ---------------------------------------------------------------- odds

void MainWindow::ToggleOdds() {
  // Turning odds off stops the estimator and clears every panel, because ShowOdds blanks all of
  // them while oddsOn_ is false.
  oddsOn_ = !oddsOn_;
  oddsAction_->setChecked(oddsOn_);
  WriteSetting(kSettingsKey, kOddsSetting, oddsOn_ ? QStringLiteral("1") : QStringLiteral("0"));
  if (oddsOn_) {
    EstimateShownPosition();
  } else {
    estimator_->Stop();
    ShowOdds(std::nullopt);
  }
}

// An open question comes first, then a move in progress, then the plain position. The latest
// result is shown at once, and it may still be empty, which shows the waiting text. When nobody is
// playing and the game is not finished, there is nothing to estimate.
void MainWindow::EstimateShownPosition() {
  if (!oddsOn_) return;
  const GameState& game = shown_->State();
  if (!AnyonePlaying(game) && !shown_->Finished()) {
    estimator_->Stop();
    ShowOdds(std::nullopt);
    return;
  }
  if (question_) {
    estimator_->Estimate(question_->first, question_->second);
  } else if (moving_ && !shown_->Finished()) {
    // Once the dice are rolled the walk holds no chance: the move's odds are those of the
    // position the roll left, until its square's effect is known.
    estimator_->Estimate(rolled_);
  } else {
    estimator_->Estimate(game);
  }
  ShowOdds(estimator_->Latest());
}

// Every panel up to kMaxPlayers is set, so seats past the player count are blanked. Example:
// chance 0.4237 with error 0.0123 gives 1.23 points, so "42" and "1" with no decimals.
void MainWindow::ShowOdds(const std::optional<Odds>& odds) {
  const GameState& game = shown_->State();
  const IniFile* file = languageFile_.get();
  for (int k = 0; k < kMaxPlayers; ++k) {
    StatusPanel& panel = Panel(k);
    if (!oddsOn_ || k >= game.PlayerCount()) {
      panel.SetOdds(QString(), QString());
      continue;
    }
    if (!odds) {
      panel.SetOdds(Advice(file, AdviceKey::OddsWaiting), QString());
      continue;
    }
    const auto i = static_cast<std::size_t>(k);
    const PercentText shown = Percent(odds->Chance[i], odds->Error[i]);
    // An error of 0.01 is exactly one point, so the horizon share is always written in whole
    // percent.
    const PercentText horizon = Percent(odds->AtHorizon, 0.01);
    // A player who is out, or the winner of a finished game: no uncertainty to show.
    const bool decided = odds->Error[i] == 0.0;
    // A decided chance is formatted with an error of 1.0 to get whole percent, for example "100"
    // for the winner and "0" for a player who is out.
    panel.SetOdds(
        decided ? Advice(file, AdviceKey::OddsDecided, {Percent(odds->Chance[i], 1.0).Chance})
                : Advice(file, AdviceKey::OddsInPanel, {shown.Chance, shown.Error}),
        Advice(file, AdviceKey::OddsToolTip,
               {QString::fromStdString(game.Players[i].Name), shown.Chance, shown.Error,
                QString::fromStdString(IntText(odds->Rollouts)), horizon.Chance}));
  }
}

// ---------------------------------------------------------------- following the game

void MainWindow::FollowForAdvice(const GameEvent& event) {
  // A GameStarted marked automatic changes nothing here. Any other start, or a loaded game, resets
  // the turn flags and empties the review.
  switch (event.Type) {
    case EventType::GameStarted:
      if (event.Automatic) break;
      [[fallthrough]];
    case EventType::GameLoaded:
      moving_ = false;
      actedThisTurn_ = false;
      review_->Clear();
      break;
    case EventType::Rolled:
      // Rolling without a money action first is a decision too.
      if (Mine(event.Player) && !actedThisTurn_) review_->Record(event.Player, before_, {}, {});
      moving_ = true;
      // The state right after the roll; EstimateShownPosition estimates this while moving_ is set.
      rolled_ = shown_->State();
      break;
    case EventType::TurnPassed:
    case EventType::GameWon:
    case EventType::NobodyWon:
      moving_ = false;
      actedThisTurn_ = false;
      break;
    default:
      // Each money action of a person at this screen is recorded on its own, against the position
      // before it.
      if (const auto action = ActionOf(event); action && Mine(event.Player)) {
        Decision made;
        made.Actions.push_back(*action);
        review_->Record(event.Player, before_, {}, made);
        actedThisTurn_ = true;
      }
      break;
  }
  // Updated after every event, so the next recorded decision is judged from the position just
  // before it.
  before_ = shown_->State();
  // A hint still thinking about a position the game has left is of no use.
  if (hintBox_ != nullptr && hintThinking_ && !question_) {
    hintThinking_ = false;
    hintWork_.Cancel();
    hintBox_->setText(Advice(languageFile_.get(), AdviceKey::HintMovedOn));
  }
  // A move's odds start with its roll; at rest the settlement that follows a move comes first.
  if (oddsOn_) {
    if (event.Type == EventType::Rolled) {
      EstimateShownPosition();
    } else if (!moving_) {
      oddsTimer_->start();
    }
  }
}

// Only questions to this screen's persons are kept. The odds then follow the question's position
// and choice.
void MainWindow::QuestionOpen(const GameState& position, int player, OpenQuestion question) {
  if (!Mine(player)) return;
  question_ = std::pair(position, question);
  if (oddsOn_) EstimateShownPosition();
}

// The question is dropped before the ownership check, so that no one else's question stays open.
// The answer is recorded with the question's kind and whether it was yes.
void MainWindow::QuestionAnswered(const GameState& position, int player, OpenQuestion question,
                                  bool yes) {
  question_.reset();
  if (!Mine(player)) return;
  Decision made;
  made.At = question.What;
  made.Yes = yes;
  review_->Record(player, position, question, made);
}

// ---------------------------------------------------------------- hints

QString MainWindow::HintText(const std::vector<RatedDecision>& choices,
                             const GameState& position) const {
  // Strong choices are prepended, so the plan lines come before the list of choices, with the last
  // strong choice at the very top. Every choice then gets a line with its chance and error.
  const IniFile* file = languageFile_.get();
  QStringList lines;
  for (const RatedDecision& choice : choices) {
    if (choice.Strong) {
      lines.prepend(
          Advice(file, AdviceKey::HintPlan, {DecisionText(file, choice.Choice, position)}));
    }
  }
  for (const RatedDecision& choice : choices) {
    const PercentText p = Percent(choice.Chance, choice.Error);
    lines << Advice(file, AdviceKey::HintChoice,
                    {DecisionText(file, choice.Choice, position), p.Chance, p.Error});
  }
  return lines.join(QLatin1Char('\n'));
}

// Each call cancels the previous hint work and numbers the new request. A result that arrives
// after a newer request is dropped, because its number no longer matches hintAsked_. hintThinking_
// is cleared here; HintCommand sets it again after the call.
void MainWindow::AskForHint(const GameState& position, OpenQuestion question,
                            std::function<void(const QString& text)> show) {
  hintWork_.Cancel();
  hintThinking_ = false;
  const std::uint64_t asked = ++hintAsked_;
  hintWork_ = pool_->Post(
      RolloutPool::Urgency::Hint,
      [position, question, asked, show = std::move(show), courier = courier_,
       this](const std::atomic<bool>& stop) {
        // The task returns false when it is stopped, and then delivers nothing.
        std::vector<RatedDecision> choices = HintFor(position, question, kHintRollouts, &stop);
        if (stop) return false;
        courier->Deliver([this, asked, choices = std::move(choices), position, show] {
          if (asked != hintAsked_) return;
          hintThinking_ = false;
          show(HintText(choices, position));
        });
        return true;
      });
}

// The checks run in order: first permission, then whether the current player is this screen's
// person and is able to roll. The box is made once and reused for later hints while it is open.
void MainWindow::HintCommand() {
  const IniFile* file = languageFile_.get();
  const GameState& game = shown_->State();
  const int player = game.CurrentPlayer;
  if (!AdviceAllowed()) {
    Tell(Advice(file, AdviceKey::NotAllowed).toStdString());
    return;
  }
  if (!Controls().RollEnabled || !Mine(player)) {
    Tell(Advice(file, AdviceKey::NotYourTurn).toStdString());
    return;
  }
  const QString name = QString::fromStdString(PlayerNameOf(game, player));
  if (hintBox_ == nullptr) {
    hintBox_ = new PlainMessageBox(QMessageBox::Information, QString(), QString(),
                                   QMessageBox::Ok, this);
    hintBox_->setObjectName(QStringLiteral("hintBox"));
    hintBox_->setModal(false);
    hintBox_->setAttribute(Qt::WA_DeleteOnClose);
  }
  hintBox_->setWindowTitle(TitleText(Advice(file, AdviceKey::HintTitle, {name})));
  hintBox_->setText(Advice(file, AdviceKey::HintThinking, {name}));
  hintBox_->show();
  hintBox_->raise();
  AskForHint(game, {}, [this](const QString& text) {
    // The box deletes itself when closed, so the result may arrive with no box to show it.
    if (hintBox_ != nullptr) hintBox_->setText(text);
  });
  // Only this window's hint is outdated by the next move; a question's hint lives in its box.
  hintThinking_ = true;
}

// Only while a question to this screen's person is open. The position and the question are copied,
// so the button still asks about them after question_ changes.
void MainWindow::OfferHint(QMessageBox& box) {
  if (!question_) return;
  const auto [position, question] = *question_;
  const IniFile* file = languageFile_.get();
  QPushButton* hint = box.addButton(MenuText(Advice(file, AdviceKey::HintButton)),
                                    QMessageBox::ActionRole);
  hint->setObjectName(QStringLiteral("hintButton"));
  // Any button of a message box closes it; this one only asks, and the player still answers.
  hint->disconnect();
  const QString asked = box.text();
  // open turns null once the box is destroyed. asked keeps the question's own text, so each new
  // hint replaces the last one rather than piling up under it.
  QPointer<QMessageBox> open(&box);
  connect(hint, &QPushButton::clicked, &box, [this, open, asked, position, question, file] {
    const auto show = [open, asked](const QString& text) {
      if (open != nullptr) open->setText(asked + QStringLiteral("\n\n") + text);
    };
    if (!AdviceAllowed()) return show(Advice(file, AdviceKey::NotAllowed));
    show(Advice(file, AdviceKey::HintThinking,
                {QString::fromStdString(PlayerNameOf(position, position.CurrentPlayer))}));
    AskForHint(position, question, show);
  });
}

// ---------------------------------------------------------------- the review

void MainWindow::ShowReviewText() {
  // Nothing is built while the window is closed or hidden. ReviewCommand calls this after show(),
  // so the table is filled as the window appears.
  if (reviewWindow_ == nullptr || !reviewWindow_->isVisible()) return;
  const QString table = ReviewTable(languageFile_.get(), review_->Lines(languageFile_.get()));
  reviewWindow_->SetLines(table.split(QLatin1Char('\n')));
}

void MainWindow::ReviewCommand() {
  if (!AdviceAllowed()) {
    Tell(Advice(languageFile_.get(), AdviceKey::NotAllowed).toStdString());
    return;
  }
  if (reviewWindow_ == nullptr) {
    // The save callback pauses the game while the file dialog is open. A cancelled, empty path is
    // passed back as it is, and a name without a suffix gets ".txt": "game" becomes "game.txt",
    // while "game.log" stays as it is.
    reviewWindow_ = new GameLogWindow(
        this,
        [this] {
          const PauseScope pause(*this);
          const QString path = fileDialogs_->SaveTextFile(reviewWindow_, GameFolder());
          return path.isEmpty() || !QFileInfo(path).suffix().isEmpty()
                     ? path
                     : path + QStringLiteral(".txt");
        });
    reviewWindow_->setObjectName(QStringLiteral("reviewWindow"));
    reviewWindow_->LogView()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    reviewWindow_->LogView()->setLineWrapMode(QPlainTextEdit::NoWrap);
    reviewWindow_->resize(760, 400);
    ApplyLanguage();
    PlaceBeside(reviewWindow_, 40);
  }
  reviewWindow_->show();
  reviewWindow_->raise();
  ShowReviewText();
}

}  // namespace quillbury::ui
