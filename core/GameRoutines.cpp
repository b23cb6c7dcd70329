/*
 * Holds the money and worth arithmetic that the rules and panels share: writing and reading money
 * text, valuing a player's grounds and buildings, picking the leader by total, and the loan limit.
 * Worth sums are kept in 64 bits and saturated to 32 only by the wrappers that panels read. The
 * lookups check their index and give an empty text or zero for one that names no player or ground.
 */
#include "core/GameRoutines.h"

#include <algorithm>
#include <cmath>

#include "localisation/Messages.h"

namespace quillbury {

std::string PlayerNameOf(const GameState& game, int player) {
  return player >= 0 && player < game.PlayerCount()
             ? game.Players[static_cast<std::size_t>(player)].Name
             : std::string();
}

std::string SessionNameOf(const GameState& game, int player, const IniFile* language) {
  // -1 stands for the host's own screen; a seat whose name is empty or all spaces is shown by its
  // 1-based number, so index 1 gives the seat text with "2".
  if (player < 0) return MessageText(language, MessageId::NetHostName);
  std::string name = PlayerNameOf(game, player);
  if (name.find_first_not_of(' ') != std::string::npos) return name;
  return MessageText(language, MessageId::NetSeatNumber, {std::to_string(player + 1)});
}

std::string MoneyText(std::int32_t amount) {
  if (amount == 0) return "0,00";
  // Widened to 64 bits so that negating the smallest 32-bit value cannot overflow.
  std::int64_t v = amount;
  bool negative = v < 0;
  std::uint64_t magnitude = static_cast<std::uint64_t>(negative ? -v : v);
  char digits[24];
  int n = 0;
  // Digits are collected least significant first and written back in reverse with a "." before
  // every third from the right: 5000000 gives digits 0000005 and then "5.000.000,00".
  while (magnitude > 0) {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(n + n / 3 + 4));
  if (negative) out += '-';
  for (int i = n - 1; i >= 0; --i) {
    out += digits[i];
    if (i > 0 && i % 3 == 0) out += '.';
  }
  out += ",00";
  return out;
}

std::int32_t BuildingValue(const GameState& game, std::int32_t ground) {
  if (ground < 0 || static_cast<std::size_t>(ground) >= game.Grounds.size()) return 0;
  const Ground& g = game.Grounds[static_cast<std::size_t>(ground)];
  // House -1 means no buildings, and a level outside the Houses table also counts as 0.
  if (g.House < 0 || static_cast<std::size_t>(g.House) >= g.Houses.size()) return 0;
  return g.Houses[static_cast<std::size_t>(g.House)].Rent;
}

Worth WorthOf(const GameState& game, std::int32_t player) {
  Worth w;
  for (std::size_t i = 0; i < game.Grounds.size(); ++i) {
    const Ground& g = game.Grounds[i];
    if (g.Owner != player) continue;
    w.Lots += g.Price;
    if (g.House >= 0 && static_cast<std::size_t>(g.House) < g.Houses.size()) {
      w.Buildings += g.Houses[static_cast<std::size_t>(g.House)].Rent;
    }
  }
  // Total stays 0 for an index that names no player, while Lots and Buildings still count any
  // grounds with that owner.
  if (player >= 0 && static_cast<std::size_t>(player) < game.Players.size()) {
    const Player& p = game.Players[static_cast<std::size_t>(player)];
    w.Total = static_cast<std::int64_t>(p.Money) + w.Lots + w.Buildings - p.Loan;
  }
  return w;
}

void HoldingsOfAll(const GameState& game, Worth* perSeat, int seats) {
  // Each seat is reset first, Total included; grounds whose owner is below 0 or not below seats
  // are skipped, and perSeat must have room for seats entries.
  for (int i = 0; i < seats; ++i) perSeat[i] = Worth{};
  for (const Ground& g : game.Grounds) {
    if (g.Owner < 0 || g.Owner >= seats) continue;
    Worth& w = perSeat[g.Owner];
    w.Lots += g.Price;
    if (g.House >= 0 && static_cast<std::size_t>(g.House) < g.Houses.size()) {
      w.Buildings += g.Houses[static_cast<std::size_t>(g.House)].Rent;
    }
  }
}

std::int32_t LotsValue(const GameState& game, std::int32_t player) {
  return Saturate(WorthOf(game, player).Lots);
}

std::int32_t BuildingsValue(const GameState& game, std::int32_t player) {
  return Saturate(WorthOf(game, player).Buildings);
}

std::int32_t Total(const GameState& game, std::int32_t player) {
  return Saturate(WorthOf(game, player).Total);
}

int LeaderByTotal(const GameState& game) {
  int winner = -1;
  bool tie = false;
  std::int64_t bestTotal = 0;
  std::int32_t bestCash = 0;
  for (int p = 0; p < game.PlayerCount(); ++p) {
    const Player& player = game.Players[static_cast<std::size_t>(p)];
    // Players out of the game are skipped, so -1 also comes back when nobody is still playing.
    if (!player.Playing) continue;
    const std::int64_t total = WorthOf(game, p).Total;
    // A player equal to the best in both total and cash marks a tie, and a later player who beats
    // that best clears it: A at 100/50 and B at 100/50 tie, then C at 120 wins alone.
    if (winner >= 0 && total == bestTotal && player.Money == bestCash) {
      tie = true;
    } else if (winner < 0 || total > bestTotal || (total == bestTotal && player.Money > bestCash)) {
      winner = p;
      tie = false;
      bestTotal = total;
      bestCash = player.Money;
    }
  }
  return tie ? -1 : winner;
}

std::int32_t MaxLoan(const GameState& game, std::int32_t player) {
  if (player < 0 || static_cast<std::size_t>(player) >= game.Players.size()) return 0;
  const Player& p = game.Players[static_cast<std::size_t>(player)];
  return MaxLoanOf(p.Money, LotsValue(game, player), p.Loan);
}

std::int32_t LoanRoom(const GameState& game, std::int32_t player) {
  if (player < 0 || static_cast<std::size_t>(player) >= game.Players.size()) return 0;
  const Player& p = game.Players[static_cast<std::size_t>(player)];
  // The smaller of the unused loan limit and the cash headroom below the 32-bit maximum, floored
  // at 0: a limit of 4.800.000 with a loan of 1.000.000 leaves 3.800.000.
  const std::int64_t room =
      std::min(std::int64_t{MaxLoan(game, player)} - p.Loan, std::int64_t{kInt32Max} - p.Money);
  return static_cast<std::int32_t>(std::max<std::int64_t>(room, 0));
}

std::int32_t MaxLoanOf(std::int32_t cash, std::int32_t lotsValue, std::int32_t debt) {
  // Single precision is part of the rule: large sums are rounded to the float grid first.
  const float money = static_cast<float>(cash);
  const float lots = static_cast<float>(lotsValue);
  const float loan = static_cast<float>(debt);
  // Cash 5.000.000, lots 1.000.000 and no debt give a sum of 6.000.000 and a product of 4.800.000;
  // at large sums the float steps make the result differ from exact arithmetic.
  const float sum = static_cast<float>(static_cast<double>(money) + lots - loan);
  const float product = static_cast<float>(0.8 * static_cast<double>(sum));
  const double truncated = std::trunc(static_cast<double>(product));
  // Truncation goes toward zero, and the result is clamped to the 32-bit range rather than cast
  // from outside it.
  if (truncated >= 2147483647.0) return kInt32Max;
  if (truncated <= -2147483648.0) return kInt32Min;
  return static_cast<std::int32_t>(truncated);
}

void JailCountdown(GameState& game, std::int32_t player) {
  if (player < 0 || static_cast<std::size_t>(player) >= game.Players.size()) return;
  Player& p = game.Players[static_cast<std::size_t>(player)];
  if (p.Jail > 0) --p.Jail;
}

void ClearMoney(GameState& game, std::int32_t n) {
  // Stops at n or at the end of the player list, whichever comes first.
  for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < game.Players.size(); ++i) {
    game.Players[static_cast<std::size_t>(i)].Money = 0;
  }
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  std::string_view s = text;
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // An optional decimal part of zeros only, as the game writes money: ",00".
  if (std::size_t comma = s.find(','); comma != std::string_view::npos) {
    std::string_view decimals = s.substr(comma + 1);
    if (decimals.empty()) return std::nullopt;
    for (char c : decimals) {
      if (c != '0') return std::nullopt;
    }
    s = s.substr(0, comma);
  }
  if (s.empty()) return std::nullopt;
  // Grouping rules apply only when the text holds a "."; a plain run of digits is limited only by
  // the value check.
  bool grouped = s.find('.') != std::string_view::npos;
  std::int64_t value = 0;
  int digitsInGroup = 0;
  bool firstGroup = true;
  for (char c : s) {
    if (c == '.') {
      // Grouping must be in threes after a first group of one to three digits.
      if (digitsInGroup == 0 || (firstGroup && digitsInGroup > 3) ||
          (!firstGroup && digitsInGroup != 3)) {
        return std::nullopt;
      }
      firstGroup = false;
      digitsInGroup = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    ++digitsInGroup;
    // Stopping past 2147483648 keeps the 64-bit sum small and still lets "-2147483648" through,
    // while "2147483648" is rejected by FitsInt32 below.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (digitsInGroup == 0) return std::nullopt;
  // The last group must also have three digits: "1.000.000" gives 1000000, while "12.34" and
  // "1234.567" give nothing.
  if (grouped && !firstGroup && digitsInGroup != 3) return std::nullopt;
  if (negative) value = -value;
  if (!FitsInt32(value)) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string IntText(std::int64_t n) { return std::to_string(n); }

}  // namespace quillbury
