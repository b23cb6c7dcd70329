#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTime>
#include <QToolTip>
#include <algorithm>
#include <exception>
#include <functional>
#include <random>
#include <utility>

#include "core/ComputerPlayers.h"
#include "core/GameRoutines.h"
#include "core/GroundDatabase.h"
#include "localisation/LanguageTexts.h"
#include "localisation/Messages.h"
#include "net/GameClient.h"
#include "net/GameHost.h"
#include "net/NetworkDialogs.h"
#include "net/SeatTokens.h"
#include "persistence/GameFile.h"
#include "ui/AboutDialog.h"
#include "ui/AdviceText.h"
#include "ui/Autosave.h"
#include "ui/BoardView.h"
#include "ui/CasinoWindow.h"
#include "ui/Colours.h"
#include "ui/CrashReport.h"
#include "ui/DecisionReview.h"
#include "ui/GameLogText.h"
#include "ui/GameLogWindow.h"
#include "ui/NewGameDialog.h"
#include "ui/OpenUrl.h"
#include "ui/PlainText.h"
#include "ui/RulesWindow.h"
#include "ui/Settings.h"
#include "ui/SoundPlayer.h"
#include "ui/StatisticsWindow.h"
#include "ui/StatusPanel.h"
#include "ui/WallOfFame.h"
#include "ui/WindowFont.h"
#include "ui/WindowPlacement.h"
#include "ui/WonDialog.h"

namespace quillbury::ui {
namespace {

constexpr int kClientWidth = 792;
constexpr int kClientHeight = 592;

QFont PixelFont(int pixels, bool bold = false) { return WindowFont(pixels, bold); }

class QtFileDialogs final : public FileDialogs {
 public:
  // language: the window's language file, read when a dialog opens.
  explicit QtFileDialogs(const std::unique_ptr<IniFile>& language) : language_(language) {}
  QString OpenFile(QWidget* parent, const QString& folder) override {
    return QFileDialog::getOpenFileName(parent, QString(), folder,
                                        QStringLiteral("Quillbury Game File (*.qbgame)"));
  }
  QString SaveFile(QWidget* parent, const QString& folder) override {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Quillbury Game File (*.qbgame)"));
    dialog.setDefaultSuffix(QStringLiteral("qbgame"));
    dialog.setDirectory(folder);
    if (!lastSave_.isEmpty()) dialog.selectFile(lastSave_);
    // The dialog asks before it replaces an existing file: a silent overwrite can lose a game.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    lastSave_ = dialog.selectedFiles().first();
    return lastSave_;
  }

  QString SaveTextFile(QWidget* parent, const QString& folder) override {
    auto say = [this](MessageId id) {
      return QString::fromStdString(MessageText(language_.get(), id));
    };
    return QFileDialog::getSaveFileName(parent, say(MessageId::LogSaveTitle), folder,
                                        say(MessageId::TextFiles));
  }

 private:
  QString lastSave_;
  const std::unique_ptr<IniFile>& language_;
};

// A name typed without an extension gets the game's own.
QString WithGameExtension(const QString& path) {
  return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".qbgame") : path;
}

}  // namespace

QString MainWindow::FromGame(const std::string& text) const {
  // The game's fixed texts break lines with LF CR, its language files with CR LF.
  QString s = QString::fromStdString(text);
  s.remove(QLatin1Char('\r'));
  return s;
}

MainWindow::MainWindow(const StartOptions& options, QWidget* parent)
    : QWidget(parent),
      appDir_(options.AppDir),
      walkPaceMs_(options.WalkPaceMs),
      art_(options.AppDir, 1.0),
      sound_(std::make_unique<SoundPlayer>()),
      fileDialogs_(std::make_unique<QtFileDialogs>(languageFile_)) {
  if (options.Seed) {
    random_ = std::make_unique<SeededRandom>(*options.Seed);
  } else {
    random_ = std::make_unique<SeededRandom>();
  }
  netDialogs_ = std::make_unique<net::NetworkDialogs>(*this);
  // A message the host does not wait on (a remote player confirms it) is still seen here.
  netDialogs_->ShowWithoutWaiting = [this](const std::string& text) {
    const QString message = FromGame(text);
    AddToLog(shown_->State().CurrentPlayer, message);
    notificationLabel_->setText(message);
  };
  // The strong computer thinks with its own draws: a seeded game stays the same game.
  computers_ =
      std::make_unique<ComputerPlayers>(options.Seed ? *options.Seed : std::random_device{}());
  game_ = std::make_unique<GameRules>(
      *netDialogs_, options.Random != nullptr ? *options.Random : *random_, *computers_);
  local_ = std::make_unique<LocalGame>(*game_);
  BuildAdvice(options);
  shown_ = local_.get();
  shown_->AddListener(*this);
  shown_->SetSessionListener(this);
  presenter_ = std::make_unique<StatusPresenter>(*this);
  art_.SetPixelRatio(devicePixelRatioF());
  setWindowTitle(QStringLiteral("Quillbury 2007"));
  // The default size is the smallest: below it the panels would not fit beside the board.
  setMinimumSize(kClientWidth, kClientHeight);
  resize(kClientWidth, kClientHeight);
  setFont(PixelFont(11));
  setWindowIcon(QIcon(art_.Picture(QStringLiteral("app-icon"), QSize(64, 64))));

  walkTimer_ = new QTimer(this);
  walkTimer_->setInterval(walkPaceMs_);
  refreshTimer_ = new QTimer(this);
  refreshTimer_->setInterval(10);
  computerTimer_ = new QTimer(this);
  computerTimer_->setInterval(10);
  startupNewGameTimer_ = new QTimer(this);
  startupNewGameTimer_->setInterval(250);
  startupNewGameTimer_->setSingleShot(true);
  closingTimer_ = new QTimer(this);
  closingTimer_->setInterval(1);
  closingTimer_->setSingleShot(true);
  connect(walkTimer_, &QTimer::timeout, this, &MainWindow::StepWalk);
  connect(refreshTimer_, &QTimer::timeout, this, &MainWindow::RefreshStatus);
  connect(computerTimer_, &QTimer::timeout, this, &MainWindow::ComputerTurnTick);
  connect(startupNewGameTimer_, &QTimer::timeout, this, &MainWindow::StartupNewGameTimer);
  connect(closingTimer_, &QTimer::timeout, this, &MainWindow::ClosingTimer);
  resumeTimer_ = new QTimer(this);
  resumeTimer_->setInterval(100);
  connect(resumeTimer_, &QTimer::timeout, this, &MainWindow::Sync);

  // Drawing the pictures takes a while: while a window is dragged larger only the places follow,
  // and the pictures are drawn once it rests.
  pictureTimer_ = new QTimer(this);
  pictureTimer_->setInterval(80);
  pictureTimer_->setSingleShot(true);
  connect(pictureTimer_, &QTimer::timeout, this, [this] { LayOut(false); });

  RestoreSizeAndPlace();
  BuildBoard();
  BuildSessionBar();
  BuildPanels();
  BuildMenus();
  LayOut(false);
  SetUp(options);
}

