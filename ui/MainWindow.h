#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/GameDialogs.h"
#include "core/GameEvent.h"
#include "core/GameRules.h"
#include "core/LocalGame.h"
#include "core/PlayedGame.h"
#include "core/Random.h"
#include "core/StatusPresenter.h"
#include "localisation/IniFile.h"
#include "localisation/Messages.h"
#include "ui/Artwork.h"
#include "ui/OddsEstimator.h"
#include "ui/RecentFiles.h"
#include "ui/WatchedSeat.h"
#include "ui/WindowScale.h"
#include "ui/WorthHistory.h"

class QDialog;
class QFrame;

namespace quillbury {
class PersonSeat;
}
namespace quillbury::net {
class GameClient;
class GameHost;
class NetworkDialogs;
class SeatTokens;
}  // namespace quillbury::net

namespace quillbury::ui {

class Autosave;
class DecisionReview;
class SoundPlayer;

// Everything the window lets players do with files goes through this seam, so tests can answer
// the file dialogs.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Each opens in folder: that of the game on the board or of the last game, else the home.
  // A path to open, or empty when cancelled.
  virtual QString OpenFile(QWidget* parent, const QString& folder) = 0;
  // A path to save to, or empty when cancelled.
  virtual QString SaveFile(QWidget* parent, const QString& folder) = 0;
  // A text file to save the game log to, or empty when cancelled.
  virtual QString SaveTextFile(QWidget* parent, const QString& folder) = 0;
};

class GameLogWindow;
class StatisticsWindow;
class StatusPanel;
class BoardView;
class RulesWindow;

