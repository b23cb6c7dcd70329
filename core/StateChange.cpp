/*
 * Lists every number of a game that play changes in one fixed order: the turn's own numbers, then
 * each player item for all players, then each ground item for all grounds. Get, Set and Range map
 * a key to its GameState field and its allowed values, and NameOf and KeyNamed turn keys into
 * names such as "p1.money" and back. ChangeBetween compares two states over this list, ApplyChange
 * writes a list back all or nothing, and NumbersFingerprint hashes the same values in the same
 * order.
 */
#include "core/StateChange.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "core/Board.h"
#include "core/ComputerLevel.h"

namespace quillbury {
namespace {

constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();

// The numbers of a game that play changes: those of the turn, of each player and of each
// ground. Each has the range a saved game allows it.
enum class Item {
  // The order of the items matters: Before, kFirstOfPlayer and kFirstOfGround split the list into
  // turn, player and ground items by position, and kItemNames must name them in this same order.
  Current,
  Die1,
  Die2,
  Left,
  Casino,
  Rounds,
  RoundsPlayed,  // the turn
  Money,
  Salary,
  Square,
  Jail,
  Loan,
  Computer,
  Playing,
  TurnTaken,
  Level,  // a player
  Owner,
  House,  // a ground
};
constexpr Item kFirstOfPlayer = Item::Money;
constexpr Item kFirstOfGround = Item::Owner;
constexpr int kItems = static_cast<int>(Item::House) + 1;
constexpr const char* kItemNames[kItems] = {
    "current", "die1", "die2", "left", "casino",  "rounds", "rounds-played", "money", "salary",
    "square",  "jail", "loan", "cpu",  "playing", "turn",   "level",         "owner", "house"};

struct Key {
  Item What;
  std::size_t Index = 0;  // the player's or the ground's
};

bool Before(Item a, Item b) { return static_cast<int>(a) < static_cast<int>(b); }

std::int64_t Get(const GameState& g, Key k) {
  switch (k.What) {
    case Item::Current:
      return g.CurrentPlayer;
    case Item::Die1:
      return g.Die1;
    case Item::Die2:
      return g.Die2;
    case Item::Left:
      return g.StepsLeft;
    case Item::Casino:
      return g.CasinoCounter;
    case Item::Rounds:
      return g.RoundLimit;
    case Item::RoundsPlayed:
      return g.RoundsPlayed;
    case Item::Money:
      return g.Players[k.Index].Money;
    case Item::Salary:
      return g.Players[k.Index].Salary;
    case Item::Square:
      return g.Players[k.Index].CurrentPosition;
    case Item::Jail:
      return g.Players[k.Index].Jail;
    case Item::Loan:
      return g.Players[k.Index].Loan;
    case Item::Computer:
      return g.Players[k.Index].CPU ? 1 : 0;
    case Item::Playing:
      return g.Players[k.Index].Playing ? 1 : 0;
    case Item::TurnTaken:
      return g.Players[k.Index].TurnThisRound ? 1 : 0;
    case Item::Level:
      return static_cast<std::int64_t>(g.Players[k.Index].Level);
    case Item::Owner:
      return g.Grounds[k.Index].Owner;
    case Item::House:
      return g.Grounds[k.Index].House;
  }
  return 0;
}

// Narrowing to 32 bits is exact only because the values passed in already fit: ApplyChange checks
// Range first, and ChangeBetween passes values that Get read from a state. Flags take any non-zero
// value as true.
void Set(GameState& g, Key k, std::int64_t v) {
  const auto whole = static_cast<std::int32_t>(v);
  switch (k.What) {
    case Item::Current:
      g.CurrentPlayer = whole;
      break;
    case Item::Die1:
      g.Die1 = whole;
      break;
    case Item::Die2:
      g.Die2 = whole;
      break;
    case Item::Left:
      g.StepsLeft = whole;
      break;
    case Item::Casino:
      g.CasinoCounter = whole;
      break;
    case Item::Rounds:
      g.RoundLimit = whole;
      break;
    case Item::RoundsPlayed:
      g.RoundsPlayed = whole;
      break;
    case Item::Money:
      g.Players[k.Index].Money = whole;
      break;
    case Item::Salary:
      g.Players[k.Index].Salary = whole;
      break;
    case Item::Square:
      g.Players[k.Index].CurrentPosition = whole;
      break;
    case Item::Jail:
      g.Players[k.Index].Jail = whole;
      break;
    case Item::Loan:
      g.Players[k.Index].Loan = whole;
      break;
    case Item::Computer:
      g.Players[k.Index].CPU = v != 0;
      break;
    case Item::Playing:
      g.Players[k.Index].Playing = v != 0;
      break;
    case Item::TurnTaken:
      g.Players[k.Index].TurnThisRound = v != 0;
      break;
    case Item::Level:
      g.Players[k.Index].Level = static_cast<ComputerLevel>(v);
      break;
    case Item::Owner:
      g.Grounds[k.Index].Owner = whole;
      break;
    case Item::House:
      g.Grounds[k.Index].House = whole;
      break;
  }
}

// The values a game allows the number.
std::pair<std::int64_t, std::int64_t> Range(const GameState& g, Item what) {
  // With no players lastPlayer is -1, so Current's range {0, -1} admits no value and Owner's
  // admits only -1.
  const std::int64_t lastPlayer = g.PlayerCount() - 1;
  switch (what) {
    case Item::Current:
      return {0, lastPlayer};
    case Item::Die1:
    case Item::Die2:
      return {0, 6};
    case Item::Left:
      return {0, 12};
    case Item::Rounds:
    case Item::RoundsPlayed:
      return {0, kMostRounds};
    case Item::Money:
      return {kLeast, kMost};
    case Item::Square:
      return {1, kSquareCount};
    case Item::Computer:
    case Item::Playing:
    case Item::TurnTaken:
      return {0, 1};
    case Item::Level:
      return {0, kComputerLevelCount - 1};
    case Item::Owner:
      return {-1, lastPlayer};
    case Item::House:
      return {-1, 3};
    case Item::Casino:
    case Item::Salary:
    case Item::Jail:
    case Item::Loan:
      return {0, kMost};
  }
  return {0, 0};
}

template <class Visit>
void ForEachNumber(const GameState& g, Visit&& visit) {
  for (int i = 0; i < kItems; ++i) {
    const auto what = static_cast<Item>(i);
    if (Before(what, kFirstOfPlayer)) {
      visit(Key{what});
    } else if (Before(what, kFirstOfGround)) {
      for (std::size_t p = 0; p < g.Players.size(); ++p) visit(Key{what, p});
    } else {
      for (std::size_t n = 0; n < g.Grounds.size(); ++n) visit(Key{what, n});
    }
  }
}

std::string NameOf(Key k) {
  const char* item = kItemNames[static_cast<int>(k.What)];
  if (Before(k.What, kFirstOfPlayer)) return item;
  return (Before(k.What, kFirstOfGround) ? "p" : "g") + std::to_string(k.Index) + "." + item;
}

// The number a name stands for in this game, if any.
std::optional<Key> KeyNamed(const GameState& g, std::string_view name) {
  // A name without a "p" or "g" prefix and a dot is looked up among the turn items only, with
  // index 0 and a count of one. For "p1.money" the digits before the dot give index 1, and the
  // search runs from Money up to Owner. A missing number ("p.money") or anything but digits before
  // the dot yields nothing.
  std::size_t index = 0;
  Item first = Item::Current, last = kFirstOfPlayer;
  std::size_t count = 1;
  if (!name.empty() && (name[0] == 'p' || name[0] == 'g') &&
      name.find('.') != std::string_view::npos) {
    const std::size_t dot = name.find('.');
    const char* begin = name.data() + 1;
    const auto [end, error] = std::from_chars(begin, name.data() + dot, index);
    if (error != std::errc() || end != name.data() + dot || dot == 1) return std::nullopt;
    const bool player = name[0] == 'p';
    first = player ? kFirstOfPlayer : kFirstOfGround;
    last = player ? kFirstOfGround : static_cast<Item>(kItems);
    count = player ? g.Players.size() : g.Grounds.size();
    name.remove_prefix(dot + 1);
  }
  if (index >= count) return std::nullopt;
  for (int i = static_cast<int>(first); i < static_cast<int>(last); ++i) {
    if (name == kItemNames[i]) return Key{static_cast<Item>(i), index};
  }
  return std::nullopt;
}

// What a saved game also requires of these numbers together.
bool Playable(const GameState& game) {
  // Checked once, on the state after every value of a change is set. With a round limit of 0 the
  // rounds played must be 0. With a limit, the limit must be at least kFewestRounds and the rounds
  // played may not exceed it.
  if (game.StepsLeft > 0 && (game.Die1 < 1 || game.Die2 < 1)) return false;
  if (game.RoundLimit == 0) return game.RoundsPlayed == 0;
  return game.RoundLimit >= kFewestRounds && game.RoundsPlayed <= game.RoundLimit;
}

}  // namespace

// Each differing number is set on a copy of from. Once the rules' own extra-turn flag and computer
// turn count are copied over, any remaining difference lies outside the numbers, and the result is
// nothing. Equal states give an empty change.
std::optional<StateChange> ChangeBetween(const GameState& from, const GameState& to) {
  if (from.Players.size() != to.Players.size() || from.Grounds.size() != to.Grounds.size()) {
    return std::nullopt;
  }
  StateChange change;
  GameState moved = from;
  ForEachNumber(from, [&](Key k) {
    const std::int64_t value = Get(to, k);
    if (Get(from, k) == value) return;
    change.emplace_back(NameOf(k), value);
    Set(moved, k, value);
  });
  moved.ExtraTurn = to.ExtraTurn;
  moved.ComputerTurns = to.ComputerTurns;
  // Anything else that differs (a name, a price, a colour) is no change of play.
  if (!(moved == to)) return std::nullopt;
  return change;
}

// Each old value is recorded before the new one is written. The first unknown name or out-of-range
// value stops the loop, and the playability test runs only on the finished state.
bool ApplyChange(GameState& game, const StateChange& change) {
  std::vector<std::pair<Key, std::int64_t>> was;
  was.reserve(change.size());
  bool fits = true;
  for (const auto& [name, value] : change) {
    const std::optional<Key> key = KeyNamed(game, name);
    if (!key) {
      fits = false;
      break;
    }
    const auto [low, high] = Range(game, key->What);
    if (value < low || value > high) {
      fits = false;
      break;
    }
    was.emplace_back(*key, Get(game, *key));
    Set(game, *key, value);
  }
  // Restoring last first matters when a name appears twice: the first recorded value is the
  // original, and it is written last.
  if (fits && Playable(game)) return true;
  // All or nothing: what was set goes back, last first.
  for (auto it = was.rbegin(); it != was.rend(); ++it) Set(game, it->first, it->second);
  return false;
}

// Each value is widened to 64 bits and fed in byte by byte, lowest first, so -1 contributes eight
// 0xFF bytes. The fixed visiting order makes equal numbers in equally sized games give equal
// fingerprints.
std::uint64_t NumbersFingerprint(const GameState& game) {
  // FNV-1a over the values in their fixed order.
  std::uint64_t hash = 14695981039346656037ull;
  ForEachNumber(game, [&](Key k) {
    const auto value = static_cast<std::uint64_t>(Get(game, k));
    for (int b = 0; b < 8; ++b) {
      hash ^= (value >> (8 * b)) & 0xFF;
      hash *= 1099511628211ull;
    }
  });
  return hash;
}

}  // namespace quillbury
