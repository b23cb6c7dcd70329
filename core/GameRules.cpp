/*
 * Holds the game state and ties the rules together: putting new, loaded and placeholder games in
 * place, choosing which seat answers for a player, sending events to listeners and applying money
 * changes. It also keeps a cache of each player's lots, buildings and owned grounds. Ownership
 * changes go through ChangeHolding and money through Pay, and both mark the players they touch as
 * unsettled. Each way of putting a game in place resets the cache, raises gameSerial_ and starts a
 * new turn.
 */
#include "core/GameRules.h"

#include <algorithm>

#include "core/GroundDatabase.h"

namespace quillbury {

GameRules::GameRules(GameDialogs& dialogs, RandomSource& random, ComputerSeats& computers)
    : dialogs_(dialogs),
      random_(random),
      personSeat_(dialogs, &settings_.LanguageFile),
      computers_(computers),
      personSeatInUse_(&personSeat_) {}

GameRules::~GameRules() = default;

void GameRules::ChangeHolding(int ground, std::int32_t owner, std::int32_t house) {
  Ground& g = state_.Grounds[static_cast<std::size_t>(ground)];
  // Both the old and the new owner are marked unsettled before the ground changes.
  MarkUnsettled(g.Owner);
  MarkUnsettled(owner);
  // While the cache is built it is updated in place: the ground's price and building rent leave
  // the old owner's sums and join the new owner's, and its bit moves, so ground 5 going from
  // player 0 to 1 clears bit 5 in owned_[0] and sets it in owned_[1]; otherwise the next
  // HoldingsOf rebuilds everything.
  if (holdingsKnown_) {
    auto count = [&](std::int64_t sign) {
      if (g.Owner < 0 || g.Owner >= kMaxPlayers) return;
      Worth& w = holdings_[static_cast<std::size_t>(g.Owner)];
      w.Lots += sign * g.Price;
      if (g.House >= 0 && static_cast<std::size_t>(g.House) < g.Houses.size()) {
        w.Buildings += sign * g.Houses[static_cast<std::size_t>(g.House)].Rent;
      }
    };
    count(-1);
    if (g.Owner >= 0 && g.Owner < kMaxPlayers) {
      // The owned masks hold one bit per ground index, so ground indexes must stay below 32.
      owned_[static_cast<std::size_t>(g.Owner)] &= ~(std::uint32_t{1} << ground);
    }
    g.Owner = owner;
    g.House = house;
    count(+1);
    if (owner >= 0 && owner < kMaxPlayers) {
      owned_[static_cast<std::size_t>(owner)] |= std::uint32_t{1} << ground;
    }
  } else {
    g.Owner = owner;
    g.House = house;
  }
}

const Worth& GameRules::HoldingsOf(int player) {
  // The cache is rebuilt on first use after each install; the player index is not checked here and
  // must be 0 to kMaxPlayers - 1.
  if (!holdingsKnown_) {
    HoldingsOfAll(state_, holdings_.data(), kMaxPlayers);
    owned_.fill(0);
    for (std::size_t g = 0; g < state_.Grounds.size() && g < 32; ++g) {
      const std::int32_t owner = state_.Grounds[g].Owner;
      if (owner >= 0 && owner < kMaxPlayers) {
        owned_[static_cast<std::size_t>(owner)] |= std::uint32_t{1} << g;
      }
    }
    holdingsKnown_ = true;
  }
  return holdings_[static_cast<std::size_t>(player)];
}

std::uint32_t GameRules::OwnedGrounds(int player) {
  if (player < 0 || player >= kMaxPlayers) return 0;
  // Called only so that the owned masks are built before they are read.
  HoldingsOf(player);
  return owned_[static_cast<std::size_t>(player)];
}

void GameRules::SetPlayerSeat(int player, Seat* seat) {
  if (player >= 0 && player < kMaxPlayers) playerSeats_[static_cast<std::size_t>(player)] = seat;
}

Seat& GameRules::SeatOf(int player) {
  // A seat set through SetPlayerSeat comes first; otherwise a person, or an index that names no
  // player, gets the person seat in use, and a computer player gets the shared seat of its level.
  if (player >= 0 && player < kMaxPlayers && playerSeats_[static_cast<std::size_t>(player)]) {
    return *playerSeats_[static_cast<std::size_t>(player)];
  }
  const Player* p = PlayerAt(player);
  if (p == nullptr || !p->CPU) return *personSeatInUse_;
  return computers_.For(p->Level);
}

void GameRules::AddListener(GameListener& listener, EventMask mask) {
  listeners_.emplace_back(&listener, mask);
  wanted_ |= mask;
}

void GameRules::RemoveListener(GameListener& listener) {
  std::erase_if(listeners_, [&listener](const auto& l) { return l.first == &listener; });
  // The wanted mask is rebuilt from the listeners that remain, since one of them may still want a
  // type the removed one also followed.
  wanted_ = 0;
  for (const auto& l : listeners_) wanted_ |= l.second;
}

void GameRules::Emit(const GameEvent& event) {
  // The combined mask lets events that no listener follows skip the loop entirely.
  if (!Wanted(event.Type)) return;
  const EventMask type = MaskOf(event.Type);
  // By index: a listener may add another while it is told.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    if ((listeners_[i].second & type) != 0) listeners_[i].first->OnGameEvent(event);
  }
}

GameEvent GameRules::EventFor(EventType type, int player) const {
  GameEvent event;
  event.Type = type;
  event.Player = player;
  return event;
}