void MainWindow::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void MainWindow::RestoreSizeAndPlace() {
  // Values that are not two whole numbers are ignored: the window opens as if none were kept.
  const auto pair = [](const QString& text, QChar separator) -> std::optional<QPoint> {
    const QStringList parts = text.split(separator);
    bool ok[2] = {false, false};
    const QPoint value(parts.size() == 2 ? parts[0].toInt(&ok[0]) : 0,
                       parts.size() == 2 ? parts[1].toInt(&ok[1]) : 0);
    return ok[0] && ok[1] ? std::optional(value) : std::nullopt;
  };
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (const auto kept = pair(ReadSetting(kSettingsKey, QStringLiteral("Window size")), 'x')) {
    QSize wanted(kept->x(), kept->y());
    // A size kept on a larger screen is cut to this one.
    if (screen != nullptr) wanted = wanted.boundedTo(screen->availableGeometry().size());
    resize(wanted.expandedTo(minimumSize()));
  }
  // Wayland places windows itself; elsewhere the window goes back only to where it is wholly
  // on a screen, never off it (a screen unplugged since, say).
  const auto place = pair(ReadSetting(kSettingsKey, QStringLiteral("Window place")), ',');
  const auto onScreen = [&](const QScreen* s) {
    return s->availableGeometry().contains(QRect(*place, size()));
  };
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (place && !QGuiApplication::platformName().startsWith(QStringLiteral("wayland")) &&
      std::any_of(screens.begin(), screens.end(), onScreen)) {
    move(*place);
  } else {
    CentreOnScreen();
  }
  // Last: placing a maximised window would make it normal again.
  if (ReadSetting(kSettingsKey, QStringLiteral("Window maximised")) == QStringLiteral("1")) {
    setWindowState(windowState() | Qt::WindowMaximized);
  }
}

