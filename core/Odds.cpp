#include "core/Odds.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "core/ComputerPlayers.h"
#include "core/GameRoutines.h"
#include "core/GameRules.h"
#include "core/HeadlessDriver.h"
#include "core/Random.h"
#include "core/StrongComputer.h"

namespace quillbury {
namespace {

// A game with a round limit ends by itself; this only guards against a position that never
// does (rounds of the drive, each one roll or one stretch of walk).
constexpr int kSafetyRounds = 20 * kHorizonRolls;
// Squares walked before the drive looks again: a walk is at most two rolls and a shortcut.
constexpr int kStepsPerLook = 4 * kSquareCount;

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

std::uint64_t RolloutSeed(std::uint64_t position, std::uint64_t index) {
  return Mix(position ^ Mix(index));
}

// FNV-1a over fixed-width little-endian numbers and length-prefixed texts, so the same
// position hashes alike on every machine and build.
class PositionHash {
 public:
  void Number(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i, u >>= 8) Byte(static_cast<unsigned char>(u & 0xFF));
  }
  void Text(const std::string& s) {
    Number(static_cast<std::int64_t>(s.size()));
    for (char c : s) Byte(static_cast<unsigned char>(c));
  }
  std::uint64_t Value() const { return Mix(hash_); }

 private:
  void Byte(unsigned char b) {
    hash_ ^= b;
    hash_ *= 0x100000001B3ULL;
  }
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// Every level without look-ahead, one seat each, made for one rollout alone.
class RolloutSeats final : public ComputerSeats {
 public:
  Seat& For(ComputerLevel level) override {
    std::unique_ptr<Seat>& seat = seats_[static_cast<std::size_t>(level)];
    if (!seat) seat = MakeComputerSeat(level, 0, 0);
    return *seat;
  }

 private:
  std::array<std::unique_ptr<Seat>, kComputerLevelCount> seats_;
};

// Gives the decision's answers: the open question's, then the numbers of the planned money
// actions in order. Anything else goes to the seat the player has in the rollout.
class DecidingSeat final : public Seat {
 public:
  explicit DecidingSeat(Seat& usual) : usual_(usual) {}
  std::optional<bool> answer;
  std::deque<std::int32_t> numbers;

  bool WantsToBuy(const GameState& game, int player, int ground) override {
    if (const auto given = Answer()) return *given;
    return usual_.WantsToBuy(game, player, ground);
  }
  bool WantsToBribe(const GameState& game, int player) override {
    if (const auto given = Answer()) return *given;
    return usual_.WantsToBribe(game, player);
  }
  NumberAnswer ChooseNumber(NumberQuestion, const GameState&, int,
                            std::optional<std::int32_t>) override {
    if (numbers.empty()) return NumberAnswer::Nothing();
    const std::int32_t v = numbers.front();
    numbers.pop_front();
    return NumberAnswer::Of(v);
  }

