/*
 * Turns odds and hints into text or one-line JSON, and builds the positions to ask about.
 * NobodyToMove says whether a position has a player on turn. FormatOdds prints each seat's
 * estimated chance, and FormatHint prints the alternatives of the player on turn, worded by
 * ActionText and DecisionText. PositionBeforeRoll replays a seeded all-computer game up to a given
 * roll. Text shows percentages with one decimal, and JSON shows fractions with four.
 */
#include "tools/OddsReport.h"

#include <cstdio>
#include <sstream>

#include "core/ComputerPlayers.h"
#include "core/GameRoutines.h"
#include "core/HeadlessDriver.h"
#include "localisation/TextEncoding.h"

namespace quillbury {
namespace {

// A chance of 0.1234 is shown as "12.3 %".
std::string Percent(double chance) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f %%", 100 * chance);
  return buf;
}

// An error of 0.0456 is shown as "4.6", in percentage points and without a sign.
std::string Points(double error) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", 100 * error);
  return buf;
}

std::string Fraction(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

// An action in words, with the numbers its questions took (grounds by their number on the
// board, building levels from 1).
std::string ActionText(const PlannedAction& action) {
  const auto& n = action.Numbers;
  // A number the action lacks shows as "?" instead of reading past the end of Numbers. For Build,
  // the ground comes from Numbers[0] and the level from Numbers[1].
  auto number = [&](std::size_t i) { return i < n.size() ? std::to_string(n[i]) : "?"; };
  auto money = [&](std::size_t i) { return i < n.size() ? "$ " + MoneyText(n[i]) : "?"; };
  switch (action.Action) {
    case MoneyAction::Build:
      return "build level " + number(1) + " on ground " + number(0);
    case MoneyAction::BuyCompany:
      return "buy ground " + number(0) + " from its owner";
    case MoneyAction::Loan:
      return "borrow " + money(0);
    case MoneyAction::PayBack:
      return "pay back " + money(0);
    case MoneyAction::SellCompany:
      return "sell ground " + number(0);
    case MoneyAction::SellBuilding:
      return "sell " + number(1) + " building level(s) of ground " + number(0);
  }
  // This is reached only for an action missing from the switch, which then falls back to its
  // caption.
  return InfoOf(action.Action).Caption;
}

std::string DecisionText(const Decision& d) {
  // An answered question is any kind other than None. Every kind that is not Buy is worded as a
  // bribe.
  if (d.At != OpenQuestion::Kind::None) {
    const char* what = d.At == OpenQuestion::Kind::Buy ? "buy" : "bribe";
    return std::string(d.Yes ? "" : "do not ") + what;
  }
  std::string text;
  // Money actions are listed in order, each followed by ", then ", and the turn always ends in
  // "roll". A decision with no actions reads just "roll".
  for (const PlannedAction& a : d.Actions) text += ActionText(a) + ", then ";
  return text + "roll";
}

}  // namespace

// The checks run in order, and the first that holds gives the reason. An empty answer means a seat
// in range is still in and on turn, which FormatHint relies on.
std::string NobodyToMove(const GameState& position) {
  int in = 0;
  for (const Player& p : position.Players) in += p.Playing ? 1 : 0;
  if (in <= 1) return "the game is over: at most one player is still in";
  // A round limit of 0 or less means there is no limit.
  if (position.RoundLimit > 0 && position.RoundsPlayed >= position.RoundLimit) {
    return "the game is over: its last round has been played";
  }
  const int cur = position.CurrentPlayer;
  if (cur < 0 || cur >= position.PlayerCount() ||
      !position.Players[static_cast<std::size_t>(cur)].Playing) {
    return "the player on turn is not in the game";
  }
  return {};
}

std::string FormatOdds(const GameState& position, const Odds& odds, bool json) {
  std::ostringstream out;
  if (json) {
    // The JSON fits on one line and lists every seat, including players who are out. Seats are
    // counted from 1, and names are escaped by JsonQuoted.
    out << "{\"rollouts\": " << odds.Rollouts << ", \"at_horizon\": " << Fraction(odds.AtHorizon)
        << ", \"settled\": " << (odds.Settled() ? "true" : "false") << ", \"seats\": [";
    for (int p = 0; p < position.PlayerCount(); ++p) {
      const auto s = static_cast<std::size_t>(p);
      out << (p ? ", " : "") << "{\"seat\": " << p + 1
          << ", \"name\": " << JsonQuoted(position.Players[s].Name)
          << ", \"playing\": " << (position.Players[s].Playing ? "true" : "false")
          << ", \"chance\": " << Fraction(odds.Chance[s])
          << ", \"error\": " << Fraction(odds.Error[s]) << "}";
    }
    out << "]}\n";
    return out.str();
  }
  for (int p = 0; p < position.PlayerCount(); ++p) {
    const auto s = static_cast<std::size_t>(p);
    // The text shows names as UTF-8 and marks players who are out with "(out)".
    out << "seat " << p + 1 << " (" << TextAsUtf8(position.Players[s].Name)
        << "): " << Percent(odds.Chance[s]) << " +- " << Points(odds.Error[s]) << " points"
        << (position.Players[s].Playing ? "" : " (out)") << "\n";
  }
  out << "decided at the horizon: " << Percent(odds.AtHorizon) << " of " << odds.Rollouts
      << " rollouts\n";
  return out.str();
}

