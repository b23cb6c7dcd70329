// The real main window, with its real timers and modal dialogs, answered by a script.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QJsonValue>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QWindow>

#include <cmath>
#include <deque>
#include <functional>

#include "core/ComputerPlayers.h"
#include "core/GroundDatabase.h"
#include "core/HeadlessDriver.h"
#include "core/Random.h"
#include "net/GameClient.h"
#include "net/GameHost.h"
#include "net/Invite.h"
#include "persistence/GameFile.h"
#include "tests/ScriptedDraws.h"
#include "ui/Autosave.h"
#include "ui/BoardLayout.h"
#include "ui/BoardView.h"
#include "ui/CasinoWindow.h"
#include "ui/CrashReport.h"
#include "ui/GameLogWindow.h"
#include "ui/HostGameDialog.h"
#include "ui/JoinGameDialog.h"
#include "ui/MainWindow.h"
#include "ui/NewGameDialog.h"
#include "ui/OddsEstimator.h"
#include "ui/PlainText.h"
#include "ui/RulesWindow.h"
#include "ui/Settings.h"
#include "ui/StatisticsWindow.h"
#include "ui/StatusPanel.h"
#include "ui/WallOfFame.h"
#include "ui/WonDialog.h"

using namespace quillbury;
using namespace quillbury::ui;

Q_DECLARE_METATYPE(quillbury::GameEvent)

namespace {

// Dice and other draws from a script; an empty script answers 0.
class ScriptedRandom final : public RandomSource, public quillbury::testing::ScriptedDraws {
 public:
  std::int32_t Random(std::int32_t n) override {
    if (draws.empty()) return 0;
    const std::int32_t v = draws.front() % n;
    draws.pop_front();
    return v;
  }
};

// Answers whatever modal window opens, in order, from a queue of handlers; a message box with
// no handler queued is acknowledged with OK and recorded.
class ModalDriver : public QObject {
 public:
  using Handler = std::function<void(QWidget*)>;
  ModalDriver() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
  }
  void Expect(Handler h) { handlers.push_back(std::move(h)); }
  std::vector<QString> messages;
  QStringList windows;  // the class of every modal window, in order
  std::deque<Handler> handlers;
  int newGameDialogs = 0;
  int prompts = 0;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A window is answered once; a new one may reuse a closed one's address, so mark it.
    if (modal == nullptr || modal->property("answered").toBool()) return;
    modal->setProperty("answered", true);
    windows << QString::fromLatin1(modal->metaObject()->className());
    if (auto* box = qobject_cast<QMessageBox*>(modal)) messages.push_back(box->text());
    if (qobject_cast<NewGameDialog*>(modal) != nullptr) ++newGameDialogs;
    if (qobject_cast<QInputDialog*>(modal) != nullptr) ++prompts;
    if (!handlers.empty()) {
      Handler h = std::move(handlers.front());
      handlers.pop_front();
      h(modal);
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      for (auto which : {QMessageBox::Ok, QMessageBox::No, QMessageBox::Discard}) {
        if (box->button(which) != nullptr) {
          box->button(which)->click();
          break;
        }
      }
    } else if (auto* d = qobject_cast<QDialog*>(modal)) {
      d->reject();
    }
  }
  QTimer timer_;
};

ModalDriver::Handler ClickBox(QMessageBox::StandardButton which) {
  return [which](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr || box->button(which) == nullptr) {
      // Closed, so that the test fails where it is instead of hanging or crashing.
      static_cast<QDialog*>(w)->reject();
      QFAIL(qPrintable(QStringLiteral("no such button on %1").arg(w->metaObject()->className())));
    }
    box->button(which)->click();
  };
}

// Types text into a prompt and confirms it.
ModalDriver::Handler Type(const QString& text) {
  return [text](QWidget* w) {
    static_cast<QInputDialog*>(w)->setTextValue(text);
    static_cast<QDialog*>(w)->accept();
  };
}

ModalDriver::Handler StartGame(int players, std::vector<bool> cpu) {
  return [players, cpu](QWidget* w) {
    auto* d = static_cast<NewGameDialog*>(w);
    (players == 3 ? d->ThreePlayersButton() : d->TwoPlayersButton())->setChecked(true);
    for (int i = 0; i < 3; ++i)
      (cpu[static_cast<std::size_t>(i)] ? d->LevelButton(i, ComputerLevel::Classic)
                                        : d->PersonButton(i))
          ->setChecked(true);
    d->NameEdit(0)->setText(QStringLiteral("Ann"));
    d->StartButton()->click();
  };
}

QString Text(QLabel* l) { return l->text(); }

// File dialogs answered from queues; an empty queue cancels.
class ScriptedFiles final : public FileDialogs {
 public:
  QString OpenFile(QWidget*, const QString& folder) override { return Next(opens, folder); }
  QString SaveFile(QWidget*, const QString& folder) override { return Next(saves, folder); }
  QString SaveTextFile(QWidget*, const QString& folder) override { return Next(texts, folder); }
  std::deque<QString> opens, saves, texts;
  QStringList folders;  // where each dialog opened
  int asked = 0;
  std::function<void()> whileOpen;  // runs while the "dialog" is open

 private:
  QString Next(std::deque<QString>& q, const QString& folder) {
    ++asked;
    folders << folder;
    if (whileOpen) whileOpen();
    if (q.empty()) return {};
    QString v = q.front();
    q.pop_front();
    return v;
  }
};

const QString kLoadError = QStringLiteral(
    "Error!!! Couldn't load your game. Please try again or contact Pellmark is still wont.");
