#include "core/Odds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameFixture.h"

namespace quillbury {
namespace {

// Positions made by hand on the test database (ground N costs N x 100,000). Seat 0 is a person,
// seat 1 the classic computer.
class OddsTest : public testing::GameTest {
 protected:
  void SetUp() override {
    StartGame(2, true);
    for (Player& p : game.Players) p.CurrentPosition = 1;
  }

 public:
  using GameTest::GroundAt;
  using GameTest::SetPrice;
  void ThreePlayers() {
    StartGame(3, true);
    for (Player& p : game.Players) p.CurrentPosition = 1;
  }
  // The last roll of a game of 10 rounds: the other player has had his turn in the last round.
  void LastRollOfTheGame(int onTurn) {
    game.RoundLimit = 10;
    game.RoundsPlayed = 9;
    game.CurrentPlayer = onTurn;
    PlayerAt(1 - onTurn).TurnThisRound = true;
  }
  // Seat 0 on square 42 owes 10,000,000 and holds 11,000,000: any roll passes square 1, where
  // the 14% interest (1,400,000) on a loan still standing leaves him 100,000 short, and out;
  // repaid first, he keeps 1,000,000 and the salary, against the other player's 500,000.
  void LoanBeforeSquareOne() {
    LastRollOfTheGame(0);
    PlayerAt(0).CurrentPosition = kSquareCount;
    PlayerAt(0).Money = 11000000;
    PlayerAt(0).Loan = 10000000;
    PlayerAt(1).Money = 500000;
  }
  // Seat 0 at the courthouse's question, ahead by so much, in the game's last move: without a
  // bribe the fine is 75,000; a bribe costs 300,000, or 150,000 and jail.
  void BribeQuestionAtTheEnd(std::int32_t ahead = 100000) {
    LastRollOfTheGame(0);
    PlayerAt(0).TurnThisRound = true;  // he has rolled: the move is under way
    PlayerAt(0).CurrentPosition = 11;
    PlayerAt(0).Money = 1000000 + ahead;
    PlayerAt(1).Money = 1000000;
  }
};

Decision Repay(std::int32_t amount) {
  return Decision{OpenQuestion::Kind::None, {{MoneyAction::PayBack, {amount}}}, false};
}

const Decision kJustRoll{};

struct KnownOdds {
  const char* Name;
  std::function<void(OddsTest&, GameState&)> SetUp;
  OpenQuestion Question;
  std::array<double, kMaxPlayers> Chance;
  double AtHorizon;
};

class KnownOddsTest : public OddsTest, public ::testing::WithParamInterface<KnownOdds> {};

// Positions whose outcome the rules fix: every rollout must find it, and the players decided
// show no uncertainty.
TEST_P(KnownOddsTest, RolloutsFindTheOutcomeTheRulesFix) {
  GetParam().SetUp(*this, game);
  const OddsTally tally = PlayRollouts(game, 0, 40, GetParam().Question);
  EXPECT_EQ(tally.Rollouts, 40);
  const Odds odds = OddsOf(game, tally);
  for (int p = 0; p < kMaxPlayers; ++p) {
    EXPECT_DOUBLE_EQ(odds.Chance[static_cast<std::size_t>(p)], GetParam().Chance[p]) << "seat " << p;
    if (GetParam().Chance[p] == 0 && p < game.PlayerCount() && !game.Players[p].Playing) {
      EXPECT_EQ(odds.Error[static_cast<std::size_t>(p)], 0) << "out is out";
    }
  }
  EXPECT_DOUBLE_EQ(odds.AtHorizon, GetParam().AtHorizon);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, KnownOddsTest,
    ::testing::Values(
        KnownOdds{"LoneSurvivor",
                  [](OddsTest& t, GameState& g) {
                    t.ThreePlayers();
                    g.Players[0].Playing = g.Players[2].Playing = false;
                  },
                  {}, {0, 1, 0}, 0},
        // After the last round the highest total has won, though everybody is still in.
        KnownOdds{"RoundsOver",
                  [](OddsTest& t, GameState& g) {
                    t.LastRollOfTheGame(1);
                    g.RoundsPlayed = 10;
                    g.Players[1].Money = 6000000;
                  },
                  {}, {0, 1, 0}, 0},
        // Seat 0 owns nothing and earns nothing; every ground carries rent of 95,000,000.
        KnownOdds{"CannotSurviveTheNextRent",
                  [](OddsTest& t, GameState& g) {
                    g.Players[0].Money = 0;
                    g.Players[0].Salary = 0;
                    g.Players[1].Money = 1000000000;
                    for (int i = 0; i < kGroundCount; ++i) {
                      t.SetPrice(i, kMaxGroundPrice);
                      t.GroundAt(i).Owner = 1;
                      t.GroundAt(i).House = 3;
                    }
                  },
                  {}, {0, 1, 0}, 0},
        // The computer's last roll cannot win back 49,000,000: the round limit decides.
        KnownOdds{"OneRollFromTheRoundLimit",
                  [](OddsTest& t, GameState& g) {
                    t.LastRollOfTheGame(1);
                    g.Players[0].Money = 50000000;
                    g.Players[1].Money = 1000000;
                  },
                  {}, {1, 0, 0}, 1},
        // The open question is answered as the seat would (no bribe), and the move ends.
        KnownOdds{"AtTheBribeQuestion",
                  [](OddsTest& t, GameState&) { t.BribeQuestionAtTheEnd(); },
                  {OpenQuestion::Kind::Bribe, -1}, {1, 0, 0}, 1},
        // The move under way ends on its square: the fine of 75,000 costs a lead of 50,000.
        KnownOdds{"TheQuestionsSquareTakesItsDue",
                  [](OddsTest& t, GameState&) { t.BribeQuestionAtTheEnd(50000); },
                  {OpenQuestion::Kind::Bribe, -1}, {0, 1, 0}, 1},
        // At the buy question of square 42 after a double six, 200,000 behind: the extra roll
        // still to come passes square 1 and its salary of 1,000,000.
        KnownOdds{"ADoubleSixRollsAgainAfterTheQuestion",
                  [](OddsTest& t, GameState& g) {
                    t.LastRollOfTheGame(0);
                    g.Players[0].TurnThisRound = true;
                    g.Players[0].CurrentPosition = kSquareCount;
                    g.Players[0].Money = 3000000;
                    g.Players[0].Salary = 1000000;
                    g.Players[1].Money = 3200000;
                    g.ExtraTurn = true;
                  },
                  {OpenQuestion::Kind::Buy, kGroundCount - 1}, {1, 0, 0}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OddsTest, APlayerWhoIsOutHasNothingAndTheOthersShareTheRest) {
  ThreePlayers();
  PlayerAt(1).Playing = false;
  const OddsTally tally = PlayRollouts(game, 0, 30);
  EXPECT_EQ(tally.Wins[1], 0);
  EXPECT_EQ(tally.Wins[0] + tally.Wins[2], 30) << "every rollout has a winner";
  const Odds odds = OddsOf(game, tally);
  EXPECT_EQ(odds.Chance[1], 0);
  EXPECT_EQ(odds.Error[1], 0);
  EXPECT_GT(odds.Error[0], 0);
  EXPECT_FALSE(odds.Settled());
}

// Rollout i depends on the position and i alone: any split over threads adds up to the same.
TEST_F(OddsTest, TalliesAddUpWhateverTheSplitOverThreads) {
  ThreePlayers();
  PlayerAt(0).Money = 2000000;
  const OddsTally whole = PlayRollouts(game, 0, 100);
  OddsTally first, second;
  std::thread a([&] { first = PlayRollouts(game, 0, 40); });
  std::thread b([&] { second = PlayRollouts(game, 40, 60); });
  a.join();
  b.join();
  first.Add(second);
  EXPECT_EQ(first.Rollouts, 100);
  EXPECT_EQ(first.Wins, whole.Wins);
  EXPECT_EQ(first.AtHorizon, whole.AtHorizon);
  EXPECT_EQ(PlayRollouts(game, 0, 100).Wins, whole.Wins) << "the same position, the same tally";

  const std::uint64_t seed = PositionSeed(game);
  EXPECT_EQ(PositionSeed(GameState(game)), seed);
  PlayerAt(2).Name += "x";
  EXPECT_NE(PositionSeed(game), seed) << "names count";
}

TEST_F(OddsTest, ACancelReturnsWithWhatWasPlayed) {
  std::atomic<bool> cancel{true};
  EXPECT_EQ(PlayRollouts(game, 0, 100, {}, &cancel).Rollouts, 0);
  cancel = false;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancel = true;
  });
  const OddsTally tally = PlayRollouts(game, 0, 100000000, {}, &cancel);
  stopper.join();
  EXPECT_LT(tally.Rollouts, 100000000);
  EXPECT_EQ(tally.Wins[0] + tally.Wins[1] + tally.Wins[2], tally.Rollouts);
}

TEST_F(OddsTest, TheHintRepaysTheLoanBeforeSquareOne) {
  LoanBeforeSquareOne();
  const auto hint = HintFor(game, {}, 20);
  ASSERT_EQ(hint.size(), 2u);
  EXPECT_EQ(hint[0].Choice, Repay(10000000));
  EXPECT_TRUE(hint[0].Strong);
  EXPECT_DOUBLE_EQ(hint[0].Chance, 1.0);
  EXPECT_EQ(hint[1].Choice, kJustRoll);
  EXPECT_DOUBLE_EQ(hint[1].Chance, 0.0);
}

TEST_F(OddsTest, TheHintAtAQuestionComparesBothAnswers) {
  BribeQuestionAtTheEnd();
  const auto hint = HintFor(game, {OpenQuestion::Kind::Bribe, -1}, 20);
  ASSERT_EQ(hint.size(), 2u);
  EXPECT_FALSE(hint[0].Choice.Yes);
  EXPECT_EQ(hint[0].Choice.At, OpenQuestion::Kind::Bribe);
  EXPECT_DOUBLE_EQ(hint[0].Chance, 1.0);
  EXPECT_TRUE(hint[1].Choice.Yes);
  EXPECT_DOUBLE_EQ(hint[1].Chance, 0.0);
}

TEST_F(OddsTest, TheReviewMarksACostlyDecisionAndPassesTheBest) {
  LoanBeforeSquareOne();
  const ReviewedDecision bad = Review(game, {}, kJustRoll, 20);
  EXPECT_EQ(bad.Player, 0);
  EXPECT_EQ(bad.Best, Repay(10000000));
  EXPECT_DOUBLE_EQ(bad.CostPoints(), 100.0);

  const ReviewedDecision good = Review(game, {}, Repay(10000000), 20);
  EXPECT_EQ(good.Best, good.Made);
  EXPECT_DOUBLE_EQ(good.CostPoints(), 0.0);

  // Repaying 2,000,000 leaves 1,120,000 of interest: 180,000 against 500,000 at the end.
  const ReviewedDecision tooLittle = Review(game, {}, Repay(2000000), 20);
  EXPECT_EQ(tooLittle.Best, Repay(10000000));
  EXPECT_GT(tooLittle.CostPoints(), 3.0);
}

TEST_F(OddsTest, NobodyToMoveGetsNoHint) {
  PlayerAt(1).Playing = false;
  EXPECT_TRUE(HintFor(game, {}, 10).empty());
}

}  // namespace
}  // namespace quillbury