 private:
  std::optional<bool> Answer() {
    const std::optional<bool> given = answer;
    answer.reset();
    return given;
  }
  Seat& usual_;
};

// Who won, heard from the rules as the game ends.
class Outcome final : public GameListener {
 public:
  void OnGameEvent(const GameEvent& event) override {
    winner = event.Type == EventType::GameWon ? event.Player : -1;
    byRounds = event.Rounds > 0;
  }
  int winner = -1;
  bool byRounds = false;
};

int PlayersIn(const GameState& game) {
  return static_cast<int>(std::count_if(game.Players.begin(), game.Players.end(),
                                        [](const Player& p) { return p.Playing; }));
}

// The result a position already holds: its winner, -1 for nobody, nothing while it is open.
std::optional<int> Decided(const GameState& game) {
  const int in = PlayersIn(game);
  if (in == 0) return -1;
  if (in == 1) {
    for (int p = 0; p < game.PlayerCount(); ++p) {
      if (game.Players[static_cast<std::size_t>(p)].Playing) return p;
    }
  }
  if (game.RoundLimit > 0 && game.RoundsPlayed >= game.RoundLimit) return LeaderByTotal(game);
  return std::nullopt;
}

// The position as its rollouts start it: a person plays on as the strong computer would. At a
// question the move is taken back one square, and the closing step lands on the square again:
// its effect asks the question anew, then the rules end the move as in play (the rest of the
// square's effect, the next player or a double six's extra roll). Stepping onto a ground or the
// courthouse pays nothing but the casino counter's square, which is taken off first. The
// courthouse's sentence, drawn before its question, is drawn again.
GameState RolloutStart(const GameState& position, OpenQuestion question) {
  GameState start = position;
  for (Player& p : start.Players) {
    if (!p.CPU) {
      p.CPU = true;
      p.Level = ComputerLevel::Strong;
    }
  }
  const auto cur = static_cast<std::size_t>(start.CurrentPlayer);
  if (question.What != OpenQuestion::Kind::None && cur < start.Players.size()) {
    Player& mover = start.Players[cur];
    mover.CurrentPosition = mover.CurrentPosition > 1 ? mover.CurrentPosition - 1 : kSquareCount;
    start.StepsLeft = 1;
    start.CasinoCounter = std::max(0, start.CasinoCounter - 1);
  }
  return start;
}

struct RolloutResult {
  int Winner = -1;
  bool AtHorizon = false;
};

// One rollout from start (see RolloutStart), every draw from seed. With a decision, the player
// on turn takes it first (the open question's answer, or his money actions and then the roll).
RolloutResult PlayOne(const GameState& start, const GameState& position, OpenQuestion question,
                      const Decision* decision, std::uint64_t seed) {
  SilentDialogs dialogs;
  SeededRandom dice(seed);
  RolloutSeats seats;
  GameRules rules(dialogs, dice, seats);
  rules.Settings().SetUpNextGame = false;
  Outcome outcome;
  rules.AddListener(outcome, MaskOf(EventType::GameWon) | MaskOf(EventType::NobodyWon));
  rules.LoadGame(start);
  {
    // A load starts a session's game afresh; the position's own counters go on.
    GameState& state = rules.MutableState();
    state.ComputerTurns = position.ComputerTurns;
    state.ExtraTurn = position.ExtraTurn;
  }
  const int cur = start.CurrentPlayer;
  const bool validCur = cur >= 0 && cur < start.PlayerCount();
  std::optional<DecidingSeat> deciding;
  if (decision != nullptr && validCur) {
    deciding.emplace(seats.For(start.Players[static_cast<std::size_t>(cur)].Level));
    rules.SetPlayerSeat(cur, &*deciding);
  }
  int rolls = 0;
  if (question.What != OpenQuestion::Kind::None) {
    if (deciding) deciding->answer = decision->Yes;
    WalkToTheEnd(rules, kStepsPerLook);
  } else if (deciding) {
    rules.RefreshStatus();
    if (!dialogs.gameOver && rules.RollAllowed()) {
      for (const PlannedAction& action : decision->Actions) {
        deciding->numbers.assign(action.Numbers.begin(), action.Numbers.end());
        rules.Act(action.Action);
      }
      deciding->numbers.clear();
      rules.Roll();
      if (rules.Walking()) ++rolls;
      WalkToTheEnd(rules, kStepsPerLook);
    }
  }
  if (deciding) rules.SetPlayerSeat(cur, nullptr);

  const bool horizon = start.RoundLimit <= 0;
  DriveHooks hooks;
  hooks.Stop = [&] {
    if (horizon && rolls >= kHorizonRolls) return true;
    if (rules.RollAllowed()) ++rolls;
    return false;
  };
  if (!dialogs.gameOver) PlayOn(rules, dialogs.gameOver, hooks, kSafetyRounds, kStepsPerLook);
  if (dialogs.gameOver) return {outcome.winner, outcome.byRounds};
  return {LeaderByTotal(rules.State()), true};
}

template <class Each>
void ForRollouts(std::uint64_t first, int count, const std::atomic<bool>* cancel, Each&& each) {
  for (int k = 0; k < count; ++k) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return;
    each(first + static_cast<std::uint64_t>(k));
  }
}

double StandardError(double chance, std::int64_t n) {
  if (n <= 0) return 0.5;
  // A chance of 0 or 1 from few rollouts is not certain: half a rollout either way keeps the
  // error from reading 0 before the numbers are in.
  const double nd = static_cast<double>(n);
  const double p = (chance * nd + 0.5) / (nd + 1.0);
  return std::sqrt(p * (1.0 - p) / nd);
}

// A decision taken in rollouts paired by index: each alternative's result on rollout i.
struct Alternative {
  Decision Choice;
  bool Strong = false;
  std::vector<std::int8_t> Won;  // by rollout: the player on turn won it
  double Chance() const {
    if (Won.empty()) return 0;
    return static_cast<double>(std::count(Won.begin(), Won.end(), 1)) /
           static_cast<double>(Won.size());
  }
};

bool SomebodyToMove(const GameState& position) {
  const int cur = position.CurrentPlayer;
  return !Decided(position) && cur >= 0 && cur < position.PlayerCount() &&
         position.Players[static_cast<std::size_t>(cur)].Playing;
}

// The first question of each money action, which tells the action apart.
std::optional<MoneyAction> ActionAsking(NumberQuestion question) {
  switch (question) {
    case NumberQuestion::LoanAmount:
      return MoneyAction::Loan;
    case NumberQuestion::RepayAmount:
      return MoneyAction::PayBack;
    case NumberQuestion::GroundToBuy:
      return MoneyAction::BuyCompany;
    case NumberQuestion::GroundToBuild:
      return MoneyAction::Build;
    case NumberQuestion::CompanyToSell:
      return MoneyAction::SellCompany;
    case NumberQuestion::GroundToSellFrom:
      return MoneyAction::SellBuilding;
    case NumberQuestion::BuildingLevel:
    case NumberQuestion::BuildingsToSell:
      break;
  }
  return std::nullopt;
}

// Writes down the money actions a seat takes, by the numbers it gives.
class RecordingSeat final : public Seat {
 public:
  explicit RecordingSeat(Seat& inner) : inner_(inner) {}
  std::vector<PlannedAction> actions;

