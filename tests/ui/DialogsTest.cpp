/*
 * Qt Test cases for the game's dialogs and windows: the new-game dialog and its length choice, the
 * winner's dialog and the wall of fame, where side windows are placed, the casino window, the
 * scrolling credits, the crash report and the worth chart. initTestCase points every QSettings at
 * a temporary folder and loads the artwork once, and each dialog test borrows that Artwork by
 * reference. Each slot ending in _data fills rows that the slot of the same name without it reads
 * with QFETCH, once per row. main runs the whole object under QuillburyApplication rather than a
 * plain application, because the crash report test needs that object's notify().
 */
#include <QChart>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>
#include <limits>
#include <memory>
#include <stdexcept>

#include "localisation/IniFile.h"
#include "ui/AboutDialog.h"
#include "ui/Artwork.h"
#include "ui/CasinoWindow.h"
#include "ui/CrashReport.h"
#include "ui/GameLengthChoice.h"
#include "ui/NewGameDialog.h"
#include "ui/Settings.h"
#include "ui/StatisticsWindow.h"
#include "ui/WallOfFame.h"
#include "ui/WindowPlacement.h"
#include "ui/WonDialog.h"
#include "ui/WorthHistory.h"

using namespace quillbury;
using namespace quillbury::ui;

namespace {
// Paths are appended to it with no separator, as "pictures/casino.svg" and "Lang/" are, so the
// folder must end in a slash.
const QString kAppDir = QStringLiteral(QUILLBURY_BIN_DIR);
// The language files made for the caption tests; the rows of newGameCaptions name files under it.
const std::string kData = std::string(QUILLBURY_TEST_DATA) + "/ui/data/";
// Money text beyond the int32 range is expected to stop at this value, not to wrap to a negative
// sum.
constexpr std::int32_t kMaxMoney = std::numeric_limits<std::int32_t>::max();
}  // namespace

// QTest runs the private slots in the order they are declared here, with initTestCase first; the
// settings folder and the artwork live as long as the test object.
class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void newGameStartsWithTheDefaultTable();
  void newGameSeatsChooseCpuIndependently();
  void newGameChoice_data();
  void newGameChoice();
  void newGameMoneyText_data();
  void newGameMoneyText();
  void newGameTypedMoney_data();
  void newGameTypedMoney();
  void newGameNameStopsAtWhatASaveTakes_data();
  void newGameNameStopsAtWhatASaveTakes();
  void newGameCloses_data();
  void newGameCloses();
  void newGameCaptions_data();
  void newGameCaptions();
  void newGameSeatKindsFitInEveryLanguage();
  void newGameLength_data();
  void newGameLength();
  void newGameLengthInEveryLanguage();

  void wonDialogAddsTheWinOnceAndStaysOpen();
  void wonDialogButtonsFollowTheLanguage();
  void wallOfFameKeepsTheTenBestWins();
  void windowsGoBesideTheBoard_data();
  void windowsGoBesideTheBoard();
  void wonDialogAfterTheLastRoundSaysWhyAndKeepsOffTheWall();
  void casinoCheersOncePerShowing();
  void aboutCreditsScrollAndStartAgain();
  void crashReportCatchesHandlerErrors();

  void chartLineKeepsEveryRiseAndFall_data();
  void chartLineKeepsEveryRiseAndFall();
  void chartAxesAreRoundAndHoldEveryValue();

 private:
  // Holds every settings file the tests write; QTemporaryDir removes it when the test object goes,
  // so no run leaves settings behind.
  QTemporaryDir settingsDir_;
  // Made only after initTestCase has checked that the pictures are there; each dialog gets a
  // reference to it.
  std::unique_ptr<Artwork> art_;
};

// Names, format and paths have to be set before any QSettings is made, so that the plain
// QSettings() in later tests, and the wall of fame behind BestWins, read and write in
// settingsDir_.
void DialogsTest::initTestCase() {
  QVERIFY(settingsDir_.isValid());
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication::setOrganizationName(QStringLiteral("Pellmark"));
  QCoreApplication::setApplicationName(QStringLiteral("Quillbury"));
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
  // Stops here with a clear message when the pictures are missing, since every dialog below draws
  // from Artwork over kAppDir.
  QVERIFY2(QFileInfo::exists(kAppDir + QStringLiteral("pictures/casino.svg")),
           "the build copies the pictures beside the programs");
  art_ = std::make_unique<Artwork>(kAppDir);
}