// The main window: the board, the tokens and dice, the status panels, menus and toolbar. It
// owns the game's timers and forwards them and its buttons to the rules, shows the rules'
// dialogs, draws the board from their events and the panels through the status presenter.
class MainWindow : public QWidget,
                   public GameDialogs,
                   public GameListener,
                   public StatusView,
                   public SessionListener,
                   public QuestionWatcher {
  Q_OBJECT

 public:
  struct StartOptions {
    QString AppDir;                  // with trailing "/"
    std::optional<quint64> Seed;     // a reproducible game
    QString GameFile;                // loaded at start-up when not empty
    RandomSource* Random = nullptr;  // draws from elsewhere (tests); not owned
    QString HostPort;                // opens the Host dialog with this port at start-up
    QString JoinInvite;              // opens the Join dialog with this invite at start-up
    int WalkPaceMs = 400;            // a square of an animated walk (tests play faster)
    // Where the game is kept after every move, and interrupted games are offered from; empty:
    // nowhere.
    QString AutosaveFolder;
    // The rollouts behind the odds; empty: the engine's own (tests put slow or marked ones in).
    RolloutFunction Rollouts;
  };

  explicit MainWindow(const StartOptions& options, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The rules of this screen's own game (at one screen, or hosted).
  GameRules& Game() { return *game_; }
  // The game on the board: this screen's own, or one joined at another computer.
  PlayedGame& Shown() const { return *shown_; }
  // The saved game that Save writes to; empty for a game never saved or loaded.
  const std::string& CurrentFile() const { return currentFile_; }
  void SetCurrentFile(const std::string& path) { currentFile_ = path; }
  // The file the game is kept in after every move; empty without one.
  QString AutosavePath() const;
  bool SoundOn() const { return soundOn_; }
  void SetSoundOn(bool on) { soundOn_ = on; }
  const IniFile* LanguageFile() const { return languageFile_.get(); }
  Artwork& Art() { return art_; }
  bool StartupFailed() const { return startupFailed_; }
  void SetFileDialogs(std::unique_ptr<FileDialogs> dialogs);
  // True while a window outside the game's flow is open (a file dialog, New Game, About, Help,
  // the wall of fame, the error report, ...): the walk, the computer player and the refresh
  // wait, and Roll and the actions are off until it closes.
  bool Paused() const;

  // --- GameDialogs ---
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool InputBox(const std::string& caption, const std::string& prompt, std::string& text) override;
  void ShowCasino(const std::string& text) override;
  void ShowWon(const std::string& caption, std::int32_t score, std::int32_t rounds) override;
  void RunNewGameCommand() override;

  // --- GameListener: the board, the sounds and the log follow the game ---
  void OnGameEvent(const GameEvent& event) override;
  // --- SessionListener: players joining, pauses, the host going ---
  void OnSessionNotice(const SessionNotice& notice) override;
  // --- QuestionWatcher: the buy and bribe questions of the persons at this screen ---
  void QuestionOpen(const GameState& position, int player, OpenQuestion question) override;
  void QuestionAnswered(const GameState& position, int player, OpenQuestion question,
                        bool yes) override;

  // --- odds, hints and the review of decisions ---
  // Options > Odds: each player's chance to win in his panel, remembered in the settings.
  void ToggleOdds();
  bool OddsOn() const { return oddsOn_; }
  // Game > Hint: the strong computer's plan for the person on turn at this screen.
  void HintCommand();
  // Game > Review decisions: every decision of the persons at this screen, rated.
  void ReviewCommand();
  QAction* OddsAction() const { return oddsAction_; }
  QAction* HintAction() const { return hintAction_; }
  QAction* ReviewAction() const { return reviewAction_; }
  OddsEstimator& Estimator() const { return *estimator_; }
  DecisionReview& Decisions() const { return *review_; }
  GameLogWindow* ReviewWindow() const { return reviewWindow_; }
  // The open hint, before the roll; null when none was asked for.
  QMessageBox* HintBox() const { return hintBox_; }

  // --- StatusView ---
  void SetPanelText(int panel, PanelField field, const std::string& text) override;
  void DrawStatusPanel(int panel, std::int32_t colour) override;
  void SetTurnCaption(const std::string& text) override;
  void SetTip(const std::string& text) override;
  void SetActionsEnabled(bool enabled) override;
  void SetRollEnabled(bool enabled) override;

  // --- the board and the panels ---
  void PlaySound(const std::string& path);
  BoardView& Board() const { return *board_; }
  // The status panel of player k (0..2).
  StatusPanel& Panel(int k) const { return *panels_[static_cast<std::size_t>(k)]; }

  // The captions of the window from the language file, and Qt's own texts in its language.
  void ApplyLanguage();

  // --- network games ---
  // Game > Host network game: the seats, the port, then the game and its invite.
  // True when a hosted game began.
  bool HostNetworkGame(const QString& port = QString());
  // Game > Join network game: the invite and a name, then the host's game on this board.
  // True when this window set out to join.
  bool JoinNetworkGame(const QString& invite = QString());
  // Ends hosting or the joined game; the window's own game is on the board again.
  void LeaveNetworkGame();
  void HostGameCommand() { HostNetworkGame(); }
  void JoinGameCommand() { JoinNetworkGame(); }
  net::GameHost* Host() const { return host_.get(); }
  net::GameClient* Client() const { return client_.get(); }
  QLabel* NetworkStatus() const { return sessionLine_; }
  QPushButton* StandInButton() const { return standInButton_; }

  // --- handlers ---
  void Roll();
  void StepWalk();
  void RefreshStatus();
  void ComputerTurnTick();
  void StartupNewGameTimer();
  void ClosingTimer();
  void NewGameCommand();
  void LoadGameCommand();
  void SaveGameCommand();
  void SaveGameAsCommand();
  void ExitCommand();
  void ToggleSound();
  void ToggleAnimation();
  void ChooseLanguage();
  void ShowAbout();
  void OpenMakersSite();
  void ShowWallOfFame();
  void ShowRules();
  void ShowGameLog();
  // The chart of every player's worth by move, opened beside the board.
  void ShowStatistics();
  StatisticsWindow* Statistics() const { return stats_; }
  // Loads a saved game chosen from the recent files; a file that is gone leaves the list.
  void OpenRecentFile(const QString& path);
  QStringList RecentFileEntries() const;
  QStringList GameLogLines() const { return logLines_; }
  GameLogWindow* GameLog() const { return log_; }
  RulesWindow* Rules() const { return rules_; }
  // A money action of the player on turn, from the toolbar or its key.
  void Act(MoneyAction action);

  // --- the window's parts, by role ---
  QPushButton* RollButton() const { return rollButton_; }
  QLabel* TurnCaption() const { return turnCaption_; }
  QLabel* Tip() const { return notificationLabel_; }
  QAction* LoanAction() const { return MoneyActionButton(MoneyAction::Loan); }
  QAction* MoneyActionButton(MoneyAction action) const {
    return moneyActions_[static_cast<std::size_t>(action)];
  }
  QAction* AboutAction() const { return aboutAction_; }
  const QList<QAction*>& RecentFileActions() const { return recentFileActions_; }
  // The walk's steps, the refresh, the computer's tick and the New Game dialog at start-up.
  QTimer* WalkTimer() const { return walkTimer_; }
  QTimer* RefreshTimer() const { return refreshTimer_; }
  QTimer* ComputerTimer() const { return computerTimer_; }
  QTimer* StartupTimer() const { return startupNewGameTimer_; }
  QAction* HostAction() const { return hostGameAction_; }
  QAction* JoinAction() const { return joinGameAction_; }
  // Draws the pictures at the window's new size a moment after a resize.
  QTimer* PictureTimer() const { return pictureTimer_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Closing asks before a game is lost, as every command that replaces it does.
  void closeEvent(QCloseEvent* event) override;

 private:
  QMenuBar* menuBar_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu *fileMenu_ = nullptr, *optionsMenu_ = nullptr, *helpMenu_ = nullptr,
        *websitesMenu_ = nullptr;
  QAction *newGameAction_ = nullptr, *loadGameAction_ = nullptr, *saveGameAction_ = nullptr,
          *saveGameAsAction_ = nullptr, *wallOfFameAction_ = nullptr, *exitAction_ = nullptr,
          *soundAction_ = nullptr, *animationAction_ = nullptr, *languageAction_ = nullptr,
          *rulesAction_ = nullptr, *makersSiteAction_ = nullptr, *aboutAction_ = nullptr,
          *gameLogAction_ = nullptr, *statisticsAction_ = nullptr;
  QList<QAction*> recentFileActions_;  // the recent-files entries of the File menu
  // The toolbar's money actions, in the order of the table of money actions.
  std::array<QAction*, kMoneyActionCount> moneyActions_{};
  QFrame* notificationFrame_ = nullptr;
  QLabel* notificationLabel_ = nullptr;
  QLabel* turnCaption_ = nullptr;
  QPushButton* rollButton_ = nullptr;
  QTimer* walkTimer_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
  QTimer* computerTimer_ = nullptr;
  QTimer* startupNewGameTimer_ = nullptr;
  QTimer* closingTimer_ = nullptr;
  QTimer* resumeTimer_ = nullptr;  // notices a window that closed on its own (Help, error report)

  // Holds the game still while a window outside its flow is open.
  class PauseScope {
   public:
    explicit PauseScope(MainWindow& window);
    ~PauseScope();
    PauseScope(const PauseScope&) = delete;
    PauseScope& operator=(const PauseScope&) = delete;

   private:
    MainWindow& window_;
  };
  // A message of the program, not of the game (file errors, the language switch): the game
  // waits while it is open.
  void Tell(const std::string& text);
  // Runs a message box of the game; it is closed when its game ends or is replaced.
  int RunGameBox(QDialog& box);
  void CloseGameBoxes();
  void FollowLanguageInQtTexts();
  // Where the file dialogs open: the folder of the game on the board, else of the last game.
  QString GameFolder() const;
  // True while a message, question or prompt of the game waits for an answer.
  bool GameBoxOpen() const;
  void BuildMenus();
  void CentreOnScreen();
  // The size and place of the last run, where the screen and the platform allow them.
  void RestoreSizeAndPlace();
  void RememberSizeAndPlace() const;
  // Places everything at the window's present size; the pictures too unless onlyPlaces.
  void LayOut(bool onlyPlaces);
  void BuildBoard();
  void BuildPanels();
  void SetUp(const StartOptions& options);
  void Guarded(const char* where, const std::function<void()>& handler);
  // Brings the timers and the Roll button and actions in line with the rules.
  void Sync();
  // Roll and the actions as the rules allow them, all off while paused.
  StatusPresenter::Controls Controls() const;
  void ShowStatus();
  // Puts game on the board: the window follows its events and its session from now on.
  void ShowGame(PlayedGame& game);
  // The board, the panels and the caption drawn anew for the game shown (a game began, ended
  // or came on screen).
  void DrawShownGame();
  void BuildSessionBar();
  // The line under the board and the stand-in button, as the session tells them.
  void UpdateSessionLine();
  // The chat line of the log window follows whether the game on screen has others to talk to.
  void FollowChat();
  std::string SoundPath(const char* file) const { return appDir_.toStdString() + file; }
  void RefreshRecentFiles();
  // A line of the game log: the time, the player it concerns (-1: the game or the program)
  // named once, and the text.
  void AddToLog(int player, const QString& text);
  void LogEvent(const GameEvent& event);
  // Logs an error of a handler and shows the error report.
  void Report(const char* where, const char* what);
  bool LoadGame(const QString& path);
  bool SaveGame(const QString& path);
  // Save Game: true once the game is written.
  bool SaveCurrentGame();
  // True when the game on the board holds what no file does: it is kept at this screen, it is
  // not over, and it changed since it was started, saved or loaded.
  bool Unsaved() const;
  // True when the game may be replaced or closed: nothing of it is lost, or the player saved
  // it or chose not to. False keeps it: Cancel, or a save that failed or was cancelled.
  bool MayDiscardGame();
  // Asks text with Save, Don't save and Cancel, and Yes first when offered; the button chosen.
  int AskToSave(const QString& text, bool withYes);
  // Hands the game on the board to the autosave after a completed move or a money action.
  void KeepGame();
  // What is kept follows the game: a new or loaded one is in a file or lost by nothing yet, a
  // finished one is not resumed.
  void KeepTrackOf(const GameEvent& event);
  // Offers the games that copies of the program left when they were killed, newest first: yes
  // puts one on the board, no deletes it; a damaged one is reported and moved aside. True when
  // one was resumed.
  bool ResumeInterrupted();
  static constexpr const char* kLoadError =
      "Error!!! Couldn't load your game. Please try again or contact Pellmark is still wont.";
  static constexpr const char* kSaveError =
      "Error!!! Couldn't save your game. Please try again or contact Pellmark is still wont.";
  // headline, then why the last load or save failed.
  void ShowFileError(const char* headline);
  // True, after telling the player and closing the window, when database.dat is unfit to play.
  bool DatabaseUnfit();
  // True, after telling the player, when there is no game to save.
  bool NothingToSave();
  // Places window beside this one (see PlacedBeside), shrunk no further than smallest.
  void PlaceBeside(QWidget* window, int down, QSize smallest = QSize());
  QString Say(MessageId id, std::initializer_list<std::string_view> args = {}) const;
  void ShowOwnerColours(const GameState& game);
  QString FromGame(const std::string& text) const;

  QString appDir_;
  int walkPaceMs_ = 400;
  Artwork art_;
  std::unique_ptr<RandomSource> random_;
  std::unique_ptr<ComputerSeats> computers_;  // before the rules, which use them
  std::unique_ptr<GameRules> game_;
  std::unique_ptr<LocalGame> local_;  // this screen's own game, for the board
  PlayedGame* shown_ = nullptr;       // the game on the board: local_ or client_
  std::unique_ptr<StatusPresenter> presenter_;
  std::unique_ptr<IniFile> languageFile_;
  QTranslator qtTexts_;      // Qt's own texts in the game's language
  QString qtTextsLanguage_;  // whose catalogue qtTexts_ holds; empty for none
  std::string currentFile_;
  std::string keptText_;  // the game as last started, saved or loaded; empty: in no file
  std::unique_ptr<Autosave> autosave_;
  bool offerResume_ = false;  // no file was named on the command line
  bool soundOn_ = true;
  std::unique_ptr<SoundPlayer> sound_;
  std::unique_ptr<FileDialogs> fileDialogs_;
  bool startupFailed_ = false;
  std::string fileError_;  // why the last load or save failed
  QString loadingFile_;    // the file being loaded, for the log
  // Built-in stems of captions that the language file completes, so they never grow.
  QString aboutStem_ = QStringLiteral("About");
  RecentFiles recent_;
  QAction* recentEnd_ = nullptr;
  QStringList logLines_;
  GameLogWindow* log_ = nullptr;
  RulesWindow* rules_ = nullptr;
  BoardView* board_ = nullptr;
  WindowScale scale_;
  // The scale and window size the pictures were drawn at.
  std::optional<std::pair<WindowScale, QSize>> picturesAt_;
  QTimer* pictureTimer_ = nullptr;
  std::array<StatusPanel*, 3> panels_{};
  WorthHistory history_;
  StatisticsWindow* stats_ = nullptr;
  int winner_ = -1;  // of the game that ended last
  int pauseDepth_ = 0;
  bool computerOn_ = false;  // the computer's tick runs once start-up succeeded
  std::vector<QPointer<QDialog>> gameBoxes_;
  // Network play. The rules show their dialogs through netDialogs_, which passes them to this
  // window and, while hosting, to the joined players too.
  std::unique_ptr<net::NetworkDialogs> netDialogs_;
  std::unique_ptr<net::GameHost> host_;
  std::unique_ptr<PersonSeat> clientSeat_;
  std::unique_ptr<net::GameClient> client_;
  QMenu* gameMenu_ = nullptr;
  QAction* hostGameAction_ = nullptr;
  QAction* joinGameAction_ = nullptr;
  QLabel* sessionLine_ = nullptr;
  QPushButton* standInButton_ = nullptr;
  QTimer* sessionTimer_ = nullptr;  // counts down on the line while it shows
  SessionLine shownLine_;
  // The newest chat line (or the refusal of one's own) shows under the status for a while: the
  // log window is often closed.
  static constexpr int kChatShownMs = 15000;
  QString chatLine_;
  QElapsedTimer chatClock_;
  bool chatChanged_ = false;  // since the line under the board was drawn
  bool ChatFresh() const { return !chatLine_.isEmpty() && chatClock_.elapsed() < kChatShownMs; }
  void ShowChat(const QString& line);
  QString startHostPort_, startJoinInvite_;  // from the command line, for the first dialog
  QString joinName_;  // offered again in the Join dialog
  std::unique_ptr<net::SeatTokens> seatTokens_;

  // Odds, hints and the review (Advice.cpp).
  void BuildAdvice(const StartOptions& options);
  // Follows the game for the odds and records the decisions of the persons here.
  void FollowForAdvice(const GameEvent& event);
  // Starts the odds for the position on the board once it is at rest.
  void EstimateShownPosition();
  void ShowOdds(const std::optional<Odds>& odds);
  // A person at this screen: in a network game only this screen's own seats.
  bool Mine(int player) const;
  // Hints and the review are allowed in this game: always, unless a host forbade them.
  bool AdviceAllowed() const;
  // Asks the engine for a hint in the background; show gets its text, on this thread.
  void AskForHint(const GameState& position, OpenQuestion question,
                  std::function<void(const QString& text)> show);
  QString HintText(const std::vector<RatedDecision>& choices, const GameState& position) const;
  // A Hint button in the box of the buy or bribe question open to a person here.
  void OfferHint(QMessageBox& box);
  void ShowReviewText();
  std::unique_ptr<RolloutPool> pool_;
  OddsEstimator* estimator_ = nullptr;
  DecisionReview* review_ = nullptr;
  std::unique_ptr<PersonSeat> personSeat_;
  std::unique_ptr<WatchedSeat> watchedSeat_, clientWatchedSeat_;
  QAction *oddsAction_ = nullptr, *hintAction_ = nullptr, *reviewAction_ = nullptr;
  bool oddsOn_ = false;
  QTimer* oddsTimer_ = nullptr;  // lets a settlement follow a move before the odds start
  bool moving_ = false;          // a roll's move and its square's effect are under way
  bool actedThisTurn_ = false;   // the player on turn took a money action before his roll
  GameState before_;             // the game after the last event: before the next decision
  GameState rolled_;             // the game as the last roll left it
  std::optional<std::pair<GameState, OpenQuestion>> question_;  // open to a person here
  RolloutPool::Ticket hintWork_;
  std::uint64_t hintAsked_ = 0;  // counts hints asked for; a late answer is dropped
  bool hintThinking_ = false;    // the hint window's hint is still being worked out
  QPointer<QMessageBox> hintBox_;
  GameLogWindow* reviewWindow_ = nullptr;
  bool hostAllowsAdvice_ = false;
  std::shared_ptr<Courier> courier_;
};

}  // namespace quillbury::ui
