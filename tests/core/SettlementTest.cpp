/*
 * Checks how a player is settled: cash below zero is turned into loan in whole steps, and a player
 * whose worth is still negative loses buildings and then grounds and drops out. It also checks how
 * RefreshStatus ends a game through the dialogs. Worth is cash plus ground and building values
 * minus loan: cash of -30,000 becomes 70,000 with a loan of 100,000, and with a ground at 500,000
 * that gives 470,000. Every test starts from the two-player game of SetUp, and a few tests restart
 * with three players. Results are read back from the recorded events, the dialog log and the
 * players' fields.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace quillbury {
namespace {

class SettlementTest : public testing::GameTest {
 protected:
  // Every ground is freed here, so the only worth a test sees comes from the cash, the loan and
  // the grounds it sets itself.
  void SetUp() override {
    StartGame(2, false);
    for (auto& g : game.Grounds) g.Owner = -1;
  }
};

// The loan rises in whole steps; at the 32-bit edge it stops short and the cash gets only what
// the loan rose, so worth never changes. Two grounds at the 32-bit price keep every row's worth
// positive, so no sale muddles the figures.
TEST_F(SettlementTest, NegativeCashBecomesLoanWithoutChangingWorth) {
  struct Case {
    // moneyAfter and loanAfter are the fields after SettlePlayer; taken is the automatic loan the
    // event reports.
    std::int32_t money, loan, moneyAfter, loanAfter, taken;  // taken 0: no loan event
  };
  // The first three rows step in 100,000: -30,000 needs one step (70,000 left), -250,000 needs
  // three (50,000 left), and -100,000 needs exactly one (0 left).
  const Case cases[] = {
      {-30000, 0, 70000, 100000, 100000},
      {-250000, 0, 50000, 300000, 300000},
      {-100000, 0, 0, 100000, 100000},
      {-1, kInt32Max - 100000, 99999, kInt32Max, 100000},  // the last whole step fits
      {-1, kInt32Max - 99999, 99998, kInt32Max, 99999},    // one dollar past it
      {kInt32Min, 0, -1, kInt32Max, kInt32Max},            // 21,475 steps wanted, 2,147,483,647 fit
      {-5, kInt32Max, -5, kInt32Max, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.money << " " << c.loan);
    // The grounds are priced and handed to player 0 again on every row, so each row starts from
    // the same holdings.
    for (int g : {0, 1}) {
      SetPrice(g, kInt32Max);
      GroundAt(g).Owner = 0;
    }
    PlayerAt(0).Money = c.money;
    PlayerAt(0).Loan = c.loan;
    PlayerAt(0).Playing = true;
    // Cleared so that Count and Last see only this row's settlement.
    events.events.clear();
    rules.SettlePlayer(0);
    EXPECT_EQ(PlayerAt(0).Money, c.moneyAfter);
    EXPECT_EQ(PlayerAt(0).Loan, c.loanAfter);
    EXPECT_TRUE(PlayerAt(0).Playing);
    // ASSERT stops the row here, so Last is never read when no loan event was recorded.
    ASSERT_EQ(events.Count(EventType::LoanTaken), c.taken == 0 ? 0 : 1);
    // Only the last row takes nothing: its loan is already at kInt32Max, so no step fits and the
    // cash stays at -5.
    if (c.taken == 0) continue;
    const GameEvent loan = events.Last(EventType::LoanTaken);
    EXPECT_TRUE(loan.Automatic);
    EXPECT_EQ(loan.Amount, c.taken);
    // Changes[0] holds the cash and loan deltas of player 0, and both rise by the amount taken.
    EXPECT_EQ(loan.Changes[0], (BalanceChange{c.taken, c.taken}));
  }
}

// Broke means worth below zero: a worth of exactly nothing stays in and keeps its ground.
TEST_F(SettlementTest, APlayerGoesOutBelowZeroWorthNotAtZero) {
  struct Case {
    std::int32_t money, loan;
    bool owns;  // ground 0 at 500,000
    bool playing;
  };
  const Case cases[] = {
      {0, 500000, true, true},   // 0 + 500,000 - 500,000 = 0
      {0, 500001, true, false},  // -1: the ground is sold, and still -1
      {0, 0, false, true},       // nothing at all
      {0, 1, false, false},      // -1 with nothing to sell
      {-1, 0, false, false},     // 99,999 cash against a loan of 100,000: still -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.money << " " << c.loan << " " << c.owns);
    // Restarted on every row, because a row that drops player 0 out would otherwise leave Playing
    // false for the next one.
    StartGame(2, false);
    for (auto& g : game.Grounds) g.Owner = -1;
    SetPrice(0, 500000);
    if (c.owns) GroundAt(0).Owner = 0;
    PlayerAt(0).Money = c.money;
    PlayerAt(0).Loan = c.loan;
    const auto s = rules.SettlePlayer(0);
    EXPECT_EQ(PlayerAt(0).Playing, c.playing);
    EXPECT_EQ(GroundAt(0).Owner, c.playing && c.owns ? 0 : -1);
    // Total is the worth after settling, and the player stays in exactly when it is zero or more.
    EXPECT_EQ(s.Total >= 0, c.playing);
  }
}

TEST_F(SettlementTest, PlayerWithGroundsStaysInAndOneWithoutDropsOutKeepingCash) {
  SetPrice(0, 500000);
  GroundAt(0).Owner = 0;
  PlayerAt(0).Money = -30000;
  auto s = rules.SettlePlayer(0);
  EXPECT_TRUE(PlayerAt(0).Playing);
  EXPECT_EQ(s.Total, 470000);

  // Player 1 owns nothing: 70,000 cash against a loan of 100,000 gives -30,000, so he is out and
  // keeps both.
  PlayerAt(1).Money = -30000;
  s = rules.SettlePlayer(1);
  EXPECT_FALSE(PlayerAt(1).Playing);
  EXPECT_EQ(PlayerAt(1).Money, 70000);
  EXPECT_EQ(PlayerAt(1).Loan, 100000);
  EXPECT_EQ(s.Total, -30000);
}

// Broke by one dollar: all building levels are sold first in ground index order, then all the
// companies in the same order, and every sale is forced.
TEST_F(SettlementTest, BrokePlayerLosesBuildingsThenGroundsInIndexOrder) {
  GroundAt(3).Owner = 0;
  GroundAt(3).House = 1;
  GroundAt(7).Owner = 0;
  GroundAt(12).Owner = 0;
  GroundAt(12).House = 3;
  // Grounds at 400,000, 800,000 and 1,300,000; levels 1 and 3 worth 65% and 95% of the price.
  const std::int32_t worth = 400000 + 800000 + 1300000 + 260000 + 1235000;
  PlayerAt(0).Money = 0;
  // Worth is 3,995,000, so a loan one higher leaves a worth of -1.
  PlayerAt(0).Loan = worth + 1;
  events.events.clear();
  const auto s = rules.SettlePlayer(0);
  std::vector<std::pair<EventType, int>> sales;
  for (const GameEvent& e : events.events) {
    // The PlayerOut event is not a sale; it is checked to come last.
    if (e.Type == EventType::PlayerOut) continue;
    EXPECT_TRUE(e.Forced) << EventName(e.Type);
    sales.emplace_back(e.Type, e.Ground);
  }
  const auto building = EventType::BuildingSold;
  const auto company = EventType::CompanySold;
  EXPECT_EQ(sales, (std::vector<std::pair<EventType, int>>{
                       {building, 3}, {building, 12}, {company, 3}, {company, 7}, {company, 12}}));
  EXPECT_EQ(events.events.back().Type, EventType::PlayerOut);
  EXPECT_FALSE(PlayerAt(0).Playing);
  for (int g : {3, 7, 12}) {
    EXPECT_EQ(GroundAt(g).Owner, -1);
    EXPECT_EQ(GroundAt(g).House, -1);
  }
  EXPECT_EQ(s.Total, -1) << "the sales never change the worth";
  // Money climbs from 0 to exactly the worth counted, so each sale pays the value that was counted
  // for it.
  EXPECT_EQ(PlayerAt(0).Money, worth);
  EXPECT_EQ(PlayerAt(0).Loan, worth + 1);
}

TEST_F(SettlementTest, SalesHelpersIgnoreGroundsThePlayerDoesNotOwn) {
  GroundAt(2).Owner = 1;
  GroundAt(2).House = 2;
  // The first two calls name player 0, who owns nothing here. The third names the owner but asks
  // for three levels where only two exist, and it too changes nothing.
  rules.SellBuildingsOf(0, 2, 0, false);
  rules.SellCompanyOf(0, 2, false);
  rules.SellBuildingsOf(1, 2, 3, false);  // more levels than there are
  EXPECT_EQ(GroundAt(2).Owner, 1);
  EXPECT_EQ(GroundAt(2).House, 2);
  EXPECT_EQ(PlayerAt(0).Money, 5000000);
}

TEST_F(SettlementTest, TwoPlayerGameEndsWithTheLostMessageAndANewGameCommand) {
  PlayerAt(1).Name = "Bob";
  PlayerAt(1).Money = -1;
  std::vector<bool> refreshing;
  // Records whether the refresh is on each time a modal opens, so the order of the two modals can
  // be checked.
  dialogs.onModal = [&] { refreshing.push_back(rules.RefreshOn()); };
  rules.RefreshStatus();
  // Off behind the lost message; on again behind the New Game command, for the reset game.
  EXPECT_EQ(refreshing, (std::vector<bool>{false, true}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], "Bob has lost the game! Mr. Gambler wins!");
  EXPECT_EQ(dialogs.newGameCommands, 1);
  EXPECT_FALSE(rules.RollAllowed());
  EXPECT_FALSE(rules.ActionsAllowed());
  EXPECT_TRUE(rules.RefreshOn()) << "the reset game is refreshed behind the dialog";
  // The name is back to its default, which shows that the game was reset behind the New Game
  // command.
  EXPECT_EQ(PlayerAt(1).Name, "Bart Broker");
  EXPECT_TRUE(dialogs.won.empty());
}

TEST_F(SettlementTest, BothPlayersBrokeInOneRefreshShowOnlyOneMessage) {
  PlayerAt(0).Money = -1;
  PlayerAt(1).Money = -1;
  rules.RefreshStatus();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // Only player 0's loss is shown, with player 1 named as the winner.
  EXPECT_EQ(dialogs.messages[0], "Mr. Gambler has lost the game! Bart Broker wins!");
  EXPECT_EQ(dialogs.newGameCommands, 1);
}

TEST_F(SettlementTest, ThreePlayerGameGoesOnAfterOneDropsOutAndCrownsTheLast) {
  StartGame(3);
  PlayerAt(2).Money = -1;
  rules.RefreshStatus();
  // With three players one going out ends nothing: there is no message and no new game.
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.newGameCommands, 0);
  PlayerAt(0).Name = "Winner";
  PlayerAt(0).Money = 2400000;
  SetPrice(0, 900000);
  GroundAt(0).Owner = 0;
  PlayerAt(0).Loan = 300000;
  PlayerAt(1).Money = -1;
  bool refreshingBehindTheWonDialog = true;
  // Checks only while the won dialog is the one open, that is before the New Game command is
  // counted.
  dialogs.onModal = [&] {
    if (dialogs.won.size() == 1 && dialogs.newGameCommands == 0) {
      refreshingBehindTheWonDialog = rules.RefreshOn() || rules.RollAllowed();
    }
  };
  rules.RefreshStatus();
  EXPECT_FALSE(refreshingBehindTheWonDialog) << "nothing of the finished game moves";
  ASSERT_EQ(dialogs.won.size(), 1u);
  EXPECT_EQ(dialogs.won[0].first, "Winner has won the game!");
  // The worth would be 2,400,000 + 900,000 - 300,000 = 3,000,000, but the score shown is the cash
  // alone.
  EXPECT_EQ(dialogs.won[0].second, 2400000) << "the score is the cash alone";
  EXPECT_EQ(dialogs.newGameCommands, 1);
  EXPECT_EQ(events.Last(EventType::GameWon).Player, 0);
}

TEST_F(SettlementTest, LastTwoBrokeTogetherEndTheGameWithNobodyWinning) {
  StartGame(3);
  // Player 0 is already out, so the two broke players are the last ones and nobody is left to win.
  PlayerAt(0).Playing = false;
  PlayerAt(1).Money = -1;
  PlayerAt(2).Money = -1;
  rules.RefreshStatus();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], kNobodyWinsText);
  EXPECT_TRUE(dialogs.won.empty());
  EXPECT_EQ(dialogs.newGameCommands, 1);
  EXPECT_EQ(events.Count(EventType::NobodyWon), 1);
  EXPECT_EQ(events.Count(EventType::GameWon), 0);
}

TEST_F(SettlementTest, NothingEndsBeforeTheFirstGame) {
  // A rules object with only the placeholder game: HasGame is false, so neither the refresh nor
  // CheckGameEnd may end anything, even with Roll allowed.
  GameRules fresh(dialogs, random, computers);
  fresh.Settings().AppDir = testing::TestAppDir();
  fresh.SetUpPlaceholderGame();
  EXPECT_FALSE(fresh.HasGame());
  fresh.SetRollAllowed(true);
  fresh.RefreshStatus();
  fresh.CheckGameEnd();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.newGameCommands, 0);
}

TEST_F(SettlementTest, EndOfGameStopsAMoveSoTheFinishedGameCannotGoOn) {
  // The roll starts a walk of seven steps; the refresh that ends the game must stop it and zero
  // the steps left.
  random.Roll(3, 4);
  rules.Roll();
  PlayerAt(1).Money = -1;
  rules.RefreshStatus();
  EXPECT_FALSE(rules.Walking());
  EXPECT_EQ(game.StepsLeft, 0);
}

// However the grounds are priced, a player who goes out keeps none of them: a company that
// fetches nothing is still given up.
TEST_F(SettlementTest, APlayerWhoGoesOutKeepsNoCompanyWhateverItsPrice) {
  // Both grounds fetch nothing, so a loan of 1 leaves a worth of -1 whatever is sold.
  SetPrice(3, 0);
  GroundAt(3).Owner = 0;
  GroundAt(3).House = 2;
  SetPrice(9, 0);
  GroundAt(9).Owner = 0;
  PlayerAt(0).Money = 0;
  PlayerAt(0).Loan = 1;
  rules.SettlePlayer(0);
  EXPECT_FALSE(PlayerAt(0).Playing);
  EXPECT_EQ(GroundAt(3).Owner, -1);
  EXPECT_EQ(GroundAt(3).House, -1);
  EXPECT_EQ(GroundAt(9).Owner, -1);
}

}  // namespace
}  // namespace quillbury