// Geometry is compared pixel for pixel, so a change to the dialog's layout must change these
// numbers with it.
void DialogsTest::newGameStartsWithTheDefaultTable() {
  NewGameDialog dialog(nullptr, nullptr, *art_);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("New Game"));
  // Two rows below the seats hold the game's length.
  QCOMPARE(dialog.size(), QSize(386, 483));
  QCOMPARE(dialog.palette().color(QPalette::Window), QColor(166, 202, 240));
  QCOMPARE(dialog.TwoPlayersButton()->geometry(), QRect(16, 16, 170, 17));
  QCOMPARE(dialog.SeatBox(1)->geometry(), QRect(16, 152, 353, 105));
  QCOMPARE(dialog.MoneyEdit(0)->geometry(), QRect(176, 40, 153, 21));
  QCOMPARE(dialog.MoneyEdit(2)->geometry(), QRect(168, 40, 145, 21));
  QCOMPARE(dialog.StartButton()->geometry(), QRect(16, 426, 353, 41));
  QVERIFY(dialog.StartButton()->isDefault());
  QCOMPARE(dialog.SeatBox(0)->title(), QStringLiteral("Player 1"));

  QVERIFY(dialog.TwoPlayersButton()->isChecked());
  QVERIFY(!dialog.ThreePlayersButton()->isChecked());
  QCOMPARE(dialog.MoneyEdit(0)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // Every seat starts with the same money, the third one included, even though only two players
  // are chosen.
  for (int seat = 0; seat < 3; ++seat)
    QCOMPARE(dialog.MoneyEdit(seat)->text(), QStringLiteral("5000000"));
  // All three boxes can be filled in before the count is chosen.
  dialog.show();
  for (int seat = 0; seat < 3; ++seat)
    QVERIFY(dialog.SeatBox(seat)->isVisible() && dialog.SeatBox(seat)->isEnabled());

  // Choice reads the dialog's fields at the moment it is called; nothing has been touched yet, so
  // these are the defaults.
  const NewGameChoice choice = dialog.Choice();
  QCOMPARE(choice.PlayerCount, 2);
  QCOMPARE(choice.Seats[0].Name, std::string("Mr. Gambler"));
  QCOMPARE(choice.Seats[1].Name, std::string("Bart Broker"));
  QCOMPARE(choice.Seats[0].Money, 5000000);
  QCOMPARE(choice.Seats[0].CPU, false);
  QCOMPARE(choice.Seats[1].CPU, true);
  // With two players the third seat is not in the choice, so its default name and level are read
  // from the widgets themselves.
  QCOMPARE(dialog.NameEdit(2)->text(), QStringLiteral("Mac Poor"));
  QVERIFY(dialog.LevelButton(2, ComputerLevel::Classic)->isChecked());
  // Today's rules by default: play until one player is left.
  QCOMPARE(choice.Rounds, 0);
  QVERIFY(dialog.Length()->UntilOneLeftButton()->isChecked());
  QCOMPARE(dialog.Length()->UntilOneLeftButton()->text(),
           QStringLiteral("Play until one player is left"));
  QCOMPARE(dialog.Length()->RoundsBox()->value(), 40);
}

// Each seat's kind buttons form a group of their own: a click in one seat changes neither another
// seat nor the player count.
void DialogsTest::newGameSeatsChooseCpuIndependently() {
  NewGameDialog dialog(nullptr, nullptr, *art_);
  dialog.show();
  // On the round mark: a radio button takes clicks on its mark and caption only.
  const QPoint mark(6, 8);
  // Seat 0 turns into the classic computer and seat 1 into a person, each without touching the
  // other.
  QTest::mouseClick(dialog.LevelButton(0, ComputerLevel::Classic), Qt::LeftButton, {}, mark);
  QTest::mouseClick(dialog.PersonButton(1), Qt::LeftButton, {}, mark);
  QVERIFY(dialog.LevelButton(0, ComputerLevel::Classic)->isChecked());
  QVERIFY(!dialog.PersonButton(0)->isChecked());
  QVERIFY(!dialog.LevelButton(1, ComputerLevel::Classic)->isChecked());
  QVERIFY(dialog.LevelButton(2, ComputerLevel::Classic)->isChecked());
  QVERIFY(dialog.TwoPlayersButton()->isChecked());
  // Switching to three players leaves the level chosen in seat 0 where it was.
  QTest::mouseClick(dialog.ThreePlayersButton(), Qt::LeftButton, {}, mark);
  QVERIFY(!dialog.TwoPlayersButton()->isChecked());
  QVERIFY(dialog.LevelButton(0, ComputerLevel::Classic)->isChecked());
}

void DialogsTest::newGameChoice_data() {
  QTest::addColumn<bool>("threePlayers");
  QTest::newRow("two players: the third box is ignored") << false;
  QTest::newRow("three players") << true;
}

// With two players, Choice leaves Seats[2] at a default Seat's values although its fields were
// filled in.
void DialogsTest::newGameChoice() {
  QFETCH(bool, threePlayers);
  NewGameDialog dialog(nullptr, nullptr, *art_);
  dialog.NameEdit(1)->setText(QStringLiteral("Ørsted"));
  dialog.MoneyEdit(1)->setText(QStringLiteral("250"));
  dialog.PersonButton(1)->setChecked(true);
  dialog.NameEdit(2)->setText(QStringLiteral("Zed"));
  dialog.MoneyEdit(2)->setText(QStringLiteral("7"));
  dialog.PersonButton(2)->setChecked(true);
  (threePlayers ? dialog.ThreePlayersButton() : dialog.TwoPlayersButton())->setChecked(true);

  const NewGameChoice choice = dialog.Choice();
  QCOMPARE(choice.PlayerCount, threePlayers ? 3 : 2);
  // Names come out as the UTF-8 bytes of the text in the field.
  QCOMPARE(choice.Seats[1].Name, std::string("\xC3\x98rsted"));
  QCOMPARE(choice.Seats[1].Money, 250);
  QCOMPARE(choice.Seats[1].CPU, false);
  // A default-constructed Seat gives the values Choice is expected to leave in a seat that does
  // not play.
  const NewGameChoice::Seat untouched;
  QCOMPARE(choice.Seats[2].Name, threePlayers ? std::string("Zed") : untouched.Name);
  QCOMPARE(choice.Seats[2].Money, threePlayers ? 7 : untouched.Money);
  QCOMPARE(choice.Seats[2].CPU, untouched.CPU);

  // Each seat's computer level: the classic one by default, the strong one when chosen.
  dialog.LevelButton(0, ComputerLevel::Strong)->setChecked(true);
  // Seat 1 was a person above; choosing a level makes it a computer again.
  dialog.LevelButton(1, ComputerLevel::Classic)->setChecked(true);
  const NewGameChoice levels = dialog.Choice();
  QVERIFY(levels.Seats[0].CPU);
  QCOMPARE(levels.Seats[0].Level, ComputerLevel::Strong);
  QVERIFY(levels.Seats[1].CPU);
  QCOMPARE(levels.Seats[1].Level, ComputerLevel::Classic);
}