  bool WantsToBuy(const GameState& game, int player, int ground) override {
    return inner_.WantsToBuy(game, player, ground);
  }
  bool WantsToBribe(const GameState& game, int player) override {
    return inner_.WantsToBribe(game, player);
  }
  NumberAnswer ChooseNumber(NumberQuestion question, const GameState& game, int player,
                            std::optional<std::int32_t> suggested) override {
    const NumberAnswer answer = inner_.ChooseNumber(question, game, player, suggested);
    const std::optional<MoneyAction> action = ActionAsking(question);
    if (action) {
      open_ = answer.IsNumber();
      if (open_) actions.push_back({*action, {answer.Value}});
    } else if (open_ && answer.IsNumber()) {
      actions.back().Numbers.push_back(answer.Value);
    }
    return answer;
  }
  void TakeTurn(GameRules& rules) override { inner_.TakeTurn(rules); }
  void Refused(Refusal why, const GameState& game, int player, int ground) override {
    inner_.Refused(why, game, player, ground);
  }

 private:
  Seat& inner_;
  bool open_ = false;
};

// What the strong computer, thinking as it does in play, would decide in the position.
Decision StrongDecision(const GameState& position, OpenQuestion question) {
  const int cur = position.CurrentPlayer;
  const std::uint64_t seed = PositionSeed(position);
  StrongComputer strong(seed, kDefaultThink);
  Decision decision;
  decision.At = question.What;
  if (question.What == OpenQuestion::Kind::Buy) {
    decision.Yes = strong.WantsToBuy(position, cur, question.Ground);
    return decision;
  }
  if (question.What == OpenQuestion::Kind::Bribe) {
    decision.Yes = strong.WantsToBribe(position, cur);
    return decision;
  }
  // Its turn played on a copy up to the roll, its money actions written down on the way.
  SilentDialogs dialogs;
  SeededRandom dice(seed);
  RolloutSeats seats;
  GameRules rules(dialogs, dice, seats);
  rules.Settings().SetUpNextGame = false;
  rules.LoadGame(RolloutStart(position, question));
  rules.MutableState().ComputerTurns = position.ComputerTurns;
  RecordingSeat recorder(strong);
  rules.SetPlayerSeat(cur, &recorder);
  rules.ComputerTurnTick();
  decision.Actions = std::move(recorder.actions);
  return decision;
}

// The alternatives the player on turn has: the strong computer's choice and doing nothing (or
// the other answer), with made among them when given.
std::vector<Alternative> AlternativesFor(const GameState& position, OpenQuestion question,
                                         const Decision* made) {
  std::vector<Alternative> alternatives;
  auto add = [&](const Decision& d, bool strong) {
    for (Alternative& a : alternatives) {
      if (a.Choice == d) {
        a.Strong = a.Strong || strong;
        return;
      }
    }
    alternatives.push_back({d, strong, {}});
  };
  const Decision strong = StrongDecision(position, question);
  add(strong, true);
  Decision other;
  other.At = question.What;
  other.Yes = question.What != OpenQuestion::Kind::None && !strong.Yes;
  add(other, false);
  if (made != nullptr) add(*made, false);
  return alternatives;
}

// Plays rollouts 0 .. rollouts - 1 of every alternative, index by index, so a cancel leaves
// them all with the same dice.
void RateAlternatives(const GameState& position, OpenQuestion question,
                      std::vector<Alternative>& alternatives, int rollouts,
                      const std::atomic<bool>* cancel) {
  const GameState start = RolloutStart(position, question);
  const std::uint64_t seed = PositionSeed(position);
  const int cur = position.CurrentPlayer;
  ForRollouts(0, rollouts, cancel, [&](std::uint64_t i) {
    for (Alternative& a : alternatives) {
      const RolloutResult r = PlayOne(start, position, question, &a.Choice, RolloutSeed(seed, i));
      a.Won.push_back(r.Winner == cur ? 1 : 0);
    }
  });
}

// One standard error of the mean of b's results less a's, rollout by rollout.
double PairedError(const Alternative& a, const Alternative& b) {
  const std::size_t n = std::min(a.Won.size(), b.Won.size());
  if (n < 2) return n == 0 ? 0.5 : 1.0;
  double sum = 0, squares = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double d = b.Won[i] - a.Won[i];
    sum += d;
    squares += d * d;
  }
  const double nd = static_cast<double>(n);
  const double mean = sum / nd;
  return std::sqrt(std::max(0.0, squares / nd - mean * mean) / (nd - 1.0));
}

}  // namespace

