// The dialogs that host and join a network game: what they hand on, and what they refuse with
// the reason they show.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include "localisation/IniFile.h"
#include "ui/GameLengthChoice.h"
#include "ui/HostGameDialog.h"
#include "ui/JoinGameDialog.h"

using namespace quillbury;
using namespace quillbury::ui;

namespace {
// A language file under the build's binary folder; the Danish checks below depend on its texts.
const std::string kDanish = std::string(QUILLBURY_BIN_DIR) + "Lang/da.lang";
// Reasons the dialogs must show word for word: each is compared with both the returned reason and
// the label's text.
const QString kNeedRemote = QStringLiteral("At least one seat must be played over the network.");
const QString kBadPort = QStringLiteral("The port must be a number from 1024 to 65535.");
const QString kLongName = QStringLiteral("A name is too long.");
const QString kBadName = QStringLiteral("A name cannot hold control characters or line breaks.");
const QString kBadInvite =
    QStringLiteral("Not an invite: it looks like quillbury://address:port/code/fingerprint.");
const QString kOldInvite = QStringLiteral(
    "This invite is from an older version of Quillbury and does not name the host's identity: "
    "the host must send a new one.");
// Written in upper case here; the join test feeds it lower-cased and expects this form back in the
// parsed invite.
const QString kPrint = QStringLiteral("YDG2F45HKF37ADOHEJPUCEERPY");
const QString kNoName = QStringLiteral("Enter your name.");

// Presses the dialog's button once its loop runs; the dialog's result.
int PressAndRun(QDialog& dialog, QPushButton* button) {
  // A zero-delay timer fires only once exec() below has started the dialog's loop, so the click
  // lands on the shown dialog; exec() keeps the dialog alive until this lambda has closed it.
  QTimer::singleShot(0, &dialog, [&dialog, button] {
    QTest::mouseClick(button, Qt::LeftButton);
    // A refused press leaves it open; close it so the test goes on.
    if (dialog.isVisible()) dialog.reject();
  });
  // Accepted only when the button's own handler accepted; a disabled button ignores the click, and
  // the lambda's reject() then makes the result Rejected.
  return dialog.exec();
}
}  // namespace

// Lets the seat kind travel through QTest data columns and QFETCH in hostRefuses.
Q_DECLARE_METATYPE(HostSeatKind)

class NetworkDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void hostDefaultsHostAGameWithOnePlayerOverTheNetwork();
  void hostSeatsAndMoney();
  void hostTheGameInProgressWithItsLengthAndLevels();
  void hostRefuses_data();
  void hostRefuses();
  void joinHandsOnTheInviteAndTheTrimmedName();
  void joinRefuses_data();
  void joinRefuses();
  void textsComeFromTheLanguageFile();
  void everyWidgetHasARoleName();
};

// Pressing Host on an untouched dialog must succeed: two players on port 4747, one person here and
// one over the network, with no reason shown.
void NetworkDialogsTest::hostDefaultsHostAGameWithOnePlayerOverTheNetwork() {
  HostGameDialog dialog(nullptr, nullptr);
  QCOMPARE(dialog.Reason(), QString());
  QVERIFY(dialog.ReasonLabel()->text().isEmpty());
  QCOMPARE(PressAndRun(dialog, dialog.HostButton()), int(QDialog::Accepted));
  const HostSetup setup = dialog.Setup();
  QCOMPARE(setup.Players, 2);
  QCOMPARE(setup.Port, quint16(4747));
  QCOMPARE(setup.Seats[0].Kind, HostSeatKind::PersonHere);
  QCOMPARE(setup.Seats[1].Kind, HostSeatKind::PersonRemote);
  // Remote() follows the seat kinds: only the network seat counts as remote.
  QVERIFY(!setup.Remote(0));
  QVERIFY(setup.Remote(1));
  const NewGameChoice choice = setup.Choice();
  QCOMPARE(choice.PlayerCount, 2);
  // Choice() turns the setup into a new-game choice, keeping the second seat's pre-filled name.
  QCOMPARE(choice.Seats[1].Name, std::string("Bart Broker"));
  QVERIFY2(!choice.Seats[1].CPU, "a person over the network is a person");
  // Zero rounds is what the length choice reports when until-one-left is checked, as the end of
  // hostTheGameInProgressWithItsLengthAndLevels shows, so the default game has no round limit.
  QCOMPARE(choice.Rounds, 0);
}