void DialogsTest::newGameMoneyText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("money");
  // Text that is not wholly digits gives 0: "12abc" is not read as 12.
  QTest::newRow("empty") << QString() << 0;
  QTest::newRow("not a number") << QStringLiteral("lots") << 0;
  QTest::newRow("digits then letters") << QStringLiteral("12abc") << 0;
  QTest::newRow("largest that fits") << QStringLiteral("2147483647") << kMaxMoney;
  // 3000000000 is past 2147483647, so it is expected to stop at kMaxMoney rather than wrap around.
  QTest::newRow("ten digits do not wrap") << QStringLiteral("3000000000") << kMaxMoney;
  QTest::newRow("twenty digits") << QStringLiteral("99999999999999999999") << kMaxMoney;
}

// Text put into the field by other means than typing (the validator is not asked then).
void DialogsTest::newGameMoneyText() {
  QFETCH(QString, text);
  QFETCH(int, money);
  NewGameDialog dialog(nullptr, nullptr, *art_);
  dialog.MoneyEdit(0)->setText(text);
  QCOMPARE(dialog.Choice().Seats[0].Money, money);
}

void DialogsTest::newGameTypedMoney_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  // The tenth keystroke is refused; nine digits top out at 999999999, which always fits an int32.
  QTest::newRow("ten digits stop at nine")
      << QStringLiteral("3000000000") << QStringLiteral("300000000");
  QTest::newRow("only digits are taken") << QStringLiteral("1x2$ 3-") << QStringLiteral("123");
}

void DialogsTest::newGameTypedMoney() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  NewGameDialog dialog(nullptr, nullptr, *art_);
  dialog.show();
  // The field starts as "5000000", so it is emptied before the keys are typed.
  dialog.MoneyEdit(1)->clear();
  QTest::keyClicks(dialog.MoneyEdit(1), typed);
  QCOMPARE(dialog.MoneyEdit(1)->text(), shown);
  // The money taken is the number shown, never the longer text that was typed.
  QCOMPARE(dialog.Choice().Seats[1].Money, shown.toInt());
}

void DialogsTest::newGameNameStopsAtWhatASaveTakes_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  // 1000 ASCII letters fill the name to the limit, so a further key is refused.
  const QString full(1000, QLatin1Char('a'));
  const QString fullDanish(500, QChar(0xF8));  // two bytes each in UTF-8
  QTest::newRow("ascii at the limit") << full << QStringLiteral("b") << full;
  // 500 characters of two bytes each are also 1000 bytes, so the limit counts bytes: one more
  // ASCII letter is refused here too.
  QTest::newRow("bytes, not characters") << fullDanish << QStringLiteral("x") << fullDanish;
  // 999 bytes leave room for exactly one more ASCII letter.
  QTest::newRow("under the limit takes it") << QString(999, QLatin1Char('a')) << QStringLiteral("b")
                                            << QString(999, QLatin1Char('a')) + 'b';
}

// A name is never longer than a saved game may hold, or the game could be saved but not loaded.
void DialogsTest::newGameNameStopsAtWhatASaveTakes() {
  QFETCH(QString, before);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  NewGameDialog dialog(nullptr, nullptr, *art_);
  dialog.show();
  dialog.NameEdit(0)->clear();
  // The starting text goes in with a single insert; only the last letters arrive as keystrokes.
  dialog.NameEdit(0)->insert(before);
  QTest::keyClicks(dialog.NameEdit(0), typed);
  QCOMPARE(dialog.NameEdit(0)->text(), shown);
  // The name in the choice matches the field, so the limit holds for what would be saved as well.
  QCOMPARE(QString::fromStdString(dialog.Choice().Seats[0].Name), shown);
}

// Results are compared as int, since exec() returns an int.
void DialogsTest::newGameCloses_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("result");
  QTest::newRow("close box") << QStringLiteral("close") << int(QDialog::Rejected);
  QTest::newRow("Start Game") << QStringLiteral("button") << int(QDialog::Accepted);
  QTest::newRow("Enter in a name field") << QStringLiteral("enter") << int(QDialog::Accepted);
}

void DialogsTest::newGameCloses() {
  QFETCH(QString, how);
  QFETCH(int, result);
  NewGameDialog dialog(nullptr, nullptr, *art_);
  // exec() blocks until the dialog closes, so the action is queued to run inside its event loop;
  // without the timer the test would wait forever.
  QTimer::singleShot(0, &dialog, [&] {
    if (how == QLatin1String("close")) {
      dialog.close();
    } else if (how == QLatin1String("button")) {
      QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
    } else {
      // Return in a name field reaches the default button, Start, which
      // newGameStartsWithTheDefaultTable checks is the default, so exec() gives Accepted.
      dialog.NameEdit(1)->setFocus();
      QTest::keyClick(dialog.NameEdit(1), Qt::Key_Return);
    }
  });
  QCOMPARE(dialog.exec(), result);
  // However the dialog closes, it is hidden afterwards.
  QVERIFY(!dialog.isVisible());
}