void OddsTally::Add(const OddsTally& other) {
  Rollouts += other.Rollouts;
  for (std::size_t p = 0; p < Wins.size(); ++p) Wins[p] += other.Wins[p];
  AtHorizon += other.AtHorizon;
}

bool Odds::Settled() const {
  return std::all_of(Error.begin(), Error.end(), [](double e) { return e <= kSettledError; });
}

std::uint64_t PositionSeed(const GameState& g) {
  PositionHash h;
  h.Number(g.PlayerCount());
  for (const Player& p : g.Players) {
    h.Text(p.Name);
    for (std::int64_t v : {p.Money, p.Color, p.Salary, p.CurrentPosition, p.Jail, p.Loan}) {
      h.Number(v);
    }
    h.Number(p.CPU);
    h.Number(p.Playing);
    h.Number(static_cast<std::int64_t>(p.Level));
    h.Number(p.TurnThisRound);
  }
  h.Number(static_cast<std::int64_t>(g.Grounds.size()));
  for (const Ground& ground : g.Grounds) {
    for (std::int64_t v : {ground.Square, ground.Owner, ground.Price, ground.House}) h.Number(v);
    h.Text(ground.Name);
    h.Text(ground.Sell);
    h.Number(static_cast<std::int64_t>(ground.Houses.size()));
    for (const BuildingLevel& level : ground.Houses) {
      h.Text(level.Name);
      h.Number(level.Rent);
    }
  }
  for (std::int64_t v : {g.CurrentPlayer, g.Die1, g.Die2, g.StepsLeft, g.CasinoCounter,
                         g.ComputerTurns, g.RoundLimit, g.RoundsPlayed}) {
    h.Number(v);
  }
  h.Number(g.ExtraTurn);
  return h.Value();
}

