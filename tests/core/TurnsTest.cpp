#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"

namespace quillbury {
namespace {

class TurnsTest : public testing::GameTest {
 protected:
  void SetUp() override { StartGame(2, false); }
  // Steps after which more squares are left: the window plays a step sound on each.
  int StepsWithMoreToGo() const {
    return static_cast<int>(std::count_if(
        events.events.begin(), events.events.end(),
        [](const GameEvent& e) { return e.Type == EventType::Moved && e.StepsLeft > 0; }));
  }
};

TEST_F(TurnsTest, RollShowsDiceDisablesControlsAndStartsTheWalk) {
  random.Roll(2, 5);
  rules.Roll();
  EXPECT_EQ(game.Die1, 2);
  EXPECT_EQ(game.Die2, 5);
  EXPECT_EQ(events.Last(EventType::Rolled).Die1, 2);
  EXPECT_EQ(events.Last(EventType::Rolled).Die2, 5);
  EXPECT_EQ(game.StepsLeft, 7);
  EXPECT_FALSE(rules.RollAllowed());
  EXPECT_FALSE(rules.ActionsAllowed());
  EXPECT_TRUE(rules.Walking());
  // A second click while walking does nothing: Roll is the turn's interlock.
  rules.Roll();
  EXPECT_EQ(game.StepsLeft, 7);
}

TEST_F(TurnsTest, DrawOfZeroCountsAsSix) {
  random.draws = {0, 0, 0};
  rules.Roll();
  EXPECT_EQ(game.Die1, 6);
  EXPECT_EQ(game.Die2, 6);
  EXPECT_TRUE(game.ExtraTurn);
}

// Square 1 pays the salary of 300,000 and charges 14 per whole 100 of loan (150,050 owes
// 1,500 x 14 = 21,000; 99 owes nothing); ending the move there adds the mayor's 60,000. With
// animation every square is a step; without it the move is one step, so only landing pays.
TEST_F(TurnsTest, SquareOnePaysSalaryChargesInterestAndRewardsLanding) {
  struct Case {
    const char* label;
    bool animation;
    int from, d1, d2;
    std::int32_t loan;
    int to;
    std::int32_t change;
    int steps, moreToGo;  // the jackpot counter's rise; Moved events with squares left after
  };
  const Case cases[] = {
      {"walk over it", true, 40, 2, 3, 150050, 3, 300000 - 21000, 5, 4},
      {"walk over it from 42", true, 42, 1, 1, 150050, 2, 300000 - 21000, 2, 1},
      {"a loan under 100", true, 42, 1, 1, 99, 2, 300000, 2, 1},
      {"end on it", true, 41, 1, 1, 0, 1, 300000 + 60000, 2, 1},
      {"end on it with a loan", true, 41, 1, 1, 150050, 1, 300000 - 21000 + 60000, 2, 1},
      {"no animation, over it", false, 40, 2, 3, 150050, 3, 0, 1, 0},
      {"no animation, end on it", false, 40, 1, 2, 0, 1, 300000 + 60000, 1, 0},
      {"no animation, end on it with a loan", false, 40, 1, 2, 150050, 1, 300000 - 21000 + 60000, 1,
       0},
      {"no animation, elsewhere", false, 30, 2, 2, 0, 34, 0, 1, 0},
  };
  const std::string mayor =
      "Mr. Gambler have been selected as major of Quillbury. You will receive 20% of your salary";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StartGame(2, false);
    events.events.clear();
    dialogs.messages.clear();
    rules.Settings().Animation = c.animation;
    PlayerAt(0).CurrentPosition = c.from;
    PlayerAt(0).Loan = c.loan;
    const std::int32_t money = PlayerAt(0).Money;
    const std::int32_t counter = game.CasinoCounter;
    dialogs.answers = {false};  // a ground on the way is declined
    RollAndWalk(c.d1, c.d2);
    EXPECT_EQ(PlayerAt(0).CurrentPosition, c.to);
    EXPECT_EQ(events.Last(EventType::Moved).Square, c.to);
    EXPECT_EQ(PlayerAt(0).Money, money + c.change);
    EXPECT_EQ(PlayerAt(0).Loan, c.loan) << "the loan itself is not reduced";
    EXPECT_EQ(events.Count(EventType::PassedStart), c.change == 0 ? 0 : 1);
    EXPECT_EQ(std::count(dialogs.messages.begin(), dialogs.messages.end(), mayor),
              c.to == 1 ? 1 : 0);
    EXPECT_EQ(game.CasinoCounter, counter + c.steps);
    EXPECT_EQ(StepsWithMoreToGo(), c.moreToGo);
    EXPECT_EQ(events.Count(EventType::WalkEnded), 1);
    EXPECT_EQ(game.CurrentPlayer, 1);
    EXPECT_TRUE(rules.RollAllowed());
    EXPECT_EQ(events.events.back().Type, EventType::TurnPassed) << "the dice leave the table";
  }
}

TEST_F(TurnsTest, DoubleSixGivesAnExtraTurnAndOtherwiseTheTurnPasses) {
  RollAndWalk(6, 6);  // 1 -> 13, a ground the human declines
  EXPECT_EQ(game.CurrentPlayer, 0);
  EXPECT_FALSE(game.ExtraTurn);
  EXPECT_EQ(dialogs.messages.back(), "Extra turn. You had two 6 dices");
  RollAndWalk(6, 5);
  EXPECT_EQ(game.CurrentPlayer, 1);
}

TEST_F(TurnsTest, JailedPlayersAreSkippedAndCountedDown) {
  StartGame(3);
  PlayerAt(1).Jail = 2;
  const int expected[] = {2, 0, 2, 0, 1};  // after players 1, 3, 1, 3, 1 have moved
  for (int step = 0; step < 5; ++step) {
    PlayerAt(game.CurrentPlayer).CurrentPosition = 5;
    RollAndWalk(1, 0);  // 1 + 6 = 7 squares: onto square 12, a ground nobody buys
    EXPECT_EQ(game.CurrentPlayer, expected[step]) << "step " << step;
  }
  EXPECT_EQ(PlayerAt(1).Jail, 0);
  // Each turn passed over is told, with the turns still to miss after it.
  std::vector<std::pair<int, int>> missed;
  for (const GameEvent& e : events.events) {
    if (e.Type == EventType::TurnMissed) missed.emplace_back(e.Player, e.Sentence);
  }
  EXPECT_EQ(missed, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
}

TEST_F(TurnsTest, PlayersOutOfTheGameAreNeverChosen) {
  StartGame(3);
  PlayerAt(1).Playing = false;
  const int expected[] = {2, 0, 2, 0};  // after players 1, 3, 1, 3 have moved
  for (int step = 0; step < 4; ++step) {
    PlayerAt(game.CurrentPlayer).CurrentPosition = 5;
    events.events.clear();
    RollAndWalk(1, 0);  // onto square 12, a ground nobody buys
    EXPECT_EQ(game.CurrentPlayer, expected[step]) << "step " << step;
    EXPECT_EQ(events.Last(EventType::TurnPassed).Player, expected[step]) << "step " << step;
  }
}

// Jailed by the move that earned an extra turn: the extra-turn message still shows, the next
// pass of the search counts the sentence down once more and hands the turn on, so the player
// misses one turn fewer than he was sentenced to.
TEST_F(TurnsTest, ADoubleSixIntoJailStillTellsTheExtraTurnAndMissesOneTurnLess) {
  for (auto& g : game.Grounds) g.Owner = -1;
  PlayerAt(0).CurrentPosition = 41;  // 41 + 12 = square 11, the courthouse
  random.Roll(6, 6);
  random.draws.push_back(1);  // sentenced to 2 turns: Jail 3
  dialogs.answers = {false};  // no bribe
  rules.Roll();
  Walk();
  EXPECT_EQ(dialogs.messages.back(), kExtraTurnText);
  EXPECT_EQ(PlayerAt(0).Jail, 1) << "counted down at the end of the move and once more";
  EXPECT_EQ(game.CurrentPlayer, 1);
  std::vector<int> turns;
  for (int move = 0; move < 3; ++move) {
    PlayerAt(game.CurrentPlayer).CurrentPosition = 5;
    RollAndWalk(1, 1);  // square 7, declined
    turns.push_back(game.CurrentPlayer);
  }
  EXPECT_EQ(turns, (std::vector<int>{1, 0, 1})) << "player 0 misses exactly one turn";
}

TEST_F(TurnsTest, NobodyLeftEndsTheSearchInsteadOfLooping) {
  StartGame(3);
  PlayerAt(0).CurrentPosition = 5;
  random.Roll(1, 1);  // square 7, a ground the human declines
  rules.Roll();
  // All out during the walk: nobody is left to take the turn.
  for (int p = 0; p < 3; ++p) PlayerAt(p).Playing = false;
  Walk();
  EXPECT_TRUE(rules.RollAllowed());
  rules.RefreshStatus();
  EXPECT_EQ(dialogs.messages.back(), kNobodyWinsText);
}

TEST_F(TurnsTest, HugeSentencesForEveryoneDoNotStallTheSearch) {
  PlayerAt(0).Jail = 0;
  PlayerAt(1).Jail = 2000000000;
  PlayerAt(0).CurrentPosition = 5;
  // Player 1 moves and is then given an absurd sentence too: the turn still comes back.
  RollAndWalk(1, 0);
  EXPECT_EQ(game.CurrentPlayer, 0);
  PlayerAt(0).Jail = 1000000000;
  PlayerAt(0).CurrentPosition = 5;
  RollAndWalk(1, 0);
  EXPECT_EQ(game.CurrentPlayer, 0);
  EXPECT_EQ(PlayerAt(0).Jail, 0);
  EXPECT_EQ(PlayerAt(1).Jail, 999999999);
}

TEST_F(TurnsTest, ShortcutJumpsToFortyOneAndAppliesItsGroundInTheSameTurn) {
  PlayerAt(0).CurrentPosition = 27;
  PlayerAt(0).CPU = true;
  PlayerAt(0).Money = 10000000;
  const std::int32_t numberRoll = game.CasinoCounter;
  RollAndWalk(1, 1);
  EXPECT_EQ(PlayerAt(0).CurrentPosition, 41);
  EXPECT_EQ(events.Last(EventType::Shortcut).Square, 41);
  EXPECT_EQ(GroundAt(26).Owner, 0);  // ground 27 lies on square 41
  EXPECT_EQ(game.CasinoCounter, numberRoll + 2 + 12);
  EXPECT_EQ(events.Count(EventType::WalkEnded), 2);
  EXPECT_EQ(game.CurrentPlayer, 1);
}

TEST_F(TurnsTest, AWalkEndsOneStepAfterItsLastSquare) {
  random.Roll(1, 0);  // 7 squares
  rules.Roll();
  for (int i = 0; i < 6; ++i) rules.StepWalk();
  EXPECT_EQ(game.StepsLeft, 1);
  rules.StepWalk();
  EXPECT_EQ(game.StepsLeft, 0);
  EXPECT_EQ(events.Count(EventType::WalkEnded), 0);
  EXPECT_TRUE(rules.Walking());
  rules.StepWalk();
  EXPECT_FALSE(rules.Walking());
}

}  // namespace
}  // namespace quillbury