void DialogsTest::newGameSeatKindsFitInEveryLanguage() {
  // The computer levels and the person, side by side in each seat, whole and apart.
  for (const char* name : {"en.lang", "da.lang"}) {
    // The real language files from the build folder, not the test data.
    const IniFile language(kAppDir.toStdString() + "Lang/" + name);
    NewGameDialog dialog(nullptr, &language, *art_);
    for (int seat = 0; seat < 3; ++seat) {
      // The buttons in kComputerLevels order, with the person last; only neighbours in this list
      // are checked against each other.
      std::vector<const QRadioButton*> kinds;
      for (const ComputerLevelInfo& level : kComputerLevels)
        kinds.push_back(dialog.LevelButton(seat, level.Level));
      kinds.push_back(dialog.PersonButton(seat));
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        const QString what = QStringLiteral("%1, seat %2: %3")
                                 .arg(QLatin1String(name))
                                 .arg(seat + 1)
                                 .arg(kinds[k]->text());
        // A width under the size hint would cut the caption.
        QVERIFY2(kinds[k]->width() >= kinds[k]->sizeHint().width(), qPrintable(what));
        QVERIFY2(dialog.SeatBox(seat)->contentsRect().contains(kinds[k]->geometry()),
                 qPrintable(what));
        if (k > 0) {
          QVERIFY2(!kinds[k]->geometry().intersects(kinds[k - 1]->geometry()), qPrintable(what));
        }
      }
    }
  }
}

void DialogsTest::newGameLength_data() {
  QTest::addColumn<bool>("rounds");  // "Play N rounds" chosen
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("expected");
  // When play until one is left is chosen, the 60 typed into the box does not count and Rounds is
  // 0.
  QTest::newRow("until one is left, whatever the number") << false << "60" << 0;
  // An empty row types nothing, so the box keeps its default of 40.
  QTest::newRow("40 rounds") << true << "" << 40;
  QTest::newRow("60 rounds") << true << "60" << 60;
  QTest::newRow("fewest") << true << "10" << 10;
  QTest::newRow("most") << true << "200" << 200;
  // The box's most is 200, so after "99" the third 9 is refused and 99 is what stays.
  QTest::newRow("a digit past the most is not taken") << true << "999" << 99;
}

void DialogsTest::newGameLength() {
  QFETCH(bool, rounds);
  QFETCH(QString, typed);
  QFETCH(int, expected);
  NewGameDialog dialog(nullptr, nullptr, *art_);
  dialog.show();
  GameLengthChoice& length = *dialog.Length();
  QCOMPARE(length.RoundsBox()->minimum(), 10);
  QCOMPARE(length.RoundsBox()->maximum(), 200);
  if (!typed.isEmpty()) {
    // Selecting all first makes the typed digits replace the number rather than join it.
    length.RoundsBox()->selectAll();
    QTest::keyClicks(length.RoundsBox(), typed);
    // interpretText turns the typed text into the box's value before the choice is read.
    length.RoundsBox()->interpretText();
    QVERIFY2(length.RoundsButton()->isChecked(), "typing a number chooses to play that many");
  }
  (rounds ? length.RoundsButton() : length.UntilOneLeftButton())->setChecked(true);
  QCOMPARE(dialog.Choice().Rounds, expected);
}

void DialogsTest::newGameLengthInEveryLanguage() {
  // Each language file with the captions it must give: the until-one-left button and the words
  // before and after the number of rounds.
  const struct {
    const char* file;
    QString until, before, after;
  } kLanguages[] = {
      {"en.lang", QStringLiteral("Play until one player is left"), QStringLiteral("Play"),
       QStringLiteral("rounds")},
      {"da.lang", QStringLiteral("Spil, til én spiller er tilbage"), QStringLiteral("Spil"),
       QStringLiteral("runder")},
  };
  for (const auto& language : kLanguages) {
    const IniFile file(kAppDir.toStdString() + "Lang/" + language.file);
    NewGameDialog dialog(nullptr, &file, *art_);
    dialog.show();
    const GameLengthChoice& length = *dialog.Length();
    QCOMPARE(length.UntilOneLeftButton()->text(), language.until);
    QCOMPARE(length.RoundsButton()->text(), language.before);
    QCOMPARE(length.RoundsLabel()->text(), language.after);
    // Below the seats, above Start, whole and inside the dialog.
    const QRect box = length.geometry();
    // The length rows must not reach up into the third seat's box.
    QVERIFY2(box.top() >= dialog.SeatBox(2)->geometry().bottom(), language.file);
    QVERIFY2(box.bottom() < dialog.StartButton()->geometry().top(), language.file);
    QVERIFY2(dialog.rect().contains(box), language.file);
    for (const QWidget* w : {static_cast<const QWidget*>(length.UntilOneLeftButton()),
                             static_cast<const QWidget*>(length.RoundsButton()),
                             static_cast<const QWidget*>(length.RoundsBox()),
                             static_cast<const QWidget*>(length.RoundsLabel())}) {
      QVERIFY2(w->width() >= w->sizeHint().width(), language.file);
      QVERIFY2(length.rect().contains(w->geometry()), language.file);
    }
  }
}

