/*
 * Runs the six finance actions of GameRules through scripted dialog answers and checks cash,
 * loans, ground owners and building levels afterwards, together with the messages, prompts and
 * events they produced. Answer queues what the player types, and each question the action asks
 * takes the next entry, with std::nullopt standing for Cancel. The player typing is player 0, and
 * typed ground numbers are 1-based: "5" is GroundAt(4) and "28" is GroundAt(27). A building level
 * of -1 means no building and 0 to 3 are levels one to four; on a ground priced 1,000,000 these
 * are worth 500,000, 650,000, 800,000 and 950,000.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "localisation/Messages.h"

namespace quillbury {
namespace {

using Input = std::optional<std::string>;

class FinanceActionsTest : public testing::GameTest {
 protected:
  // Every test starts with all grounds unowned, whatever StartGame set up, and uses Own to give
  // out grounds.
  void SetUp() override {
    StartGame(2, false);
    for (auto& g : game.Grounds) g.Owner = -1;
  }
  // Replaces every earlier unused answer, so a question left unanswered cannot take a stale one.
  void Answer(std::initializer_list<Input> inputs) { dialogs.inputs = inputs; }
  void Own(int index, int owner, int house = -1) {
    GroundAt(index).Owner = owner;
    GroundAt(index).House = house;
  }
};

TEST_F(FinanceActionsTest, LoanIsGrantedUpToTheLimitIncludingTheCurrentLoan) {
  struct Case {
    std::int32_t money, loan, ownedPrice;
    std::vector<const char*> typed;  // the same amount in every form a player may type
    std::int32_t granted;            // 0: refused
    const char* limit;               // the largest loan, as the prompt and a refusal give it
  };
  // The limit is 0.8 x (cash + lots - loan) less the loan: 0.8 x 12,346 = 9,876.8, and
  // 0.8 x (1,000,000 + 1,000,000 - 500,000) - 500,000 = 700,000.
  const Case cases[] = {
      {12346, 0, 0, {"9876"}, 9876, "9.876,00"},
      {12346, 0, 0, {"9877"}, 0, "9.876,00"},
      {1000000, 500000, 1000000, {"700000", "700.000", "700.000,00"}, 700000, "700.000,00"},
      {1000000, 500000, 1000000, {"700001", "700.001", "700.001,00"}, 0, "700.000,00"},
  };
  // Each typed form rebuilds the whole state, because a loan granted for the previous form would
  // change the limit.
  for (const Case& c : cases) {
    for (const char* typed : c.typed) {
      SCOPED_TRACE(typed);
      for (auto& g : game.Grounds) g.Owner = -1;
      if (c.ownedPrice > 0) {
        SetPrice(9, c.ownedPrice);
        Own(9, 0);
      }
      PlayerAt(0).Money = c.money;
      PlayerAt(0).Loan = c.loan;
      dialogs.messages.clear();
      Answer({typed});
      rules.TakeLoan();
      EXPECT_EQ(PlayerAt(0).Loan, c.loan + c.granted);
      EXPECT_EQ(PlayerAt(0).Money, c.money + c.granted);
      // The limit is written in the game's money format with dot grouping and ",00". The prompt
      // gives it whether the loan is later granted or refused.
      const std::string limit = "The most you can borrow now is $ " + std::string(c.limit) + ".";
      EXPECT_EQ(dialogs.prompts.back().Text, "Type the amount you wish to loan\n" + limit);
      if (c.granted > 0) {
        EXPECT_TRUE(dialogs.messages.empty());
      } else {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], "You can't loan that much money!\n" + limit);
      }
    }
  }
}

// A player whose loan already passes the limit, or whose cash is at the 32-bit limit, is told
// that he can borrow nothing, not a negative amount.
TEST_F(FinanceActionsTest, NoRoomForALoanIsToldAsNothing) {
  // In the first pair the loan is already far past the limit, so the room is negative. In the
  // second the limit is large, but any loan would carry cash past kInt32Max. Both are told as
  // 0,00.
  for (const auto& [money, loan] : {std::pair{1000, 1000000}, std::pair{2147483647, 0}}) {
    PlayerAt(0).Money = money;
    PlayerAt(0).Loan = loan;
    dialogs.messages.clear();
    Answer({"1"});
    rules.TakeLoan();
    EXPECT_EQ(PlayerAt(0).Loan, loan);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              "You can't loan that much money!\nThe most you can borrow now is $ 0,00.");
  }
}

// Text that is not a whole number, amounts below 1, an empty answer and Cancel change nothing
// and say nothing, in every action that takes an amount or a ground number.
TEST_F(FinanceActionsTest, BadOrCancelledEntriesEndEveryActionWithoutAChange) {
  // Ground 5 belongs to player 1 and ground 6 to player 0 with a second level, so every action has
  // a real target. The loan of 200,000 makes RepayLoan ask instead of replying that there is no
  // loan.
  Own(4, 1);
  Own(5, 0, 1);
  PlayerAt(0).Loan = 200000;
  // These are an unparsable text, trailing letters, an empty answer, Cancel, amounts below 1, a
  // value outside int32 and exponent notation.
  const std::vector<Input> bad = {"abc", "12a", "", std::nullopt, "0", "-5", "99999999999", "1e3"};
  const GameState before = game;
  for (const Input& entry : bad) {
    Answer({entry});
    rules.TakeLoan();
    Answer({entry});
    rules.RepayLoan();
    Answer({entry});
    rules.BuyGroundFromPlayer();
    Answer({entry});
    rules.SellCompany();
    // Build and SellBuilding get the bad entry twice: once as the ground number, and once as the
    // level after a valid "6", which is player 0's own ground.
    Answer({entry, "1"});
    rules.Build();
    Answer({"6", entry});
    rules.Build();
    Answer({entry, "1"});
    rules.SellBuilding();
    Answer({"6", entry});
    rules.SellBuilding();
  }
  // A typed entry the question can never take is answered with what to type, and nothing else.
  const std::set<std::string> reasons = {MessageText(nullptr, MessageId::InputAmount),
                                         MessageText(nullptr, MessageId::InputGroundNumber),
                                         MessageText(nullptr, MessageId::InputLevel)};
  // At least one entry must draw a hint, and every message must be one of the three input hints,
  // never a refusal.
  EXPECT_FALSE(dialogs.messages.empty());
  for (const std::string& m : dialogs.messages) EXPECT_TRUE(reasons.count(m) == 1) << m;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(game.Players[i].Money, before.Players[i].Money);
    EXPECT_EQ(game.Players[i].Loan, before.Players[i].Loan);
  }
  for (int g = 0; g < 28; ++g) {
    EXPECT_EQ(GroundAt(g).Owner, before.Grounds[g].Owner);
    EXPECT_EQ(GroundAt(g).House, before.Grounds[g].House);
  }
}

// Well-formed numbers the rules turn down are answered with one line that says why, and change
// nothing.
TEST_F(FinanceActionsTest, TurnedDownActionsSayWhy) {
  // Each case names the action by member pointer, the answers to type, and the one refusal it must
  // produce.
  const struct {
    const char* name;
    void (GameRules::*action)();
    std::vector<Input> typed;
    MessageId reason;
  } cases[] = {
      {"build on another's company", &GameRules::Build, {"5", "1"}, MessageId::RefusedNotYours},
      {"build on an unowned company", &GameRules::Build, {"9", "1"}, MessageId::RefusedNotYours},
      {"sell another's company", &GameRules::SellCompany, {"5"}, MessageId::RefusedNotYours},
      {"sell another's building", &GameRules::SellBuilding, {"5", "1"}, MessageId::RefusedNotYours},
      {"sell a building never built",
       &GameRules::SellBuilding,
       {"6", "1"},
       MessageId::RefusedNoSuchBuildings},
      {"sell two of one building",
       &GameRules::SellBuilding,
       {"7", "2"},
       MessageId::RefusedNoSuchBuildings},
      {"buy one's own company",
       &GameRules::BuyGroundFromPlayer,
       {"6"},
       MessageId::RefusedNoOtherOwner},
      {"buy an unowned company",
       &GameRules::BuyGroundFromPlayer,
       {"9"},
       MessageId::RefusedNoOtherOwner},
      {"buy a company too dear",
       &GameRules::BuyGroundFromPlayer,
       {"5"},
       MessageId::RefusedCannotAfford},
      {"repay more than one has", &GameRules::RepayLoan, {"600"}, MessageId::RefusedCannotAfford},
  };
  for (const auto& c : cases) {
    // Ground 5 belongs to player 1, ground 6 to player 0 with no building, and ground 7 to player
    // 0 with one level; ground 9 stays unowned. Cash of 500 against a loan of 1000 makes "600"
    // repayable by the loan but not by the cash.
    Own(4, 1);
    Own(5, 0);
    Own(6, 0, 0);
    PlayerAt(0).Money = 500;
    PlayerAt(0).Loan = 1000;
    const GameState before = game;
    dialogs.messages.clear();
    events.events.clear();
    dialogs.inputs.assign(c.typed.begin(), c.typed.end());
    (rules.*c.action)();
    ASSERT_EQ(dialogs.messages.size(), 1u) << c.name;
    // The expected text takes the first typed value as its argument, even for RepayLoan, where
    // that value is an amount.
    const std::string ground = c.typed.front().value_or("");
    EXPECT_EQ(dialogs.messages[0], MessageText(nullptr, c.reason, {ground})) << c.name;
    EXPECT_TRUE(events.events.empty()) << c.name;
    EXPECT_TRUE(game == before) << c.name;
  }
}

// Numbers below 1 or above 28 must do nothing. The untouched 5,000,000 is the cash StartGame gave
// player 0.
TEST_F(FinanceActionsTest, GroundNumbersOutsideTheBoardAreRefused) {
  events.events.clear();
  for (const char* number : {"0", "-3", "29", "1000"}) {
    Own(0, 1);
    Answer({number});
    rules.BuyGroundFromPlayer();
    Answer({number});
    rules.SellCompany();
    Answer({number, "1"});
    rules.Build();
  }
  EXPECT_EQ(PlayerAt(0).Money, 5000000);
  EXPECT_TRUE(events.events.empty()) << "nothing happened";
}

// The prefilled default is the loan when the cash covers it. An amount above the loan repays
// exactly the loan, here 150 - 100 = 50. An amount above the cash is refused.
TEST_F(FinanceActionsTest, PayBackIsPrefilledButCancelNeverRepays) {
  PlayerAt(0).Loan = 100;
  PlayerAt(0).Money = 150;
  Answer({std::nullopt});
  rules.RepayLoan();
  EXPECT_EQ(dialogs.prompts.back().Default, "100");
  EXPECT_EQ(PlayerAt(0).Loan, 100);

  Answer({"120"});  // more than the loan: exactly the loan is repaid
  rules.RepayLoan();
  EXPECT_EQ(PlayerAt(0).Loan, 0);
  EXPECT_EQ(PlayerAt(0).Money, 50);

  PlayerAt(0).Loan = 100;
  PlayerAt(0).Money = 150;
  Answer({"200"});  // more than the cash: nothing, although the loan itself could be paid
  rules.RepayLoan();
  EXPECT_EQ(PlayerAt(0).Loan, 100);

  PlayerAt(0).Money = 50;
  Answer({std::nullopt});
  rules.RepayLoan();
  EXPECT_EQ(dialogs.prompts.back().Default, "") << "no default when the cash cannot cover the loan";
}

TEST_F(FinanceActionsTest, PayBackWithoutALoanSaysSo) {
  rules.RepayLoan();
  EXPECT_EQ(dialogs.messages.back(), "You havn't loan any money!");
  EXPECT_TRUE(dialogs.prompts.empty());
}

// Player 1 receives 1.5 x (price + building value) and the buyer pays 1.3 x that. Without a
// building that is 1,500,000 and 1,950,000. With the second level (650,000) it is 1.5 x 1,650,000
// = 2,475,000 and 1.3 x 2,475,000 = 3,217,500.
TEST_F(FinanceActionsTest, BuyingAnotherPlayersGroundPaysHimOneAndAHalfTimes) {
  struct Case {
    int house;
    std::int32_t buyerPays, sellerGets;
  };
  const Case cases[] = {{-1, 1950000, 1500000}, {1, 3217500, 2475000}};
  for (const Case& c : cases) {
    SetPrice(4, 1000000);
    Own(4, 1, c.house);
    PlayerAt(0).Money = 5000000;
    PlayerAt(1).Money = 0;
    Answer({"5"});
    rules.BuyGroundFromPlayer();
    EXPECT_EQ(PlayerAt(0).Money, 5000000 - c.buyerPays);
    EXPECT_EQ(PlayerAt(1).Money, c.sellerGets);
    EXPECT_EQ(GroundAt(4).Owner, 0);
    EXPECT_EQ(GroundAt(4).House, c.house) << "the buildings pass with the ground";
    EXPECT_EQ(events.Last(EventType::BoughtFromPlayer).Ground, 4);
  }
  // One dollar short, unowned or already one's own: nothing changes, and the player is told why.
  Own(4, 1);
  // One dollar below the 1,950,000 the buyer would have to pay.
  PlayerAt(0).Money = 1949999;
  Answer({"5"});
  rules.BuyGroundFromPlayer();
  EXPECT_EQ(GroundAt(4).Owner, 1);
  for (int owner : {-1, 0}) {
    Own(4, owner);
    PlayerAt(0).Money = 5000000;
    Answer({"5"});
    rules.BuyGroundFromPlayer();
    EXPECT_EQ(PlayerAt(0).Money, 5000000);
  }
  // One message each for the short purse, the unowned ground and the buyer's own ground.
  EXPECT_EQ(dialogs.messages.size(), 3u);
}

// The charge is the value of the asked level less the value of the current one. "1" from none
// costs 500,000; "4" from level one costs 450,000; "2" from level four refunds 300,000; asking for
// the current level again costs nothing; "9" is taken as level four and costs 300,000.
TEST_F(FinanceActionsTest, BuildHouseChargesTheDifferenceToTheLevelAsked) {
  SetPrice(4, 1000000);
  Own(4, 0);
  PlayerAt(0).Money = 2000000;
  const std::pair<const char*, std::int32_t> steps[] = {
      {"1", 1500000}, {"4", 1050000}, {"2", 1350000}, {"2", 1350000}, {"9", 1050000}};
  const int levels[] = {0, 3, 1, 1, 3};
  for (int i = 0; i < 5; ++i) {
    Answer({"5", steps[i].first});
    rules.Build();
    EXPECT_EQ(PlayerAt(0).Money, steps[i].second) << "house " << steps[i].first;
    EXPECT_EQ(GroundAt(4).House, levels[i]);
  }
  EXPECT_EQ(dialogs.prompts[0].Text, "Ground number (a number between 1 and 28)");
  EXPECT_EQ(dialogs.prompts[1].Text, "House number (a number between 1 and 4)");
  GroundAt(4).House = -1;
  PlayerAt(0).Money = 10;
  Answer({"5", "1"});
  rules.Build();
  EXPECT_EQ(dialogs.messages.back(), "You didn't have enought money!");
  EXPECT_EQ(GroundAt(4).House, -1);
  // Another player's ground: nothing.
  Own(4, 1);
  PlayerAt(0).Money = 5000000;
  Answer({"5", "1"});
  rules.Build();
  EXPECT_EQ(GroundAt(4).House, -1);
}

// The company returns its price of 1,000,000 plus 950,000 for the fourth level, and the ground
// goes back to unowned with no building.
TEST_F(FinanceActionsTest, SellCompanyReturnsPriceAndBuildingValue) {
  SetPrice(4, 1000000);
  Own(4, 0, 3);
  PlayerAt(0).Money = 0;
  Answer({"5"});
  rules.SellCompany();
  EXPECT_EQ(PlayerAt(0).Money, 1000000 + 950000);
  EXPECT_EQ(GroundAt(4).Owner, -1);
  EXPECT_EQ(GroundAt(4).House, -1);
  EXPECT_EQ(events.Last(EventType::CompanySold).Ground, 4);
}

// Each case starts at the third level, worth 800,000. The player receives that value less the
// value of the level left: "1" gives 800,000 - 650,000 = 150,000, "2" gives 300,000 and "3" gives
// the full 800,000. "4" is more than the three levels there, so it is refused.
TEST_F(FinanceActionsTest, SellBuildingDropsTheLevelByTheCountSold) {
  struct Case {
    const char* count;
    int houseAfter;
    std::int32_t received;
  };
  SetPrice(4, 1000000);  // levels worth 500,000 / 650,000 / 800,000 / 950,000
  const Case cases[] = {{"3", -1, 800000}, {"1", 1, 150000}, {"4", 2, 0}, {"2", 0, 300000}};
  for (const Case& c : cases) {
    Own(4, 0, 2);
    PlayerAt(0).Money = 0;
    Answer({"5", c.count});
    rules.SellBuilding();
    EXPECT_EQ(GroundAt(4).House, c.houseAfter) << c.count;
    EXPECT_EQ(PlayerAt(0).Money, c.received) << c.count;
  }
}

TEST_F(FinanceActionsTest, ActionsWhoseResultWouldLeaveThe32BitRangeAreRefused) {
  // A rich player borrows: the limit allows it, the cash would overflow.
  PlayerAt(0).Money = 2000000000;
  SetPrice(27, 2000000000);
  Own(27, 0);
  Answer({"1000000000"});
  rules.TakeLoan();
  EXPECT_EQ(PlayerAt(0).Money, 2000000000);
  EXPECT_EQ(PlayerAt(0).Loan, 0);
  // Selling a dear company to a full purse.
  PlayerAt(0).Money = kInt32Max - 5;
  Answer({"28"});
  rules.SellCompany();
  EXPECT_EQ(GroundAt(27).Owner, 0);
  EXPECT_EQ(PlayerAt(0).Money, kInt32Max - 5);
  // Buying a ground whose price makes the payment leave 32 bits.
  Own(27, 1, 3);
  PlayerAt(0).Money = kInt32Max;
  Answer({"28"});
  rules.BuyGroundFromPlayer();
  EXPECT_EQ(GroundAt(27).Owner, 1);
  EXPECT_EQ(PlayerAt(0).Money, kInt32Max);
}

// The prompts of the six actions, captions included: each action's questions in order, all
// answered with "x" so that every question is reached and nothing is changed.
TEST_F(FinanceActionsTest, EachActionAsksWithItsOwnCaptionAndPrompt) {
  using Prompt = testing::FakeDialogs::Prompt;
  const std::string ground = "Ground number (a number between 1 and 28)";
  const struct {
    void (GameRules::*action)();
    std::vector<Prompt> asked;
    std::vector<std::string> typed;
  } cases[] = {
      // 0.8 x (5,000,000 + 100,000 - 1) = 4,079,999.2, less the loan of 1.
      {&GameRules::TakeLoan,
       {{"Loan money",
         "Type the amount you wish to loan\nThe most you can borrow now is $ 4.079.998,00.", ""}},
       {"x"}},
      {&GameRules::RepayLoan,
       {{"Pay back loan money", "Type the amount you wish to pay back", "1"}},
       {"x"}},
      {&GameRules::BuyGroundFromPlayer,
       {{"Buy ground", "Type the number of the ground you wish to buy", ""}},
       {"x"}},
      // Company 1 is the player's own, with a building: the level is asked for next.
      {&GameRules::Build,
       {{"", ground, ""}, {"", "House number (a number between 1 and 4)", ""}},
       {"1", "x"}},
      {&GameRules::SellCompany, {{"", ground, ""}}, {"x"}},
      {&GameRules::SellBuilding,
       {{"", ground, ""},
        {"", "Type the number of houses you wish to sell (a number between 1 and 4)", ""}},
       {"1", "x"}},
  };
  // The loan of 1 gives RepayLoan its prefilled "1" and lowers the limit by 1. Ground 1 is player
  // 0's own with one level, so Build and SellBuilding go on to their second question.
  PlayerAt(0).Loan = 1;
  Own(0, 0, 0);
  for (const auto& c : cases) {
    dialogs.prompts.clear();
    // The final "x" answers the last question with something that is not a number, so each action
    // ends before it changes anything.
    dialogs.inputs.assign(c.typed.begin(), c.typed.end());
    const GameState before = game;
    (rules.*c.action)();
    ASSERT_EQ(dialogs.prompts.size(), c.asked.size());
    for (std::size_t i = 0; i < c.asked.size(); ++i) {
      EXPECT_EQ(dialogs.prompts[i].Caption, c.asked[i].Caption);
      EXPECT_EQ(dialogs.prompts[i].Text, c.asked[i].Text);
      EXPECT_EQ(dialogs.prompts[i].Default, c.asked[i].Default);
    }
    EXPECT_EQ(game, before) << "a text that is not a number changes nothing";
  }
}

}  // namespace
}  // namespace quillbury
