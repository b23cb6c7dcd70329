// The pieces behind the odds, hints and review: the worker pool, the estimator that feeds the
// panels, and the texts they are shown in.
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <atomic>
#include <mutex>
#include <set>

#include "localisation/IniFile.h"
#include "ui/AdviceText.h"
#include "ui/OddsEstimator.h"
#include "ui/RolloutPool.h"

using namespace quillbury;
using namespace quillbury::ui;

namespace {

// Two players on a board of 28 companies named "C1" .. "C28".
GameState TwoPlayers() {
  GameState game;
  game.Players.resize(2);
  game.Players[0].Name = "Ann";
  game.Players[1].Name = "Bob";
  for (Player& p : game.Players) p.Playing = true;
  for (int g = 0; g < 28; ++g) {
    Ground ground;
    ground.Name = "C" + std::to_string(g + 1);
    ground.Square = 2 + g;
    game.Grounds.push_back(ground);
  }
  return game;
}

// A tally of count rollouts all won by winner.
OddsTally AllWonBy(int winner, int count) {
  OddsTally tally;
  tally.Rollouts = count;
  tally.Wins[static_cast<std::size_t>(winner)] = count;
  return tally;
}

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  for (int waited = 0; waited < ms && !done(); waited += 2) QThread::msleep(2);
  return done();
}

}  // namespace

Q_DECLARE_METATYPE(quillbury::Decision)

class AdviceTest : public QObject {
  Q_OBJECT

 private slots:
  // ---------------------------------------------------------------- the pool

  void workersRunAtTheLowestPriorityOneFewerThanTheCores() {
    RolloutPool pool;
    QCOMPARE(pool.Workers(), std::max(1, RolloutPool::Cores() - 1));
    std::atomic<int> policy{-1}, nice{-100};
    pool.Post(RolloutPool::Urgency::Refine, [&](const std::atomic<bool>&) {
      nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
      policy = sched_getscheduler(0);
      return true;
    });
    QVERIFY(WaitFor([&] { return policy >= 0; }));
    QVERIFY2(policy == SCHED_IDLE || nice == 19, qPrintable(QString::number(policy)));
  }

  // With every worker busy, a more pressing job stops a less pressing one, which runs again
  // from its start once the worker is free; a cancelled job never runs.
  void aMorePressingJobTakesTheWorkerAndTheOtherRunsAgain() {
    RolloutPool pool(1);
    std::atomic<int> reviewStarts{0}, reviewEnds{0}, firstDone{0}, cancelledRuns{0};
    pool.Post(RolloutPool::Urgency::Review, [&](const std::atomic<bool>& stop) {
      ++reviewStarts;
      if (reviewStarts == 1) {
        while (!stop) QThread::usleep(200);
        return false;
      }
      ++reviewEnds;
      return true;
    });
    QVERIFY(WaitFor([&] { return reviewStarts == 1; }));
    RolloutPool::Ticket gone = pool.Post(RolloutPool::Urgency::Refine, [&](const auto&) {
      ++cancelledRuns;
      return true;
    });
    gone.Cancel();
    pool.Post(RolloutPool::Urgency::FirstEstimate, [&](const auto&) {
      // The review gave way and has not started again yet.
      firstDone = reviewStarts == 1 ? 1 : 2;
      return true;
    });
    QVERIFY(WaitFor([&] { return reviewEnds == 1; }));
    QCOMPARE(firstDone.load(), 1);
    QCOMPARE(reviewStarts.load(), 2);
    QThread::msleep(20);
    QCOMPARE(cancelledRuns.load(), 0);
  }

  // ---------------------------------------------------------------- the estimator

  // Batches are added in the order of their rollouts, however the workers finish them: the
  // first estimate waits for the first batch, and every estimate covers the rollouts 0..n-1.
  void batchesAreAddedInTheOrderOfTheirRollouts() {
    RolloutPool pool(3);
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, int>> played;
    OddsEstimator estimator(pool, [&](const GameState&, std::uint64_t first, int count,
                                      OpenQuestion, const std::atomic<bool>*) {
      // The first batch is the slowest.
      if (first == 0) QThread::msleep(60);
      const std::lock_guard lock(mutex);
      played.emplace_back(first, count);
      return AllWonBy(first == 0 ? 0 : 1, count);
    });
    std::vector<std::int64_t> seen;
    std::vector<double> annChance;
    connect(&estimator, &OddsEstimator::Estimated, this, [&](const Odds& odds) {
      seen.push_back(odds.Rollouts);
      annChance.push_back(odds.Chance[0]);
    });
    estimator.Estimate(TwoPlayers());
    QTRY_VERIFY(seen.size() >= 3);
    estimator.Stop();
    // Batch sizes 8, 8, 8, 8, 24, ...: every estimate ends at a batch's end.
    std::set<std::int64_t> ends;
    std::int64_t end = 0;
    for (int b = 0; b < 40; ++b) ends.insert(end += OddsEstimator::BatchSize(b));
    for (const std::int64_t n : seen) QVERIFY2(ends.count(n) == 1, qPrintable(QString::number(n)));
    // The first estimate holds the slow first batch: Ann's 8 wins of its rollouts.
    QCOMPARE(annChance.front(), 8.0 / static_cast<double>(seen.front()));
  }