void DialogsTest::newGameCaptions_data() {
  QTest::addColumn<std::string>("file");
  QTest::addColumn<QString>("player1");
  QTest::addColumn<QString>("player3");
  QTest::addColumn<QString>("threePlayers");
  QTest::addColumn<QString>("startMoney");
  QTest::addColumn<QString>("real");
  QTest::addColumn<QString>("title");
  // Every caption comes from the file.
  QTest::newRow("all captions") << kData + "start-game.lang" << QStringLiteral("Spiller 1")
                                << QStringLiteral("Spiller 3") << QStringLiteral("Tre spillere")
                                << QStringLiteral("Startkapital") << QStringLiteral("Menneske")
                                << QStringLiteral("Nyt spil på Quillbury");
  // A file without the player stem keeps the English "Player N" titles, while its other captions,
  // such as "Three at the table", still come from the file.
  QTest::newRow("no player stem") << kData + "no-player.lang" << QStringLiteral("Player 1")
                                  << QStringLiteral("Player 3")
                                  << QStringLiteral("Three at the table")
                                  << QStringLiteral("Start money") << QStringLiteral("Real person")
                                  << QStringLiteral("New Game");
  // A file that cannot be read gives every caption in English.
  QTest::newRow("missing file") << kData + "missing.lang" << QStringLiteral("Player 1")
                                << QStringLiteral("Player 3") << QStringLiteral("Three players")
                                << QStringLiteral("Start money") << QStringLiteral("Real person")
                                << QStringLiteral("New Game");
}

void DialogsTest::newGameCaptions() {
  QFETCH(std::string, file);
  QFETCH(QString, player1);
  QFETCH(QString, player3);
  QFETCH(QString, threePlayers);
  QFETCH(QString, startMoney);
  QFETCH(QString, real);
  QFETCH(QString, title);
  // One file object serves both rounds of the loop below.
  const IniFile language(file);
  // A second dialog from the same file must not build on the first one's captions.
  for (int round = 0; round < 2; ++round) {
    NewGameDialog dialog(nullptr, &language, *art_);
    QCOMPARE(dialog.SeatBox(0)->title(), player1);
    QCOMPARE(dialog.SeatBox(2)->title(), player3);
    QCOMPARE(dialog.ThreePlayersButton()->text(), threePlayers);
    QCOMPARE(dialog.MoneyLabel(2)->text(), startMoney);
    QCOMPARE(dialog.PersonButton(1)->text(), real);
    QCOMPARE(dialog.windowTitle(), title);
    // The caption grows with its text, so a longer word is not cut off.
    QVERIFY(dialog.MoneyLabel(2)->width() >= dialog.MoneyLabel(2)->sizeHint().width());
  }
}

// The stored wins are removed first, so wins entered by other test cases do not show up in
// BestWins here.
void DialogsTest::wonDialogAddsTheWinOnceAndStaysOpen() {
  QSettings().remove(kWallOfFameKey);
  WonDialog dialog(nullptr, *art_);
  dialog.setWindowTitle(QStringLiteral("Mac Poor has won the game!"));
  dialog.Score = 2400000;
  dialog.SetWinner("Mac Poor");
  // The score is written with dots between thousands and a comma before two decimals.
  QCOMPARE(dialog.WinnerLabel()->text(),
           QStringLiteral("Mac Poor has won the game with $ 2.400.000,00!"));
  dialog.show();

  QVERIFY(dialog.ConfirmationLabel()->text().isEmpty());
  QTest::mouseClick(dialog.AddToWallOfFameButton(), Qt::LeftButton);
  // Value "1" under the wall of fame key holds the last score entered, as text.
  QCOMPARE(ReadSetting(kWallOfFameKey, QStringLiteral("1")), QStringLiteral("2400000"));
  QCOMPARE(dialog.ConfirmationLabel()->text(),
           QStringLiteral("Your score of $ 2.400.000,00 is now on the wall of fame."));
  QVERIFY(dialog.isVisible());
  // A second click would enter the same win again.
  QVERIFY(!dialog.AddToWallOfFameButton()->isEnabled());
  // A click on the disabled button adds nothing: the list still holds the single win.
  QTest::mouseClick(dialog.AddToWallOfFameButton(), Qt::LeftButton);
  // Entries carry the day they were made, as an ISO date.
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  QCOMPARE(BestWins(), (std::vector<FameEntry>{{QStringLiteral("Mac Poor"), 2400000, today}}));
  // The store lives in the test's own folder, not in the user's settings.
  QVERIFY(!QDir(settingsDir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

  QVERIFY(dialog.OkButton()->isDefault());
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Accepted));

  // A win with less cash than it started with is a win all the same.
  WonDialog next(nullptr, *art_);
  next.Score = -5;
  next.SetWinner("Ann");
  next.show();
  QTest::mouseClick(next.AddToWallOfFameButton(), Qt::LeftButton);
  QCOMPARE(ReadSetting(kWallOfFameKey, QStringLiteral("1")), QStringLiteral("-5"));
  QCOMPARE(BestWins().size(), std::size_t{2});
  // Ann's -5 ranks below 2400000, so she stands second.
  QCOMPARE(BestWins()[1], (FameEntry{QStringLiteral("Ann"), -5, today}));
}

void DialogsTest::wonDialogButtonsFollowTheLanguage() {
  const IniFile danish(kAppDir.toStdString() + "Lang/da.lang");
  WonDialog dialog(nullptr, *art_, &danish);
  QCOMPARE(dialog.AddToWallOfFameButton()->text(), QStringLiteral("Skriv på æreslisten"));
  QCOMPARE(dialog.OkButton()->text(), QStringLiteral("OK"));
  // The longer Danish caption still fits its button.
  const QPushButton& add = *dialog.AddToWallOfFameButton();
  // The caption's width plus 8 pixels must fit inside the button.
  QVERIFY(QFontMetrics(add.font()).horizontalAdvance(add.text()) + 8 <= add.width());
}