std::string FormatHint(const GameState& position, const std::vector<RatedDecision>& hint,
                       bool json) {
  const int cur = position.CurrentPlayer;
  // CurrentPlayer indexes Players without a check, so the position must have a seat on turn in
  // range, as an empty NobodyToMove assures.
  const std::string& name = position.Players[static_cast<std::size_t>(cur)].Name;
  std::ostringstream out;
  if (json) {
    out << "{\"seat\": " << cur + 1 << ", \"name\": " << JsonQuoted(name)
        << ", \"alternatives\": [";
    for (std::size_t i = 0; i < hint.size(); ++i) {
      const RatedDecision& r = hint[i];
      out << (i ? ", " : "") << "{";
      // Each alternative either answers an open question, written as the question and its answer,
      // or is a list of money actions, each with its name and the raw numbers it took.
      if (r.Choice.At == OpenQuestion::Kind::None) {
        out << "\"actions\": [";
        for (std::size_t a = 0; a < r.Choice.Actions.size(); ++a) {
          const PlannedAction& action = r.Choice.Actions[a];
          out << (a ? ", " : "") << "{\"action\": \"" << InfoOf(action.Action).Name
              << "\", \"numbers\": [";
          for (std::size_t n = 0; n < action.Numbers.size(); ++n) {
            out << (n ? ", " : "") << action.Numbers[n];
          }
          out << "]}";
        }
        out << "]";
      } else {
        out << "\"question\": \"" << (r.Choice.At == OpenQuestion::Kind::Buy ? "buy" : "bribe")
            << "\", \"answer\": " << (r.Choice.Yes ? "true" : "false");
      }
      out << ", \"chance\": " << Fraction(r.Chance) << ", \"error\": " << Fraction(r.Error)
          << ", \"strong\": " << (r.Strong ? "true" : "false") << "}";
    }
    out << "]}\n";
    return out.str();
  }
  out << "seat " << cur + 1 << " (" << TextAsUtf8(name) << ") is on turn:\n";
  for (std::size_t i = 0; i < hint.size(); ++i) {
    const RatedDecision& r = hint[i];
    // Alternatives are numbered from 1 in the order given, and the strong computer's own pick is
    // marked.
    out << "  " << i + 1 << ". " << DecisionText(r.Choice) << ": " << Percent(r.Chance) << " +- "
        << Points(r.Error) << " points" << (r.Strong ? " (the strong computer's choice)" : "")
        << "\n";
  }
  return out.str();
}

// The game is set up as the simulator does it: the same dice and thinking seeds, every seat a
// computer, seats beyond options.Levels classic, and a round limit only when options.Rounds is
// above 0.
std::optional<GameState> PositionBeforeRoll(const SimulatorOptions& options, int rolls) {
  SilentDialogs dialogs;
  SeededRandom random(options.Seed);
  ComputerPlayers computers(options.Seed * 0x9E3779B97F4A7C15ULL + 1, options.Think);
  GameRules rules(dialogs, random, computers);
  rules.Settings().AppDir = options.AppDir;
  rules.NewGame(options.Players);
  GameState& state = rules.MutableState();
  if (options.Rounds > 0) state.RoundLimit = options.Rounds;
  for (std::size_t i = 0; i < state.Players.size(); ++i) {
    state.Players[i].CPU = true;
    state.Players[i].Level =
        i < options.Levels.size() ? options.Levels[i] : ComputerLevel::Classic;
  }
  int turns = 0;
  DriveHooks hooks;
  // Only points where a roll is allowed count. The comparison with rolls comes first, so the hook
  // stops just before roll number rolls; with rolls at 0, this gives the position before the very
  // first roll. Otherwise turns is compared with MaxTurns and then counted up.
  hooks.Stop = [&] {
    if (!rules.RollAllowed()) return false;
    // A game of computers may never end: it is given up at the turn limit.
    return turns == rolls || turns++ >= options.MaxTurns;
  };
  // A result is returned only when the hook itself stopped the game with exactly rolls counted. A
  // finished or stuck game gives nothing.
  if (PlayOn(rules, dialogs.gameOver, hooks) != DriveEnd::Stopped || turns != rolls) {
    return std::nullopt;
  }
  return rules.State();
}

}  // namespace quillbury
