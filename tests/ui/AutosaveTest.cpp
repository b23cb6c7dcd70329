// The autosave's files: whose they are, what is left of them and where they live.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "core/ComputerPlayers.h"
#include "core/GameDialogs.h"
#include "core/GameRules.h"
#include "core/Random.h"
#include "persistence/GameFile.h"
#include "ui/Autosave.h"

using namespace quillbury;
using namespace quillbury::ui;

namespace {

// A two-player game at its start; its first player has cash enough to tell it apart.
GameState Game(std::int32_t cash) {
  SilentDialogs dialogs;
  SeededRandom random(1);
  ComputerPlayers computers;
  GameRules rules(dialogs, random, computers);
  rules.Settings().AppDir = QUILLBURY_BIN_DIR;
  rules.NewGame(2);
  GameState game = rules.State();
  game.Players[0].Money = cash;
  return game;
}

// The first player's cash in the saved game at path, or -1 when it does not read.
std::int32_t CashIn(const QString& path) {
  const auto game = LoadStartPosition(path.toStdString(), QUILLBURY_BIN_DIR);
  return game ? game->Players[0].Money : -1;
}

QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

}  // namespace

class AutosaveTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void folderIsInTheStateHome_data() {
    QTest::addColumn<QByteArray>("stateHome");
    QTest::addColumn<QString>("folder");
    const QString home = QDir::homePath() + QStringLiteral("/.local/state/quillbury");
    QTest::newRow("unset") << QByteArray() << home;
    QTest::newRow("empty") << QByteArray("") << home;
    QTest::newRow("relative: ignored") << QByteArray("state") << home;
    QTest::newRow("absolute") << QByteArray("/var/tmp/st")
                              << QStringLiteral("/var/tmp/st/quillbury");
    QTest::newRow("trailing slash")
        << QByteArray("/var/tmp/st/") << QStringLiteral("/var/tmp/st/quillbury");
  }
  void folderIsInTheStateHome() {
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, folder);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    if (stateHome.isNull()) {
      qunsetenv("XDG_STATE_HOME");
    } else {
      qputenv("XDG_STATE_HOME", stateHome);
    }
    const QString found = AutosaveFolder();
    if (wasSet) {
      qputenv("XDG_STATE_HOME", saved);
    } else {
      qunsetenv("XDG_STATE_HOME");
    }
    QCOMPARE(found, folder);
  }

  // Two copies running at once keep a file each. One that ends without closing leaves an
  // interrupted game, which the next copy is offered and no running copy takes; one that
  // closes leaves nothing.
  void eachCopyKeepsItsOwnFile() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("state/quillbury"));
    auto first = std::make_unique<Autosave>(folder);
    Autosave second(folder);
    QVERIFY(first->Ready() && second.Ready());
    QCOMPARE(first->Path(), folder + QStringLiteral("/autosave.qbgame"));
    QCOMPARE(second.Path(), folder + QStringLiteral("/autosave-2.qbgame"));
    // The folder is the user's alone, as the state home's folders are.
    QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());

    first->Write(Game(1000));
    second.Write(Game(2000));
    QTRY_COMPARE(CashIn(first->Path()), 1000);
    QTRY_COMPARE(CashIn(second.Path()), 2000);
    QVERIFY(second.TakeInterrupted().empty());  // the first copy still runs

    first.reset();  // killed, say: its file stays
    const std::vector<Autosave::Interrupted> offered = second.TakeInterrupted();
    QCOMPARE(offered.size(), std::size_t{1});
    QCOMPARE(offered[0].Path, folder + QStringLiteral("/autosave.qbgame"));
    {
      // Held while it is offered: a third copy takes neither it nor the second's.
      Autosave third(folder);
      QCOMPARE(third.Path(), folder + QStringLiteral("/autosave-3.qbgame"));
      QVERIFY(third.TakeInterrupted().empty());
      third.Finish();
    }
    // Taken up, it is the second copy's file from now on, and the one it gave up is gone.
    second.Adopt(offered[0]);
    QCOMPARE(second.Path(), offered[0].Path);
    second.Write(Game(3000));
    QTRY_COMPARE(CashIn(offered[0].Path), 3000);
    QCOMPARE(Files(folder), QStringList({QStringLiteral("autosave.qbgame"),
                                         QStringLiteral("autosave.qbgame.lock")}));
    second.Finish();
    second.Write(Game(4000));  // after closing nothing is written any more
    QTest::qWait(50);
    QCOMPARE(Files(folder), QStringList());
  }

  // Refused or damaged, an interrupted game goes; but a damaged one is renamed, never deleted.
  void refusedGoesDamagedIsKeptAside() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    for (const char* name : {"autosave.qbgame", "autosave-2.qbgame"}) {
      QFile f(folder + QLatin1Char('/') + QLatin1String(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("<QuillburyGame><Players>");
    }
    Autosave keeper(folder);
    QCOMPARE(keeper.Path(), folder + QStringLiteral("/autosave-3.qbgame"));
    const std::vector<Autosave::Interrupted> offered = keeper.TakeInterrupted();
    QCOMPARE(offered.size(), std::size_t{2});
    keeper.Discard(offered[0]);
    const QString kept = keeper.MoveAside(offered[1]);
    const QString stem = QFileInfo(offered[1].Path).completeBaseName();
    QCOMPARE(kept, folder + QLatin1Char('/') + stem + QStringLiteral("-damaged-") +
                       offered[1].When.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                       QStringLiteral(".qbgame"));
    QFile moved(kept);
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), QByteArray("<QuillburyGame><Players>"));
    // Both files were written in the same second, so either may be the one kept aside: the
    // folder's listing is compared in name order.
    QStringList expected{QFileInfo(kept).fileName(), QStringLiteral("autosave-3.qbgame.lock")};
    expected.sort();
    QCOMPARE(Files(folder), expected);
    Autosave next(folder);
    QVERIFY(next.TakeInterrupted().empty());
  }

  // A folder the game cannot write in keeps no game, and says why.
  void aFolderNotWritableIsRefused() {
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
    const Autosave keeper(dir.path());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    QVERIFY(!keeper.Ready());
    QCOMPARE(keeper.Problem(), QStringLiteral("the folder %1 is not writable").arg(dir.path()));
  }

  // A write that fails is told once, not at every move, and again after one succeeded.
  void aFailedWriteIsToldOnce() {
    QTemporaryDir dir;
    Autosave keeper(dir.path());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
    keeper.Write(Game(1000));
    std::string failure;
    QVERIFY(QTest::qWaitFor([&] { return !(failure = keeper.TakeFailure()).empty(); }));
    QVERIFY2(failure.find("not writable") != std::string::npos, failure.c_str());
    keeper.Write(Game(2000));
    QTest::qWait(50);
    QCOMPARE(keeper.TakeFailure(), std::string());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    keeper.Write(Game(3000));
    QTRY_COMPARE(CashIn(keeper.Path()), 3000);
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
    keeper.Write(Game(4000));
    QVERIFY(QTest::qWaitFor([&] { return !keeper.TakeFailure().empty(); }));
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
  }
};

QTEST_GUILESS_MAIN(AutosaveTest)
#include "AutosaveTest.moc"