void GameRules::Pay(GameEvent& event, int player, std::int64_t money, std::int64_t loan) {
  Player* p = PlayerAt(player);
  if (p == nullptr) return;
  MarkUnsettled(player);
  const std::int32_t moneyBefore = p->Money;
  const std::int32_t loanBefore = p->Loan;
  p->Money = SatAdd(p->Money, money);
  p->Loan = SatAdd(p->Loan, loan);
  if (player < kMaxPlayers) {
    BalanceChange& change = event.Changes[static_cast<std::size_t>(player)];
    change.Money += std::int64_t{p->Money} - moneyBefore;
    change.Loan += std::int64_t{p->Loan} - loanBefore;
  }
}

const IniFile& GameRules::Database() {
  const std::string path = settings_.AppDir + "database.dat";
  // The database file is reopened only when the application folder has changed since it was last
  // read.
  if (!database_ || database_->Path() != path) database_ = std::make_unique<IniFile>(path);
  return *database_;
}

void GameRules::SetUpPlaceholderGame() {
  // The placeholder has two players with no money and fresh grounds, and hasGame_ false marks that
  // no real game is on; the walk and refresh flags are left as they are.
  GameState placeholder;
  placeholder.Players.resize(2);
  ClearMoney(placeholder, 2);
  placeholder.Grounds = FreshGrounds(Database());
  placeholder.ComputerTurns = state_.ComputerTurns;
  state_ = std::move(placeholder);
  hasGame_ = false;
  unsettled_ = kEverybody;
  holdingsKnown_ = false;
  ++gameSerial_;
  NewTurn();
}

namespace {

GameState DefaultGame(int playerCount, GroundList grounds) {
  GameState game;
  // Any count other than 3 gives two players, and the second of them is always a computer player.
  game.Players.resize(playerCount == 3 ? 3u : 2u);
  for (Player& p : game.Players) {
    p.Name = "Mr. Gambler";
    p.Money = 5000000;
    p.Color = kBlue;
    p.Salary = 300000;
    p.CurrentPosition = 1;
    p.Jail = 0;
    p.Loan = 0;
    p.CPU = false;
    p.Playing = true;
  }
  game.Players[1].Name = "Bart Broker";
  game.Players[1].Color = kYellow;
  game.Players[1].CPU = true;
  game.Grounds = std::move(grounds);
  game.CurrentPlayer = 0;
  game.StepsLeft = 0;
  game.CasinoCounter = 1;
  return game;
}

}  // namespace

void GameRules::InstallGame(GameState game) {
  // The computer's turn count belongs to the session, not to one game.
  game.ComputerTurns = state_.ComputerTurns;
  // An extra turn earned in the game that is gone is not the new game's.
  game.ExtraTurn = false;
  state_ = std::move(game);
  hasGame_ = true;
  // Everything cached for the old game is dropped: all players are unsettled, the holdings are
  // stale, an end test is due and no walk is in progress.
  unsettled_ = kEverybody;
  holdingsKnown_ = false;
  endTestDue_ = true;
  walking_ = false;
  refreshOn_ = true;
  ++gameSerial_;
  NewTurn();
}

void GameRules::NewGame(int playerCount) { BeginDefaultGame(playerCount, true); }

void GameRules::BeginDefaultGame(int playerCount, bool playable) {
  InstallGame(DefaultGame(playerCount, FreshGrounds(Database())));
  rollAllowed_ = playable;
  // A game that is not playable is announced as Automatic and has its actions turned off, while a
  // playable one leaves actionsAllowed_ as it was.
  if (!playable) actionsAllowed_ = false;
  GameEvent event = EventFor(EventType::GameStarted, state_.CurrentPlayer);
  event.Automatic = !playable;
  Emit(event);
}

void GameRules::StopMove() {
  // The roll that started the move is void, and with it any extra turn it earned.
  if (walking_ || state_.StepsLeft > 0) state_.ExtraTurn = false;
  walking_ = false;
  state_.StepsLeft = 0;
}

void GameRules::StartNewGame(const NewGameChoice& choice) {
  // Any move in progress is stopped first, which voids its extra turn.
  StopMove();
  GameState game = DefaultGame(choice.PlayerCount, FreshGrounds(Database()));
  // choice.Seats must hold an entry for each of the two or three players.
  for (std::size_t i = 0; i < game.Players.size(); ++i) {
    Player& p = game.Players[i];
    p.Name = choice.Seats[i].Name;
    p.Money = choice.Seats[i].Money;
    p.CPU = choice.Seats[i].CPU;
    p.Level = choice.Seats[i].Level;
  }
  // A third player is red; the other colours come from DefaultGame.
  if (game.Players.size() == 3) game.Players[2].Color = kRed;
  game.RoundLimit = choice.Rounds;
  InstallGame(std::move(game));
  rollAllowed_ = true;
  actionsAllowed_ = true;
  Emit(EventFor(EventType::GameStarted, state_.CurrentPlayer));
}

void GameRules::LoadGame(GameState game) {
  StopMove();
  InstallGame(std::move(game));
  GameEvent event = EventFor(EventType::GameLoaded, state_.CurrentPlayer);
  // A saved game with StepsLeft 0 is between moves and can be played at once.
  if (state_.StepsLeft == 0) {
    rollAllowed_ = true;
    actionsAllowed_ = true;
  } else {
    // The saved move goes on: the board is in the middle of a walk, so Roll and the actions
    // stay off until it ends, as after a roll.
    event.Die1 = state_.Die1;
    event.Die2 = state_.Die2;
    event.DiceLayout = random_.Random(3);
    rollAllowed_ = false;
    actionsAllowed_ = false;
    walking_ = true;
  }
  Emit(event);
}

}  // namespace quillbury