  // A batch for a position the estimator has left is dropped, even when its result is already
  // on its way; and the work still playing for the old position is told to stop.
  void anOldPositionsBatchesAreDropped() {
    RolloutPool pool(1);
    std::atomic<int> oldPlayed{0}, oldStopped{0};
    std::atomic<bool> holdOld{false};
    OddsEstimator estimator(pool, [&](const GameState& position, std::uint64_t, int count,
                                      OpenQuestion, const std::atomic<bool>* cancel) {
      const bool old = position.CurrentPlayer == 0;
      if (old) {
        ++oldPlayed;
        while (holdOld && !*cancel) QThread::usleep(200);
        if (*cancel) ++oldStopped;
      }
      return AllWonBy(old ? 0 : 1, count);
    });
    std::vector<double> annChance;
    connect(&estimator, &OddsEstimator::Estimated, this,
            [&](const Odds& odds) { annChance.push_back(odds.Chance[0]); });
    GameState a = TwoPlayers();
    GameState b = a;
    b.CurrentPlayer = 1;
    // Results for A come back while this thread does not look...
    estimator.Estimate(a);
    QVERIFY(WaitFor([&] { return oldPlayed >= 2; }));
    QThread::msleep(20);
    // ...and a batch for A that is still playing when B comes is stopped.
    holdOld = true;
    estimator.Estimate(a);  // the same position goes on, nothing is restarted
    estimator.Estimate(b);
    QTRY_VERIFY(estimator.Latest() && estimator.Latest()->Settled());
    for (const double ann : annChance) QCOMPARE(ann, 0.0);
    QVERIFY(!estimator.Busy());
  }

  // Once every error is at most half a point the rollouts stop: an idle game keeps no core busy.
  void settledOddsStopTheRollouts() {
    RolloutPool pool(1);
    std::atomic<std::int64_t> played{0};
    OddsEstimator estimator(pool, [&](const GameState&, std::uint64_t, int count, OpenQuestion,
                                      const std::atomic<bool>*) {
      played += count;
      // Half the rollouts each: the error falls below half a point at 10,000.
      OddsTally tally;
      tally.Rollouts = count;
      tally.Wins[0] = count / 2;
      tally.Wins[1] = count - count / 2;
      return tally;
    });
    estimator.Estimate(TwoPlayers());
    QTRY_VERIFY_WITH_TIMEOUT(!estimator.Busy(), 20000);
    QVERIFY(estimator.Latest()->Settled());
    QVERIFY(estimator.Latest()->Rollouts < OddsEstimator::kMostRollouts);
    // A batch that was playing as the odds settled may still end; then nothing more starts.
    QTest::qWait(50);
    const std::int64_t atEnd = played;
    QTest::qWait(150);
    QCOMPARE(played.load(), atEnd);
  }

  // ---------------------------------------------------------------- texts

  void percentsAsTheGameWritesNumbers_data() {
    QTest::addColumn<double>("chance");
    QTest::addColumn<double>("error");
    QTest::addColumn<QString>("shownChance");
    QTest::addColumn<QString>("shownError");
    QTest::newRow("rough: whole points") << 0.3417 << 0.031 << "34" << "3";
    QTest::newRow("one point is still rough") << 0.5 << 0.01 << "50" << "1";
    QTest::newRow("settled: one decimal") << 0.3417 << 0.0049 << "34,2" << "0,5";
    QTest::newRow("certain") << 1.0 << 0.0 << "100,0" << "0,0";
  }
  void percentsAsTheGameWritesNumbers() {
    QFETCH(double, chance);
    QFETCH(double, error);
    QFETCH(QString, shownChance);
    QFETCH(QString, shownError);
    const PercentText text = Percent(chance, error);
    QCOMPARE(text.Chance, shownChance);
    QCOMPARE(text.Error, shownError);
  }