void MainWindow::RememberSizeAndPlace() const {
  const bool whole = isMaximized() || isFullScreen();
  // A maximised window keeps the size it goes back to, and its place from before.
  const QSize normal = whole ? normalGeometry().size() : size();
  if (normal.isValid()) {
    WriteSetting(kSettingsKey, QStringLiteral("Window size"),
                 QStringLiteral("%1x%2").arg(normal.width()).arg(normal.height()));
  }
  WriteSetting(kSettingsKey, QStringLiteral("Window maximised"),
               isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
  if (!whole && !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
    WriteSetting(kSettingsKey, QStringLiteral("Window place"),
                 QStringLiteral("%1,%2").arg(pos().x()).arg(pos().y()));
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (board_ == nullptr) return;
  LayOut(true);
  pictureTimer_->start();
}

void MainWindow::LayOut(bool onlyPlaces) {
  // The menu and the toolbar keep their height; below them the default layout grows evenly,
  // centred, as far as the window's narrower side allows.
  const QPoint below = BoardView::kOrigin;
  const QRect area(below, QSize(width(), height() - below.y()));
  scale_ = WindowScale::Fitting(QSize(kClientWidth, kClientHeight - below.y()), below, area);
  menuBar_->setGeometry(0, 0, width(), 20);
  toolBar_->setGeometry(0, 20, width(), 20);
  board_->setGeometry(area);
  const auto at = std::pair(scale_, size());
  const bool drawPictures = !onlyPlaces && picturesAt_ != at;
  if (drawPictures) {
    // Only the default size's pictures are kept between runs, and only the present size's in
    // memory: every size a window was dragged to would pile up, the background alone megabytes.
    if (picturesAt_) art_.ForgetDrawn();
    art_.SetKeeping(size() == QSize(kClientWidth, kClientHeight));
    picturesAt_ = at;
  }
  board_->SetScale(WindowScale(scale_.Factor(), QPoint(), scale_.Point(below) - below), area.size(),
                   !onlyPlaces);
  for (int k = 0; k < 3; ++k) {
    StatusPanel* panel = panels_[static_cast<std::size_t>(k)];
    panel->move(scale_.Point(QPoint(608, 56 + 176 * k)));
    panel->SetScale(scale_.Inside(),
                    drawPictures ? BoardView::TokenPicture(art_, k, scale_) : QPixmap());
  }
  notificationFrame_->setGeometry(scale_.Rect(QRect(360, 400, 234, 89)));
  notificationLabel_->setGeometry(scale_.Rect(QRect(368, 408, 217, 73)));
  notificationLabel_->setFont(PixelFont(scale_.FontPixels(11), true));
  rollButton_->setGeometry(scale_.Rect(QRect(16, 504, 75, 75)));
  rollButton_->setFont(PixelFont(scale_.FontPixels(11)));
  turnCaption_->move(scale_.Point(QPoint(200, 530)));
  turnCaption_->setFont(PixelFont(scale_.FontPixels(16), true));
  if (!turnCaption_->text().isEmpty()) turnCaption_->adjustSize();
  sessionLine_->setGeometry(scale_.Rect(QRect(100, 560, 330, 28)));
  sessionLine_->setFont(PixelFont(scale_.FontPixels(11), true));
  standInButton_->setGeometry(scale_.Rect(QRect(436, 558, 166, 28)));
  standInButton_->setFont(PixelFont(scale_.FontPixels(11)));
}

MainWindow::~MainWindow() {
  RememberSizeAndPlace();
  // The workers end first: nothing of theirs may reach a window that is going.
  courier_->Close();
  pool_.reset();
  // A closing session still tells of its players, and its game of events: nobody listens now.
  shown_->SetSessionListener(nullptr);
  shown_->RemoveListener(*this);
  local_->SetSession(nullptr);
  // The report may outlive the window; its language file does not.
  SetErrorReportLanguage(nullptr);
}

void MainWindow::SetFileDialogs(std::unique_ptr<FileDialogs> dialogs) {
  fileDialogs_ = std::move(dialogs);
}

void MainWindow::Guarded(const char* where, const std::function<void()>& handler) {
  // No error may cross the event loop: a handler that fails reports it and the game goes on.
  try {
    handler();
    Sync();
  } catch (const std::exception& e) {
    Report(where, e.what());
  } catch (...) {
    Report(where, "unknown error");
  }
}

void MainWindow::Report(const char* where, const char* what) {
  AddToLog(-1, QString::fromStdString(
                   MessageText(languageFile_.get(), MessageId::LogError, {where, what})));
  ShowErrorReport(this,
                  QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(what)));
  Sync();
}

MainWindow::PauseScope::PauseScope(MainWindow& window) : window_(window) {
  ++window_.pauseDepth_;
  window_.Sync();
}

MainWindow::PauseScope::~PauseScope() {
  --window_.pauseDepth_;
  window_.Sync();
}

bool MainWindow::Paused() const {
  if (pauseDepth_ > 0) return true;
  if (rules_ != nullptr && rules_->isVisible()) return true;
  const CrashReportDialog* report = CrashReportDialog::Current();
  return report != nullptr && report->isVisible();
}

void MainWindow::Tell(const std::string& text) {
  const PauseScope pause(*this);
  const QString message = FromGame(text);
  AddToLog(-1, message);
  PlainMessageBox box(QMessageBox::NoIcon, windowTitle(), message, QMessageBox::Ok, this);
  box.exec();
}

int MainWindow::RunGameBox(QDialog& box) {
  gameBoxes_.emplace_back(&box);
  const int result = box.exec();
  std::erase_if(gameBoxes_, [&box](const QPointer<QDialog>& b) { return b.isNull() || b == &box; });
  return result;
}

bool MainWindow::GameBoxOpen() const {
  // Until its wait has returned, not only while it is on screen: an answered box hides at once,
  // but the rules go on only when its wait returns, and a computer acting in between would play
  // in a turn the rules are about to hand on (a jailed computer's extra turn, say).
  return std::any_of(gameBoxes_.begin(), gameBoxes_.end(),
                     [](const QPointer<QDialog>& box) { return !box.isNull(); });
}

void MainWindow::CloseGameBoxes() {
  // A box of a game that is over or replaced answers nothing any more: its handler sees the game
  // gone when the box returns. done() hides it at once, though its wait ends only after the
  // windows opened above it.
  for (const QPointer<QDialog>& box : gameBoxes_) {
    if (!box.isNull() && box->isVisible()) box->done(QDialog::Rejected);
  }
}

// ---------------------------------------------------------------- building the window

void MainWindow::BuildBoard() {
  board_ = new BoardView(art_, this, false);
  board_->SetGame(&shown_->State());

  notificationFrame_ = new QFrame(this);
  notificationFrame_->setStyleSheet(
      QStringLiteral("background: white; border: 1px solid rgb(0, 102, 204);"));
  notificationLabel_ = PlacedLabel(this, QRect(), PixelFont(11, true), Qt::black, Qt::AlignCenter);
  notificationLabel_->setWordWrap(true);

  rollButton_ = new QPushButton(QStringLiteral("Roll"), this);
  rollButton_->setEnabled(false);
  rollButton_->setDefault(true);
  // Keyboard focus must be plain to see on the dark board.
  rollButton_->setStyleSheet(QStringLiteral(
      "QPushButton:focus { border: 3px solid rgb(255, 200, 0); border-radius: 4px;"
      " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dde6ee); }"
      "QPushButton:focus:pressed { background: #c8d4e0; }"));
  connect(rollButton_, &QPushButton::clicked, this, &MainWindow::Roll);

  turnCaption_ = PlacedLabel(this, QRect(0, 0, 10, 20), PixelFont(16, true), Qt::white);
}

void MainWindow::BuildPanels() {
  for (int k = 0; k < 3; ++k) {
    auto* panel = new StatusPanel(this, BoardView::TokenPicture(art_, k));
    panel->setObjectName(QStringLiteral("statusPanel%1").arg(k + 1));
    // Grey like an empty seat until a game fills it, never a black hole behind the first dialog.
    panel->Draw(FromBgr(kGreyPanelColour));
    panels_[static_cast<std::size_t>(k)] = panel;
  }
}

void MainWindow::BuildMenus() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setNativeMenuBar(false);
  toolBar_ = new QToolBar(this);
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolBar_->setMovable(false);
  toolBar_->setStyleSheet(QStringLiteral("QToolBar { spacing: 2px; padding: 0px; }"));

  auto icon = [this](int index) {
    return QIcon(
        art_.Picture(QStringLiteral("icon-%1").arg(index, 2, 10, QLatin1Char('0')), QSize(16, 16)));
  };
  auto action = [this](QMenu* menu, const QString& text, void (MainWindow::*handler)()) {
    QAction* a = menu->addAction(text);
    connect(a, &QAction::triggered, this, [this, handler, text] {
      Guarded(text.toUtf8().constData(), [this, handler] { (this->*handler)(); });
    });
    return a;
  };

  fileMenu_ = menuBar_->addMenu(QStringLiteral("&File"));
  newGameAction_ = action(fileMenu_, QStringLiteral("New Game"), &MainWindow::NewGameCommand);
  newGameAction_->setIcon(icon(8));
  newGameAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  loadGameAction_ = action(fileMenu_, QStringLiteral("Load Game"), &MainWindow::LoadGameCommand);
  loadGameAction_->setIcon(icon(9));
  loadGameAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  saveGameAction_ = action(fileMenu_, QStringLiteral("Save Game"), &MainWindow::SaveGameCommand);
  saveGameAction_->setIcon(icon(10));
  saveGameAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  saveGameAsAction_ =
      action(fileMenu_, QStringLiteral("Save Game As..."), &MainWindow::SaveGameAsCommand);
  fileMenu_->addSeparator();
  recentEnd_ = fileMenu_->addSeparator();
  wallOfFameAction_ =
      action(fileMenu_, QStringLiteral("Wall of fame"), &MainWindow::ShowWallOfFame);
  wallOfFameAction_->setIcon(icon(12));
  fileMenu_->addSeparator();
  exitAction_ = action(fileMenu_, QStringLiteral("Exit"), &MainWindow::ExitCommand);
  exitAction_->setIcon(icon(11));
  exitAction_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

  gameMenu_ = menuBar_->addMenu(QStringLiteral("&Game"));
  hostGameAction_ =
      action(gameMenu_, QStringLiteral("Host network game..."), &MainWindow::HostGameCommand);
  joinGameAction_ =
      action(gameMenu_, QStringLiteral("Join network game..."), &MainWindow::JoinGameCommand);
  gameMenu_->addSeparator();
  hintAction_ = action(gameMenu_, QStringLiteral("Hint"), &MainWindow::HintCommand);
  hintAction_->setShortcut(QKeySequence(Qt::Key_F2));
  reviewAction_ =
      action(gameMenu_, QStringLiteral("Review decisions"), &MainWindow::ReviewCommand);

  optionsMenu_ = menuBar_->addMenu(QStringLiteral("&Options"));
  soundAction_ = action(optionsMenu_, QStringLiteral("Sound (on/off)"), &MainWindow::ToggleSound);
  soundAction_->setCheckable(true);
  soundAction_->setChecked(true);
  animationAction_ =
      action(optionsMenu_, QStringLiteral("Animation (on/off)"), &MainWindow::ToggleAnimation);
  animationAction_->setCheckable(true);
  animationAction_->setChecked(true);
  languageAction_ =
      action(optionsMenu_, QStringLiteral("Language BETA"), &MainWindow::ChooseLanguage);
  oddsAction_ = action(optionsMenu_, QStringLiteral("Odds (on/off)"), &MainWindow::ToggleOdds);
  oddsAction_->setCheckable(true);
  oddsAction_->setChecked(oddsOn_);
  oddsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  optionsMenu_->addSeparator();
  gameLogAction_ = action(optionsMenu_, QStringLiteral("Game log"), &MainWindow::ShowGameLog);
  statisticsAction_ =
      action(optionsMenu_, QStringLiteral("Statistics"), &MainWindow::ShowStatistics);

  helpMenu_ = menuBar_->addMenu(QStringLiteral("&Help"));
  rulesAction_ = action(helpMenu_, QStringLiteral("Quillbury Help"), &MainWindow::ShowRules);
  rulesAction_->setIcon(icon(6));
  rulesAction_->setShortcut(QKeySequence(Qt::Key_F1));
  helpMenu_->addSeparator();
  websitesMenu_ = helpMenu_->addMenu(QStringLiteral("Websites"));
  makersSiteAction_ =
      action(websitesMenu_, QStringLiteral("Pellmark"), &MainWindow::OpenMakersSite);
  helpMenu_->addSeparator();
  aboutAction_ = action(helpMenu_, QStringLiteral("About Quillbury"), &MainWindow::ShowAbout);
  aboutAction_->setIcon(icon(7));
  // Shortcuts of menu items work while the window has the focus.
  saveGameAsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  gameLogAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  statisticsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  for (QAction* a : {newGameAction_, loadGameAction_, saveGameAction_, saveGameAsAction_,
                     exitAction_, rulesAction_, gameLogAction_, statisticsAction_, oddsAction_,
                     hintAction_}) {
    addAction(a);
  }
  RefreshRecentFiles();

  // The money actions in the table's order, in pairs, with Ctrl+1 to Ctrl+6.
  for (const MoneyActionInfo& info : kMoneyActions) {
    const auto index = static_cast<std::size_t>(info.Action);
    if (index == 2 || index == 4) toolBar_->addSeparator();
    QAction* a = toolBar_->addAction(
        QIcon(art_.Picture(QStringLiteral("icon-%1").arg(info.Icon, 2, 10, QLatin1Char('0')),
                           QSize(16, 16))),
        QString::fromLatin1(info.Caption));
    a->setShortcut(
        QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(index))));
    connect(a, &QAction::triggered, this, [this, action = info.Action] { Act(action); });
    addAction(a);
    moneyActions_[index] = a;
  }
}