namespace quillbury {
namespace {

class OutOfTurnTest : public testing::GameTest {};

// Broke on a double six: the extra turn must not go to a player who has just dropped out.
TEST_F(OutOfTurnTest, APlayerWhoGoesOutOnHisOwnTurnHandsItOn) {
  StartGame(3);
  for (auto& g : game.Grounds) g.Owner = -1;
  PlayerAt(1).CPU = true;
  GroundAt(5).Owner = 2;  // square 9, two squares past square 7
  GroundAt(5).House = 3;
  game.CurrentPlayer = 1;
  PlayerAt(1).CurrentPosition = 39;  // 39 + 12 = square 9
  PlayerAt(1).Money = 0;             // worth nothing until the rent on square 9
  PlayerAt(1).Salary = 0;
  random.Roll(6, 6);
  rules.Roll();
  Walk();
  EXPECT_EQ(game.CurrentPlayer, 1) << "the double six keeps the turn for now";
  rules.RefreshStatus();
  EXPECT_FALSE(PlayerAt(1).Playing);
  EXPECT_EQ(game.CurrentPlayer, 2);
  rules.ComputerTurnTick();
  EXPECT_FALSE(rules.Walking()) << "nobody rolls for the player who is out";
  // Roll itself refuses a player who is out.
  game.CurrentPlayer = 1;
  rules.Roll();
  EXPECT_FALSE(rules.Walking());
}

}  // namespace
}  // namespace quillbury