void NetworkDialogsTest::hostSeatsAndMoney() {
  HostGameDialog dialog(nullptr, nullptr);
  QTest::mouseClick(dialog.ThreePlayersButton(), Qt::LeftButton);
  QVERIFY(dialog.ThreePlayersButton()->isChecked());
  // KindIndex maps a kind and computer level to the box's row, since computer seats take one row
  // per level.
  dialog.KindBox(0)->setCurrentIndex(
      HostGameDialog::KindIndex(HostSeatKind::Computer, ComputerLevel::Strong));
  // Takes the enum's number as the row directly; the test holds only while that number is the
  // network person's row.
  dialog.KindBox(2)->setCurrentIndex(static_cast<int>(HostSeatKind::PersonRemote));
  dialog.NameEdit(2)->clear();
  QTest::keyClicks(dialog.NameEdit(2), QStringLiteral("Cid"));
  // The money field takes nine digits, all the game's money holds; the tenth is not typed.
  dialog.MoneyEdit(2)->clear();
  QTest::keyClicks(dialog.MoneyEdit(2), QStringLiteral("1234567890x"));
  dialog.PortEdit()->clear();
  QTest::keyClicks(dialog.PortEdit(), QStringLiteral("65535"));
  // A real click, so the length widget reacts as to a user choosing a round limit; the spin box
  // then takes 60.
  QTest::mouseClick(dialog.Length()->RoundsButton(), Qt::LeftButton, {}, QPoint(6, 8));
  dialog.Length()->RoundsBox()->setValue(60);
  const HostSetup setup = dialog.Setup();
  QCOMPARE(setup.Players, 3);
  QCOMPARE(setup.Port, quint16(65535));
  QCOMPARE(setup.Seats[2].Name, QStringLiteral("Cid"));
  QCOMPARE(setup.Seats[2].Money, 123456789);
  const NewGameChoice choice = setup.Choice();
  QVERIFY(choice.Seats[0].CPU);
  QCOMPARE(choice.Seats[0].Level, ComputerLevel::Strong);
  QCOMPARE(choice.Rounds, 60);
  // Seat 1 kept its network default and seat 2 was switched to it, so both count as remote.
  QVERIFY(setup.Remote(1));
  QVERIFY(setup.Remote(2));
  QCOMPARE(dialog.Reason(), QString());
}

void NetworkDialogsTest::hostTheGameInProgressWithItsLengthAndLevels() {
  // A game under way: three seats, the third a strong computer, with 60 rounds set and 12 played.
  GameState game;
  game.Players.resize(3);
  game.Players[0].Name = "Ann";
  game.Players[1].Name = "Bob";
  game.Players[2].Name = "Cid";
  game.Players[2].CPU = true;
  game.Players[2].Level = ComputerLevel::Strong;
  game.RoundLimit = 60;
  game.RoundsPlayed = 12;
  HostGameDialog dialog(nullptr, nullptr);
  dialog.SetFromGame(game);
  // The length of a running game is shown but cannot be changed.
  QVERIFY(!dialog.Length()->isEnabled());
  QCOMPARE(dialog.Length()->Rounds(), 60);
  // The computer level shows in the box's text and carries into the setup.
  QCOMPARE(dialog.KindBox(2)->currentText(), QStringLiteral("Computer (Strong)"));
  QCOMPARE(dialog.Setup().Seats[2].Level, ComputerLevel::Strong);
  // A round limit of 0 marks an endless game; the length widget must show it by checking its
  // until-one-left choice.
  game.RoundLimit = 0;
  HostGameDialog endless(nullptr, nullptr);
  endless.SetFromGame(game);
  QCOMPARE(endless.Length()->Rounds(), 0);
  QVERIFY(endless.Length()->UntilOneLeftButton()->isChecked());
}

// Each row sets up the dialog and gives the reason it must show; an empty reason means Host is
// enabled and the press is accepted.
void NetworkDialogsTest::hostRefuses_data() {
  QTest::addColumn<int>("players");
  QTest::addColumn<HostSeatKind>("seat2");  // the default's network seat
  QTest::addColumn<HostSeatKind>("seat3");
  QTest::addColumn<QString>("port");
  QTest::addColumn<int>("nameBytes");  // of seat 1's name
  QTest::addColumn<QString>("reason");
  const auto here = HostSeatKind::PersonHere;
  const auto remote = HostSeatKind::PersonRemote;
  const auto classic = HostSeatKind::Computer;
  QTest::newRow("nobody over the network") << 2 << here << remote << "4747" << 5 << kNeedRemote;
  // With two players the third seat is unused, so its network kind counts for nothing and no seat
  // is remote.
  QTest::newRow("only an unused seat over the network")
      << 2 << classic << remote << "4747" << 5 << kNeedRemote;
  // The same seats with three players: now the third seat is in play and the setup passes.
  QTest::newRow("third seat over the network") << 3 << classic << remote << "4747" << 5 << "";
  QTest::newRow("port below 1024") << 2 << remote << here << "80" << 5 << kBadPort;
  // Ports 1024 and 65535 bound the accepted range; 65535 is also typed and kept in
  // hostSeatsAndMoney.
  QTest::newRow("lowest port") << 2 << remote << here << "1024" << 5 << "";
  QTest::newRow("port past 65535") << 2 << remote << here << "65536" << 5 << kBadPort;
  QTest::newRow("port zero") << 2 << remote << here << "0" << 5 << kBadPort;
  QTest::newRow("no port") << 2 << remote << here << "" << 5 << kBadPort;
  // SetPort places the text as given, so a value mixing digits and letters reaches the check.
  QTest::newRow("pre-filled port not a number") << 2 << remote << here << "47x" << 5 << kBadPort;
  // Each 'n' takes one byte, so 1001 characters are 1001 bytes, one past the 1000 that the next
  // row still accepts.
  QTest::newRow("name longer than a save holds")
      << 2 << remote << here << "4747" << 1001 << kLongName;
  QTest::newRow("longest name") << 2 << remote << here << "4747" << 1000 << "";
}

