// What a joined program applies of the host's game: the numbers that moved, checked as a saved
// game is, all or nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/StateChange.h"

namespace quillbury {
namespace {

// Two playing players, both on square 1 with equal cash and salary, and 28 companies all priced
// 200,000; only the second player's name differs.
GameState TwoPlayers() {
  GameState game;
  game.Players.resize(2);
  for (Player& p : game.Players) {
    p.Name = "Ann";
    p.Money = 5000000;
    p.Salary = 300000;
    p.CurrentPosition = 1;
    p.Playing = true;
  }
  game.Players[1].Name = "Bob";
  game.Grounds.resize(28);
  for (std::size_t i = 0; i < game.Grounds.size(); ++i) {
    game.Grounds[i].Name = "Company " + std::to_string(i + 1);
    game.Grounds[i].Price = 200000;
  }
  return game;
}

// Sorting both sides makes the comparison independent of the order in which ChangeBetween lists
// its pairs.
StateChange Sorted(StateChange change) {
  std::sort(change.begin(), change.end());
  return change;
}

// The after game differs from the base game in nine carried numbers and in two fields that are
// never carried.
TEST(StateChange, CarriesExactlyTheNumbersThatMovedAndLeadsToTheSameGame) {
  const GameState before = TwoPlayers();
  GameState after = before;
  after.Players[1].Money = -75000;
  after.Players[1].Loan = 40000;
  after.Players[0].CurrentPosition = 9;
  after.Grounds[4].Owner = 1;
  after.Grounds[4].House = 2;
  after.StepsLeft = 3;
  after.Die1 = 2;
  after.Die2 = 4;
  after.CurrentPlayer = 1;
  after.ExtraTurn = true;  // the rules' own: it does not travel
  // ComputerTurns is left out of the change as well.
  after.ComputerTurns = 7;

  const auto change = ChangeBetween(before, after);
  ASSERT_TRUE(change.has_value());
  // Keys name a player or ground by index, as "p1.money" or "g4.owner", or a game-wide number, as
  // "left" or "current".
  EXPECT_EQ(Sorted(*change), Sorted({{"p1.money", -75000},
                                     {"p1.loan", 40000},
                                     {"p0.square", 9},
                                     {"g4.owner", 1},
                                     {"g4.house", 2},
                                     {"left", 3},
                                     {"die1", 2},
                                     {"die2", 4},
                                     {"current", 1}}));
  GameState applied = before;
  ASSERT_TRUE(ApplyChange(applied, *change));
  // Applying the change cannot set the two uncarried fields, so they are put back before the games
  // are compared.
  after.ExtraTurn = false;
  after.ComputerTurns = 0;
  EXPECT_EQ(applied, after);
  // The fingerprint must agree with equality: equal for the applied game, different from the base
  // game.
  EXPECT_EQ(NumbersFingerprint(applied), NumbersFingerprint(after));
  EXPECT_NE(NumbersFingerprint(applied), NumbersFingerprint(before));
  // Identical games give an empty change, not an absent one.
  EXPECT_TRUE(ChangeBetween(before, before)->empty());
}

// A change of name, price or player count cannot be carried as numbers, so ChangeBetween returns
// nothing and the whole game must be sent.
TEST(StateChange, MoreThanNumbersTravelsWhole) {
  const GameState before = TwoPlayers();
  GameState renamed = before;
  renamed.Players[0].Name = "Eve";
  GameState repriced = before;
  repriced.Grounds[3].Price = 1;
  GameState threePlayers = before;
  threePlayers.Players.push_back(before.Players[0]);
  for (const GameState* other : {&renamed, &repriced, &threePlayers}) {
    EXPECT_FALSE(ChangeBetween(before, *other).has_value());
  }
}

TEST(StateChange, WhatNoGameAllowsIsRefusedWhole) {
  const struct {
    const char* why;
    StateChange change;
  } kCases[] = {
      {"no third player", {{"p2.money", 1}}},
      {"no 29th company", {{"g28.owner", 0}}},
      {"not a number of the game", {{"p0.name", 1}}},
      {"before square 1", {{"p0.square", 0}}},
      {"past square 42", {{"p0.square", 43}}},
      {"an owner who is not playing", {{"g0.owner", 2}}},
      {"a fifth building level", {{"g0.house", 4}}},
      {"a negative loan", {{"p1.loan", -1}}},
      {"a current player who is not in the game", {{"current", 2}}},
      {"more than twelve squares to walk", {{"left", 13}}},
      {"a move without dice", {{"left", 3}, {"die1", 0}, {"die2", 3}}},
      {"a length below the fewest rounds", {{"rounds", 5}}},
      {"rounds played without a length", {{"rounds-played", 3}}},
      {"a computer level that does not exist", {{"p1.level", 9}}},
      {"good numbers before a bad one", {{"p0.money", 1}, {"p0.square", 99}}},
  };
  const GameState before = TwoPlayers();
  // Each case starts from a fresh copy of the same base game.
  for (const auto& c : kCases) {
    GameState game = before;
    EXPECT_FALSE(ApplyChange(game, c.change)) << c.why;
    // The game must be left exactly as it was, so in the last case even the valid money value is
    // not applied before the bad square is found.
    EXPECT_EQ(game, before) << c.why;
  }
}

}  // namespace
}  // namespace quillbury