// ---------------------------------------------------------------- start-up

void MainWindow::SetUp(const StartOptions& options) {
  startHostPort_ = options.HostPort;
  startJoinInvite_ = options.JoinInvite;
  GameRules& s = *game_;
  s.Settings().AppDir = appDir_.toStdString();
  const QString stored = ReadSetting(kSettingsKey, QStringLiteral("Language"));
  const LanguageChoice language = ChooseLanguageFile(s.Settings().AppDir, stored.toStdString());
  if (language.path.empty()) {
    Tell("Error in language file. Quillbury is closing!");
    startupFailed_ = true;
    closingTimer_->start();
    return;
  }
  languageFile_ = std::make_unique<IniFile>(language.path);
  s.Settings().LanguageFile = languageFile_.get();
  ApplyLanguage();
  if (language.settingBroken) {
    // English instead, and the setting forgets the file that has gone, so the next start is normal.
    Tell(MessageText(languageFile_.get(), MessageId::LanguageFileMissing,
                     {LanguageFilePathFor(s.Settings().AppDir, stored.toStdString())}));
    if (!stored.isEmpty()) WriteSetting(kSettingsKey, QStringLiteral("Language"), QString());
  }
  if (DatabaseUnfit()) {
    startupFailed_ = true;
    return;
  }
  if (recent_.RemoveOverlong() > 0) {
    AddToLog(-1,
             QString::fromStdString(MessageText(languageFile_.get(), MessageId::RecentPathTooLong,
                                                {std::to_string(RecentFiles::kMaxPathBytes)})));
  }
  if (!options.AutosaveFolder.isEmpty()) {
    autosave_ = std::make_unique<Autosave>(options.AutosaveFolder);
    if (!autosave_->Ready()) {
      AddToLog(-1, Say(MessageId::AutosaveFailed, {autosave_->Problem().toStdString()}));
      autosave_.reset();
    }
  }
  offerResume_ = options.GameFile.isEmpty();
  refreshTimer_->start();
  computerOn_ = true;
  computerTimer_->start();
  soundOn_ = true;
  s.Settings().Animation = true;
  s.SetUpPlaceholderGame();
  board_->ShowEmpty();
  if (!options.GameFile.isEmpty()) {
    if (!LoadGame(options.GameFile)) {
      // A broken or missing file is said so, and the players get the New Game dialog rather than
      // an empty placeholder game.
      ShowFileError(kLoadError);
      s.SetActionsAllowed(false);
      startupNewGameTimer_->start();
    }
  } else {
    s.SetActionsAllowed(false);
    startupNewGameTimer_->start();
  }
  Sync();
}

void MainWindow::StartupNewGameTimer() {
  startupNewGameTimer_->stop();
  // "--host PORT" and "--join INVITE" open their dialogs instead; cancelled, New Game follows.
  const QString port = std::exchange(startHostPort_, QString());
  const QString invite = std::exchange(startJoinInvite_, QString());
  bool resumed = false;
  if (std::exchange(offerResume_, false)) {
    Guarded("Resume", [this, &resumed] { resumed = ResumeInterrupted(); });
  }
  bool networkGame = false;
  if (!port.isEmpty()) {
    Guarded("Host network game",
            [this, &port, &networkGame] { networkGame = HostNetworkGame(port); });
  }
  if (!invite.isEmpty()) {
    Guarded("Join network game", [this, &invite, &networkGame] {
      networkGame = JoinNetworkGame(invite) || networkGame;
    });
  }
  if (networkGame || resumed) return;
  Guarded("New Game", [this] { NewGameCommand(); });
}

