// Playing on without a window: the order of a round, where it stops, and bounded walks.
#include "core/HeadlessDriver.h"

#include "tests/core/GameFixture.h"

namespace quillbury {
namespace {

class HeadlessDriverTest : public testing::GameTest {
 protected:
  HeadlessDriverTest() {
    StartGame(2);
    for (Player& p : game.Players) {
      p.CPU = true;
      p.CurrentPosition = 1;
    }
  }
  bool over = false;  // the game never ends in these short drives
};

TEST_F(HeadlessDriverTest, EachRoundSettlesAsksActsAndWalksInThatOrder) {
  random.Roll(2, 3);  // Ann: square 6
  random.Roll(1, 3);  // Bob: square 5
  std::vector<std::string> seen;
  DriveHooks hooks;
  hooks.Stop = [&] {
    // Settled, the move before walked to its end, nobody acted yet.
    seen.push_back("ask " + std::to_string(game.CurrentPlayer) +
                   (rules.Walking() ? " walking" : "") + (rules.RollAllowed() ? " may roll" : ""));
    return false;
  };
  hooks.Acted = [&] {
    seen.push_back("acted " + std::to_string(game.CurrentPlayer) +
                   (rules.Walking() ? " walking" : ""));
  };
  EXPECT_EQ(PlayOn(rules, over, hooks, 2), DriveEnd::Rounds);
  EXPECT_EQ(seen, (std::vector<std::string>{"ask 0 may roll", "acted 0 walking", "ask 1 may roll",
                                            "acted 1 walking"}));
  EXPECT_EQ(PlayerAt(0).CurrentPosition, 6);
  EXPECT_EQ(PlayerAt(1).CurrentPosition, 5);
  EXPECT_FALSE(rules.Walking());
}

TEST_F(HeadlessDriverTest, StopsWhereTheCallerSaysAndLeavesPeopleToPlayThemselves) {
  int asked = 0;
  EXPECT_EQ(PlayOn(rules, over, {[&] { return ++asked == 1; }, {}}), DriveEnd::Stopped);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(events.Count(EventType::Rolled), 0);

  PlayerAt(0).CPU = false;  // a person on turn: nobody rolls for him
  EXPECT_EQ(PlayOn(rules, over, {}, 3), DriveEnd::Rounds);
  EXPECT_EQ(events.Count(EventType::Rolled), 0);
}

TEST_F(HeadlessDriverTest, AnEndedGameIsNotPlayedOnAndAWalkIsBounded) {
  over = true;
  EXPECT_EQ(PlayOn(rules, over), DriveEnd::GameOver);
  EXPECT_EQ(events.Count(EventType::Rolled), 0);

  random.Roll(6, 5);  // 11 squares
  rules.Roll();
  WalkToTheEnd(rules, 4);
  EXPECT_EQ(PlayerAt(0).CurrentPosition, 5);
  EXPECT_TRUE(rules.Walking());
  WalkToTheEnd(rules);
  EXPECT_EQ(PlayerAt(0).CurrentPosition, 12);
  EXPECT_FALSE(rules.Walking());
}

}  // namespace
}  // namespace quillbury