const QString kSaveError = QStringLiteral(
    "Error!!! Couldn't save your game. Please try again or contact Pellmark is still wont.");

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir settingsDir_;
  QTemporaryDir stateHome_;  // never the user's own
  // The home of the test's own: the host's identity and the seat tokens go to its
  // ~/.qttest/share, never the user's.
  QTemporaryDir home_;
  ScriptedRandom random_;

  // keeping: the game is kept in the state folder after every move, as the program does.
  std::unique_ptr<MainWindow> MakeWindow(const QString& appDir = QStringLiteral(QUILLBURY_BIN_DIR),
                                         const QString& file = QString(), bool keeping = false) {
    MainWindow::StartOptions o;
    o.AppDir = appDir;
    o.GameFile = file;
    o.Random = &random_;
    if (keeping) o.AutosaveFolder = AutosaveFolder();
    auto w = std::make_unique<MainWindow>(o);
    w->SetSoundOn(false);
    return w;
  }
  // A window with a two-player game of Ann and Bob under way, without the start-up dialog.
  std::unique_ptr<MainWindow> StartedWindow(bool bobIsComputer = false, bool keeping = false) {
    auto w = MakeWindow(QStringLiteral(QUILLBURY_BIN_DIR), QString(), keeping);
    w->StartupTimer()->stop();
    NewGameChoice choice;
    choice.Seats[0] = {"Ann", 5000000, false};
    choice.Seats[1] = {"Bob", 5000000, bobIsComputer};
    w->Game().StartNewGame(choice);
    return w;
  }
  // The default three-player game, shown.
  std::unique_ptr<MainWindow> DefaultThreePlayerWindow() {
    auto w = MakeWindow();
    w->StartupTimer()->stop();
    NewGameChoice choice;
    choice.PlayerCount = 3;
    w->Game().StartNewGame(choice);
    w->show();
    return w;
  }
  // The same with scripted file dialogs.
  std::unique_ptr<MainWindow> GameWindow(ScriptedFiles*& files) {
    auto w = StartedWindow();
    auto scripted = std::make_unique<ScriptedFiles>();
    files = scripted.get();
    w->SetFileDialogs(std::move(scripted));
    return w;
  }
  // Waits until the game waits for a roll.
  // A window that sets out to join the game of the invite as Bob.
  std::unique_ptr<MainWindow> JoinedWindow(ModalDriver& driver, const QString& invite) {
    auto joined = MakeWindow();
    joined->StartupTimer()->stop();
    driver.Expect([](QWidget* d) {
      auto* dialog = qobject_cast<JoinGameDialog*>(d);
      QVERIFY(dialog != nullptr);
      dialog->NameEdit()->setText(QStringLiteral("Bob"));
      dialog->JoinButton()->click();
    });
    joined->JoinNetworkGame(invite);
    return joined;
  }
  // Hosts w's game as it stands, with Bob played over the network, on a free port; advice: the
  // host allows hints and the review.
  static bool HostAsItStands(MainWindow& w, ModalDriver& driver, bool advice = false) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) return false;
    const QString port = QString::number(probe.serverPort());
    probe.close();
    driver.Expect(ClickBox(QMessageBox::Yes));
    driver.Expect([advice](QWidget* d) {
      auto* dialog = static_cast<HostGameDialog*>(d);
      dialog->KindBox(1)->setCurrentIndex(1);
      if (advice) dialog->AdviceBox()->setChecked(true);
      dialog->HostButton()->click();
    });
    return w.HostNetworkGame(port);
  }
  // The invite of the window's hosted game, to be joined on this machine.
  static QString LoopbackInvite(MainWindow& host) {
    const net::GameHost& h = *host.Host();
    return net::InviteText(
        {QStringLiteral("127.0.0.1"), h.Port(), h.InviteCode(), h.Fingerprint()});
  }
  static bool WaitForRoll(MainWindow& w, int ms = 5000) {
    return QTest::qWaitFor(
        [&] { return w.RollButton()->isEnabled() && !w.WalkTimer()->isActive(); }, ms);
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Pellmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillbury"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome_.path()));
    qputenv("HOME", QFile::encodeName(home_.path()));
  }
  void init() {
    QSettings().clear();
    random_.draws.clear();
    QDir(AutosaveFolder()).removeRecursively();
  }

  void startsWithTheStoredLanguage() {
    WriteSetting(kSettingsKey, QStringLiteral("Language"), QStringLiteral("da.lang"));
    ModalDriver driver;
    auto w = MakeWindow();
    QVERIFY(!w->StartupFailed());
    QCOMPARE(w->RollButton()->text(), QStringLiteral("Slå"));
    QVERIFY(w->AboutAction()->text().endsWith(QStringLiteral(" Quillbury")));
    // Applying again never grows a caption built from a stem.
    const QString about = w->AboutAction()->text();
    w->ApplyLanguage();
    QCOMPARE(w->AboutAction()->text(), about);
  }

  void missingLanguageFileStopsStartUpWithAMessage() {
    QTemporaryDir empty;
    ModalDriver driver;
    auto w = MakeWindow(empty.path() + QLatin1Char('/'));
    QVERIFY(w->StartupFailed());
    QCOMPARE(driver.messages.size(), std::size_t{1});
    QCOMPARE(driver.messages[0], QStringLiteral("Error in language file. Quillbury is closing!"));
  }

  void languageSwitchGoesOnlyToAFileThatExists() {
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/Lang"));
    QFile::copy(QStringLiteral(QUILLBURY_BIN_DIR "Lang/en.lang"),
                dir.path() + QStringLiteral("/Lang/en.lang"));
    QFile::copy(QStringLiteral(QUILLBURY_BIN_DIR "database.dat"),
                dir.path() + QStringLiteral("/database.dat"));
    ModalDriver driver;
    auto w = MakeWindow(dir.path() + QLatin1Char('/'));
    w->ChooseLanguage();
    QTRY_COMPARE(driver.messages.size(), std::size_t{1});
    QVERIFY(driver.messages[0].contains(QStringLiteral("da.lang")));
    QVERIFY(ReadSetting(kSettingsKey, QStringLiteral("Language")).isEmpty());
    QCOMPARE(w->RollButton()->text(), QStringLiteral("Roll"));
  }

  void newGameDialogOpensAfterStartUpAndCancelKeepsThePlaceholder() {
    ModalDriver driver;
    driver.Expect([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    auto w = MakeWindow();
    w->show();
    QTRY_COMPARE(driver.newGameDialogs, 1);
    QVERIFY(driver.handlers.empty());
    QVERIFY(!w->Game().HasGame());
    QVERIFY(!w->RollButton()->isEnabled());
    QVERIFY(!w->LoanAction()->isEnabled());
  }

  void newGameWithTwoAndThreePlayers() {
    for (int players : {3, 2}) {
      ModalDriver driver;
      driver.Expect(StartGame(players, {false, true, true}));
      auto w = MakeWindow();
      w->show();
      QVERIFY(WaitForRoll(*w));
      QCOMPARE(w->Game().State().PlayerCount(), players);
      QCOMPARE(w->Board().Token(2)->isVisible(), players == 3);
      QVERIFY(w->LoanAction()->isEnabled());
      QTRY_COMPARE(Text(w->Panel(0).NameLabel()), QStringLiteral("Ann"));
      QCOMPARE(Text(w->Panel(1).NameLabel()), QStringLiteral("Bart Broker  [CPU]"));
      QCOMPARE(Text(w->TurnCaption()), QStringLiteral("Ann's turn"));
      QCOMPARE(Text(w->Panel(0).Value(PanelField::Cash)), QStringLiteral("5.000.000,00"));
      if (players == 2) {
        QCOMPARE(Text(w->Panel(2).NameLabel()), QString());
        QCOMPARE(Text(w->Panel(2).Value(PanelField::Total)), QString());
        QCOMPARE(w->Panel(2).pixmap().toImage().pixelColor(80, 10), QColor(0x80, 0x80, 0x80));
      } else {
        QCOMPARE(w->Panel(2).pixmap().toImage().pixelColor(80, 10), QColor(0, 0x66, 0xCC));
      }
    }
  }

  void aWholeMoveWalksOverStartAndPassesTheTurn() {
    ModalDriver driver;
    auto w = MakeWindow();
    NewGameChoice choice;
    choice.Seats[0] = {"Ann", 5000000, false};
    choice.Seats[1] = {"Bob", 5000000, false};
    w->StartupTimer()->stop();
    w->Game().StartNewGame(choice);
    w->Game().MutableState().Players[0].CurrentPosition = 40;
    w->Game().MutableState().Players[0].Loan = 100000;
    w->show();
    random_.Roll(2, 3);                        // 41, 42, 1, 2, 3
    driver.Expect(ClickBox(QMessageBox::No));  // square 3: do not buy
    QTest::mouseClick(w->RollButton(), Qt::LeftButton);
    QVERIFY(!w->RollButton()->isEnabled());
    QVERIFY(!w->LoanAction()->isEnabled());
    QTRY_VERIFY(w->Board().Die(0)->isVisible());
    QTRY_COMPARE(w->Game().MutableState().Players[0].CurrentPosition, 41);
    QCOMPARE(w->Board().Token(0)->pos(), QPoint(64 + 13, 112 + 14));
    QVERIFY(WaitForRoll(*w));
    QCOMPARE(w->Game().MutableState().Players[0].CurrentPosition, 3);
    QCOMPARE(w->Game().MutableState().Players[0].Money, 5000000 + 300000 - 14000);
    QCOMPARE(w->Game().State().CurrentPlayer, 1);
    QVERIFY(!w->Board().Die(0)->isVisible());
    QVERIFY(driver.messages.back().startsWith(QStringLiteral("Do you wish to buy")));
    QTRY_COMPARE(Text(w->TurnCaption()), QStringLiteral("Bob's turn"));
  }

  void purchasePromptAnsweredYesAndNo() {
    for (bool yes : {true, false}) {
      ModalDriver driver;
      auto w = StartedWindow();
      w->Game().Settings().Animation = false;
      random_.Roll(1, 1);  // square 3, ground 2
      driver.Expect(ClickBox(yes ? QMessageBox::Yes : QMessageBox::No));
      w->Roll();
      QVERIFY(WaitForRoll(*w));
      const Ground& g = w->Game().MutableState().Grounds[1];
      QCOMPARE(g.Owner, yes ? 0 : -1);
      QCOMPARE(w->Game().MutableState().Players[0].Money, yes ? 5000000 - g.Price : 5000000);
      QVERIFY(w->Board().GroundTooltip(1).contains(yes ? QStringLiteral("Owner: Ann")
                                                       : QStringLiteral("for sale")));
    }
  }

  void loanTipAndComputerTurn() {
    ModalDriver driver;
    auto w = StartedWindow(true);
    w->Game().Settings().Animation = false;
    w->Game().MutableState().Players[0].Loan = 1;
    QTRY_VERIFY(Text(w->Tip()).startsWith(QStringLiteral("TIP")));
    w->Game().MutableState().Players[0].Loan = 0;
    QTRY_COMPARE(Text(w->Tip()), QString());
    // Ann moves onto a plain square; the computer then plays its turn without any help.
    w->Game().MutableState().Players[0].CurrentPosition = 1;
    w->Game().MutableState().Players[1].CurrentPosition = 1;
    random_.Roll(2, 3);  // Ann: square 6
    random_.Roll(2, 3);  // Bob: square 6
    w->Roll();
    QTRY_COMPARE_WITH_TIMEOUT(w->Game().MutableState().Players[1].CurrentPosition, 6, 5000);
    QVERIFY(WaitForRoll(*w));
    QCOMPARE(w->Game().State().CurrentPlayer, 0);
    QVERIFY(w->Game().State().ComputerTurns >= 1);
  }

  // A strong computer seat plays through the real window: it builds where Ann may land next and
  // rolls by itself, and the classic computer's turn count is left alone.
  void strongComputerPlaysItsTurn() {
    ModalDriver driver;
    auto w = MakeWindow();
    w->StartupTimer()->stop();
    NewGameChoice choice;
    choice.Seats[0] = {"Ann", 5000000, false};
    choice.Seats[1] = {"Bob", 5000000, true, ComputerLevel::Strong};
    w->Game().StartNewGame(choice);
    w->Game().Settings().Animation = false;
    GameState& game = w->Game().MutableState();
    game.Players[0].CurrentPosition = 1;
    game.Players[1].CurrentPosition = 1;
    game.Grounds[5].Owner = 1;  // square 9, within Ann's next roll from square 6
    random_.Roll(2, 3);         // Ann: square 6
    random_.Roll(2, 3);         // Bob: square 6
    w->Roll();
    QTRY_COMPARE_WITH_TIMEOUT(w->Game().State().Players[1].CurrentPosition, 6, 5000);
    QVERIFY(WaitForRoll(*w));
    QCOMPARE(w->Game().State().CurrentPlayer, 0);
    QCOMPARE(w->Game().State().Grounds[5].House, 3);
    QCOMPARE(w->Game().State().ComputerTurns, 0);
    QTRY_COMPARE(Text(w->Panel(1).NameLabel()), QStringLiteral("Bob  [CPU (Strong)]"));
  }

  void twoPlayerGameEndsWithItsMessageAndANewGameDialog() {
    ModalDriver driver;
    auto w = StartedWindow();
    w->show();
    driver.Expect(
        [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
    driver.Expect([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    w->Game().MutableState().Players[1].Loan = 100000000;
    QTRY_COMPARE(driver.newGameDialogs, 1);
    QCOMPARE(driver.messages.front(), QStringLiteral("Bob has lost the game! Ann wins!"));
    QVERIFY(!w->RollButton()->isEnabled());
    QVERIFY(!w->LoanAction()->isEnabled());
    // With New Game cancelled, the final position stays with a caption that says what next.
    QTRY_VERIFY(w->Board().Caption()->isVisible());
    QCOMPARE(w->Board().Caption()->text(),
             QStringLiteral("Game over. Choose File > New Game to play again."));
    QCOMPARE(Text(w->Panel(0).NameLabel()), QStringLiteral("Ann"));
    QCOMPARE(Text(w->Panel(1).NameLabel()), QStringLiteral("Bob"));
    QCOMPARE(Text(w->TurnCaption()), QString());  // nobody's turn any more
    QVERIFY(w->Board().Token(0)->isVisible());
    QVERIFY(!w->Board().Token(1)->isVisible());
    QVERIFY(w->Board().GroundTooltip(0).contains(QStringLiteral("for sale")));
    // The next game says whose turn it is again, though it is Ann's as before.
    NewGameChoice choice;
    choice.Seats[0] = {"Ann", 5000000, false};
    w->Game().StartNewGame(choice);
    QTRY_COMPARE(Text(w->TurnCaption()), QStringLiteral("Ann's turn"));
  }

  // A two-player game of a fixed length ends after its last round with the won dialog, which
  // says why and keeps the win off the wall of fame; the log says why as well.
  void gameOfRoundsEndsWithTheWonDialogOffTheWall() {
    ModalDriver driver;
    auto w = MakeWindow();
    w->StartupTimer()->stop();
    NewGameChoice choice;
    choice.Seats[0] = {"Ann", 5000000, false};
    choice.Seats[1] = {"Bob", 6000000, false};
    choice.Rounds = 10;
    w->Game().StartNewGame(choice);
    w->show();
    bool offTheWall = false;
    QString why;
    driver.Expect([&](QWidget* d) {
      auto* won = qobject_cast<WonDialog*>(d);
      QVERIFY(won != nullptr);
      offTheWall = !won->AddToWallOfFameButton()->isEnabled();
      why = won->WinnerLabel()->text();
      won->OkButton()->click();
    });
    driver.Expect([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    w->Game().MutableState().RoundsPlayed = 10;
    QTRY_COMPARE(driver.newGameDialogs, 1);
    QVERIFY(driver.messages.empty());
    QVERIFY(offTheWall);
    QCOMPARE(why,
             QStringLiteral("After 10 rounds Bob wins with the highest total, $ 6.000.000,00!"));
    QVERIFY2(w->GameLogLines().last().endsWith(QStringLiteral(
                 "Bob: wins the game with the highest total after 10 rounds, $ 6.000.000,00.")),
             qPrintable(w->GameLogLines().last()));
    QTRY_VERIFY(w->Board().Caption()->isVisible());
  }

  void refreshesWithNothingNewPaintNothing() {
    ModalDriver driver;
    auto w = DefaultThreePlayerWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->RefreshTimer()->stop();
    w->ComputerTimer()->stop();
    w->RefreshStatus();
    QApplication::processEvents();
    int paints = 0;
    struct Counter : QObject {
      int* count;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++*count;
        return false;
      }
    } counter;
    counter.count = &paints;
    const auto labels = w->findChildren<QLabel*>();
    for (QLabel* l : labels) l->installEventFilter(&counter);
    for (int i = 0; i < 100; ++i) {
      w->RefreshStatus();
      QApplication::processEvents();
    }
    QCOMPARE(paints, 0);
    w->Game().MutableState().Players[0].Money += 1;
    w->RefreshStatus();
    QApplication::processEvents();
    QVERIFY(paints > 0);
  }

  void saveAsksOnceThenWritesToTheRememberedFile() {
    QTemporaryDir dir;
    ModalDriver driver;
    ScriptedFiles* files = nullptr;
    auto w = GameWindow(files);
    files->saves = {dir.filePath(QStringLiteral("first"))};
    w->SaveGameCommand();
    const QString saved = dir.filePath(QStringLiteral("first.qbgame"));
    QCOMPARE(QString::fromStdString(w->CurrentFile()), saved);
    QVERIFY(QFileInfo::exists(saved));
    w->Game().MutableState().Players[0].Money = 1234;
    w->SaveGameCommand();
    QCOMPARE(files->asked, 1);
    QVERIFY(QFile(saved).open(QIODevice::ReadOnly));
    QFile f(saved);
    f.open(QIODevice::ReadOnly);
    QVERIFY(f.readAll().contains("<Money>1234</Money>"));
    QVERIFY(driver.messages.empty());
    // After a new game the next save asks again.
    w->Game().StartNewGame(NewGameChoice{});
    w->SaveGameCommand();
    QCOMPARE(files->asked, 2);
  }

  void cancelledDialogsChangeNothing() {
    ModalDriver driver;
    ScriptedFiles* files = nullptr;
    auto w = GameWindow(files);
    w->SetCurrentFile("kept.qbgame");
    const std::string before = w->Game().MutableState().Players[0].Name;
    w->SaveGameAsCommand();
    w->LoadGameCommand();
    QCOMPARE(w->CurrentFile(), std::string("kept.qbgame"));
    QCOMPARE(w->Game().MutableState().Players[0].Name, before);
    w->SetCurrentFile("");
    w->SaveGameCommand();
    QVERIFY(w->CurrentFile().empty());
    QCOMPARE(files->asked, 3);
    QVERIFY(driver.messages.empty());
  }

  void saveAsKeepsTheNewNameWhenTheWriteFails() {
    ModalDriver driver;
    ScriptedFiles* files = nullptr;
    auto w = GameWindow(files);
    files->saves = {QStringLiteral("/nonexistent-folder/game.qbgame")};
    w->SaveGameAsCommand();
    QTRY_COMPARE(driver.messages.size(), std::size_t{1});
    QVERIFY(driver.messages[0].startsWith(kSaveError + QStringLiteral("\n\n")));
    QVERIFY(driver.messages[0].contains(QStringLiteral("No such file or directory")));
    QCOMPARE(w->CurrentFile(), std::string("/nonexistent-folder/game.qbgame"));
    QVERIFY(w->RecentFileEntries().isEmpty());
  }

  void failedLoadKeepsTheBoard() {
    QTemporaryDir dir;
    QFile bad(dir.filePath(QStringLiteral("bad.qbgame")));
    bad.open(QIODevice::WriteOnly);
    bad.write("<QuillburyGame><Players></Players></QuillburyGame>\r\n");
    bad.close();
    ModalDriver driver;
    ScriptedFiles* files = nullptr;
    auto w = GameWindow(files);
    w->Game().MutableState().Grounds[3].Owner = 1;
    files->opens = {bad.fileName()};
    // Even a game the player chose not to save stays when the load fails.
    driver.Expect(ClickBox(QMessageBox::Discard));
    w->LoadGameCommand();
    QTRY_COMPARE(driver.messages.size(), std::size_t{2});
    QCOMPARE(driver.messages[1], kLoadError + QStringLiteral("\n\n") + bad.fileName() +
                                     QStringLiteral(" is not a saved game that can be played: a "
                                                    "game has 2 or 3 players, the file has 0"));
    QCOMPARE(w->Game().State().Players[0].Name, std::string("Ann"));
    QCOMPARE(w->Game().State().Grounds[3].Owner, 1);
  }

  void recentFilesSurviveARestartAndAMissingOneLeavesTheList() {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.qbgame"));
    const QString b = dir.filePath(QStringLiteral("b.qbgame"));
    {
      ModalDriver driver;
      ScriptedFiles* files = nullptr;
      auto w = GameWindow(files);
      files->saves = {a, b};
      w->SaveGameAsCommand();
      w->SaveGameAsCommand();
      files->opens = {a};
      w->LoadGameCommand();
      QCOMPARE(w->RecentFileEntries(), (QStringList{a, b}));
    }
    ModalDriver driver;
    auto w = MakeWindow();
    w->StartupTimer()->stop();
    QCOMPARE(w->RecentFileEntries(), (QStringList{a, b}));
    QCOMPARE(w->RecentFileActions().size(), 2);
    QVERIFY(w->RecentFileActions()[0]->text().contains(QStringLiteral("a.qbgame")));
    w->RecentFileActions()[1]->trigger();
    QCOMPARE(w->CurrentFile(), b.toStdString());
    QVERIFY(w->Game().HasGame());
    QCOMPARE(w->RecentFileEntries(), (QStringList{b, a}));
    QFile::remove(a);
    w->OpenRecentFile(a);
    QTRY_COMPARE(driver.messages.size(), std::size_t{1});
    QVERIFY(driver.messages[0].contains(QStringLiteral("no longer there")));
    QCOMPARE(w->RecentFileEntries(), (QStringList{b}));
    QCOMPARE(w->CurrentFile(), b.toStdString());
  }

  void startedWithASavedGameShowsItAndNoNewGameDialog() {
    ModalDriver driver;
    const QString file =
        QStringLiteral(QUILLBURY_TEST_DATA "/persistence/data/good/mid-move-three.qbgame");
    driver.Expect(ClickBox(QMessageBox::No));  // the resumed move may end on a company
    auto w = MakeWindow(QStringLiteral(QUILLBURY_BIN_DIR), file);
    w->show();
    // The saved move goes on: from square 40 with 5 squares left it passes square 1 (the salary
    // of 300,000, no loan) and ends on square 3, whose company is declined.
    QTRY_COMPARE(w->Game().State().Players[0].CurrentPosition, 3);
    QTRY_VERIFY(driver.handlers.empty());
    QCOMPARE(w->Game().State().Players[0].Money, 5000000 + 300000);
    QCOMPARE(driver.newGameDialogs, 0);
    QCOMPARE(w->CurrentFile(), file.toStdString());
    QCOMPARE(w->Game().State().PlayerCount(), 3);
    QVERIFY(w->Board().Token(2)->isVisible());
    QCOMPARE(w->RecentFileEntries(), QStringList{file});
  }

  void gameLogFollowsTheGameAndSavesAsText() {
    QTemporaryDir dir;
    ModalDriver driver;
    ScriptedFiles* files = nullptr;
    auto w = GameWindow(files);
    w->Game().Settings().Animation = false;
    w->Game().MutableState().Players[0].CurrentPosition = 1;
    random_.Roll(2, 3);  // a plain square
    w->ShowGameLog();
    QVERIFY(w->GameLog()->isVisible());
    w->Roll();
    QVERIFY(WaitForRoll(*w));
    QVERIFY(!w->GameLogLines().isEmpty());
    QVERIFY(w->GameLogLines().join('\n').contains(QStringLiteral("  Ann: rolls 2 and 3.")));
    QVERIFY(w->GameLog()->LogView()->toPlainText().contains(QStringLiteral("rolls 2 and 3")));
    files->texts = {dir.filePath(QStringLiteral("log"))};  // no extension: .txt is added
    w->GameLog()->SaveButton()->click();
    QFile log(dir.filePath(QStringLiteral("log.txt")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("rolls 2 and 3"));
  }

  void helpShowsTheRulesInTheGamesLanguage() {
    ModalDriver driver;
    auto w = StartedWindow();
    QTRY_COMPARE(w->TurnCaption()->text(), QStringLiteral("Ann's turn"));
    w->ShowRules();
    QVERIFY(w->Rules()->isVisible());
    QVERIFY(
        w->Rules()->RulesView()->toPlainText().contains(QStringLiteral("How to play Quillbury")));
    w->ChooseLanguage();  // to Danish
    w->ShowRules();
    QVERIFY(w->Rules()->RulesView()->toPlainText().contains(QStringLiteral("Sådan spiller man")));
    QCOMPARE(ReadSetting(kSettingsKey, QStringLiteral("Language")), QStringLiteral("da.lang"));
    // The whole window follows: a button, a menu, a toolbar action, every status panel.
    const auto firstMenu = [&w] {
      for (QWidget* child : w->findChildren<QWidget*>()) {
        if (child->inherits("QMenuBar")) return child->actions().first()->text();
      }
      return QString();
    };
    const auto panelTexts = [&w](int k) {
      QStringList texts;
      for (const QLabel* label : w->Panel(k).findChildren<QLabel*>()) texts << label->text();
      return texts;
    };
    QCOMPARE(w->RollButton()->text(), QStringLiteral("Slå"));
    QTRY_COMPARE(w->TurnCaption()->text(), QStringLiteral("Anns tur"));
    QCOMPARE(firstMenu(), QStringLiteral("&Filer"));
    QCOMPARE(w->LoanAction()->text(), QStringLiteral("Lån penge"));
    for (int k = 0; k < 3; ++k) {
      QVERIFY(panelTexts(k).contains(QStringLiteral("Kontanter")));
      QVERIFY(panelTexts(k).contains(QStringLiteral("I alt")));
      QVERIFY(!panelTexts(k).contains(QStringLiteral("Cash")));
    }
    w->ChooseLanguage();  // and back
    QCOMPARE(w->RollButton()->text(), QStringLiteral("Roll"));
    QTRY_COMPARE(w->TurnCaption()->text(), QStringLiteral("Ann's turn"));
    QCOMPARE(firstMenu(), QStringLiteral("&File"));
    QCOMPARE(w->LoanAction()->text(), QStringLiteral("Loan money"));
    QVERIFY(panelTexts(0).contains(QStringLiteral("Cash")));
  }

  void wallOfFameShowsTheStoredScore() {
    QSettings().remove(kWallOfFameKey);
    ModalDriver driver;
    auto w = MakeWindow();
    w->StartupTimer()->stop();
    w->ShowWallOfFame();
    WriteSetting(kWallOfFameKey, QStringLiteral("1"), QStringLiteral("2400000"));
    w->ShowWallOfFame();
    QTRY_COMPARE(driver.messages.size(), std::size_t{2});
    QVERIFY(driver.messages[0].contains(QStringLiteral("Nobody")));
    QCOMPARE(driver.messages[1], QStringLiteral("Last score entered: $ 2.400.000,00"));
    AddToWallOfFame({QStringLiteral("Bob"), 1000000, QStringLiteral("2026-12-02")});
    AddToWallOfFame({QStringLiteral("Ann"), 3000000, QStringLiteral("2026-12-01")});
    w->ShowWallOfFame();
    QTRY_COMPARE(driver.messages.size(), std::size_t{3});
    QCOMPARE(driver.messages[2], QStringLiteral("Last score entered: $ 3.000.000,00\n\n"
                                                "The ten best wins:\n"
                                                "1. Ann: $ 3.000.000,00, 2026-12-01\n"
                                                "2. Bob: $ 1.000.000,00, 2026-12-02"));
  }

  void brokenFileOnTheCommandLineIsReportedAndANewGameOffered() {
    ModalDriver driver;
    driver.Expect(
        [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
    driver.Expect([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    auto w = MakeWindow(QStringLiteral(QUILLBURY_BIN_DIR), QStringLiteral("/nonexistent/x.qbgame"));
    w->show();
    QTRY_COMPARE(driver.newGameDialogs, 1);
    QVERIFY(
        driver.messages.front().startsWith(QStringLiteral("Error!!! Couldn't load your game.")));
    QVERIFY(!w->Game().HasGame());
  }

  // ---- files and data nobody planned for

  void aLanguageSettingNamingAGoneFileStartsInEnglishAndIsCleared() {
    WriteSetting(kSettingsKey, QStringLiteral("Language"), QStringLiteral("gone.lang"));
    {
      ModalDriver driver;
      auto w = MakeWindow();
      w->StartupTimer()->stop();
      QVERIFY(!w->StartupFailed());
      QCOMPARE(driver.messages.size(), std::size_t{1});
      QCOMPARE(driver.messages[0], QStringLiteral("The language file " QUILLBURY_BIN_DIR
                                                  "Lang/gone.lang is missing. Quillbury goes on "
                                                  "in English."));
      QCOMPARE(w->RollButton()->text(), QStringLiteral("Roll"));
      QVERIFY(ReadSetting(kSettingsKey, QStringLiteral("Language")).isEmpty());
    }
    ModalDriver driver;
    auto w = MakeWindow();
    w->StartupTimer()->stop();
    QVERIFY(!w->StartupFailed());
    QVERIFY(driver.messages.empty());
  }

  // Without a sound company database no game can be played to its end: the window says why,
  // naming the file and the company, and stops, at start and at the next new game or load.
  void anUnfitDatabaseStopsTheWindowWithTheReason() {
    QTemporaryDir dir;
    const QString appDir = dir.path() + QLatin1Char('/');
    QDir().mkpath(appDir + QStringLiteral("Lang"));
    QFile::copy(QStringLiteral(QUILLBURY_BIN_DIR "Lang/en.lang"), appDir + "Lang/en.lang");
    QFile database(appDir + QStringLiteral("database.dat"));
    QVERIFY(database.open(QIODevice::WriteOnly));
    database.write("[1]\nName=Only one\nPrice=-5\n");
    database.close();
    {
      ModalDriver driver;
      auto w = MakeWindow(appDir);
      QVERIFY(w->StartupFailed());
      QCOMPARE(driver.messages.size(), std::size_t{1});
      QVERIFY(driver.messages[0].contains(database.fileName()));
      QVERIFY(driver.messages[0].contains(QStringLiteral("company 1 (Only one) the price \"-5\"")));
    }
    QVERIFY(database.remove());
    QVERIFY(QFile::copy(QStringLiteral(QUILLBURY_BIN_DIR "database.dat"), database.fileName()));
    const struct {
      const char* label;
      void (MainWindow::*command)();
    } commands[] = {{"new game", &MainWindow::NewGameCommand},
                    {"load", &MainWindow::LoadGameCommand}};
    for (const auto& c : commands) {
      ModalDriver driver;
      auto w = MakeWindow(appDir);
      w->StartupTimer()->stop();
      QVERIFY(!w->StartupFailed());
      auto scripted = std::make_unique<ScriptedFiles>();
      ScriptedFiles* files = scripted.get();
      w->SetFileDialogs(std::move(scripted));
      w->show();
      QFile::rename(database.fileName(), database.fileName() + QStringLiteral(".away"));
      (w.get()->*c.command)();
      QTRY_COMPARE(driver.messages.size(), std::size_t{1});
      QVERIFY2(driver.messages[0].contains(QStringLiteral("database.dat does not exist")), c.label);
      QTRY_VERIFY2(!w->isVisible(), c.label);
      QCOMPARE(driver.newGameDialogs, 0);
      QCOMPARE(files->asked, 0);
      QFile::rename(database.fileName() + QStringLiteral(".away"), database.fileName());
    }
  }

  void savingBeforeAnyGameSaysSoAndWritesNothing() {
    QTemporaryDir dir;
    ModalDriver driver;
    auto w = MakeWindow();
    w->StartupTimer()->stop();
    auto scripted = std::make_unique<ScriptedFiles>();
    ScriptedFiles* files = scripted.get();
    files->saves = {dir.filePath(QStringLiteral("nothing.qbgame"))};
    w->SetFileDialogs(std::move(scripted));
    w->SaveGameAsCommand();
    w->SaveGameCommand();
    QTRY_COMPARE(driver.messages.size(), std::size_t{2});
    for (const QString& message : driver.messages) {
      QCOMPARE(message, QStringLiteral("There is no game to save yet. Start a new game or load one "
                                       "first."));
    }
    QCOMPARE(files->asked, 0);
    QVERIFY(QDir(dir.path()).isEmpty());
  }

  // A pipe would block the program for good; a folder is no game. Both fail at once, saying why.
  void loadingWhatIsNotAFileFailsAtOnceWithTheReason() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.qbgame"));
    QVERIFY(::mkfifo(pipe.toLocal8Bit().constData(), 0600) == 0);
    const QString folder = dir.filePath(QStringLiteral("folder.qbgame"));
    QDir().mkpath(folder);
    ModalDriver driver;
    ScriptedFiles* files = nullptr;
    auto w = GameWindow(files);
    files->opens = {pipe, folder};
    w->LoadGameCommand();
    w->LoadGameCommand();
    QTRY_COMPARE(driver.messages.size(), std::size_t{2});
    QCOMPARE(driver.messages[0], kLoadError + QStringLiteral("\n\n") + pipe +
                                     QStringLiteral(" is a named pipe, not a file."));
    QCOMPARE(driver.messages[1], kLoadError + QStringLiteral("\n\n") + folder +
                                     QStringLiteral(" is a folder, not a file."));
    QCOMPARE(w->Game().State().Players[0].Name, std::string("Ann"));
  }

  void recentFilesShowTheirAmpersandAndOverlongEntriesAreDropped() {
    const QString tom = QStringLiteral("/saves/Tom&Jerry.qbgame");
    {
      QSettings settings;
      settings.setValue(RecentFiles::kKey + QStringLiteral("/MRU1"),
                        QString(5000, QLatin1Char('x')));
      settings.setValue(RecentFiles::kKey + QStringLiteral("/MRU2"), tom);
    }
    ModalDriver driver;
    auto w = MakeWindow();
    w->StartupTimer()->stop();
    QCOMPARE(w->RecentFileEntries(), QStringList{tom});
    QCOMPARE(w->RecentFileActions().size(), 1);
    QCOMPARE(w->RecentFileActions()[0]->text(), QStringLiteral("&1 Tom&&Jerry.qbgame"));
    QSettings settings;
    QCOMPARE(settings.value(RecentFiles::kKey + QStringLiteral("/MRU1")).toString(), tom);
    QVERIFY(!settings.contains(RecentFiles::kKey + QStringLiteral("/MRU2")));
  }

  // New Game, Load Game, a recent game, Join, Exit and the close box ask before a game that
  // changed is lost: Cancel keeps it and stops the command, Don't save goes on, Save writes it
  // first and a save that is cancelled or fails keeps the game. An unchanged game asks nothing.
  void commandsAskBeforeAChangedGameIsLost() {
    enum class Command { NewGame, Load, Recent, Join, Exit, CloseBox };
    struct Row {
      QString name;
      Command command;
      bool changed;
      QMessageBox::StandardButton answer;  // NoButton: no question
      const char* saveTo;                  // the save dialog's answer; nullptr cancels it
      bool goesOn;
    };
    std::vector<Row> rows;
    const std::pair<QString, Command> commands[] = {
        {QStringLiteral("New Game"), Command::NewGame},
        {QStringLiteral("Load"), Command::Load},
        {QStringLiteral("recent"), Command::Recent},
        {QStringLiteral("Join"), Command::Join},
        {QStringLiteral("Exit"), Command::Exit},
        {QStringLiteral("close box"), Command::CloseBox}};
    for (const auto& [name, command] : commands) {
      rows.push_back({name + QStringLiteral(", unchanged"), command, false, QMessageBox::NoButton,
                      nullptr, true});
      rows.push_back(
          {name + QStringLiteral(", Cancel"), command, true, QMessageBox::Cancel, nullptr, false});
      rows.push_back({name + QStringLiteral(", Don't save"), command, true, QMessageBox::Discard,
                      nullptr, true});
      rows.push_back({name + QStringLiteral(", Save"), command, true, QMessageBox::Save,
                      "saved.qbgame", true});
    }
    rows.push_back({QStringLiteral("New Game, Save cancelled"), Command::NewGame, true,
                    QMessageBox::Save, nullptr, false});
    rows.push_back({QStringLiteral("Exit, Save fails"), Command::Exit, true, QMessageBox::Save,
                    "no-such-folder/saved.qbgame", false});

    QTemporaryDir dir;
    const QString recent = dir.filePath(QStringLiteral("recent.qbgame"));
    const QString saved = dir.filePath(QStringLiteral("saved.qbgame"));
    QVERIFY(WriteGameFile(StartedWindow()->Game().State(), recent.toStdString()));
    const QString question = QStringLiteral("Save the game in progress?");
    for (const Row& row : rows) {
      const QByteArray what = row.name.toUtf8();
      QFile::remove(saved);
      ModalDriver driver;
      ScriptedFiles* files = nullptr;
      auto w = GameWindow(files);
      w->show();
      QVERIFY(QTest::qWaitForWindowExposed(w.get()));
      if (row.changed) w->Game().MutableState().Players[0].Money = 4321000;
      const GameState before = w->Game().State();
      files->opens = {recent};
      if (row.saveTo != nullptr) files->saves = {dir.filePath(QString::fromLatin1(row.saveTo))};
      if (row.answer != QMessageBox::NoButton) driver.Expect(ClickBox(row.answer));
      bool goesOn = false;
      switch (row.command) {
        case Command::NewGame:
          w->NewGameCommand();
          goesOn = driver.newGameDialogs == 1;
          break;
        case Command::Load:
          w->LoadGameCommand();
          goesOn = w->CurrentFile() == recent.toStdString();
          break;
        case Command::Recent:
          w->OpenRecentFile(recent);
          goesOn = w->CurrentFile() == recent.toStdString();
          break;
        case Command::Join:
          w->JoinNetworkGame();
          goesOn = driver.windows.contains(QStringLiteral("quillbury::ui::JoinGameDialog"));
          break;
        case Command::Exit:
          w->ExitCommand();
          goesOn = !w->isVisible();
          break;
        case Command::CloseBox:
          w->windowHandle()->close();
          goesOn = !w->isVisible();
          break;
      }
      QVERIFY2(goesOn == row.goesOn, what);
      const auto asked = std::count(driver.messages.begin(), driver.messages.end(), question);
      QVERIFY2(asked == (row.answer == QMessageBox::NoButton ? 0 : 1), what);
      if (!row.goesOn) QVERIFY2(w->Game().State() == before && w->isVisible(), what);
      const bool written = row.answer == QMessageBox::Save && row.saveTo != nullptr &&
                           std::string_view(row.saveTo) == "saved.qbgame";
      QVERIFY2(QFile::exists(saved) == written, what);
      if (written) {
        QCOMPARE(LoadStartPosition(saved.toStdString(), QUILLBURY_BIN_DIR)->Players[0].Money,
                 4321000);
      }
    }
  }

  // Host network game offers to host the game in progress as it stands; when it changed, the
  // same question offers to save it before a new game replaces it, so nobody is asked twice.
  // While hosting, the new game replaces the hosted one after the question every command asks.
  void hostingAsksOnceWhetherToKeepTheGame() {
    const QString asIs = QStringLiteral("as it is");
    const QString fresh = QStringLiteral("new");
    const QString keepOrNew = QStringLiteral(
        "Host the game in progress, with its players as they are (Yes)? Or set up a new game, "
        "saving the game in progress first (Save) or not (Don't save)?");
    const QString hostAsIs = QStringLiteral(
        "Host the game in progress, with its players as they are? (No: set up a new game.)");
    const struct {
      const char* name;
      bool hosting;
      bool changed;
      QMessageBox::StandardButton answer;  // NoButton: no question
      QString question;
      QString dialog;  // how the Host dialog opened; empty: not at all
      bool saved;
    } rows[] = {
        {"unchanged, Yes", false, false, QMessageBox::Yes, hostAsIs, asIs, false},
        {"unchanged, No", false, false, QMessageBox::No, hostAsIs, fresh, false},
        {"changed, Yes", false, true, QMessageBox::Yes, keepOrNew, asIs, false},
        {"changed, Save", false, true, QMessageBox::Save, keepOrNew, fresh, true},
        {"changed, Don't save", false, true, QMessageBox::Discard, keepOrNew, fresh, false},
        {"changed, Cancel", false, true, QMessageBox::Cancel, keepOrNew, QString(), false},
        {"hosting, unchanged", true, false, QMessageBox::NoButton, QString(), fresh, false},
        {"hosting, changed, Don't save", true, true, QMessageBox::Discard,
         QStringLiteral("Save the game in progress?"), fresh, false},
        {"hosting, changed, Cancel", true, true, QMessageBox::Cancel,
         QStringLiteral("Save the game in progress?"), QString(), false},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
      const QString saved = dir.filePath(QString::fromLatin1(row.name) + ".qbgame");
      ModalDriver driver;
      ScriptedFiles* files = nullptr;
      auto w = GameWindow(files);
      if (row.hosting) {
        QVERIFY(HostAsItStands(*w, driver));
        driver.messages.clear();
      }
      if (row.changed) w->Game().MutableState().Players[0].Money = 4321000;
      const GameState before = w->Game().State();
      files->saves = {saved};
      if (row.answer != QMessageBox::NoButton) driver.Expect(ClickBox(row.answer));
      QString dialog;
      driver.Expect([&dialog, &asIs, &fresh](QWidget* d) {
        auto* host = qobject_cast<HostGameDialog*>(d);
        if (host != nullptr) dialog = host->NameEdit(1)->isEnabled() ? fresh : asIs;
        static_cast<QDialog*>(d)->reject();
      });
      w->HostNetworkGame();
      const QByteArray what(row.name);
      const std::vector<QString> asked =
          row.question.isEmpty() ? std::vector<QString>{} : std::vector<QString>{row.question};
      QVERIFY2(driver.messages == asked, what);
      QVERIFY2(dialog == row.dialog, what);
      QVERIFY2(QFile::exists(saved) == row.saved, what);
      QVERIFY2(w->Game().State() == before, what);
    }
  }

  // A joined game is its host's to keep: replacing it asks nothing, while the host's program
  // asks for the same game.
  void aJoinedGameIsTheHostsToKeep() {
    ModalDriver driver;
    auto host = StartedWindow();
    host->Game().Settings().Animation = false;
    QVERIFY(HostAsItStands(*host, driver));
    const QString invite = LoopbackInvite(*host);
    auto joined = JoinedWindow(driver, invite);
    QTRY_VERIFY(joined->Client() != nullptr && joined->Client()->Joined());
    // Ann moves at the host: the game on both screens has changed.
    QVERIFY(WaitForRoll(*host));
    random_.Roll(2, 3);  // square 6, where nothing happens
    host->Roll();
    QTRY_COMPARE(joined->Board().TokenSquare(0), 6);
    driver.messages.clear();
    joined->NewGameCommand();
    QCOMPARE(driver.newGameDialogs, 1);
    QVERIFY(driver.messages.empty());
    driver.Expect(ClickBox(QMessageBox::Cancel));
    host->NewGameCommand();
    QCOMPARE(driver.messages, std::vector<QString>{QStringLiteral("Save the game in progress?")});
    QCOMPARE(driver.newGameDialogs, 1);
  }

  // Only a game that changed since it was started, saved or loaded asks: a move or a money
  // action does; after a save or a load, and once the game is over, nothing is asked.
  void onlyAChangedGameAsks() {
    ModalDriver driver;
    ScriptedFiles* files = nullptr;
    auto w = GameWindow(files);
    w->Game().Settings().Animation = false;
    w->show();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("game.qbgame"));
    const QString start = dir.filePath(QStringLiteral("start.qbgame"));
    QVERIFY(WriteGameFile(w->Game().State(), start.toStdString()));
    auto asks = [&] {
      bool asked = false;
      driver.Expect([&asked](QWidget* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
          asked = true;
          box->button(QMessageBox::Cancel)->click();
        } else {
          static_cast<QDialog*>(d)->reject();
        }
      });
      w->NewGameCommand();
      return asked;
    };
    QVERIFY(!asks());
    random_.Roll(2, 3);  // Ann: square 6, where nothing happens
    w->Roll();
    QVERIFY(WaitForRoll(*w));
    QVERIFY(asks());
    files->saves = {path};
    w->SaveGameAsCommand();
    QVERIFY(!asks());
    driver.Expect(Type(QStringLiteral("100000")));
    w->Act(MoneyAction::Loan);
    QCOMPARE(w->Game().State().Players[1].Loan, 100000);
    QVERIFY(asks());
    files->opens = {start};
    driver.Expect(ClickBox(QMessageBox::Discard));
    w->LoadGameCommand();
    QCOMPARE(w->Game().State().Players[0].CurrentPosition, 1);
    QVERIFY(!asks());
    // Bob goes out and Ann wins; the New Game dialog that follows is cancelled.
    w->Game().MutableState().Players[1].Loan = 100000000;
    QTRY_COMPARE(driver.newGameDialogs, 4);
    QVERIFY(w->Shown().Finished());
    QVERIFY(!asks());
  }

  // The program is killed with a move under way: at the next start the game is offered as it
  // stood after the last completed move, and yes puts it on the board.
  void aKilledGameIsOfferedAtTheNextStart() {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    QProcess program;
    program.setProcessEnvironment(env);
    // Bob, a computer, walks from square 20 to 24, where nothing happens; then Ann, a computer
    // too, rolls and walks a square every 400 ms while the program is killed.
    const QString fixture = QStringLiteral(QUILLBURY_TEST_DATA "/ui/data/walk-under-way.qbgame");
    program.start(QStringLiteral(QUILLBURY_BIN_DIR "quillbury"),
                  {QStringLiteral("--seed"), QStringLiteral("1"), fixture});
    QVERIFY(program.waitForStarted());
    const QString kept = AutosaveFolder() + QStringLiteral("/autosave.qbgame");
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(kept); }, 30000));
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);

    std::optional<GameState> expected = LoadStartPosition(fixture.toStdString(), QUILLBURY_BIN_DIR);
    QVERIFY(expected.has_value());
    expected->Players[1].CurrentPosition = 24;
    expected->StepsLeft = 0;
    expected->CasinoCounter = 104;
    expected->CurrentPlayer = 0;
    struct Loaded final : GameListener {
      const PlayedGame* game = nullptr;
      std::string text;
      void OnGameEvent(const GameEvent&) override { text = BuildGameText(game->State()); }
    } loaded;
    const QString when =
        QFileInfo(kept).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    ModalDriver driver;
    driver.Expect(ClickBox(QMessageBox::Yes));
    auto w = MakeWindow(QStringLiteral(QUILLBURY_BIN_DIR), QString(), true);
    loaded.game = &w->Shown();
    w->Shown().AddListener(loaded, MaskOf(EventType::GameLoaded));
    w->show();
    QTRY_VERIFY(!loaded.text.empty());
    QCOMPARE(driver.messages.front(),
             QStringLiteral("Resume the game that was interrupted on ") + when + QLatin1Char('?'));
    QCOMPARE(loaded.text, BuildGameText(*expected));
    QCOMPARE(w->AutosavePath(), kept);  // kept on where it was
    QCOMPARE(driver.newGameDialogs, 0);
  }

  // Two copies killed leave two games: the next start offers each, newest first; no deletes
  // one, yes resumes the other. A start with a file named asks nothing and leaves them be.
  // Closing on purpose leaves nothing to resume.
  void everyInterruptedGameIsOffered() {
    ModalDriver driver;
    const QString folder = AutosaveFolder();
    {
      auto first = StartedWindow(false, true);
      auto second = StartedWindow(false, true);
      first->Game().Settings().Animation = false;
      random_.Roll(2, 3);  // Ann: square 6
      first->Roll();
      QTRY_VERIFY(QFileInfo::exists(folder + QStringLiteral("/autosave.qbgame")));
      QTest::qWait(20);  // the second game is the newer one
      driver.Expect(Type(QStringLiteral("100000")));
      second->Act(MoneyAction::Loan);
      QTRY_VERIFY(QFileInfo::exists(folder + QStringLiteral("/autosave-2.qbgame")));
    }
    const QStringList interrupted = {QStringLiteral("autosave-2.qbgame"),
                                     QStringLiteral("autosave.qbgame")};
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.qbgame")}, QDir::Files, QDir::Time),
             interrupted);
    {
      QTemporaryDir dir;
      const QString file = dir.filePath(QStringLiteral("named.qbgame"));
      QVERIFY(WriteGameFile(StartedWindow()->Game().State(), file.toStdString()));
      auto named = MakeWindow(QStringLiteral(QUILLBURY_BIN_DIR), file, true);
      named->show();
      QTest::qWait(400);  // past the moment a start offers them
      QVERIFY(driver.messages.empty());
    }
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.qbgame")}, QDir::Files, QDir::Time),
             interrupted);

    driver.Expect(ClickBox(QMessageBox::No));
    driver.Expect(ClickBox(QMessageBox::Yes));
    auto w = MakeWindow(QStringLiteral(QUILLBURY_BIN_DIR), QString(), true);
    w->show();
    QTRY_COMPARE(driver.messages.size(), std::size_t{2});
    QCOMPARE(w->Game().State().Players[0].CurrentPosition, 6);
    QCOMPARE(w->Game().State().Players[1].Loan, 0);
    QCOMPARE(driver.newGameDialogs, 0);
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.qbgame")}, QDir::Files),
             QStringList{QStringLiteral("autosave.qbgame")});
    // The resumed game is in no file of the player's: closing asks.
    driver.Expect(ClickBox(QMessageBox::Discard));
    w->close();
    QCOMPARE(driver.messages.back(), QStringLiteral("Save the game in progress?"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
  }

  // A damaged autosave is reported like any bad file and renamed, and the program starts as
  // usual.
  void aDamagedAutosaveIsReportedAndKeptAside() {
    const QString folder = AutosaveFolder();
    QVERIFY(QDir().mkpath(folder));
    QFile damaged(folder + QStringLiteral("/autosave.qbgame"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("<QuillburyGame><Players></Players></QuillburyGame>\r\n");
    damaged.close();
    const QString aside =
        folder + QStringLiteral("/autosave-damaged-") +
        QFileInfo(damaged).lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
        QStringLiteral(".qbgame");
    ModalDriver driver;
    auto w = MakeWindow(QStringLiteral(QUILLBURY_BIN_DIR), QString(), true);
    w->show();
    QTRY_COMPARE(driver.newGameDialogs, 1);
    QCOMPARE(driver.messages,
             std::vector<QString>{kLoadError + QStringLiteral("\n\n") + damaged.fileName() +
                                  QStringLiteral(" is not a saved game that can be played: a "
                                                 "game has 2 or 3 players, the file has 0\n\n"
                                                 "The interrupted game is kept as ") +
                                  aside + QLatin1Char('.')});
    QVERIFY(!damaged.exists());
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("<QuillburyGame><Players></Players></QuillburyGame>\r\n"));
  }

  // A completed move is kept; a new game and a game's end leave nothing to resume.
  void whatIsOverOrReplacedIsNotOffered() {
    ModalDriver driver;
    auto w = StartedWindow(false, true);
    w->Game().Settings().Animation = false;
    const QString kept = AutosaveFolder() + QStringLiteral("/autosave.qbgame");
    random_.Roll(2, 3);
    w->Roll();
    QTRY_VERIFY(QFileInfo::exists(kept));
    NewGameChoice choice;
    w->Game().StartNewGame(choice);
    QVERIFY(!QFileInfo::exists(kept));
    random_.Roll(2, 3);
    w->Roll();
    QTRY_VERIFY(QFileInfo::exists(kept));
    // Bob goes out: Ann wins, and the game is not offered from then on, while the result is
    // still on screen.
    bool keptAtTheEnd = true;
    driver.Expect([&](QWidget* box) {
      keptAtTheEnd = QFileInfo::exists(kept);
      ClickBox(QMessageBox::Ok)(box);
    });
    w->Game().MutableState().Players[1].Loan = 100000000;
    QTRY_VERIFY(driver.handlers.empty());
    QVERIFY(!keptAtTheEnd);
  }

  // A window outside the game's flow holds everything still: the computer does not roll, a walk
  // does not step, the refresh does not redraw, Roll is off. Once it closes, play goes on.
  void nothingMovesBehindAWindowOutsideTheGame() {
    using Open = std::function<void(MainWindow&, ScriptedFiles&, ModalDriver&,
                                    const std::function<void()>& whileOpen)>;
    // A modal window: the driver holds it open while the check runs, then closes it.
    auto modal = [](std::function<void(MainWindow&)> openIt) {
      return [openIt](MainWindow& w, ScriptedFiles&, ModalDriver& driver,
                      const std::function<void()>& whileOpen) {
        driver.Expect([whileOpen](QWidget* d) {
          whileOpen();
          static_cast<QDialog*>(d)->reject();
        });
        openIt(w);
      };
    };
    auto fileDialog = [](void (MainWindow::*command)()) {
      return [command](MainWindow& w, ScriptedFiles& files, ModalDriver&,
                       const std::function<void()>& whileOpen) {
        files.whileOpen = whileOpen;
        (w.*command)();
        files.whileOpen = nullptr;
      };
    };
    const struct {
      const char* name;
      Open open;
    } windows[] = {
        {"new game", modal(&MainWindow::NewGameCommand)},
        {"about", modal(&MainWindow::ShowAbout)},
        {"wall of fame", modal(&MainWindow::ShowWallOfFame)},
        {"program message", modal([](MainWindow& w) {
           w.OpenRecentFile(QStringLiteral("/nonexistent/gone.qbgame"));
         })},
        {"error report", modal([](MainWindow& w) {
           ShowErrorReport(&w, QStringLiteral("a fault"));
           const QPointer<CrashReportDialog> report = CrashReportDialog::Current();
           QVERIFY(QTest::qWaitFor([&report] { return report.isNull() || !report->isVisible(); },
                                   5000));
         })},
        {"load", fileDialog(&MainWindow::LoadGameCommand)},
        {"save as", fileDialog(&MainWindow::SaveGameAsCommand)},
        {"game log's save",
         [](MainWindow& w, ScriptedFiles& files, ModalDriver&,
            const std::function<void()>& whileOpen) {
           files.whileOpen = whileOpen;
           w.ShowGameLog();
           w.GameLog()->SaveButton()->click();
           files.whileOpen = nullptr;
           w.GameLog()->close();
         }},
        {"help",
         [](MainWindow& w, ScriptedFiles&, ModalDriver&, const std::function<void()>& whileOpen) {
           w.ShowRules();
           whileOpen();
           w.Rules()->close();
         }},
    };
    for (const auto& window : windows) {
      ModalDriver driver;
      ScriptedFiles* files = nullptr;
      auto w = GameWindow(files);
      NewGameChoice choice;
      choice.Seats[0] = {"Ann", 5000000, false};
      choice.Seats[1] = {"Bob", 5000000, true};
      w->Game().StartNewGame(choice);
      w->show();
      QLabel* annCash = w->Panel(0).Value(PanelField::Cash);
      QTRY_COMPARE(annCash->text(), QStringLiteral("5.000.000,00"));
      GameState& game = w->Game().MutableState();
      game.Players[0].CurrentPosition = 1;
      game.Players[1].CurrentPosition = 1;
      game.CurrentPlayer = 1;  // the computer may roll at its next tick
      random_.Roll(2, 3);      // Bob: square 6, a plain square
      int position = -1;
      bool rollOff = false;
      QString cashShown;
      auto still = [&] {
        position = w->Game().State().Players[1].CurrentPosition;
        w->Game().MutableState().Players[0].Money += 1000;  // the refresh would show it
        // Every tick of the game's timers, arriving now, changes nothing.
        w->ComputerTurnTick();
        w->StepWalk();
        w->RefreshStatus();
        rollOff = !w->RollButton()->isEnabled() && !w->LoanAction()->isEnabled();
        cashShown = annCash->text();
      };
      // Before the computer's roll: it waits.
      window.open(*w, *files, driver, [&] {
        still();
        QVERIFY2(w->Paused(), window.name);
      });
      QVERIFY2(position == 1, window.name);
      QVERIFY2(w->Game().State().Players[1].CurrentPosition == 1, window.name);
      QVERIFY2(rollOff, window.name);
      QVERIFY2(cashShown == QStringLiteral("5.000.000,00"), window.name);
      // During the computer's walk: the walk waits.
      QTRY_VERIFY2(w->Game().State().Players[1].CurrentPosition != 1, window.name);
      window.open(*w, *files, driver, still);
      QVERIFY2(w->Game().State().Players[1].CurrentPosition == position, window.name);
      QTRY_VERIFY2_WITH_TIMEOUT(!w->Paused(), window.name, 1000);
      QVERIFY2(WaitForRoll(*w), window.name);
      QCOMPARE(w->Game().State().Players[1].CurrentPosition, 6);
      QCOMPARE(w->Game().State().CurrentPlayer, 0);
      QTRY_COMPARE(annCash->text(), QStringLiteral("5.002.000,00"));
    }
  }

  // A question of a game that ends or is replaced while it is open closes, answering nothing;
  // the next game's windows are not stacked over stale ones.
  void theOldGamesBoxesCloseWhenItEndsOrIsReplaced() {
    for (const bool replaced : {false, true}) {
      ModalDriver driver;
      auto w = StartedWindow();
      w->show();
      w->Game().Settings().Animation = false;
      random_.Roll(1, 1);  // square 3: the purchase question
      QPointer<QWidget> question;
      bool asked = false;
      bool questionOpenAfterEnd = true;
      driver.Expect([&](QWidget* box) {
        question = box;
        asked = true;
        if (replaced) {
          NewGameChoice choice;
          choice.Seats[0] = {"Cy", 7000000, false};
          choice.Seats[1] = {"Di", 7000000, false};
          w->Game().StartNewGame(choice);
          questionOpenAfterEnd = box->isVisible();
        } else {
          w->Game().MutableState().Players[1].Loan = 100000000;  // Bob loses at the refresh
        }
      });
      if (!replaced) {
        driver.Expect([&](QWidget* box) {  // "Bob has lost the game! Ann wins!"
          questionOpenAfterEnd = !question.isNull() && question->isVisible();
          static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
        driver.Expect([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
      }
      w->Roll();
      if (!replaced) QTRY_COMPARE(driver.newGameDialogs, 1);
      QTRY_VERIFY(asked);
      QVERIFY(!questionOpenAfterEnd);
      if (replaced) {
        QVERIFY(WaitForRoll(*w));
        QCOMPARE(w->Game().State().Players[0].Name, std::string("Cy"));
        QCOMPARE(w->Game().State().Players[0].Money, 7000000);
        QCOMPARE(w->Game().State().Grounds[1].Owner, -1);
      }
    }
  }

  void logHoldsALineForEveryKindOfEvent_data() {
    QTest::addColumn<GameEvent>("event");
    QTest::addColumn<QString>("line");  // after the time; {g} stands for ground 1's name
    auto row = [](const char* name, EventType type, int player,
                  const std::function<void(GameEvent&)>& fill, const char* line) {
      GameEvent e;
      e.Type = type;
      e.Player = player;
      if (fill) fill(e);
      QTest::newRow(name) << e << QString::fromUtf8(line);
    };
    using E = GameEvent&;
    row("game started", EventType::GameStarted, 0, {}, "A new game begins with Ann, Bob.");
    row(
        "roll", EventType::Rolled, 0, [](E e) { e.Die1 = 2, e.Die2 = 3; }, "Ann: rolls 2 and 3.");
    row(
        "a step is no line", EventType::Moved, 0, [](E e) { e.Square = 4; }, "");
    row(
        "start", EventType::PassedStart, 0, [](E e) { e.Salary = 300000, e.Interest = 14000; },
        "Ann: passes start: salary $ 300.000,00, interest $ 14.000,00.");
    row(
        "walk ended", EventType::WalkEnded, 0, [](E e) { e.Square = 6; },
        "Ann: stops on square 6.");
    row(
        "bought", EventType::Bought, 0, [](E e) { e.Ground = 0, e.Amount = 220000; },
        "Ann: buys 1. {g} for $ 220.000,00.");
    row(
        "rent", EventType::RentPaid, 0, [](E e) { e.Other = 1, e.Ground = 0, e.Amount = 55000; },
        "Ann: pays $ 55.000,00 in rent to Bob for 1. {g}.");
    row(
        "lottery", EventType::Chance, 0, [](E e) { e.Outcome = 0, e.Amount = 5000; },
        "Ann: wins $ 5.000,00 in the lottery.");
    row(
        "car bill", EventType::Chance, 0, [](E e) { e.Outcome = 1, e.Amount = -5000; },
        "Ann: pays a car bill of $ 5.000,00.");
    row(
        "inheritance", EventType::Chance, 0, [](E e) { e.Outcome = 2, e.Amount = 5000; },
        "Ann: inherits $ 5.000,00.");
    row(
        "tax", EventType::Chance, 0, [](E e) { e.Outcome = 3, e.Amount = -5000; },
        "Ann: pays $ 5.000,00 in tax.");
    row(
        "mayor", EventType::MayorBonus, 0, [](E e) { e.Amount = 100000; },
        "Ann: gets the mayor's bonus of $ 100.000,00.");
    row(
        "energy", EventType::BillPaid, 0, [](E e) { e.Outcome = 0, e.Amount = 900, e.Count = 3; },
        "Ann: pays $ 900,00 for energy for 3 buildings.");
    row(
        "water", EventType::BillPaid, 0, [](E e) { e.Outcome = 1, e.Amount = 600, e.Count = 2; },
        "Ann: pays $ 600,00 for water for 2 buildings.");
    row(
        "casino", EventType::CasinoWin, 0, [](E e) { e.Amount = 70000; },
        "Ann: wins $ 70.000,00 in the casino.");
    row(
        "bribe", EventType::BribePaid, 0, [](E e) { e.Amount = 20000; },
        "Ann: bribes the judge with $ 20.000,00 and goes free.");
    row(
        "jail", EventType::Jailed, 0, [](E e) { e.Sentence = 3, e.Amount = 10000; },
        "Ann: goes to jail for 2 rounds and pays a fine of $ 10.000,00.");
    row(
        "turn missed in jail", EventType::TurnMissed, 1, [](E e) { e.Sentence = 2; },
        "Bob: misses this turn in jail, 2 more to miss.");
    row(
        "pay rise", EventType::PayRise, 0, [](E e) { e.Salary = 330000; },
        "Ann: gets a pay rise: the salary is now $ 330.000,00.");
    row(
        "shortcut", EventType::Shortcut, 0, [](E e) { e.Square = 30; },
        "Ann: takes the shortcut to square 30.");
    row(
        "robbery", EventType::Robbed, 0, [](E e) { e.Amount = 1000; },
        "Ann: is robbed of $ 1.000,00.");
    row(
        "build", EventType::Built, 0, [](E e) { e.Ground = 0, e.Level = 1, e.Amount = 40000; },
        "Ann: builds 1. {g} up to level 2 for $ 40.000,00.");
    row(
        "build lower", EventType::Built, 0,
        [](E e) { e.Ground = 0, e.Level = 0, e.Amount = -20000; },
        "Ann: takes 1. {g} down to level 1 and gets $ 20.000,00 back.");
    row(
        "forced building sale", EventType::BuildingSold, 1,
        [](E e) { e.Ground = 0, e.Count = 2, e.Amount = 30000, e.Forced = true; },
        "Bob: sells 2 building levels of 1. {g} for $ 30.000,00. (forced: debts)");
    row(
        "company sale", EventType::CompanySold, 0, [](E e) { e.Ground = 0, e.Amount = 220000; },
        "Ann: sells 1. {g} for $ 220.000,00.");
    row(
        "loan", EventType::LoanTaken, 0, [](E e) { e.Amount = 100000; },
        "Ann: borrows $ 100.000,00.");
    row(
        "automatic loan", EventType::LoanTaken, 1, [](E e) { e.Amount = 100000, e.Automatic = 1; },
        "Bob: borrows $ 100.000,00 to cover negative cash.");
    row(
        "repayment", EventType::LoanRepaid, 0, [](E e) { e.Amount = 50000; },
        "Ann: pays back $ 50.000,00 of the loan.");
    row(
        "bought from a player", EventType::BoughtFromPlayer, 0,
        [](E e) { e.Other = 1, e.Ground = 0, e.Amount = 429000, e.Received = 330000; },
        "Ann: buys 1. {g} from Bob for $ 429.000,00; Bob receives $ 330.000,00.");
    row("out", EventType::PlayerOut, 1, {}, "Bob: is out of the game.");
    row("turn", EventType::TurnPassed, 1, {}, "Bob: has the turn.");
    row(
        "extra turn", EventType::TurnPassed, 0, [](E e) { e.Extra = true; },
        "Ann: has an extra turn after a double six.");
    row(
        "won", EventType::GameWon, 0, [](E e) { e.Amount = 7000000; },
        "Ann: wins the game with $ 7.000.000,00.");
    row("nobody won", EventType::NobodyWon, -1, {}, "Nobody wins: every player went broke.");
    // After the last round the total decided: Ann's is her start money.
    row(
        "won after the last round", EventType::GameWon, 0,
        [](E e) { e.Amount = 5000000, e.Rounds = 40; },
        "Ann: wins the game with the highest total after 40 rounds, $ 5.000.000,00.");
    row(
        "nobody won after the last round", EventType::NobodyWon, -1, [](E e) { e.Rounds = 12; },
        "Nobody wins: after 12 rounds the highest totals are equal, and so is their cash.");
  }

  // Every event is told in one line: the time, the player it concerns named once, what
  // happened; the game's own events name nobody.
  void logHoldsALineForEveryKindOfEvent() {
    QFETCH(GameEvent, event);
    QFETCH(QString, line);
    ModalDriver driver;
    auto w = StartedWindow();
    const qsizetype before = w->GameLogLines().size();
    w->OnGameEvent(event);
    const QStringList lines = w->GameLogLines().mid(before);
    if (line.isEmpty()) {
      QVERIFY(lines.isEmpty());
      return;
    }
    line.replace(QStringLiteral("{g}"), QString::fromStdString(w->Game().State().Grounds[0].Name));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  ")).match(lines[0]).hasMatch(),
        qPrintable(lines[0]));
    QCOMPARE(lines[0].mid(10), line);
  }

  // Loading, saving and errors are the program's: they name no player. Reopened, the log shows
  // its newest line.
  void logNamesNoPlayerForTheProgramAndFollowsTheNewestLine() {
    QTemporaryDir dir;
    ModalDriver driver;
    ScriptedFiles* files = nullptr;
    auto w = GameWindow(files);
    const QString path = dir.filePath(QStringLiteral("kept.qbgame"));
    files->saves = {path};
    files->opens = {path};
    w->SaveGameAsCommand();
    w->LoadGameCommand();
    QStringList program;
    for (const QString& l : w->GameLogLines()) program << l.mid(10);
    QVERIFY(program.contains(QStringLiteral("Game saved to ") + path + QLatin1Char('.')));
    QVERIFY(program.contains(QStringLiteral("Game loaded from ") + path + QLatin1Char('.')));
    auto rolls = [&w](int count) {
      for (int i = 0; i < count; ++i) {
        GameEvent roll;
        roll.Type = EventType::Rolled;
        roll.Player = 0, roll.Die1 = 1 + i % 6, roll.Die2 = 1;
        w->OnGameEvent(roll);
      }
    };
    auto atNewest = [&w] {
      w->ShowGameLog();
      if (!QTest::qWaitForWindowExposed(w->GameLog())) return false;
      QScrollBar* bar = w->GameLog()->LogView()->verticalScrollBar();
      return bar->maximum() > 0 && bar->value() == bar->maximum();
    };
    rolls(300);
    QVERIFY(atNewest());  // opened for the first time on a long log
    w->GameLog()->LogView()->verticalScrollBar()->setValue(0);  // the reader scrolls back
    w->GameLog()->close();
    rolls(300);
    QVERIFY(atNewest());  // reopened
  }

  // The window opens in the middle of the screen, its three tokens apart on the start square.
  void opensCentredWithTokensApart() {
    ModalDriver driver;
    auto w = DefaultThreePlayerWindow();
    for (int a = 0; a < 3; ++a) {
      QCOMPARE(w->Board().TokenSquare(a), 1);
      for (int b = a + 1; b < 3; ++b) {
        QVERIFY(!w->Board().Token(a)->geometry().intersects(w->Board().Token(b)->geometry()));
      }
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY((w->geometry().center() - screen.center()).manhattanLength() <= 4);
  }

  // The parts that grow with the window, in window coordinates: a square by its cell of the
  // grid, without the frame line it shares with the next.
  static std::vector<std::pair<QString, QRect>> ScaledParts(MainWindow& w) {
    std::vector<std::pair<QString, QRect>> parts;
    const auto add = [&](const QString& what, QWidget* part, int shared = 0) {
      parts.emplace_back(
          what, QRect(part->mapTo(&w, QPoint(0, 0)), part->size() - QSize(shared, shared)));
    };
    for (int n = 1; n <= kSquareCount; ++n) {
      add(QStringLiteral("square %1").arg(n), w.Board().Square(n), 1);
    }
    for (int p = 0; p < 2; ++p) add(QStringLiteral("token %1").arg(p), w.Board().Token(p));
    for (int k = 0; k < 2; ++k) add(QStringLiteral("die %1").arg(k), w.Board().Die(k));
    for (int k = 0; k < 3; ++k) add(QStringLiteral("panel %1").arg(k), &w.Panel(k));
    add(QStringLiteral("roll"), w.RollButton());
    return parts;
  }

  // At the default size everything stands where it always stood.
  void defaultSizeKeepsTheLayout() {
    auto w = StartedWindow();
    w->show();
    QCOMPARE(w->size(), QSize(792, 592));
    const struct {
      const char* what;
      QWidget* part;
      QRect at;  // in the window
    } cases[] = {
        {"square 1, cell (1, 0)", w->Board().Square(1), QRect(64, 56, 49, 49)},
        {"square 21, cell (11, 6)", w->Board().Square(21), QRect(544, 344, 49, 49)},
        {"square 29, cell (5, 8)", w->Board().Square(29), QRect(256, 440, 49, 49)},
        {"Ann's token, up and left on square 1", w->Board().Token(0), QRect(65, 59, 22, 20)},
        {"Bob's token, down and right", w->Board().Token(1), QRect(90, 82, 20, 18)},
        {"first die", w->Board().Die(0), QRect(152, 536, 31, 33)},
        {"second die", w->Board().Die(1), QRect(112, 512, 31, 33)},
        {"first panel", &w->Panel(0), QRect(608, 56, 170, 170)},
        {"third panel", &w->Panel(2), QRect(608, 408, 170, 170)},
        {"roll", w->RollButton(), QRect(16, 504, 75, 75)},
    };
    for (const auto& c : cases) {
      QCOMPARE_EQ(QRect(c.part->mapTo(w.get(), QPoint(0, 0)), c.part->size()), c.at);
    }
    QCOMPARE(w->Board().Title()->font().pixelSize(), 48);
    QCOMPARE(w->Panel(0).Value(PanelField::Cash)->font().pixelSize(), 13);
  }

  // A window of 1920 x 1080 grows the default layout by 1040 / 552 (its height below the menu
  // and the toolbar, over the default's), centred: 792 x 1040 / 552 = 1492 wide leaves 214
  // pixels on either side. The pictures are drawn anew at the new sizes.
  void largerWindowScalesEveryPartEvenly() {
    auto w = StartedWindow();
    w->Board().ShowDice(2, 5);
    w->show();
    const auto before = ScaledParts(*w);
    w->resize(1920, 1080);
    QTRY_VERIFY(!w->PictureTimer()->isActive());
    const double factor = 1040.0 / 552;
    const auto after = ScaledParts(*w);
    QCOMPARE(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      const QRect was = before[i].second;
      const QRect is = after[i].second;
      const QRectF expected(214 + was.x() * factor, 40 + (was.y() - 40) * factor,
                            was.width() * factor, was.height() * factor);
      const auto near = [](double a, double b) { return std::abs(a - b) <= 1.0; };
      QVERIFY2(near(is.x(), expected.x()) && near(is.y(), expected.y()) &&
                   near(is.x() + is.width(), expected.right()) &&
                   near(is.y() + is.height(), expected.bottom()),
               qPrintable(before[i].first));
      QVERIFY2(w->rect().contains(is), qPrintable(before[i].first));
      for (std::size_t j = 0; j < i; ++j) {
        if (before[i].first.startsWith(QStringLiteral("square")) &&
            before[j].first.startsWith(QStringLiteral("square"))) {
          QVERIFY2(!is.intersects(after[j].second),
                   qPrintable(before[i].first + QStringLiteral(" and ") + before[j].first));
        }
      }
    }
    // Drawn at their new size, not stretched from the old one.
    for (QLabel* label : {w->Board().Square(1), w->Board().Square(5), w->Board().Token(0),
                          w->Board().Die(0), static_cast<QLabel*>(&w->Panel(1))}) {
      QCOMPARE(label->pixmap().deviceIndependentSize().toSize(), label->size());
    }
    QCOMPARE(w->Board().Title()->font().pixelSize(), 90);                   // 48 x 1.884
    QCOMPARE(w->Panel(0).Value(PanelField::Cash)->font().pixelSize(), 24);  // 13 x 1.884
  }

  // The next window opens at the size and place of the last, and maximised if it was; a kept
  // value that is unreadable, too small or off the screen is not taken as it stands.
  void sizeAndPlaceAreRemembered() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize full = screen.size();
    {
      auto w = MakeWindow();
      w->resize(full);
      w->move(screen.topLeft());
    }
    {
      auto w = MakeWindow();
      QCOMPARE(w->size(), full);
      QCOMPARE(w->pos(), screen.topLeft());
      w->setWindowState(Qt::WindowMaximized);
    }
    QVERIFY(MakeWindow()->windowState().testFlag(Qt::WindowMaximized));

    const auto centred = [&](MainWindow& w) {
      return (w.geometry().center() - screen.center()).manhattanLength() <= 4;
    };
    const struct {
      const char* size;
      const char* place;
      QSize expectedSize;
      bool placed;  // at the kept place, else centred
    } cases[] = {
        {"5000x4000", "0,0", full, true},          // cut to the screen
        {"100x80", "0,0", QSize(792, 592), true},  // never below the default
        {"800x600", "-3000,40", QSize(800, 600).boundedTo(full), false},
        {"wide", "0,x", QSize(792, 592), false},
    };
    for (const auto& c : cases) {
      QSettings().clear();
      WriteSetting(kSettingsKey, QStringLiteral("Window size"), QString::fromLatin1(c.size));
      WriteSetting(kSettingsKey, QStringLiteral("Window place"), QString::fromLatin1(c.place));
      auto w = MakeWindow();
      QCOMPARE_EQ(w->size(), c.expectedSize);
      if (c.placed) {
        QCOMPARE(w->pos(), screen.topLeft());
      } else {
        QVERIFY2(centred(*w), c.place);
      }
    }
  }

  // The largest sum and a negative one are shown whole; each panel wears its owner's colour.
  void panelsShowEveryValueWholeInTheOwnersColour() {
    ModalDriver driver;
    auto w = StartedWindow();
    w->show();
    w->RefreshTimer()->stop();
    GameState& game = w->Game().MutableState();
    game.Players[0].Money = 999999999;
    w->RefreshStatus();
    // A worth below zero is shown only for the moment before the player is out.
    w->SetPanelText(1, PanelField::Total, "-999.999.999,00");
    const struct {
      int panel;
      PanelField field;
    } values[] = {{0, PanelField::Cash}, {1, PanelField::Total}};
    for (const auto& v : values) {
      QLabel* label = w->Panel(v.panel).Value(v.field);
      const QString shown = label->text();
      QVERIFY2(shown.endsWith(QStringLiteral("999.999.999,00")), qPrintable(shown));
      QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width(),
               qPrintable(shown));
    }
    // Ann's owner colour is blue and Bob's yellow: the game stores them as 0x00BBGGRR.
    const QString owners[] = {QStringLiteral("#0000ff"), QStringLiteral("#ffff00")};
    for (int p = 0; p < 2; ++p) {
      QVERIFY(w->Panel(p).OwnerFrame()->isVisible());
      QVERIFY2(w->Panel(p).OwnerFrame()->styleSheet().contains(owners[p]),
               qPrintable(w->Panel(p).OwnerFrame()->styleSheet()));
    }
    QVERIFY(!w->Panel(2).OwnerFrame()->isVisible());
  }

  // Input a finance action can never take, or that the rules turn down, is answered with one
  // line that says why.
  void refusedInputSaysWhy() {
    const QString ground = QStringLiteral("Type a whole number from 1 to 28.");
    const QString level = QStringLiteral("Type a whole number from 1 to 4.");
    const QString amount = QStringLiteral("Type a whole amount from 1 to 2.147.483.647.");
    const struct {
      const char* name;
      MoneyAction action;
      QStringList typed;  // one entry per prompt
      QString reason;
    } cases[] = {
        {"letters for a loan", MoneyAction::Loan, {QStringLiteral("abc")}, amount},
        {"zero for a loan", MoneyAction::Loan, {QStringLiteral("0")}, amount},
        {"a negative loan", MoneyAction::Loan, {QStringLiteral("-5")}, amount},
        {"a loan beyond 32 bits", MoneyAction::Loan, {QStringLiteral("99999999999")}, amount},
        {"ground 29 to sell", MoneyAction::SellCompany, {QStringLiteral("29")}, ground},
        {"ground 0 to buy", MoneyAction::BuyCompany, {QStringLiteral("0")}, ground},
        {"letters for a company to sell", MoneyAction::SellCompany, {QStringLiteral("x")}, ground},
        {"level 0 to build", MoneyAction::Build, {QStringLiteral("3"), QStringLiteral("0")}, level},
        {"five levels to sell",
         MoneyAction::SellBuilding,
         {QStringLiteral("3"), QStringLiteral("5")},
         level},
        // A company that cannot be built on or sold from is refused before the level is asked.
        {"company 0 to build", MoneyAction::Build, {QStringLiteral("0")}, ground},
        {"letters for a company to sell from",
         MoneyAction::SellBuilding,
         {QStringLiteral("abc")},
         ground},
        {"building on an unowned company",
         MoneyAction::Build,
         {QStringLiteral("4")},
         QStringLiteral("Company 4 is not yours.")},
        {"selling buildings of an unowned company",
         MoneyAction::SellBuilding,
         {QStringLiteral("4")},
         QStringLiteral("Company 4 is not yours.")},
        {"selling buildings where there are none",
         MoneyAction::SellBuilding,
         {QStringLiteral("5")},
         QStringLiteral("Company 5 has fewer buildings than that.")},
        // Well-formed numbers the rules turn down.
        {"buying an unowned company",
         MoneyAction::BuyCompany,
         {QStringLiteral("4")},
         QStringLiteral("Company 4 is not owned by another player.")},
        {"repaying more than one has",
         MoneyAction::PayBack,
         {QStringLiteral("999999999")},
         QStringLiteral("You don't have enough money for that.")},
    };
    for (const auto& c : cases) {
      ModalDriver driver;
      auto w = StartedWindow();
      GameState& game = w->Game().MutableState();
      game.Players[0].Loan = 1000;  // so that Pay back asks
      game.Grounds[2].Owner = 0;    // company 3 is Ann's, with a building
      game.Grounds[2].House = 0;
      game.Grounds[4].Owner = 0;  // company 5 is Ann's, without one
      const GameState before = w->Game().State();
      int prompts = 0;
      for (const QString& text : c.typed) {
        driver.Expect([text, &prompts](QWidget* d) {
          auto* input = qobject_cast<QInputDialog*>(d);
          if (input == nullptr) return static_cast<QDialog*>(d)->reject();
          ++prompts;
          input->setTextValue(text);
          input->accept();
        });
      }
      w->Act(c.action);
      QTRY_VERIFY2(driver.handlers.empty(), c.name);
      QVERIFY2(prompts == c.typed.size(), c.name);
      QVERIFY2(driver.messages.size() == 1, c.name);
      QCOMPARE(driver.messages[0], c.reason);
      QVERIFY2(w->Game().State().Players == before.Players, c.name);
    }
  }

  // The chart has a line per player in the owner colour, a point at the start and one per roll,
  // growing while it is open; a new game starts it again.
  void statisticsChartOnePointPerRoll() {
    ModalDriver driver;
    auto w = DefaultThreePlayerWindow();
    w->Game().Settings().Animation = false;
    GameState& game = w->Game().MutableState();
    for (Player& p : game.Players) p.CPU = false;
    auto rollOnce = [&] {
      const int cur = w->Game().State().CurrentPlayer;
      w->Game().MutableState().Players[static_cast<std::size_t>(cur)].CurrentPosition = 1;
      random_.Roll(2, 3);  // square 6, a plain square
      w->Roll();
      return WaitForRoll(*w);
    };
    QVERIFY(rollOnce());
    QVERIFY(rollOnce());
    w->ShowStatistics();
    auto points = [&w] {
      QList<int> counts;
      for (QAbstractSeries* s : w->Statistics()->Chart()->series())
        counts << static_cast<QLineSeries*>(s)->count();
      return counts;
    };
    QCOMPARE(points(), (QList<int>{3, 3, 3}));
    const auto* first = static_cast<QLineSeries*>(w->Statistics()->Chart()->series()[0]);
    QCOMPARE(first->name(), QString::fromStdString(game.Players[0].Name));
    QCOMPARE(first->pen().color(), QColor(0, 0, 255));  // the first player's owner colour, blue
    QCOMPARE(first->at(0).y(), 5.0);                    // million
    QVERIFY(rollOnce());
    QCOMPARE(points(), (QList<int>{4, 4, 4}));
    NewGameChoice two;
    w->Game().StartNewGame(two);
    QCOMPARE(points(), (QList<int>{1, 1}));
  }

  // A screen reader can tell the board: squares with their company and owner, tokens with their
  // player and square, panel values with their caption.
  void theBoardCarriesAccessibleNames() {
    ModalDriver driver;
    auto w = StartedWindow();
    w->Game().Settings().Animation = false;
    random_.Roll(1, 1);  // square 3, ground 2
    driver.Expect(ClickBox(QMessageBox::Yes));
    w->Roll();
    QVERIFY(WaitForRoll(*w));
    const std::string company = w->Game().State().Grounds[1].Name;
    QCOMPARE(w->Board().Square(3)->accessibleName(),
             QStringLiteral("Square 3: company 2 %1").arg(QString::fromStdString(company)));
    QCOMPARE(w->Board().Square(3)->accessibleDescription(),
             QStringLiteral("owner Ann, 0 buildings"));
    QCOMPARE(w->Board().Square(1)->accessibleName(),
             QStringLiteral("Square 1: start: the salary, and 14% interest on a loan"));
    QCOMPARE(w->Board().Square(4)->accessibleName(),
             QStringLiteral("Square 4: chance: lottery, car bill, inheritance or tax"));
    QCOMPARE(w->Board().Square(29)->accessibleName(),
             QStringLiteral("Square 29: shortcut to square 41"));
    QCOMPARE(w->Board().Token(0)->accessibleName(), QStringLiteral("Ann's token"));
    QCOMPARE(w->Board().Token(0)->accessibleDescription(), QStringLiteral("on square 3"));
    QTRY_COMPARE(w->Panel(1).Value(PanelField::Cash)->accessibleName(),
                 QStringLiteral("Cash: 5.000.000,00"));
    QCOMPARE(w->Panel(1).accessibleDescription(),
             QStringLiteral("cash $ 5.000.000,00, total $ 5.000.000,00"));
  }

  // A network game through two windows in one process: the game under way is hosted with its
  // seats; the host's window waits for the joined
  // player by name and keeps its Roll off in his turn; the joined window draws the host's game,
  // rolls for its own seat and answers its own questions; the host's computer stands in when
  // the host lets it; the joined player sees the host pause and quit, and saves the game as it
  // stood.
  void networkGameThroughTwoWindows() {
    ModalDriver driver;
    QTcpServer probe;  // a free port for the host
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString port = QString::number(probe.serverPort());
    probe.close();

    // Ann and Bob's game under way is hosted as it stands; Bob plays from another computer.
    auto host = StartedWindow();
    host->Game().Settings().Animation = false;
    const GameState underWay = host->Game().State();
    driver.Expect(ClickBox(QMessageBox::Yes));
    driver.Expect([](QWidget* d) {
      auto* dialog = qobject_cast<HostGameDialog*>(d);
      QVERIFY(dialog != nullptr);
      QCOMPARE(dialog->NameEdit(1)->text(), QStringLiteral("Bob"));
      QVERIFY(!dialog->NameEdit(1)->isEnabled());
      QCOMPARE(dialog->KindBox(1)->count(), 2);  // a person stays a person
      dialog->KindBox(1)->setCurrentIndex(1);
      dialog->HostButton()->click();
    });
    host->HostNetworkGame(port);
    QVERIFY(host->Host() != nullptr);
    QVERIFY(host->Game().State() == underWay);
    QVERIFY(host->Host()->IsNetworkSeat(1) && !host->Host()->IsNetworkSeat(0));
    const QString invite = LoopbackInvite(*host);

    auto joined = JoinedWindow(driver, invite);
    QTRY_VERIFY(joined->Client() != nullptr && joined->Client()->Joined());
    QCOMPARE(joined->Client()->SeatIndex(), 1);
    QTRY_COMPARE(joined->Panel(1).NameLabel()->text(), QStringLiteral("Bob"));

    // Ann rolls at the host until it is Bob's turn; the joined board follows every move.
    const GameState& game = host->Game().State();
    for (int i = 0; i < 3 && game.CurrentPlayer == 0; ++i) {
      QVERIFY(WaitForRoll(*host));
      random_.Roll(2, 3);
      host->Roll();
      QTRY_VERIFY(game.CurrentPlayer == 1 || WaitForRoll(*host, 100));
    }
    QCOMPARE(game.CurrentPlayer, 1);
    QTRY_COMPARE(joined->Board().TokenSquare(0), game.Players[0].CurrentPosition);
    QVERIFY(!host->RollButton()->isEnabled());
    QVERIFY(!host->LoanAction()->isEnabled());
    QTRY_VERIFY(host->NetworkStatus()->text().startsWith(QStringLiteral("Waiting for Bob (")));

    // Bob rolls from his own screen; his questions are asked there.
    QTRY_VERIFY(joined->RollButton()->isEnabled());
    QVERIFY(joined->LoanAction()->isEnabled());
    const int before = game.Players[1].CurrentPosition;
    random_.Roll(2, 3);
    joined->Roll();
    QTRY_VERIFY(game.CurrentPlayer == 0);
    QVERIFY(game.Players[1].CurrentPosition != before);
    QTRY_COMPARE(joined->Board().TokenSquare(1), game.Players[1].CurrentPosition);
    QVERIFY(!joined->RollButton()->isEnabled());

    // Ann's turn again; then Bob does not roll, and after the countdown the host lets the
    // computer play for him.
    QVERIFY(WaitForRoll(*host));
    random_.Roll(2, 3);
    host->Roll();
    QTRY_COMPARE(game.CurrentPlayer, 1);
    random_.Roll(2, 3);  // for the computer that stands in
    host->Host()->SetOfferAfter(200);
    QTRY_VERIFY(!host->StandInButton()->isHidden());
    QVERIFY(host->NetworkStatus()->text().contains(QStringLiteral("Bob")));
    QTest::mouseClick(host->StandInButton(), Qt::LeftButton);
    QTRY_COMPARE(game.CurrentPlayer, 0);
    QVERIFY(host->Host()->StandIn(1));

    // The host opens a window outside the game: the joined player is told the game waits.
    bool toldPaused = false;
    driver.Expect([&](QWidget* d) {
      toldPaused = QTest::qWaitFor([&] {
        return joined->NetworkStatus()->text() == QStringLiteral("The host has paused the game.");
      });
      static_cast<QDialog*>(d)->reject();
    });
    host->ShowAbout();
    QVERIFY(toldPaused);
    QTRY_VERIFY(!joined->Client()->HostIsPaused());

    // The host quits: the joined player is told, and saves the game as it stood.
    const GameState last = game;
    host.reset();
    QTRY_VERIFY(std::find(driver.messages.begin(), driver.messages.end(),
                          QStringLiteral("The host has ended the game. You can save the game as "
                                         "it stood.")) != driver.messages.end());
    QTemporaryDir dir;
    auto files = std::make_unique<ScriptedFiles>();
    files->saves.push_back(dir.filePath(QStringLiteral("away.qbgame")));
    joined->SetFileDialogs(std::move(files));
    joined->SaveGameAsCommand();
    QFile saved(dir.filePath(QStringLiteral("away.qbgame")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const auto reread =
        ParseGameText(saved.readAll().toStdString(), FreshGrounds(joined->Game().Database()));
    QVERIFY(reread.has_value());
    QVERIFY(reread->Players == last.Players);
    QVERIFY(reread->Grounds == last.Grounds);
  }

  // Chat from the game log window of a hosted and a joined window: each line reaches both logs
  // and the lines under both boards with its sender's name, and markup in it shows as typed.
  void chatIsShownAsTypedInTheLogsAndUnderTheBoards() {
    ModalDriver driver;
    auto host = StartedWindow();
    host->show();
    host->ShowGameLog();
    QVERIFY2(host->GameLog()->ChatEdit()->isHidden(), "nobody to talk to at one screen");
    QVERIFY(HostAsItStands(*host, driver));
    QVERIFY(host->GameLog()->ChatEdit()->isVisible());
    auto joined = JoinedWindow(driver, LoopbackInvite(*host));
    QTRY_VERIFY(joined->Client() != nullptr && joined->Client()->Joined());
    QTRY_COMPARE(joined->Tip()->text(), QStringLiteral("You play Bob."));
    joined->show();
    joined->ShowGameLog();
    QVERIFY(joined->GameLog()->ChatEdit()->isVisible());

    auto say = [](MainWindow& from, const QString& text) {
      QLineEdit* chat = from.GameLog()->ChatEdit();
      QTest::keyClicks(chat, text);
      QTest::keyClick(chat, Qt::Key_Return);
      QVERIFY(chat->text().isEmpty());
    };
    const std::pair<MainWindow*, QString> lines[] = {
        {joined.get(), QStringLiteral("Bob: <b>hi</b> &amp; <a href=x>y</a>")},
        {host.get(), QStringLiteral("Ann: <i>hello</i><br>you")}};
    for (const auto& [from, line] : lines) {
      say(*from, line.mid(5));
      for (MainWindow* w : {host.get(), joined.get()}) {
        QTRY_VERIFY2(w->GameLog()->LogView()->toPlainText().contains(line), qPrintable(line));
        QTRY_VERIFY2(w->NetworkStatus()->text().endsWith(QLatin1Char('\n') + line),
                     qPrintable(w->NetworkStatus()->text()));
        QCOMPARE(w->NetworkStatus()->textFormat(), Qt::PlainText);
      }
    }
  }

  // Leaving the network game from inside the host's wait for a remote answer: the wait ends
  // with no answer, the seat is this screen's again at once, and the host goes only after its
  // wait has returned through it.
  void leavingWhileTheHostWaitsForAnAnswerKeepsTheGameHere() {
    ModalDriver driver;
    auto host = StartedWindow();
    QVERIFY(HostAsItStands(*host, driver));
    const QPointer<net::GameHost> gameHost = host->Host();
    QVERIFY(!host->Game().PlayedHere(1));
    std::optional<std::optional<QJsonValue>> answer;
    bool aliveAfterLeaving = false, hereAfterLeaving = false;
    QTimer::singleShot(0, host.get(), [&] {
      QTimer::singleShot(20, host.get(), [&] {
        host->LeaveNetworkGame();
        aliveAfterLeaving = !gameHost.isNull();
        hereAfterLeaving = host->Game().PlayedHere(1);
      });
      answer = gameHost->Ask(1, {{QStringLiteral("question"), QStringLiteral("bribe")}});
    });
    QTRY_VERIFY(answer.has_value());
    QVERIFY2(!answer->has_value(), "nobody is left to answer");
    QVERIFY(aliveAfterLeaving);
    QVERIFY(hereAfterLeaving);
    QTRY_VERIFY(gameHost.isNull());
  }

  // A hosted and a joined game are driven through the same calls of the game on screen: a
  // roll, a money action whose number is asked back through the player's own screen, and the
  // other player's turn. After each, both screens show the same panels, board and log lines.
  void hostedAndJoinedScreensAgreeThroughOneInterface() {
    ModalDriver driver;
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString port = QString::number(probe.serverPort());
    probe.close();

    auto host = StartedWindow();
    host->Game().Settings().Animation = false;
    // Too poor to buy (the cheapest company costs 200.000,00): no question that only the host's
    // screen would log.
    for (Player& p : host->Game().MutableState().Players) p.Money = 150000;
    driver.Expect(ClickBox(QMessageBox::Yes));
    driver.Expect([](QWidget* d) {
      auto* dialog = qobject_cast<HostGameDialog*>(d);
      QVERIFY(dialog != nullptr);
      dialog->KindBox(1)->setCurrentIndex(1);
      dialog->HostButton()->click();
    });
    QVERIFY(host->HostNetworkGame(port));
    auto joined = JoinedWindow(driver, LoopbackInvite(*host));
    QTRY_COMPARE(joined->Panel(1).NameLabel()->text(), QStringLiteral("Bob"));

    // What a screen shows: the panels, the board and its log since the join, without times.
    const qsizetype hostFrom = host->GameLogLines().size();
    const qsizetype joinedFrom = joined->GameLogLines().size();
    auto screen = [](const MainWindow& w, qsizetype from) {
      QStringList shown;
      for (int k = 0; k < 2; ++k) {
        shown << w.Panel(k).NameLabel()->text();
        for (PanelField f : {PanelField::Buildings, PanelField::Salary, PanelField::Lots,
                             PanelField::Loans, PanelField::Cash, PanelField::Total}) {
          shown << w.Panel(k).Value(f)->text();
        }
        shown << QString::number(w.Board().TokenSquare(k));
      }
      for (int n = 1; n <= kSquareCount; ++n) shown << w.Board().Square(n)->accessibleDescription();
      shown << w.Board().Die(0)->accessibleName() << w.Board().Die(1)->accessibleName();
      for (const QString& line : w.GameLogLines().mid(from)) shown << line.mid(10);
      return shown;
    };
    // Both screens come to rest: the host's refresh draws its panels within 10 ms of a change.
    auto rest = [&] {
      QTest::qWaitFor([&] { return screen(*host, hostFrom) == screen(*joined, joinedFrom); });
      QTest::qWait(100);
    };
    auto loan = [&driver](const QString& amount) {
      driver.Expect([amount](QWidget* d) {
        auto* input = qobject_cast<QInputDialog*>(d);
        QVERIFY(input != nullptr);
        input->setTextValue(amount);
        input->accept();
      });
    };
    const GameState& game = host->Game().State();
    PlayedGame& ann = host->Shown();
    PlayedGame& bob = joined->Shown();

    // Ann rolls at the host's screen onto a chance square: its message is shown on both.
    QVERIFY(WaitForRoll(*host));
    QVERIFY(ann.MayRoll() && !bob.MayRoll());
    random_.Roll(1, 2);
    ann.Roll();
    QTRY_COMPARE(game.CurrentPlayer, 1);
    rest();
    QCOMPARE(screen(*host, hostFrom), screen(*joined, joinedFrom));
    QVERIFY(host->GameLogLines().size() > hostFrom);

    // Bob borrows from his own screen: the amount is asked there.
    QTRY_VERIFY(bob.MayAct());
    QVERIFY(!ann.MayAct());
    loan(QStringLiteral("40000"));
    bob.Act(MoneyAction::Loan);
    QTRY_COMPARE(game.Players[1].Loan, 40000);
    rest();
    QCOMPARE(screen(*host, hostFrom), screen(*joined, joinedFrom));
    QCOMPARE(joined->Panel(1).Value(PanelField::Loans)->text(), QStringLiteral("40.000,00"));

    // Bob rolls once the host tells him to, onto a chance square: its message is his to
    // confirm on his screen, and the host's shows it too.
    QTRY_VERIFY(bob.MayRoll());
    random_.Roll(1, 2);
    const std::size_t messages = driver.messages.size();
    bob.Roll();
    QTRY_COMPARE(game.CurrentPlayer, 0);
    rest();
    QCOMPARE(screen(*host, hostFrom), screen(*joined, joinedFrom));
    QCOMPARE(game.Players[1].CurrentPosition, 4);
    QCOMPARE(driver.messages.size(), messages + 1);

    // Ann borrows at the host's screen.
    QVERIFY(WaitForRoll(*host));
    loan(QStringLiteral("30000"));
    ann.Act(MoneyAction::Loan);
    QTRY_COMPARE(game.Players[0].Loan, 30000);
    rest();
    QCOMPARE(screen(*host, hostFrom), screen(*joined, joinedFrom));
    QVERIFY(driver.handlers.empty());
  }

  // Names from a mailed file are shown as written everywhere: markup is never laid out, a
  // picture it names is never read, '&' never marks a shortcut and "[*]" stays in a title.
  void hostileNamesAreShownAsWritten() {
    QTemporaryDir dir;
    const QString watched = dir.filePath(QStringLiteral("picture.png"));
    {
      QFile picture(watched);
      QVERIFY(picture.open(QIODevice::WriteOnly));
      picture.write(QByteArray(64, 'x'));
    }
    const std::string names[3] = {
        "<img src=\"" + watched.toStdString() + "\">Ann",
        "<h1>BIG</h1> <a href=\"http://example.invalid/\">Bo</a> &amp; [*] R&D",
        "<b>" + std::string(493, 'z') + "</b>"};
    const QString path = dir.filePath(QStringLiteral("hostile.qbgame"));
    {
      auto writer = MakeWindow();
      writer->StartupTimer()->stop();
      NewGameChoice choice;
      choice.PlayerCount = 3;
      for (int k = 0; k < 3; ++k)
        choice.Seats[static_cast<std::size_t>(k)] = {names[k], 5000000, k == 2};
      writer->Game().StartNewGame(choice);
      std::string error;
      QVERIFY2(WriteGameFile(writer->Game().State(), path.toStdString(), &error, nullptr),
               error.c_str());
    }
    // From here on the picture must not even be opened.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(inotify_add_watch(watch, watched.toLocal8Bit().constData(), IN_OPEN | IN_ACCESS) >= 0);

    ModalDriver driver;
    auto w = MakeWindow(QStringLiteral(QUILLBURY_BIN_DIR), path);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->ShowStatistics();
    for (int k = 0; k < 3; ++k) {
      const QString name = QString::fromStdString(names[k]);
      // A long name loses its middle, never its start or the computer's mark.
      QTRY_VERIFY2(w->Panel(k).NameLabel()->text().startsWith(name.left(12)), qPrintable(name));
      const auto markers = w->Statistics()->Chart()->legend()->markers();
      QCOMPARE(markers.size(), 3);
      // The legend lays its text out as markup; escaped, it shows the name as typed.
      QCOMPARE(markers[k]->label(), name.toHtmlEscaped());
    }
    QVERIFY(w->Panel(2).NameLabel()->text().endsWith(QStringLiteral("[CPU]")));
    QVERIFY(w->Panel(2).NameLabel()->toolTip().contains(QStringLiteral("&lt;b&gt;zzz")));
    QTRY_VERIFY(w->TurnCaption()->text().contains(QString::fromStdString(names[0])));

    // The game's messages, its question, its prompt and the won dialog, as the players see them.
    const QString bo = QString::fromStdString(names[1]);
    QStringList shown, marked;
    auto inspect = [&shown, &marked](QWidget* modal) {
      for (QLabel* label : modal->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;  // a box's picture
        shown << label->text();
        if (label->textFormat() != Qt::PlainText) marked << label->text();
      }
      modal->winId();
      shown << modal->windowHandle()->title();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        (box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)
                                                 : box->button(QMessageBox::No))
            ->click();
      } else {
        static_cast<QDialog*>(modal)->reject();
      }
    };
    for (int i = 0; i < 4; ++i) driver.Expect(inspect);
    w->ShowMessage(names[1] + " pays $ 1.000,00.");
    w->AskYesNo(names[1] + " may buy.");
    std::string typed;
    w->InputBox(names[1], names[1] + " types:", typed);
    w->ShowWon(names[1] + " has won the game!", 1000, 0);
    for (const QString& expected :
         {bo + QStringLiteral(" pays $ 1.000,00."), bo + QStringLiteral(" may buy."), bo,
          bo + QStringLiteral(" types:"), bo + QStringLiteral(" has won the game!")}) {
      QVERIFY2(shown.contains(expected), qPrintable(expected));
    }
    QVERIFY2(marked.isEmpty(), qPrintable(marked.join(QLatin1Char('\n'))));

    // Every label of every window shows its text as written.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible()) top->grab();
    }
    for (QWidget* widget : QApplication::allWidgets()) {
      if (auto* label = qobject_cast<QLabel*>(widget);
          label != nullptr && !label->text().isEmpty()) {
        QVERIFY2(label->textFormat() == Qt::PlainText,
                 qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
      }
    }
    QVERIFY(QTest::qWaitFor([&] { return w->Tip() != nullptr; }, 10));  // still answering

    char events[4096];
    QCOMPARE(read(watch, events, sizeof events), ssize_t(-1));
    QCOMPARE(errno, EAGAIN);
    close(watch);
  }

  // With the animation off, a computer that throws two sixes starts its extra turn only once its
  // "extra turn" message is answered and its wait has returned, whichever of the window's timers
  // comes first meanwhile.
  void computerWaitsForItsMessageToBeAnswered_data() {
    QTest::addColumn<bool>("computerFirst");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expectedRolls");
    QTest::addColumn<int>("at");
    // From 36 the two sixes end on square 6, and the extra turn's 2 and 3 on square 11.
    QTest::newRow("computer's tick first") << true << 36 << 2 << 11;
    QTest::newRow("refresh first") << false << 36 << 2 << 11;
    // From 41 the two sixes end on square 11, the courthouse: a jailed computer hands the turn
    // on, as a person does, and never plays its extra turn from jail.
    QTest::newRow("jailed, computer's tick first") << true << 41 << 1 << 11;
    QTest::newRow("jailed, refresh first") << false << 41 << 1 << 11;
  }
  void computerWaitsForItsMessageToBeAnswered() {
    QFETCH(bool, computerFirst);
    QFETCH(int, from);
    QFETCH(int, expectedRolls);
    QFETCH(int, at);
    struct Rolls final : GameListener {
      void OnGameEvent(const GameEvent& e) override { count += e.Type == EventType::Rolled; }
      int count = 0;
    } rolled;
    auto w = StartedWindow(true);
    w->Game().AddListener(rolled);
    w->Game().Settings().Animation = false;
    w->Game().MutableState().CurrentPlayer = 1;
    w->Game().MutableState().Players[1].CurrentPosition = from;
    random_.Roll(6, 6);  // Bob: over square 1, and two sixes
    random_.Roll(2, 3);  // Bob's extra turn, when he has one
    int rollsWhileOpen = -1;
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box->property("answered").toBool()) return;
      box->setProperty("answered", true);
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      if (ok == nullptr || !box->text().startsWith(QStringLiteral("Extra turn"))) {
        (ok != nullptr ? ok : box->button(QMessageBox::No))->click();
        return;
      }
      const int before = rolled.count;
      // Both orders of the window's timers, then the real ones for a while.
      if (computerFirst) w->ComputerTurnTick();
      w->RefreshStatus();
      if (!computerFirst) w->ComputerTurnTick();
      QTimer::singleShot(100, box, [&w, &rolled, &rollsWhileOpen, before, ok] {
        rollsWhileOpen = rolled.count - before;
        ok->click();
        // The box is answered and hidden, but its wait returns only after this: a tick now is
        // still inside the message.
        w->ComputerTurnTick();
      });
    });
    answer.start();
    QTRY_VERIFY_WITH_TIMEOUT(rollsWhileOpen >= 0, 5000);
    QCOMPARE(rollsWhileOpen, 0);
    QTRY_COMPARE_WITH_TIMEOUT(w->Game().State().CurrentPlayer, 0, 5000);  // Ann's turn
    QVERIFY(WaitForRoll(*w));
    QCOMPARE(rolled.count, expectedRolls);
    QCOMPARE(w->Game().State().Players[1].CurrentPosition, at);
  }

  // A seeded game of computers, played by the window with its animation on and by the headless
  // driver that plays games out without a window, is the same game event by event.
  void windowAndHeadlessDriverPlayAlike() {
    constexpr quint64 kSeed = 5;
    constexpr int kRolls = 30;
    struct Recorder final : GameListener {
      void OnGameEvent(const GameEvent& e) override {
        rolls += e.Type == EventType::Rolled;
        lines << QStringLiteral("%1 player %2 other %3 ground %4 square %5 amount %6 dice %7%8")
                     .arg(QLatin1String(EventName(e.Type)))
                     .arg(e.Player)
                     .arg(e.Other)
                     .arg(e.Ground)
                     .arg(e.Square)
                     .arg(e.Amount)
                     .arg(e.Die1)
                     .arg(e.Die2);
      }
      QStringList lines;
      int rolls = 0;
    };
    NewGameChoice choice;
    choice.PlayerCount = 3;
    for (int k = 0; k < 3; ++k) {
      choice.Seats[static_cast<std::size_t>(k)] = {"Player " + std::to_string(k + 1), 2000000,
                                                   true};
    }
    // Player 1 is worth nothing and has no salary; with no more than $ 100.000 in cash he pays
    // nothing back, rolls from square 42, and the interest of $ 14.000 on square 1, his first
    // step, puts him out in the middle of his move, before the square where it ends could help.
    const auto start = [&choice](GameRules& rules) {
      rules.StartNewGame(choice);
      Player& first = rules.MutableState().Players[0];
      first.CurrentPosition = 42;
      first.Money = 100000;
      first.Loan = 100000;
      first.Salary = 0;
    };

    Recorder window;
    {
      ModalDriver driver;  // the computers' messages are answered with OK
      MainWindow::StartOptions o;
      o.AppDir = QStringLiteral(QUILLBURY_BIN_DIR);
      o.Seed = kSeed;
      o.WalkPaceMs = 30;  // a square every 30 ms: still three refreshes between two squares
      MainWindow w(o);
      w.SetSoundOn(false);
      w.StartupTimer()->stop();
      w.Game().AddListener(window);
      start(w.Game());
      QTRY_VERIFY_WITH_TIMEOUT(window.rolls > kRolls, 60000);
    }

    SilentDialogs dialogs;
    SeededRandom dice(kSeed);
    ComputerPlayers computers(kSeed);
    GameRules rules(dialogs, dice, computers);
    rules.Settings().AppDir = QStringLiteral(QUILLBURY_BIN_DIR).toStdString();
    rules.Settings().Animation = true;
    Recorder headless;
    rules.AddListener(headless);
    start(rules);
    PlayOn(rules, dialogs.gameOver, {[&headless] { return headless.rolls > kRolls; }, {}});

    // Up to the last roll both saw: the window may have gone on meanwhile.
    const auto upToRoll = [](const QStringList& lines, int rolls) {
      QStringList kept;
      for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("roll ")) && --rolls < 0) break;
        kept << line;
      }
      return kept;
    };
    const QStringList shown = upToRoll(window.lines, kRolls);
    const QStringList played = upToRoll(headless.lines, kRolls);
    QVERIFY(shown.size() > 200);
    // Whole lines are matched: the window put player 1 out before his walk ended.
    const qsizetype out = shown.indexOf(QRegularExpression(QStringLiteral("out player 0 .*")));
    QVERIFY(out > 0);
    QVERIFY(out < shown.indexOf(QRegularExpression(QStringLiteral("walk-ended player 0 .*"))));
    for (int i = 0; i < std::min(shown.size(), played.size()); ++i) {
      QCOMPARE(played[i], shown[i]);
    }
    QCOMPARE(played.size(), shown.size());
  }

  // The file dialogs open where the game on the board lies, else where the last game lay, and
  // in the home folder before any game was saved or loaded.
  void fileDialogsOpenInTheGamesFolder() {
    QTemporaryDir first, second;
    ScriptedFiles* files = nullptr;
    auto w = GameWindow(files);
    w->LoadGameCommand();  // cancelled
    QCOMPARE(files->folders.last(), QDir::homePath());
    const QString saved = first.filePath(QStringLiteral("evening.qbgame"));
    files->saves = {saved};
    w->SaveGameAsCommand();
    QCOMPARE(files->folders.last(), QDir::homePath());
    w->LoadGameCommand();
    QCOMPARE(files->folders.last(), first.path());
    // A new game has no file yet: the last game's folder.
    NewGameChoice choice;
    w->Game().StartNewGame(choice);
    QVERIFY(w->CurrentFile().empty());
    files->saves = {second.filePath(QStringLiteral("late.qbgame"))};
    w->SaveGameAsCommand();
    QCOMPARE(files->folders.last(), first.path());
    w->ShowGameLog();
    w->GameLog()->SaveButton()->click();
    QCOMPARE(files->folders.last(), second.path());
  }

  // Qt's own texts follow the game's language: the standard buttons of a question in Danish.
  void qtsOwnTextsFollowTheLanguage() {
    auto w = StartedWindow();
    auto buttons = [&w] {
      PlainMessageBox box(QMessageBox::Question, QString(), QString(),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, w.get());
      return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                         box.button(QMessageBox::Cancel)->text()};
    };
    QCOMPARE(buttons(), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"),
                                     QStringLiteral("Cancel")}));
    w->ChooseLanguage();  // English to Danish
    QCOMPARE(buttons(), (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nej"),
                                     QStringLiteral("Annuller")}));
    w->ChooseLanguage();  // and back
    QCOMPARE(buttons().first(), QStringLiteral("&Yes"));
  }

  // Ctrl+1 to Ctrl+6 start the six money actions in toolbar order; the log and the statistics
  // answer their keys.
  // ---------------------------------------------------------------- odds, hints, review

  // Options > Odds shows each player's chance with its error in his panel after a move, and the
  // choice is remembered.
  void oddsAppearAfterAMove() {
    ModalDriver driver;
    auto w = StartedWindow(true);
    w->Game().Settings().Animation = false;
    w->Game().MutableState().Players[0].CurrentPosition = 1;
    w->show();
    QVERIFY(w->Panel(0).OddsLabel()->isHidden());
    w->OddsAction()->trigger();
    QCOMPARE(ReadSetting(kSettingsKey, QStringLiteral("Odds")), QStringLiteral("1"));
    const QRegularExpression shown(QStringLiteral("^win \\d+(,\\d)? % ± \\d+(,\\d)?$"));
    QTRY_VERIFY(shown.match(w->Panel(0).OddsLabel()->text()).hasMatch());
    // After the move the odds start afresh, from the first small batch of rollouts.
    std::vector<std::int64_t> after;
    connect(&w->Estimator(), &OddsEstimator::Estimated, this,
            [&after](const Odds& odds) { after.push_back(odds.Rollouts); });
    random_.Roll(2, 3);  // Ann: square 6, where nothing happens
    w->Roll();
    QTRY_VERIFY(!after.empty());
    QCOMPARE(after.front(), std::int64_t{OddsEstimator::BatchSize(0)});
    for (int k = 0; k < 2; ++k) {
      QLabel* odds = w->Panel(k).OddsLabel();
      QTRY_VERIFY2_WITH_TIMEOUT(shown.match(odds->text()).hasMatch(), qPrintable(odds->text()),
                                10000);
      QVERIFY(odds->isVisibleTo(&w->Panel(k)));
      QVERIFY(odds->toolTip().contains(QStringLiteral("as the Strong computer would")));
    }
    QVERIFY(w->Panel(2).OddsLabel()->text().isEmpty());
    // Off again: the panels show nothing and the workers stop.
    w->OddsAction()->trigger();
    QVERIFY(w->Panel(0).OddsLabel()->isHidden());
    QVERIFY(!w->Estimator().Busy());
    QCOMPARE(ReadSetting(kSettingsKey, QStringLiteral("Odds")), QStringLiteral("0"));
  }

  // Work for the position before a move that finishes after the move is never shown: here each
  // rollout before the first roll says Ann wins, each after it says Bob wins.
  void anOutdatedEstimateIsNeverShown() {
    ModalDriver driver;
    MainWindow::StartOptions o;
    o.AppDir = QStringLiteral(QUILLBURY_BIN_DIR);
    o.Random = &random_;
    std::atomic<int> before{0};
    o.Rollouts = [&before](const GameState& position, std::uint64_t, int count, OpenQuestion,
                           const std::atomic<bool>*) {
      const bool rolled = position.Die1 > 0;
      if (!rolled) ++before;
      OddsTally tally;
      tally.Rollouts = count;
      tally.Wins[rolled ? 1 : 0] = count;
      return tally;
    };
    auto w = std::make_unique<MainWindow>(o);
    w->SetSoundOn(false);
    w->StartupTimer()->stop();
    NewGameChoice choice;
    choice.Seats[0] = {"Ann", 5000000, false};
    choice.Seats[1] = {"Bob", 5000000, false};
    w->Game().StartNewGame(choice);
    w->Game().Settings().Animation = false;
    w->Game().MutableState().Players[0].CurrentPosition = 1;
    std::vector<double> annShown;
    connect(&w->Estimator(), &OddsEstimator::Estimated, this,
            [&annShown](const Odds& odds) { annShown.push_back(odds.Chance[0]); });
    // Odds for the position before the roll are asked for, and the workers play them while this
    // thread is busy; then Ann rolls and walks before their results can come in.
    w->ToggleOdds();
    for (int waited = 0; waited < 5000 && before < 3; waited += 10) QThread::msleep(10);
    QVERIFY(before >= 3);
    random_.Roll(2, 3);  // Ann: square 6, where nothing happens
    w->Game().Roll();
    w->Game().StepWalk();
    w->Game().StepWalk();
    QCOMPARE(w->Game().State().CurrentPlayer, 1);
    QTRY_VERIFY(!annShown.empty() && w->Estimator().Latest() && w->Estimator().Latest()->Settled());
    for (const double ann : annShown) QCOMPARE(ann, 0.0);
    QVERIFY(w->Panel(1).OddsLabel()->text().startsWith(QStringLiteral("win 100")));
  }

  // The buy question's box offers a hint: it stays open while the hint is worked out, shows both
  // answers with their chances, and the person still answers himself.
  void theBuyQuestionOffersAHint() {
    ModalDriver driver;
    auto w = StartedWindow(true);
    w->Game().Settings().Animation = false;
    random_.Roll(1, 1);  // square 3, ground 2
    QString shown;
    bool stayedOpen = false;
    driver.Expect([&](QWidget* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      auto* hint =
          box != nullptr ? box->findChild<QPushButton*>(QStringLiteral("hintButton")) : nullptr;
      if (hint == nullptr) {
        static_cast<QDialog*>(d)->reject();
        return;
      }
      hint->click();
      stayedOpen = box->isVisible();
      QTest::qWaitFor([box] { return box->text().contains(QStringLiteral("to win")); }, 30000);
      shown = box->text();
      box->button(QMessageBox::No)->click();
    });
    w->Roll();
    QVERIFY(WaitForRoll(*w));
    QVERIFY(stayedOpen);
    QVERIFY2(shown.startsWith(QStringLiteral("Do you wish to buy")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("\nbuy 2 ")) &&
                 shown.contains(QStringLiteral("\ndo not buy 2 ")),
             qPrintable(shown));
    QCOMPARE(w->Game().State().Grounds[1].Owner, -1);
  }

  // In a network game hints and the review are the host's to allow: a joined player is refused
  // them with a clear text unless the host ticked the box, and learns the host's choice.
  void hintsAreRefusedUnlessTheHostAllowedThem() {
    for (const bool allowed : {false, true}) {
      ModalDriver driver;
      auto host = StartedWindow();
      QVERIFY(HostAsItStands(*host, driver, allowed));
      const QString invite = LoopbackInvite(*host);
      auto joined = JoinedWindow(driver, invite);
      QTRY_VERIFY(joined->Client() != nullptr && joined->Client()->Joined());
      QCOMPARE(joined->Client()->AdviceAllowed(), allowed);
      const QString refused = QStringLiteral(
          "The host of this game has not allowed hints and the review of decisions.");
      driver.messages.clear();
      joined->HintCommand();
      joined->ReviewCommand();
      if (allowed) {
        // Allowed, but it is Ann's turn at the host: Bob's hint waits for his own turn.
        QCOMPARE(driver.messages.size(), std::size_t{1});
        QVERIFY(driver.messages[0].startsWith(QStringLiteral("A hint is for a person")));
        QVERIFY(joined->ReviewWindow() != nullptr && joined->ReviewWindow()->isVisible());
      } else {
        QCOMPARE(driver.messages, (std::vector<QString>{refused, refused}));
        QVERIFY(joined->ReviewWindow() == nullptr);
      }
      // The host's own screen follows its own choice.
      driver.messages.clear();
      host->ReviewCommand();
      QCOMPARE(driver.messages.empty(), allowed);
    }
  }

  void everyCommandAnswersItsKey() {
    ModalDriver driver;
    auto w = StartedWindow();
    w->Game().MutableState().Players[0].Loan = 1000;  // so that Pay back asks
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QWidget* toolBar = nullptr;
    for (QWidget* child : w->findChildren<QWidget*>()) {
      if (child->inherits("QToolBar")) toolBar = child;
    }
    QVERIFY(toolBar != nullptr);
    std::vector<int> started;  // how often each tool, in toolbar order, was started
    for (QAction* a : toolBar->actions()) {
      if (a->isSeparator()) continue;
      const std::size_t k = started.size();
      started.push_back(0);
      connect(a, &QAction::triggered, w.get(), [&started, k] { ++started[k]; });
    }
    QCOMPARE(started.size(), std::size_t{6});
    // The first question of Build, Buy company, Loan, Pay back, Sell company and Sell building.
    const QString ground = QStringLiteral("Ground number (a number between 1 and 28)");
    const QStringList expected = {ground,
                                  QStringLiteral("Type the number of the ground you wish to buy"),
                                  QStringLiteral("Type the amount you wish to loan"),
                                  QStringLiteral("Type the amount you wish to pay back"),
                                  ground,
                                  ground};
    QStringList asked;
    for (int i = 0; i < 6; ++i) {
      driver.Expect([&asked](QWidget* d) {
        // The first line names the question; Loan adds the largest loan below it.
        asked << static_cast<QInputDialog*>(d)->labelText().section(QLatin1Char('\n'), 0, 0);
        static_cast<QDialog*>(d)->reject();
      });
      QApplication::setActiveWindow(w.get());
      QTest::keyClick(w.get(), static_cast<Qt::Key>(Qt::Key_1 + i), Qt::ControlModifier);
      QTRY_COMPARE(asked.size(), i + 1);
      for (int k = 0; k < 6; ++k) {
        QVERIFY2(started[static_cast<std::size_t>(k)] == (k <= i ? 1 : 0),
                 qPrintable(QStringLiteral("Ctrl+%1 and tool %2").arg(i + 1).arg(k + 1)));
      }
    }
    QCOMPARE(asked, expected);
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_G, Qt::ControlModifier);
    QTRY_VERIFY(w->GameLog() != nullptr && w->GameLog()->isVisible());
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(w->Statistics() != nullptr && w->Statistics()->isVisible());
  }
};

int main(int argc, char** argv) {
  // No display needed: the window runs on the offscreen platform unless told otherwise.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "MainWindowTest.moc"