void MainWindow::ClosingTimer() { close(); }

void MainWindow::ExitCommand() { close(); }

// ---------------------------------------------------------------- language

void MainWindow::FollowLanguageInQtTexts() {
  // Qt's own texts (standard buttons, file dialogs, context menus) follow the game's language,
  // from the catalogue named for the language file: da.lang reads qtbase_da.
  const QString name =
      languageFile_ ? QFileInfo(QString::fromStdString(languageFile_->Path())).completeBaseName()
                    : QString();
  if (name == qtTextsLanguage_) return;
  qtTextsLanguage_ = name;
  QCoreApplication::removeTranslator(&qtTexts_);
  if (name.isEmpty() || name == QStringLiteral("en")) return;
  // A missing catalogue leaves Qt's English texts, as before.
  if (qtTexts_.load(QStringLiteral("qtbase_") + name,
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qtTexts_);
  }
}

void MainWindow::ApplyLanguage() {
  const IniFile* file = languageFile_.get();
  if (file == nullptr) return;
  FollowLanguageInQtTexts();
  auto read = [file](const char* section, const char* key, const QString& current) {
    return QString::fromStdString(file->ReadString(section, key, current.toStdString()));
  };
  rollButton_->setText(read("Interface", "Roll", rollButton_->text()));
  fileMenu_->setTitle(read("Menu", "File", fileMenu_->title()));
  newGameAction_->setText(read("Menu", "NewGame", newGameAction_->text()));
  loadGameAction_->setText(read("Menu", "LoadGame", loadGameAction_->text()));
  saveGameAction_->setText(read("Menu", "SaveGame", saveGameAction_->text()));
  saveGameAsAction_->setText(read("Menu", "SaveAs", saveGameAsAction_->text()));
  wallOfFameAction_->setText(read("Menu", "WallOfFame", wallOfFameAction_->text()));
  exitAction_->setText(read("Menu", "Exit", exitAction_->text()));
  gameMenu_->setTitle(read("Menu", "Game", gameMenu_->title()));
  hostGameAction_->setText(read("Menu", "HostGame", hostGameAction_->text()));
  joinGameAction_->setText(read("Menu", "JoinGame", joinGameAction_->text()));
  optionsMenu_->setTitle(read("Menu", "Options", optionsMenu_->title()));
  soundAction_->setText(read("Menu", "Sound", soundAction_->text()));
  animationAction_->setText(read("Menu", "Animation", animationAction_->text()));
  helpMenu_->setTitle(read("Menu", "Help", helpMenu_->title()));
  rulesAction_->setText(QStringLiteral("Quillbury ") + read("Menu", "Help", helpMenu_->title()));
  websitesMenu_->setTitle(read("Menu", "Websites", websitesMenu_->title()));
  // The About item is built from a fixed stem, so applying a file without the key twice never
  // makes it "About Quillbury Quillbury".
  aboutAction_->setText(read("Menu", "About", aboutStem_) + QStringLiteral(" Quillbury"));
  for (const MoneyActionInfo& info : kMoneyActions) {
    QAction* a = MoneyActionButton(info.Action);
    a->setText(read("Toolbar", info.LanguageKey, a->text()));
  }
  auto message = [file](MessageId id) { return QString::fromStdString(MessageText(file, id)); };
  if (log_ != nullptr) {
    log_->SetTexts(message(MessageId::GameLogTitle), message(MessageId::GameLogSave),
                   message(MessageId::LogSaveFailed));
    log_->SetChatPrompt(message(MessageId::ChatPrompt));
  }
  if (rules_ != nullptr) rules_->setWindowTitle(message(MessageId::HelpTitle));
  if (stats_ != nullptr) {
    stats_->SetTexts(message(MessageId::StatisticsTitle), message(MessageId::StatisticsMoves),
                     message(MessageId::StatisticsWorth), message(MessageId::AccessChart));
  }
  statisticsAction_->setText(message(MessageId::StatisticsTitle));
  oddsAction_->setText(Advice(file, AdviceKey::OddsMenu));
  hintAction_->setText(Advice(file, AdviceKey::HintMenu));
  reviewAction_->setText(Advice(file, AdviceKey::ReviewMenu));
  if (reviewWindow_ != nullptr) {
    reviewWindow_->SetTexts(Advice(file, AdviceKey::ReviewTitle), Advice(file, AdviceKey::ReviewSave),
                            Advice(file, AdviceKey::ReviewSaveFailed));
    ShowReviewText();
  }
  gameLogAction_->setText(message(MessageId::GameLogTitle));
  for (StatusPanel* panel : panels_) {
    panel->SetCaptions([&read](const char* key, const QString& current) {
      return read("PlayerStatus", key, current);
    });
  }
  board_->SetLanguage(file);
  board_->Describe();
  presenter_->SetTurnText(MessageText(file, MessageId::TurnCaption));
  ShowStatus();
  ShowOdds(estimator_->Latest());
  SetErrorReportLanguage(file);
}

void MainWindow::ChooseLanguage() {
  const std::string current =
      languageFile_
          ? QFileInfo(QString::fromStdString(languageFile_->Path())).fileName().toStdString()
          : std::string();
  const std::string next = current == "da.lang" ? "en.lang" : "da.lang";
  const std::string path = appDir_.toStdString() + "Lang/" + next;
  if (!IniFile(path).Exists()) {
    // Switching to a missing file would leave a setting that stops the next start-up.
    Tell("The language file " + path + " is missing. The language stays as it was.");
    return;
  }
  languageFile_ = std::make_unique<IniFile>(path);
  game_->Settings().LanguageFile = languageFile_.get();
  WriteSetting(kSettingsKey, QStringLiteral("Language"), QString::fromStdString(next));
  ApplyLanguage();
}

// ---------------------------------------------------------------- commands

void MainWindow::NewGameCommand() {
  if (DatabaseUnfit() || !MayDiscardGame()) return;
  NewGameDialog dialog(this, languageFile_.get(), art_);
  int answer = QDialog::Rejected;
  {
    const PauseScope pause(*this);
    answer = dialog.exec();
  }
  if (answer != QDialog::Accepted) return;
  LeaveNetworkGame();
  game_->StartNewGame(dialog.Choice());
  Sync();
}

bool MainWindow::LoadGame(const QString& path) {
  // A load that succeeds stops any move under way and resumes the file's own.
  fileError_.clear();
  loadingFile_ = path;
  const bool loaded = ReadGameFile(*game_, path.toStdString(), &fileError_);
  loadingFile_.clear();
  if (!loaded) return false;
  currentFile_ = path.toStdString();
  Sync();
  recent_.Add(path);
  RefreshRecentFiles();
  return true;
}