void NetworkDialogsTest::hostRefuses() {
  QFETCH(int, players);
  QFETCH(HostSeatKind, seat2);
  QFETCH(HostSeatKind, seat3);
  QFETCH(QString, port);
  QFETCH(int, nameBytes);
  QFETCH(QString, reason);
  HostGameDialog dialog(nullptr, nullptr);
  (players == 3 ? dialog.ThreePlayersButton() : dialog.TwoPlayersButton())->setChecked(true);
  dialog.KindBox(1)->setCurrentIndex(HostGameDialog::KindIndex(seat2));
  dialog.KindBox(2)->setCurrentIndex(HostGameDialog::KindIndex(seat3));
  dialog.SetPort(port);
  // A pre-filled name is not held back by the field's validator.
  dialog.NameEdit(0)->setText(QString(nameBytes, QLatin1Char('n')));
  // The reason is both returned and shown in the label, word for word.
  QCOMPARE(dialog.Reason(), reason);
  QCOMPARE(dialog.ReasonLabel()->text(), reason);
  // Host is enabled exactly when there is nothing to refuse, so a refused row's press is ignored
  // and PressAndRun closes the dialog as Rejected.
  QCOMPARE(dialog.HostButton()->isEnabled(), reason.isEmpty());
  QCOMPARE(PressAndRun(dialog, dialog.HostButton()),
           int(reason.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
}

void NetworkDialogsTest::joinHandsOnTheInviteAndTheTrimmedName() {
  JoinGameDialog dialog(nullptr, nullptr);
  QVERIFY2(
      dialog.InviteReasonLabel()->text().isEmpty() && dialog.NameReasonLabel()->text().isEmpty(),
      "nothing to complain about before anything is typed");
  // Join starts disabled, since the empty invite and name are not yet valid, though no reason is
  // shown for them.
  QVERIFY(!dialog.JoinButton()->isEnabled());
  // Surrounding spaces, a bracketed IPv6 address and a lower-case code and fingerprint, all of
  // which must be accepted.
  dialog.SetInvite(QStringLiteral("  quillbury://[::1]:4747/abc234/") + kPrint.toLower() + ' ');
  QTest::keyClicks(dialog.NameEdit(), QStringLiteral("  Ann "));
  QCOMPARE(PressAndRun(dialog, dialog.JoinButton()), int(QDialog::Accepted));
  const auto setup = dialog.Setup();
  QVERIFY(setup.has_value());
  // Brackets dropped, spaces trimmed, code and fingerprint upper-cased: abc234 comes back as
  // ABC234.
  QCOMPARE(setup->Invite,
           (net::Invite{QStringLiteral("::1"), 4747, QStringLiteral("ABC234"), kPrint}));
  // Spaces around the typed name are trimmed.
  QCOMPARE(setup->Name, QStringLiteral("Ann"));
}

void NetworkDialogsTest::joinRefuses_data() {
  QTest::addColumn<QString>("invite");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("inviteReason");
  QTest::addColumn<QString>("nameReason");
  const QString good = QStringLiteral("192.168.1.20:4747/ABC234/") + kPrint;
  QTest::newRow("not an invite") << "192.168.1.20"
                                 << "Ann" << kBadInvite << "";
  // Address, port and code but no fingerprint get their own reason, telling the user to ask for a
  // new invite.
  QTest::newRow("an older version's invite") << "quillbury://192.168.1.20:4747/ABC234"
                                             << "Ann" << kOldInvite << "";
  QTest::newRow("a fingerprint cut short") << good.chopped(1) << "Ann" << kBadInvite << "";
  // Port zero or a five-character code is refused as malformed, not as an old invite, although
  // both also lack the fingerprint.
  QTest::newRow("port zero") << "192.168.1.20:0/ABC234"
                             << "Ann" << kBadInvite << "";
  QTest::newRow("short code") << "192.168.1.20:4747/ABC23"
                              << "Ann" << kBadInvite << "";
  QTest::newRow("empty invite") << ""
                                << "Ann" << kBadInvite << "";
  // From here the invite is good, so only the name's reason is set.
  QTest::newRow("empty name") << good << ""
                              << "" << kNoName;
  QTest::newRow("only spaces") << good << "   "
                               << "" << kNoName;
  QTest::newRow("name longer than a save holds")
      << good << QString(1001, QLatin1Char('n')) << "" << kLongName;
  QTest::newRow("tab in the name") << good << "Ann\tBob"
                                   << "" << kBadName;
  QTest::newRow("line break in the name") << good << "Ann\nBob"
                                          << "" << kBadName;
}

void NetworkDialogsTest::joinRefuses() {
  QFETCH(QString, invite);
  QFETCH(QString, name);
  QFETCH(QString, inviteReason);
  QFETCH(QString, nameReason);
  JoinGameDialog dialog(nullptr, nullptr);
  dialog.SetInvite(invite);
  dialog.SetName(name);
  QCOMPARE(dialog.InviteReasonLabel()->text(), inviteReason);
  QCOMPARE(dialog.NameReasonLabel()->text(), nameReason);
  // Any refusal leaves no setup, keeps Join disabled and makes the press end as Rejected.
  QVERIFY(!dialog.Setup().has_value());
  QVERIFY(!dialog.JoinButton()->isEnabled());
  QCOMPARE(PressAndRun(dialog, dialog.JoinButton()), int(QDialog::Rejected));
}

void NetworkDialogsTest::textsComeFromTheLanguageFile() {
  // Texts are looked up in the Danish language file when one is given.
  const IniFile danish(kDanish);
  HostGameDialog host(nullptr, &danish);
  QCOMPARE(host.windowTitle(), QStringLiteral("Vær vært for netværksspil"));
  QCOMPARE(host.KindBox(1)->currentText(), QStringLiteral("Person over netværket"));
  QCOMPARE(host.ThreePlayersButton()->text(), QStringLiteral("Tre spillere"));
  // Switching seat 1 to the box's first row brings up a refusal, whose text must also come from
  // the file.
  host.KindBox(1)->setCurrentIndex(0);
  QCOMPARE(host.ReasonLabel()->text(),
           QStringLiteral("Mindst én plads skal spilles over netværket."));
  JoinGameDialog join(nullptr, &danish);
  QCOMPARE(join.windowTitle(), QStringLiteral("Deltag i netværksspil"));
  join.SetInvite(QStringLiteral("x"));
  QVERIFY(join.InviteReasonLabel()->text().startsWith(QStringLiteral("Ikke en invitation")));
  // Without the prefix and the fingerprint this is the older-version case, again in the file's
  // wording.
  join.SetInvite(QStringLiteral("192.168.1.20:4747/ABC234"));
  QVERIFY(join.InviteReasonLabel()->text().startsWith(
      QStringLiteral("Invitationen er fra en ældre version")));

  // A language file the test expects to give no texts; the dialog must then fall back to its
  // built-in English.
  const IniFile missing(std::string(QUILLBURY_TEST_DATA) + "/ui/data/missing.lang");
  HostGameDialog english(nullptr, &missing);
  QCOMPARE(english.windowTitle(), QStringLiteral("Host network game"));
  // The third seat defaults to the classic computer.
  QCOMPARE(english.KindBox(2)->currentText(), QStringLiteral("Computer (Classic)"));
}

// Every label, field, combo box, button and group box needs an object name; other widget types are
// passed over.
void NetworkDialogsTest::everyWidgetHasARoleName() {
  HostGameDialog host(nullptr, nullptr);
  JoinGameDialog join(nullptr, nullptr);
  for (const QDialog* dialog : {static_cast<QDialog*>(&host), static_cast<QDialog*>(&join)}) {
    int widgets = 0;
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
      if (!qobject_cast<const QLabel*>(w) && !qobject_cast<const QLineEdit*>(w) &&
          !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
          !qobject_cast<const QGroupBox*>(w)) {
        continue;
      }
      ++widgets;
      QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
    }
    // At least seven counted widgets per dialog, so the check cannot pass by finding none.
    QVERIFY(widgets >= 7);
  }
  // Assistive tools get a name for the field.
  QCOMPARE(host.NameEdit(1)->accessibleName(), QStringLiteral("Name"));
  // The invite label is the edit's buddy, so its shortcut moves focus to the field.
  QCOMPARE(join.findChild<QLabel*>(QStringLiteral("inviteLabel"))->buddy(), join.InviteEdit());
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(NetworkDialogsTest)
#include "NetworkDialogsTest.moc"