OddsTally PlayRollouts(const GameState& position, std::uint64_t first, int count,
                       OpenQuestion question, const std::atomic<bool>* cancel) {
  OddsTally tally;
  const GameState start = RolloutStart(position, question);
  const std::uint64_t seed = PositionSeed(position);
  ForRollouts(first, count, cancel, [&](std::uint64_t i) {
    const RolloutResult r = PlayOne(start, position, question, nullptr, RolloutSeed(seed, i));
    ++tally.Rollouts;
    if (r.Winner >= 0 && r.Winner < kMaxPlayers) ++tally.Wins[static_cast<std::size_t>(r.Winner)];
    if (r.AtHorizon) ++tally.AtHorizon;
  });
  return tally;
}

Odds OddsOf(const GameState& position, const OddsTally& tally) {
  Odds odds;
  odds.Rollouts = tally.Rollouts;
  const int seats = std::min(position.PlayerCount(), kMaxPlayers);
  if (const std::optional<int> winner = Decided(position)) {
    if (*winner >= 0 && *winner < kMaxPlayers) odds.Chance[static_cast<std::size_t>(*winner)] = 1;
    return odds;
  }
  const double n = static_cast<double>(tally.Rollouts);
  if (tally.Rollouts > 0) odds.AtHorizon = static_cast<double>(tally.AtHorizon) / n;
  for (int p = 0; p < seats; ++p) {
    const auto s = static_cast<std::size_t>(p);
    if (!position.Players[s].Playing) continue;
    odds.Chance[s] = tally.Rollouts > 0 ? static_cast<double>(tally.Wins[s]) / n : 0;
    odds.Error[s] = StandardError(odds.Chance[s], tally.Rollouts);
  }
  return odds;
}

std::vector<RatedDecision> HintFor(const GameState& position, OpenQuestion question, int rollouts,
                                   const std::atomic<bool>* cancel) {
  if (!SomebodyToMove(position)) return {};
  std::vector<Alternative> alternatives = AlternativesFor(position, question, nullptr);
  RateAlternatives(position, question, alternatives, rollouts, cancel);
  std::vector<RatedDecision> rated;
  for (const Alternative& a : alternatives) {
    const double chance = a.Chance();
    rated.push_back({a.Choice, chance, StandardError(chance, std::ssize(a.Won)), a.Strong});
  }
  std::stable_sort(rated.begin(), rated.end(),
                   [](const RatedDecision& a, const RatedDecision& b) { return a.Chance > b.Chance; });
  return rated;
}

ReviewedDecision Review(const GameState& before, OpenQuestion question, const Decision& made,
                        int rollouts, const std::atomic<bool>* cancel) {
  ReviewedDecision review;
  review.Player = before.CurrentPlayer;
  review.Made = made;
  review.Best = made;
  if (!SomebodyToMove(before)) return review;
  std::vector<Alternative> alternatives = AlternativesFor(before, question, &made);
  RateAlternatives(before, question, alternatives, rollouts, cancel);
  const auto madeAt = std::find_if(alternatives.begin(), alternatives.end(),
                                   [&](const Alternative& a) { return a.Choice == made; });
  review.ChanceMade = review.ChanceBest = madeAt->Chance();
  for (const Alternative& a : alternatives) {
    if (a.Chance() > review.ChanceBest) {
      review.Best = a.Choice;
      review.ChanceBest = a.Chance();
      review.Error = PairedError(*madeAt, a);
    }
  }
  return review;
}

}  // namespace quillbury