bool MainWindow::SaveGame(const QString& path) {
  fileError_.clear();
  const std::optional<GameState> game = shown_->GameToSave();
  if (!game || !WriteGameFile(*game, path.toStdString(), &fileError_, languageFile_.get())) {
    return false;
  }
  AddToLog(-1, QString::fromStdString(MessageText(languageFile_.get(), MessageId::LogGameSaved,
                                                  {path.toStdString()})));
  keptText_ = BuildGameText(*game);
  recent_.Add(path);
  RefreshRecentFiles();
  return true;
}

void MainWindow::ShowFileError(const char* headline) {
  Tell(fileError_.empty() ? std::string(headline) : std::string(headline) + "\n\n" + fileError_);
}

bool MainWindow::DatabaseUnfit() {
  const std::string problem = GroundDatabaseProblem(game_->Database(), languageFile_.get());
  if (problem.empty()) return false;
  Tell(problem);
  closingTimer_->start();
  return true;
}

bool MainWindow::NothingToSave() {
  if (shown_->GameToSave()) return false;
  Tell(MessageText(languageFile_.get(), MessageId::NothingToSave));
  return true;
}

void MainWindow::LoadGameCommand() {
  if (DatabaseUnfit() || !MayDiscardGame()) return;
  QString path;
  {
    const PauseScope pause(*this);
    path = fileDialogs_->OpenFile(this, GameFolder());
  }
  if (path.isEmpty()) return;
  LeaveNetworkGame();
  if (!LoadGame(path)) ShowFileError(kLoadError);
}

void MainWindow::SaveGameCommand() { SaveCurrentGame(); }

bool MainWindow::SaveCurrentGame() {
  if (NothingToSave()) return false;
  if (currentFile_.empty()) {
    QString path;
    {
      const PauseScope pause(*this);
      path = fileDialogs_->SaveFile(this, GameFolder());
    }
    if (path.isEmpty()) return false;
    currentFile_ = WithGameExtension(path).toStdString();
  }
  if (SaveGame(QString::fromStdString(currentFile_))) return true;
  ShowFileError(kSaveError);
  return false;
}

void MainWindow::SaveGameAsCommand() {
  if (NothingToSave()) return;
  QString path;
  {
    const PauseScope pause(*this);
    path = fileDialogs_->SaveFile(this, GameFolder());
  }
  if (path.isEmpty()) return;
  // The new name is kept even if the write fails, so the next Save tries it again.
  currentFile_ = WithGameExtension(path).toStdString();
  if (!SaveGame(QString::fromStdString(currentFile_))) ShowFileError(kSaveError);
}

QStringList MainWindow::RecentFileEntries() const { return recent_.Files(); }

QString MainWindow::GameFolder() const {
  const QStringList recent = recent_.Files();
  const QString game = !currentFile_.empty() ? QString::fromStdString(currentFile_)
                       : recent.isEmpty()    ? QString()
                                             : recent.first();
  const QString folder = game.isEmpty() ? QString() : QFileInfo(game).absolutePath();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void MainWindow::RefreshRecentFiles() {
  for (QAction* a : recentFileActions_) {
    fileMenu_->removeAction(a);
    a->deleteLater();
  }
  recentFileActions_.clear();
  const QStringList files = recent_.Files();
  for (int i = 0; i < files.size(); ++i) {
    const QString path = files[i];
    auto* a = new QAction(
        QStringLiteral("&%1 %2")
            .arg(i == 9 ? 0 : i + 1)
            .arg(QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))),
        fileMenu_);
    a->setToolTip(ToolTipText(path));
    a->setStatusTip(path);
    connect(a, &QAction::triggered, this,
            [this, path] { Guarded("Recent game", [this, path] { OpenRecentFile(path); }); });
    fileMenu_->insertAction(recentEnd_, a);
    recentFileActions_.push_back(a);
  }
}

void MainWindow::OpenRecentFile(const QString& path) {
  if (DatabaseUnfit()) return;
  if (!QFileInfo::exists(path)) {
    recent_.Remove(path);
    RefreshRecentFiles();
    Tell(MessageText(languageFile_.get(), MessageId::RecentGone, {path.toStdString()}));
    return;
  }
  if (!MayDiscardGame()) return;
  if (!LoadGame(path)) ShowFileError(kLoadError);
}

void MainWindow::ShowRules() {
  if (rules_ == nullptr) {
    rules_ = new RulesWindow(this, appDir_);
    // A narrow column of text beside the board beats a page over it.
    PlaceBeside(rules_, 0, QSize(220, 300));
  }
  const bool danish =
      languageFile_ && QFileInfo(QString::fromStdString(languageFile_->Path())).fileName() ==
                           QStringLiteral("da.lang");
  rules_->ShowLanguage(danish ? QStringLiteral("da") : QStringLiteral("en"));
  ApplyLanguage();
  rules_->show();
  rules_->raise();
  Sync();
}

void MainWindow::ShowGameLog() {
  if (log_ == nullptr) {
    log_ = new GameLogWindow(this, [this] {
      const PauseScope pause(*this);
      const QString path = fileDialogs_->SaveTextFile(log_, GameFolder());
      // A name typed without an extension is a text file all the same.
      return path.isEmpty() || !QFileInfo(path).suffix().isEmpty() ? path
                                                                   : path + QStringLiteral(".txt");
    });
    log_->SetLines(logLines_);
    connect(log_, &GameLogWindow::ChatTyped, this, [this](const QString& text) {
      Guarded("Chat", [this, &text] { shown_->Chat(text.toStdString()); });
    });
    FollowChat();
    ApplyLanguage();
    PlaceBeside(log_, 0);
  }
  log_->show();
  log_->raise();
}

void MainWindow::PlaceBeside(QWidget* window, int down, QSize smallest) {
  const QScreen* s = screen();
  if (s == nullptr) return;
  const QRect main = frameGeometry();
  // The window manager will frame the new window as it framed this one.
  const QSize frame = main.size() - geometry().size();
  const QRect placed = PlacedBeside(s->availableGeometry(), main, window->size() + frame,
                                    smallest.isValid() ? smallest + frame : QSize(), down);
  window->resize(placed.size() - frame);
  window->move(placed.topLeft());
}

void MainWindow::ShowStatistics() {
  if (stats_ == nullptr) {
    stats_ = new StatisticsWindow(this);
    ApplyLanguage();
    // A shorter chart below the board beats one over it.
    PlaceBeside(stats_, 40, QSize(400, 180));
  }
  stats_->Show(history_);
  stats_->show();
  stats_->raise();
}