// Value "1" is the last score entered, as it always was; the ten best wins keep their own
// values: a higher score goes before, an equal one after, and the eleventh drops off.
void DialogsTest::wallOfFameKeepsTheTenBestWins() {
  // Starts from an empty wall, so exactly the ten entries below are there before the others come.
  QSettings().remove(kWallOfFameKey);
  // P1 to P10 score 100 to 1000.
  for (int i = 1; i <= 10; ++i) {
    AddToWallOfFame({QStringLiteral("P%1").arg(i), i * 100, QStringLiteral("2026-01-01")});
  }
  const struct {
    const char* name;
    std::int32_t score;
  } added[] = {{"Tie", 500}, {"Low", 50}, {"Top", 5000}};
  for (const auto& win : added) {
    AddToWallOfFame({QString::fromUtf8(win.name), win.score, QStringLiteral("2026-02-02")});
    // Value "1" takes each score as it is entered, even Low's, which never makes the list.
    QCOMPARE(ReadSetting(kWallOfFameKey, QStringLiteral("1")), QString::number(win.score));
  }
  QStringList names;
  for (const FameEntry& e : BestWins()) names << e.Name;
  QCOMPARE(names, (QStringList{"Top", "P10", "P9", "P8", "P7", "P6", "P5", "Tie", "P4", "P3"}));
  QCOMPARE(BestWins().front(),
           (FameEntry{QStringLiteral("Top"), 5000, QStringLiteral("2026-02-02")}));
}

void DialogsTest::wonDialogAfterTheLastRoundSaysWhyAndKeepsOffTheWall() {
  // A score already stored, so that a write during this test would show.
  WriteSetting(kWallOfFameKey, QStringLiteral("1"), QStringLiteral("123"));
  WonDialog dialog(nullptr, *art_);
  dialog.Score = 2400000;
  // The winner, the number of rounds played and the winner's total.
  dialog.SetWinnerAfterRounds("Mac Poor", 40, 9100000);
  QCOMPARE(dialog.WinnerLabel()->text(),
           QStringLiteral("After 40 rounds Mac Poor wins with the highest total, $ 9.100.000,00!"));
  dialog.show();
  QVERIFY(!dialog.AddToWallOfFameButton()->isEnabled());
  QCOMPARE(dialog.ConfirmationLabel()->text(),
           QStringLiteral("The wall of fame is for the last player left in a game."));
  QTest::mouseClick(dialog.AddToWallOfFameButton(), Qt::LeftButton);
  // Value "1" still holds 123, so the disabled button wrote nothing.
  QCOMPARE(ReadSetting(kWallOfFameKey, QStringLiteral("1")), QStringLiteral("123"));
  // The whole reason fits the label at its size.
  const QLabel& winner = *dialog.WinnerLabel();
  // heightForWidth gives the height the text needs at the label's width; no more than the label's
  // height means no line is cut off.
  QVERIFY(winner.heightForWidth(winner.width()) <= winner.height());
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
}

// Rows: the screen area, the board window, the wanted size, the smallest size allowed, how far
// down from the board's top, and where the window is expected to land.
void DialogsTest::windowsGoBesideTheBoard_data() {
  QTest::addColumn<QRect>("area");
  QTest::addColumn<QRect>("main");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QSize>("smallest");
  QTest::addColumn<int>("down");
  QTest::addColumn<QRect>("placed");
  const QSize chart(560, 380), chartLeast(400, 180), help(620, 640), helpLeast(220, 300);
  const QRect wide(0, 0, 2000, 1000), wideMain(100, 100, 800, 600);
  // The board ends at x 900, so the chart goes to 908 with an 8 pixel gap; its top is the board's
  // 100 plus 40, so 140.
  QTest::newRow("room on the right")
      << wide << wideMain << chart << chartLeast << 40 << QRect(908, 140, 560, 380);
  // 100 plus 600 is 700, and 700 plus 380 passes the screen's 1000, so the chart moves up to 1000
  // - 380 = 620.
  QTest::newRow("moved up to stay on screen")
      << wide << wideMain << chart << chartLeast << 600 << QRect(908, 620, 560, 380);
  // Right of the board only 10 pixels are left, so the chart goes left: 600 - 8 - 560 = 32.
  QTest::newRow("room only on the left") << QRect(0, 0, 1000, 1000) << QRect(600, 100, 390, 600)
                                         << chart << chartLeast << 40 << QRect(32, 140, 560, 380);
  // 1280x1024 with the board in the middle: 237 pixels on the right, 209 below.
  const QRect screen(0, 0, 1280, 1024), centred(243, 215, 792, 592);
  // Neither side has 560 pixels, so the chart goes below at 807 + 8 = 815, its height cut to the
  // 209 left, still over the 180 it needs at least.
  QTest::newRow("a shorter chart below")
      << screen << centred << chart << chartLeast << 40 << QRect(243, 815, 560, 209);
  // The help window fits on the right once narrowed to 237, which is over its least width of 220;
  // with a down of 0 it starts at the board's top.
  QTest::newRow("a narrower help on the right")
      << screen << centred << help << helpLeast << 0 << QRect(1043, 215, 237, 640);
  // An empty smallest size means the window is never shrunk; with no room it sits against the
  // screen's right edge at 1280 - 380 = 900.
  QTest::newRow("never shrunk: over the panels")
      << screen << centred << QSize(380, 592) << QSize() << 0 << QRect(900, 215, 380, 592);
  // Right of the board 108 pixels are left and below it 80, both under the least; the chart lands
  // at 1024 - 560 = 464 and 88 + 40 = 128.
  QTest::newRow("1024x768 has no room: over the panels")
      << QRect(0, 0, 1024, 768) << QRect(116, 88, 792, 592) << chart << chartLeast << 40
      << QRect(464, 128, 560, 380);
  // A window taller than the screen is cut to the screen's 480 and set against its right edge at
  // 640 - 620 = 20.
  QTest::newRow("larger than the screen") << QRect(0, 0, 640, 480) << QRect(0, 0, 630, 470) << help
                                          << helpLeast << 0 << QRect(20, 0, 620, 480);
}

