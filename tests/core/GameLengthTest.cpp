#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/HeadlessDriver.h"

namespace quillbury {
namespace {

// A game of a fixed number of rounds: what a round is, and who wins after the last one.
class GameLengthTest : public testing::GameTest {
 protected:
  void StartRounds(int players, std::int32_t rounds) {
    NewGameChoice choice;
    choice.PlayerCount = players;
    const char* names[] = {"Ann", "Bob", "Cid"};
    for (int i = 0; i < players; ++i) choice.Seats[static_cast<std::size_t>(i)].Name = names[i];
    choice.Rounds = rounds;
    rules.StartNewGame(choice);
  }
  // The player on turn walks from square 1 to the plain square 6: nothing else happens.
  void PlainTurn() {
    PlayerAt(game.CurrentPlayer).CurrentPosition = 1;
    RollAndWalk(2, 3);
  }
  // A double six from square 28 to the plain square 40: the same player rolls again.
  void DoubleSix() {
    PlayerAt(game.CurrentPlayer).CurrentPosition = 28;
    RollAndWalk(6, 6);
  }
  int Passed() const { return events.Count(EventType::TurnPassed); }
};

TEST_F(GameLengthTest, NewGameTakesTheLengthFromTheDialog) {
  StartRounds(3, 40);
  EXPECT_EQ(game.RoundLimit, 40);
  EXPECT_EQ(game.RoundsPlayed, 0);
  StartRounds(2, 0);
  EXPECT_EQ(game.RoundLimit, 0);
}

TEST_F(GameLengthTest, WithoutALengthNoRoundIsCounted) {
  StartRounds(2, 0);
  for (int turn = 0; turn < 6; ++turn) PlainTurn();
  EXPECT_EQ(game.RoundsPlayed, 0);
  for (const Player& p : game.Players) EXPECT_FALSE(p.TurnThisRound);
  rules.RefreshStatus();
  EXPECT_EQ(dialogs.newGameCommands, 0);
}

TEST_F(GameLengthTest, ARoundEndsWhenEveryPlayerStillInHasRolled) {
  StartRounds(3, 10);
  PlainTurn();  // Ann
  EXPECT_TRUE(PlayerAt(0).TurnThisRound);
  PlainTurn();  // Bob
  EXPECT_EQ(game.RoundsPlayed, 0);
  PlainTurn();  // Cid: the turn comes back to Ann, and the round is over
  EXPECT_EQ(game.RoundsPlayed, 1);
  EXPECT_EQ(game.CurrentPlayer, 0);
  for (const Player& p : game.Players) EXPECT_FALSE(p.TurnThisRound);
}

TEST_F(GameLengthTest, AnExtraTurnAddsNoRound) {
  StartRounds(2, 10);
  DoubleSix();  // Ann, and her extra turn
  EXPECT_EQ(game.CurrentPlayer, 0);
  PlainTurn();
  EXPECT_EQ(game.RoundsPlayed, 0);
  EXPECT_EQ(game.CurrentPlayer, 1);
  DoubleSix();  // Bob's double six: his extra turn is still his turn of this round
  EXPECT_EQ(game.RoundsPlayed, 0);
  PlainTurn();
  EXPECT_EQ(game.RoundsPlayed, 1);
}

TEST_F(GameLengthTest, ATurnMissedInJailAddsNoRound) {
  StartRounds(2, 10);
  PlayerAt(1).Jail = 2;  // Bob sits out his next two turns
  for (int turn = 0; turn < 2; ++turn) {
    PlainTurn();  // Ann; Bob is passed over in jail, so Ann again
    EXPECT_EQ(game.CurrentPlayer, 0);
    EXPECT_EQ(game.RoundsPlayed, 0);
  }
  PlainTurn();  // Ann; Bob is out of jail now
  EXPECT_EQ(game.CurrentPlayer, 1);
  EXPECT_EQ(game.RoundsPlayed, 0);
  PlainTurn();  // Bob: both have rolled
  EXPECT_EQ(game.RoundsPlayed, 1);
}

TEST_F(GameLengthTest, APlayerWhoIsOutHoldsNoRoundOpen) {
  StartRounds(3, 10);
  PlainTurn();  // Ann
  PlayerAt(2).Playing = false;
  PlainTurn();  // Bob; Cid is passed over, and Ann and Bob have rolled
  EXPECT_EQ(game.CurrentPlayer, 0);
  EXPECT_EQ(game.RoundsPlayed, 1);
}

TEST_F(GameLengthTest, AfterTheLastRoundTheHighestTotalWinsOffTheWallOfFame) {
  StartRounds(2, 10);
  game.RoundsPlayed = 9;
  PlayerAt(0).Money = 3000000;
  PlayerAt(1).Money = 1000000;
  GroundAt(27).Owner = 1;  // 2,800,000 in the test database: Bob's total is the higher
  PlainTurn();
  const int passed = Passed();
  PlainTurn();
  EXPECT_EQ(game.RoundsPlayed, 10);
  EXPECT_EQ(Passed(), passed) << "no turn begins after the last round";
  EXPECT_EQ(dialogs.newGameCommands, 0) << "the refresh ends the game";
  rules.RefreshStatus();
  ASSERT_EQ(dialogs.won.size(), 1u);
  EXPECT_EQ(dialogs.won[0].first, "Bob has won the game!");
  EXPECT_EQ(dialogs.won[0].second, 1000000) << "the score is the cash, as ever";
  EXPECT_EQ(dialogs.wonAfterRounds[0], 10) << "a win after the rounds keeps off the wall";
  const GameEvent won = events.Last(EventType::GameWon);
  EXPECT_EQ(won.Player, 1);
  EXPECT_EQ(won.Rounds, 10);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.newGameCommands, 1);
  EXPECT_EQ(game.RoundLimit, 0) << "the stand-in game waits for New Game";
}

TEST_F(GameLengthTest, EqualTotalsAreDecidedByCash) {
  StartRounds(3, 10);
  game.RoundsPlayed = 10;
  PlayerAt(0).Money = 1000000;
  GroundAt(9).Owner = 0;  // 1,000,000: Ann's total is 2,000,000 as well
  PlayerAt(1).Money = 2000000;
  PlayerAt(2).Money = 500000;
  rules.RefreshStatus();
  EXPECT_EQ(events.Last(EventType::GameWon).Player, 1);
  EXPECT_EQ(events.Last(EventType::GameWon).Rounds, 10);
}

TEST_F(GameLengthTest, ATieInTotalAndCashIsWonByNobody) {
  StartRounds(3, 10);
  game.RoundsPlayed = 10;
  PlayerAt(2).Money = 9000000;
  PlayerAt(2).Playing = false;  // out: his cash counts for nothing
  rules.RefreshStatus();
  EXPECT_EQ(events.Count(EventType::GameWon), 0);
  EXPECT_EQ(events.Last(EventType::NobodyWon).Rounds, 10);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0],
            "The 10 rounds are played. The highest totals are equal, and so is their cash: "
            "nobody wins this game!");
  EXPECT_TRUE(dialogs.won.empty());
  EXPECT_EQ(dialogs.newGameCommands, 1);
}