void MainWindow::AddToLog(int player, const QString& text) {
  const GameState& game = shown_->State();
  QString who;
  if (player >= 0 && player < game.PlayerCount()) {
    who = QString::fromStdString(PlayerNameOf(game, player)) + QStringLiteral(": ");
  }
  QString flat = text;
  flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString line =
      QTime::currentTime().toString(QStringLiteral("HH:mm:ss  ")) + who + flat.simplified();
  logLines_.push_back(line);
  if (logLines_.size() > 20000) logLines_.removeFirst();
  if (log_ != nullptr) log_->Append(line);
}

void MainWindow::ShowWallOfFame() {
  const QString score = ReadSetting(kWallOfFameKey, QStringLiteral("1"));
  bool ok = false;
  const qlonglong value = score.toLongLong(&ok);
  const IniFile* file = languageFile_.get();
  // The last score entered, as the wall has always shown it, then the best wins.
  std::string text =
      ok ? MessageText(file, MessageId::WallOfFameLastScore, {MoneyText(Saturate(value))})
         : MessageText(file, MessageId::WallOfFameEmpty);
  const std::vector<FameEntry> best = BestWins();
  if (!best.empty()) text += "\n\n" + MessageText(file, MessageId::WallOfFameBest);
  for (std::size_t rank = 0; rank < best.size(); ++rank) {
    text += "\n" + MessageText(file, MessageId::WallOfFameEntry,
                               {std::to_string(rank + 1), best[rank].Name.toStdString(),
                                MoneyText(best[rank].Score), best[rank].Date.toStdString()});
  }
  PlainMessageBox box(QMessageBox::NoIcon,
                      QString::fromStdString(MessageText(file, MessageId::WallOfFameTitle)),
                      QString::fromStdString(text), QMessageBox::Ok, this);
  box.setIconPixmap(art_.Picture(QStringLiteral("trophy"), QSize(47, 60)));
  const PauseScope pause(*this);
  box.exec();
}

void MainWindow::ToggleSound() {
  soundOn_ = !soundOn_;
  soundAction_->setChecked(soundOn_);
}

void MainWindow::ToggleAnimation() {
  bool& animation = game_->Settings().Animation;
  animation = !animation;
  animationAction_->setChecked(animation);
}

void MainWindow::ShowAbout() {
  AboutDialog about(this, art_);
  const PauseScope pause(*this);
  about.exec();
}

void MainWindow::OpenMakersSite() {
  if (!OpenUrl(kMakerUrl)) Tell("Error");
}

void MainWindow::Roll() {
  Guarded("Roll", [this] {
    if (Controls().RollEnabled) shown_->Roll();
  });
}
void MainWindow::Act(MoneyAction action) {
  Guarded(InfoOf(action).Caption, [this, action] {
    if (Controls().ActionsEnabled) shown_->Act(action);
  });
}
void MainWindow::StepWalk() {
  Guarded("Move", [this] {
    if (Paused()) return;
    shown_->StepWalk();
    // The walk's pace is the window's: a square every 400 ms, and the end of the walk (and
    // every step without animation) at once.
    walkTimer_->setInterval(shown_->Walking() && shown_->State().StepsLeft > 0 ? walkPaceMs_ : 1);
  });
}
void MainWindow::RefreshStatus() {
  Guarded("Refresh", [this] {
    if (Paused()) return;
    shown_->Settle();
    ShowStatus();
  });
}
void MainWindow::ComputerTurnTick() {
  Guarded("Computer player", [this] {
    // A computer waits for its messages to be read, as a person does: acting inside one would
    // start its next move behind it and stack the boxes up.
    if (!Paused() && !GameBoxOpen()) shown_->ComputerTick();
  });
}
void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Enter presses Roll, the window's default button.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      rollButton_->isEnabled()) {
    rollButton_->animateClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- the dialogs the rules ask
// through

void MainWindow::ShowMessage(const std::string& text) {
  const QString message = FromGame(text);
  AddToLog(shown_->State().PlayerCount() > 0 ? shown_->State().CurrentPlayer : -1, message);
  PlainMessageBox box(QMessageBox::NoIcon, windowTitle(), message, QMessageBox::Ok, this);
  RunGameBox(box);
}

bool MainWindow::AskYesNo(const std::string& text) {
  const QString question = FromGame(text);
  PlainMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), question,
                      QMessageBox::Yes | QMessageBox::No, this);
  OfferHint(box);
  const bool yes = RunGameBox(box) == QMessageBox::Yes;
  AddToLog(shown_->State().PlayerCount() > 0 ? shown_->State().CurrentPlayer : -1,
           question + (yes ? QStringLiteral(" Yes.") : QStringLiteral(" No.")));
  return yes;
}

bool MainWindow::InputBox(const std::string& caption, const std::string& prompt,
                          std::string& text) {
  QInputDialog dialog(this);
  dialog.setWindowTitle(TitleText(QString::fromStdString(caption)));
  SetPromptText(dialog, QString::fromStdString(prompt));
  dialog.setTextValue(QString::fromStdString(text));
  const bool ok = RunGameBox(dialog) == QDialog::Accepted;
  if (ok) text = dialog.textValue().toStdString();
  return ok;
}

void MainWindow::PlaySound(const std::string& path) { sound_->PlaySound(path); }

QString MainWindow::Say(MessageId id, std::initializer_list<std::string_view> args) const {
  return QString::fromStdString(MessageText(languageFile_.get(), id, args));
}

void MainWindow::SetActionsEnabled(bool enabled) {
  for (QAction* a : moneyActions_) a->setEnabled(enabled);
}

void MainWindow::SetRollEnabled(bool enabled) { rollButton_->setEnabled(enabled); }

void MainWindow::SetPanelText(int panel, PanelField field, const std::string& text) {
  if (panel < 0 || panel > 2) return;
  StatusPanel& shown = Panel(panel);
  shown.SetField(field, QString::fromStdString(text));
  if (field == PanelField::Name) shown.setAccessibleName(Say(MessageId::AccessPanel, {text}));
  if (field == PanelField::Cash || field == PanelField::Total) {
    shown.setAccessibleDescription(
        Say(MessageId::AccessPanelState, {shown.Value(PanelField::Cash)->text().toStdString(),
                                          shown.Value(PanelField::Total)->text().toStdString()}));
  }
}

void MainWindow::DrawStatusPanel(int panel, std::int32_t colour) {
  if (panel < 0 || panel > 2) return;
  Panel(panel).Draw(FromBgr(colour));
}