void DialogsTest::windowsGoBesideTheBoard() {
  QFETCH(QRect, area);
  QFETCH(QRect, main);
  QFETCH(QSize, size);
  QFETCH(QSize, smallest);
  QFETCH(int, down);
  QFETCH(QRect, placed);
  QCOMPARE(PlacedBeside(area, main, size, smallest, down), placed);
}

void DialogsTest::casinoCheersOncePerShowing() {
  int cheers = 0;
  const QString text = QStringLiteral("Mr. Gambler have won 2.040.250,00$ in casino.");
  // The callback counts the cheers, so the test can see how often a showing plays one.
  CasinoWindow window(nullptr, text, *art_, [&cheers] { ++cheers; });
  QCOMPARE(window.windowTitle(), QStringLiteral("Hurra"));
  QCOMPARE(window.size(), QSize(198, 204));
  QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
  QCOMPARE(window.WinLabel()->text(), text);
  QCOMPARE(cheers, 0);

  window.show();
  // Showing starts one cheer within a second.
  QTRY_COMPARE_WITH_TIMEOUT(cheers, 1, 1000);
  QTest::qWait(20);
  // A short wait later there is still only one: the cheer is not repeated while the window stays
  // up.
  QCOMPARE(cheers, 1);
  QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  QVERIFY(!window.isVisible());

  window.show();
  QTRY_COMPARE_WITH_TIMEOUT(cheers, 2, 1000);
  // Escape hides the window as the button did, and hiding plays no cheer.
  QTest::keyClick(&window, Qt::Key_Escape);
  QVERIFY(!window.isVisible());
  QCOMPARE(cheers, 2);
}

void DialogsTest::aboutCreditsScrollAndStartAgain() {
  AboutDialog dialog(nullptr, *art_);
  QCOMPARE(dialog.size(), QSize(400, 336));
  // Thirty-seven lines, empty ones included.
  QCOMPARE(AboutDialog::Credits().size(), 37);
  // The version is debian/changelog's, which CMake read.
  QCOMPARE(AboutDialog::Credits().at(1), QStringLiteral("Version " QUILLBURY_VERSION));
  ScrollText* credits = dialog.ScrollingCredits();
  const int box = credits->height();
  // Empty lines take room too, or the credits would run together.
  QVERIFY(credits->TextHeight() >= 37 * credits->fontMetrics().height());

  dialog.show();
  // The text starts just below the visible box, at its full height.
  QCOMPARE(credits->TextTop(), box);
  // While shown, the text climbs on its own.
  QTRY_VERIFY_WITH_TIMEOUT(credits->TextTop() < box, 1000);

  dialog.hide();
  // Once hidden it stops: the top stays where it was after a 100 ms wait.
  const int stopped = credits->TextTop();
  QTest::qWait(100);
  QCOMPARE(credits->TextTop(), stopped);

  // From the bottom edge until the last line has left the top, then from the bottom again.
  dialog.show();
  // Stepped by hand, each step lifts the text one pixel, so a box of 100 and text of 500 take 600
  // steps to come back to the bottom edge; the cap of 10000 ends the loop if it never returns.
  int steps = 0;
  do {
    credits->Step();
    ++steps;
  } while (credits->TextTop() != box && steps < 10000);
  QCOMPARE(steps, box + credits->TextHeight());
}

void DialogsTest::crashReportCatchesHandlerErrors() {
  // The handler under test belongs to the application object set up in main.
  QVERIFY(qobject_cast<QuillburyApplication*>(qApp));
  QCOMPARE(CrashReportDialog::Current(), nullptr);

  // The exception leaves a timer slot, so it reaches the application's notify(), which opens the
  // report.
  QTimer::singleShot(0, this, [] { throw std::runtime_error("dice fell off the table"); });
  QTRY_VERIFY_WITH_TIMEOUT(CrashReportDialog::Current() != nullptr, 1000);
  CrashReportDialog* report = CrashReportDialog::Current();
  QVERIFY(report->isVisible());
  QVERIFY(report->DetailsView()->isReadOnly());
  QVERIFY(report->DetailsView()->toPlainText().contains(QStringLiteral("std::runtime_error")));
  QVERIFY(report->DetailsView()->toPlainText().contains(QStringLiteral("dice fell off the table")));

  // A second error joins the open report instead of opening another window.
  QTimer::singleShot(0, this, [] { throw 42; });
  QTRY_VERIFY_WITH_TIMEOUT(report->DetailsView()->toPlainText().contains(QStringLiteral("\nint\n")),
                           1000);
  QCOMPARE(CrashReportDialog::Current(), report);
  // Exactly one report window among the top-level widgets.
  int reports = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<CrashReportDialog*>(w) != nullptr) ++reports;
  QCOMPARE(reports, 1);

  QTest::mouseClick(report->ContinueButton(), Qt::LeftButton);
  // Continue closes the report, and Current() goes back to null.
  QTRY_COMPARE_WITH_TIMEOUT(CrashReportDialog::Current(), nullptr, 1000);

  // After Continue the next error gets a report of its own.
  QTimer::singleShot(0, this, [] { throw std::logic_error("again"); });
  QTRY_VERIFY_WITH_TIMEOUT(CrashReportDialog::Current() != nullptr, 1000);
  // The new report holds the new error only, none of the text of the report before it.
  QVERIFY(
      !CrashReportDialog::Current()->DetailsView()->toPlainText().contains(QStringLiteral("dice")));
  CrashReportDialog::Current()->ContinueButton()->click();
  QTRY_COMPARE_WITH_TIMEOUT(CrashReportDialog::Current(), nullptr, 1000);
}