  void decisionsInWords_data() {
    QTest::addColumn<Decision>("decision");
    QTest::addColumn<QString>("words");
    Decision roll;
    QTest::newRow("just roll") << roll << "roll";
    Decision plan;
    plan.Actions = {{MoneyAction::Loan, {500000}}, {MoneyAction::Build, {5, 2}},
                    {MoneyAction::SellBuilding, {28, 1}}};
    QTest::newRow("actions in order, then the roll")
        << plan
        << "borrow $ 500.000,00, build to level 2 on 5 C5, sell 1 building levels on 28 C28, roll";
    Decision buy;
    buy.At = OpenQuestion::Kind::Buy;
    buy.Yes = false;
    // Ann stands on square 4: the third company.
    QTest::newRow("the buy question") << buy << "do not buy 3 C3";
    Decision bribe;
    bribe.At = OpenQuestion::Kind::Bribe;
    bribe.Yes = true;
    QTest::newRow("the bribe question") << bribe << "bribe the judge";
  }
  void decisionsInWords() {
    QFETCH(Decision, decision);
    QFETCH(QString, words);
    GameState game = TwoPlayers();
    game.Players[0].CurrentPosition = 4;
    QCOMPARE(DecisionText(nullptr, decision, game), words);
  }

  // Costly decisions (more than 3 points) are marked, one still being rated says so, and the
  // columns line up.
  void reviewTableMarksTheCostly() {
    const auto rated = [](double made, double best, bool same) {
      ReviewedDecision r;
      r.ChanceMade = made;
      r.ChanceBest = best;
      if (!same) r.Best.Actions = {{MoneyAction::PayBack, {1000}}};
      return r;
    };
    std::vector<ReviewLine> lines = {
        {1, "Ann", "roll", "pay back $ 1.000,00, roll", rated(0.40, 0.45, false)},
        {2, "Ann", "roll", "pay back $ 1.000,00, roll", rated(0.40, 0.429, false)},
        {3, "Ann", "buy 3 C3", "", rated(0.52, 0.52, true)},
        {10, "Bob", "roll", "", std::nullopt},
    };
    QStringList table = ReviewTable(nullptr, lines).split(QLatin1Char('\n'));
    // The heading's lines, then a blank one.
    while (!table.isEmpty() && !table.takeFirst().isEmpty()) {
    }
    const QStringList rows = table.mid(0, 5);
    QCOMPARE(rows.size(), 5);
    QVERIFY2(rows[1].startsWith(QStringLiteral("!   1  Ann ")), qPrintable(rows[1]));
    QVERIFY(rows[1].endsWith(QStringLiteral("45,0   5,0")));
    // Just under 3 points is no mark. ("No." makes the first column three wide.)
    QVERIFY2(rows[2].startsWith(QStringLiteral("    2  Ann ")), qPrintable(rows[2]));
    QVERIFY(rows[3].contains(QStringLiteral("(the same)")));
    QVERIFY(rows[4].contains(QStringLiteral("being evaluated...")));
    // The decision column starts at the same place in every row.
    const qsizetype at = rows[1].indexOf(QStringLiteral("roll"));
    QCOMPARE(rows[3].indexOf(QStringLiteral("buy 3 C3")), at);
    QCOMPARE(rows[0].indexOf(QStringLiteral("Decision")), at);
    QCOMPARE(ReviewTable(nullptr, {}),
             QStringLiteral("No decision of a person at this screen yet in this game."));
  }

  // Every text is in both language files, with the same placeholders as the English one.
  void everyTextInBothLanguages() {
    const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    const auto placeholders = [&placeholder](const QString& text) {
      QStringList found;
      for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
      found.sort();
      return found;
    };
    for (const char* name : {"en.lang", "da.lang"}) {
      const IniFile file(std::string(QUILLBURY_BIN_DIR) + "Lang/" + name);
      for (const auto& [key, english] : AllAdvice()) {
        const std::string text = file.ReadString("Odds", key, "");
        QVERIFY2(!text.empty(), qPrintable(QStringLiteral("%1: %2").arg(name, key)));
        QCOMPARE(placeholders(QString::fromStdString(text)),
                 placeholders(QString::fromUtf8(english)));
      }
    }
  }
};

QTEST_GUILESS_MAIN(AdviceTest)
#include "AdviceTest.moc"