void MainWindow::SetTurnCaption(const std::string& text) {
  // Nobody's turn under the "Game over" caption of a finished game.
  turnCaption_->setText(shown_->Finished() ? QString() : QString::fromStdString(text));
  turnCaption_->adjustSize();
}

void MainWindow::SetTip(const std::string& text) { notificationLabel_->setText(FromGame(text)); }

void MainWindow::ShowCasino(const std::string& text) {
  const QString win = FromGame(text);
  CasinoWindow casino(this, win, art_, [this] {
    if (soundOn_) PlaySound(SoundPath("Hurrah.wav"));
  });
  RunGameBox(casino);
}

void MainWindow::ShowWon(const std::string& caption, std::int32_t score, std::int32_t rounds) {
  WonDialog won(this, art_, languageFile_.get());
  won.setWindowTitle(TitleText(QString::fromStdString(caption)));
  won.Score = score;
  const GameState& game = shown_->State();
  if (winner_ >= 0 && winner_ < game.PlayerCount()) {
    const std::string& name = game.Players[static_cast<std::size_t>(winner_)].Name;
    if (rounds > 0) {
      won.SetWinnerAfterRounds(name, rounds, Total(game, winner_));
    } else {
      won.SetWinner(name);
    }
  }
  won.exec();
}

void MainWindow::RunNewGameCommand() { NewGameCommand(); }

// ---------------------------------------------------------------- following the game

void MainWindow::Sync() {
  const bool paused = Paused();
  // The others in a network game see that this screen's game waits for a window of its own.
  shown_->SetPaused(paused);
  if (shown_->Walking() && !paused) {
    if (!walkTimer_->isActive()) {
      // The first step follows the roll at once.
      walkTimer_->setInterval(1);
      walkTimer_->start();
    }
  } else {
    walkTimer_->stop();
  }
  if (shown_->Settling() && !paused) {
    if (!refreshTimer_->isActive()) refreshTimer_->start();
  } else {
    refreshTimer_->stop();
  }
  if (computerOn_ && shown_->ComputersPlay() && !paused) {
    if (!computerTimer_->isActive()) computerTimer_->start();
  } else {
    computerTimer_->stop();
  }
  // Help and the error report close without telling the window; a slow check notices.
  if (paused && pauseDepth_ == 0) {
    if (!resumeTimer_->isActive()) resumeTimer_->start();
  } else {
    resumeTimer_->stop();
  }
  presenter_->ShowControls(Controls());
}

StatusPresenter::Controls MainWindow::Controls() const {
  const bool here = !Paused();
  return {shown_->MayRoll() && here, shown_->MayAct() && here};
}

void MainWindow::ShowGame(PlayedGame& game) {
  if (shown_ == &game) return;
  shown_->RemoveListener(*this);
  shown_->SetSessionListener(nullptr);
  shown_ = &game;
  shown_->AddListener(*this);
  shown_->SetSessionListener(this);
  before_ = shown_->State();
  moving_ = false;
  question_.reset();
  review_->Clear();
  EstimateShownPosition();
  DrawShownGame();
  board_->DrawWholeGame(shown_->State().StepsLeft > 0);
  UpdateSessionLine();
  ShowStatus();
  Sync();
}

void MainWindow::DrawShownGame() {
  board_->SetGame(&shown_->State());
  if (!shown_->Finished()) board_->ShowCaption(QString());
  presenter_->Forget();
}

void MainWindow::ShowStatus() {
  presenter_->Show(shown_->State(), Controls());
  ShowOwnerColours(shown_->State());
}

void MainWindow::ShowOwnerColours(const GameState& game) {
  // Each panel is framed in its player's owner colour, the colour that frames his companies.
  for (int k = 0; k < kMaxPlayers; ++k) {
    if (k < game.PlayerCount()) {
      Panel(k).SetOwnerColour(FromBgr(game.Players[static_cast<std::size_t>(k)].Color));
    } else {
      Panel(k).ClearOwnerColour();
    }
  }
}

void MainWindow::LogEvent(const GameEvent& event) {
  if (event.Type == EventType::GameLoaded) {
    // A joined game comes on screen as a loaded one, but from no file of this program's.
    if (loadingFile_.isEmpty()) return;
    AddToLog(-1, QString::fromStdString(MessageText(languageFile_.get(), MessageId::LogGameLoaded,
                                                    {loadingFile_.toStdString()})));
    return;
  }
  // After a game ends the rules set up the default players, waiting for New Game: no new game.
  if (event.Type == EventType::GameStarted && event.Automatic) return;
  const LogEntry entry = LogEntryFor(event, shown_->State(), languageFile_.get());
  if (!entry.Text.empty()) AddToLog(entry.Player, QString::fromStdString(entry.Text));
}

void MainWindow::OnGameEvent(const GameEvent& event) {
  LogEvent(event);
  FollowForAdvice(event);
  KeepTrackOf(event);
  // After a game ends the rules set up a stand-in that waits for New Game: nothing to chart.
  const bool standIn = event.Type == EventType::GameStarted && event.Automatic;
  if (!standIn && history_.Follow(event, shown_->State()) && stats_ != nullptr &&
      stats_->isVisible()) {
    stats_->Show(history_);
  }
  switch (event.Type) {
    case EventType::GameStarted:
      CloseGameBoxes();
      currentFile_.clear();
      if (standIn) {
        // The final position stays on the board with a caption until New Game starts a game.
        board_->ShowCaption(
            QString::fromStdString(MessageText(languageFile_.get(), MessageId::GameOverCaption)));
        ShowStatus();
        Sync();
        return;
      }
      DrawShownGame();
      break;
    case EventType::GameLoaded:
      CloseGameBoxes();
      DrawShownGame();
      break;
    case EventType::Moved:
      if (event.StepsLeft > 0 && soundOn_) PlaySound(SoundPath("Go1.wav"));
      break;
    case EventType::WalkEnded:
      if (soundOn_) PlaySound(SoundPath("Go2.wav"));
      break;
    case EventType::GameWon:
    case EventType::NobodyWon:
      winner_ = event.Type == EventType::GameWon ? event.Player : -1;
      // The finished game stays on the board until the next one begins.
      DrawShownGame();
      CloseGameBoxes();
      break;
    default:
      break;
  }
  board_->Follow(event);
  // The refresh draws a game settled at this screen; one settled elsewhere is drawn as its
  // events come.
  if (!shown_->Settling() || event.Type == EventType::PlayerOut ||
      event.Type == EventType::GameWon || event.Type == EventType::NobodyWon) {
    ShowStatus();
  }
  UpdateSessionLine();
  Sync();
}

}  // namespace quillbury::ui