// Rows: worth in millions per move, the most points allowed, and the expected points as move index
// and millions.
void DialogsTest::chartLineKeepsEveryRiseAndFall_data() {
  QTest::addColumn<QList<int>>("millions");
  QTest::addColumn<int>("maxPoints");
  QTest::addColumn<QList<QPointF>>("points");
  // No moves give no points.
  QTest::newRow("nothing yet") << QList<int>{} << 4 << QList<QPointF>{};
  QTest::newRow("within the limit, every move")
      << QList<int>{3, 4} << 600 << QList<QPointF>{{0, 3}, {1, 4}};
  // Two groups of two: (0,1) and (2); each keeps its low and its high.
  QTest::newRow("groups of two") << QList<int>{1, 2, 3} << 4
                                 << QList<QPointF>{{0, 1}, {1, 2}, {2, 3}};
  // Groups of four, 0..3 and 4..7: the dip to 1 and the peak of 9, then the fall to 2 at the end.
  QTest::newRow("groups of four") << QList<int>{5, 1, 9, 5, 5, 5, 5, 2} << 4
                                  << QList<QPointF>{{1, 1}, {2, 9}, {4, 5}, {7, 2}};
  // A limit of 2 leaves one group of all four moves, whose low and high are the same point.
  QTest::newRow("a flat group is one point")
      << QList<int>{7, 7, 7, 7} << 2 << QList<QPointF>{{0, 7}};
}

void DialogsTest::chartLineKeepsEveryRiseAndFall() {
  QFETCH(QList<int>, millions);
  QFETCH(int, maxPoints);
  QFETCH(QList<QPointF>, points);
  std::vector<std::int64_t> worth;
  // Worth is kept as int64 in whole units, so each million is multiplied out.
  for (const int m : millions) worth.push_back(std::int64_t{m} * 1000000);
  QCOMPARE(SampledLine(worth, static_cast<std::size_t>(maxPoints)), points);
}

void DialogsTest::chartAxesAreRoundAndHoldEveryValue() {
  // Worth from 5 million down to -1.3 and up to 23.7 million over 1,500 moves.
  GameState game;
  game.Players.resize(2);
  game.Players[0].Money = 5000000;
  game.Players[1].Money = 5000000;
  WorthHistory history;
  history.Follow(GameEvent{EventType::GameStarted}, game);
  StatisticsWindow window(nullptr);
  for (int move = 1; move <= 1500; ++move) {
    // Player 0 climbs steadily to 5000000 + 1500 * 12460 = 23690000 at the last move.
    game.Players[0].Money = 5000000 + move * 12460;
    // Player 1 dips below zero for move 700 only.
    game.Players[1].Money = move == 700 ? -1300000 : 5000000;
    history.Follow(GameEvent{EventType::Rolled}, game);
    history.Follow(GameEvent{EventType::TurnPassed}, game);
    // The window is refreshed every 50 moves and at move 700, so the dip is among the values the
    // axes must hold.
    if (move % 50 == 0 || move == 700) window.Show(history);
  }
  const auto axes = window.Chart()->axes();
  QCOMPARE(axes.size(), 2);
  // Both casts rely on the chart's axes being value axes, one per direction, as the count of two
  // above shows.
  auto* moves = static_cast<QValueAxis*>(window.Chart()->axes(Qt::Horizontal).front());
  auto* worth = static_cast<QValueAxis*>(window.Chart()->axes(Qt::Vertical).front());
  // The axis widened at moves 50, 100, 200, 300, 450, 650 and 1,050, each time to a quarter more
  // than needed in about five round steps; at 1,050 that is 1,312.5 in steps of 500, so 1,500.
  QCOMPARE(moves->min(), 0.0);
  QCOMPARE(moves->max(), 1500.0);
  QCOMPARE(moves->tickInterval(), 500.0);
  // Last widened at move 1,250 (20.575 million, past 20): -1.3 .. 20.575 and a quarter more is
  // 27.3, in steps of 10 from -10 to 30.
  QCOMPARE(worth->tickInterval(), 10.0);
  QCOMPARE(worth->min(), -10.0);
  QCOMPARE(worth->max(), 30.0);
  // Labels are whole numbers, with no decimals.
  QCOMPARE(worth->labelFormat(), QStringLiteral("%.0f"));
}

// As QTEST_MAIN, but with the game's own application object, whose notify() is under test.
int main(int argc, char** argv) {
  // Runs without a display unless the caller chose a platform.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QuillburyApplication app(argc, argv);
  // A fixed 96 DPI keeps fonts, and so the pixel geometries compared in these tests, the same on
  // every machine.
  app.setAttribute(Qt::AA_Use96Dpi, true);
  DialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "DialogsTest.moc"