TEST_F(GameLengthTest, TheLastPlayerLeftWinsEvenInTheLastRound) {
  StartRounds(3, 10);
  game.RoundsPlayed = 10;
  PlayerAt(1).Money = -1;
  PlayerAt(2).Playing = false;
  rules.RefreshStatus();
  ASSERT_EQ(dialogs.won.size(), 1u);
  EXPECT_EQ(dialogs.wonAfterRounds[0], 0) << "a last player standing may enter the wall";
  EXPECT_EQ(events.Last(EventType::GameWon).Rounds, 0);
  EXPECT_EQ(events.Count(EventType::GameWon), 1);
  EXPECT_EQ(dialogs.newGameCommands, 1);
}

TEST_F(GameLengthTest, ALoadedGameWhoseLastRoundIsOverEndsAtTheFirstRefresh) {
  StartRounds(2, 10);
  GameState saved = game;
  saved.RoundsPlayed = 10;
  saved.Players[0].Money = 6000000;
  rules.LoadGame(saved);
  rules.RefreshStatus();
  EXPECT_EQ(events.Last(EventType::GameWon).Player, 0);
  EXPECT_EQ(events.Last(EventType::GameWon).Rounds, 10);
}

TEST_F(GameLengthTest, HeadlessGamesOfTenRoundsEnd) {
  SilentDialogs silent;
  ComputerPlayers seats;
  SeededRandom draws(5);
  GameRules headless(silent, draws, seats);
  headless.Settings().AppDir = testing::TestAppDir();
  testing::EventLog log;
  headless.AddListener(log);
  NewGameChoice choice;
  choice.PlayerCount = 3;
  for (auto& seat : choice.Seats) seat.CPU = true;
  choice.Rounds = 10;
  headless.StartNewGame(choice);
  int rolls = 0;
  DriveHooks hooks;
  hooks.Acted = [&] { rolls += headless.Walking() ? 1 : 0; };
  EXPECT_EQ(PlayOn(headless, silent.gameOver, hooks, 10000), DriveEnd::GameOver);
  // Ten rounds of three players, more with extra turns and turns around a jailed player.
  EXPECT_GE(rolls, 30);
  EXPECT_LE(rolls, 120);
  const bool ended = log.Count(EventType::GameWon) + log.Count(EventType::NobodyWon) == 1;
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace quillbury
