/*
 * Carries out the money actions a player picks between moves: taking and repaying a loan,
 * building, selling buildings or a whole company, and buying another player's company. Each action
 * asks the current player's seat for a number through ChooseNumber and uses TurnGone to check that
 * the turn survived the question. It then re-reads the player and ground and refuses through
 * Refuse or a message when the rules or the 32-bit money limits forbid the action. Otherwise it
 * moves money with Pay and ownership with ChangeHolding, then tells listeners with one Emit; sales
 * are handed to SellCompanyOf and SellBuildingsOf.
 */
#include "core/GameRules.h"
#include "localisation/Messages.h"

namespace quillbury {
namespace {

// Ground number 1..28 as given, as an index; empty for anything else.
std::optional<std::int32_t> GroundIndexFrom(const NumberAnswer& answer) {
  // An answer of 1 becomes index 0 and kGroundCount becomes kGroundCount - 1; a non-number, 0 or
  // anything past the board gives no index, which every caller treats as a quiet stop.
  if (!answer.IsNumber() || answer.Value < 1 || answer.Value > kGroundCount) return std::nullopt;
  return answer.Value - 1;
}

}  // namespace

// The refusal goes to the seat that decides for that player, with the state and the ground index,
// or -1 when no ground is involved.
void GameRules::Refuse(Refusal why, std::int32_t player, std::int32_t ground) {
  SeatOf(player).Refused(why, state_, player, ground);
}

// Each action asks the current player's seat, then acts on whoever still holds the turn: a
// question may let the refresh, the computer or a new game run, and then the action stops.

void GameRules::Act(MoneyAction action) {
  switch (action) {
    case MoneyAction::Build:
      return Build();
    case MoneyAction::BuyCompany:
      return BuyGroundFromPlayer();
    case MoneyAction::Loan:
      return TakeLoan();
    case MoneyAction::PayBack:
      return RepayLoan();
    case MoneyAction::SellCompany:
      return SellCompany();
    case MoneyAction::SellBuilding:
      return SellBuilding();
  }
}

void GameRules::TakeLoan() {
  const std::int32_t cur = state_.CurrentPlayer;
  const Hold hold = Take();
  const NumberAnswer amount =
      SeatOf(cur).ChooseNumber(NumberQuestion::LoanAmount, state_, cur, std::nullopt);
  // A cancelled answer, a non-number or a number below 1 ends the action without any message.
  if (TurnGone(hold) || !amount.IsNumber() || amount.Value < 1) return;
  Player* player = PlayerAt(cur);
  if (player == nullptr) return;
  // LoanRoom is the most this action lends: a MaxLoan of 4.800.000 with a loan of 1.000.000 leaves
  // 3.800.000, so asking for 4.000.000 shows the limit and changes nothing.
  if (amount.Value > LoanRoom(state_, cur)) {
    // The old sentence stays first; the limit follows on a line of its own.
    Say([&] {
      return "You can't loan that much money!\n" + MessageText(settings_.LanguageFile,
                                                               MessageId::LoanLimit,
                                                               {MoneyText(LoanRoom(state_, cur))});
    });
    return;
  }
  GameEvent event = EventFor(EventType::LoanTaken, cur);
  event.Amount = amount.Value;
  // A loan raises cash and debt by the same amount in one Pay, so the event's change for the
  // player shows both.
  Pay(event, cur, amount.Value, amount.Value);
  Emit(event);
}

void GameRules::RepayLoan() {
  const std::int32_t cur = state_.CurrentPlayer;
  const Player* player = PlayerAt(cur);
  if (player == nullptr) return;
  // A player without a loan gets a plain message and the seat is never asked.
  if (player->Loan == 0) {
    dialogs_.ShowMessage("You havn't loan any money!");
    return;
  }
  // The prompt is pre-filled with the whole loan only when the cash covers it; otherwise the seat
  // gets no suggestion.
  const std::optional<std::int32_t> suggested =
      player->Money >= player->Loan ? std::optional<std::int32_t>(player->Loan) : std::nullopt;
  const Hold hold = Take();
  const NumberAnswer amount =
      SeatOf(cur).ChooseNumber(NumberQuestion::RepayAmount, state_, cur, suggested);
  if (TurnGone(hold) || !amount.IsNumber() || amount.Value < 1) return;
  // The player is looked up again because the question may have run other moves or replaced the
  // game.
  player = PlayerAt(cur);
  if (player == nullptr) return;
  if (!CanAfford(player->Money, amount.Value)) return Refuse(Refusal::CannotAfford, cur, -1);
  // An answer above the debt is cut to the loan: with a loan of 100.000, an answer of 150.000
  // repays 100.000.
  const std::int32_t pay = std::min(amount.Value, player->Loan);
  if (pay < 0) return;
  GameEvent event = EventFor(EventType::LoanRepaid, cur);
  event.Amount = pay;
  Pay(event, cur, -std::int64_t{pay}, -std::int64_t{pay});
  Emit(event);
}

void GameRules::BuyGroundFromPlayer() {
  const std::int32_t cur = state_.CurrentPlayer;
  const Hold hold = Take();
  const NumberAnswer number =
      SeatOf(cur).ChooseNumber(NumberQuestion::GroundToBuy, state_, cur, std::nullopt);
  if (TurnGone(hold)) return;
  const auto i = GroundIndexFrom(number);
  Player* player = PlayerAt(cur);
  if (!i || player == nullptr) return;
  Ground& ground = state_.Grounds[static_cast<std::size_t>(*i)];
  // Only a company held by another player whom ValidPlayer accepts can be bought; an unowned
  // company or one of the player's own is refused.
  if (ground.Owner < 0 || ground.Owner == cur || !ValidPlayer(ground.Owner)) {
    return Refuse(Refusal::NoOtherOwner, cur, *i);
  }
  const std::int32_t seller = ground.Owner;
  const Player& owner = state_.Players[static_cast<std::size_t>(seller)];
  // The seller gets 150% of price plus building value, and the buyer pays that plus 30% counted in
  // whole hundreds: price 200.000 and buildings 100.000 give base 300.000, received 450.000 and
  // paid 450.000 + 4.500 x 30 = 585.000.
  const std::int64_t base = std::int64_t{ground.Price} + BuildingValue(state_, *i);
  const std::int64_t received = base + base / 2;
  const std::int64_t paid = received + (received / 100) * 30;
  // The sums are worked in 64 bits and refused before any money moves if they, or the two
  // resulting balances, would leave 32 bits.
  if (!FitsInt32(paid) || !FitsInt32(received)) return Refuse(Refusal::MoneyLimit, cur, *i);
  if (!CanAfford(player->Money, static_cast<std::int32_t>(paid))) {
    return Refuse(Refusal::CannotAfford, cur, *i);
  }
  if (!FitsInt32(std::int64_t{player->Money} - paid) ||
      !FitsInt32(std::int64_t{owner.Money} + received)) {
    return Refuse(Refusal::MoneyLimit, cur, *i);
  }
  GameEvent event = EventFor(EventType::BoughtFromPlayer, cur);
  event.Other = seller;
  event.Ground = *i;
  event.Amount = static_cast<std::int32_t>(paid);
  event.Received = static_cast<std::int32_t>(received);
  // Both payments go into the same event, so its Changes show the buyer's loss and the seller's
  // gain; the buildings keep their level under the new owner.
  Pay(event, cur, -paid);
  Pay(event, seller, received);
  ChangeHolding(*i, cur, ground.House);
  Emit(event);
}

void GameRules::Build() {
  const std::int32_t cur = state_.CurrentPlayer;
  const Hold hold = Take();
  const NumberAnswer groundNumber =
      SeatOf(cur).ChooseNumber(NumberQuestion::GroundToBuild, state_, cur, std::nullopt);
  // A cancelled ground prompt ends the action quietly.
  if (TurnGone(hold) || groundNumber.Given == NumberAnswer::Kind::None) return;
  // A company that cannot be built on is refused before the level is asked for.
  const auto i = GroundIndexFrom(groundNumber);
  if (!i) return;
  if (state_.Grounds[static_cast<std::size_t>(*i)].Owner != cur) {
    return Refuse(Refusal::NotYours, cur, *i);
  }
  const NumberAnswer house =
      SeatOf(cur).ChooseNumber(NumberQuestion::BuildingLevel, state_, cur, std::nullopt);
  if (TurnGone(hold) || house.Given == NumberAnswer::Kind::None) return;
  if (!house.IsNumber() || house.Value < 1) return;
  // Answers 1 to 4 pick levels 0 to 3 and anything above 4 picks the top level 3; an answer of 2
  // builds level 1.
  const std::int32_t level = house.Value > 4 ? 3 : house.Value - 1;
  Player* player = PlayerAt(cur);
  Ground& ground = state_.Grounds[static_cast<std::size_t>(*i)];
  if (player == nullptr) return;
  // The level's answer may have waited while the company changed hands.
  if (ground.Owner != cur) return Refuse(Refusal::NotYours, cur, *i);
  // Asking for a lower level gives a negative cost: the player is paid the difference.
  const std::int64_t cost =
      std::int64_t{ground.Houses[static_cast<std::size_t>(level)].Rent} - BuildingValue(state_, *i);
  // The cost is the new level's rent less the present building value: going from a level with rent
  // 100.000 to one with 300.000 costs 200.000.
  if (!FitsInt32(cost)) return Refuse(Refusal::MoneyLimit, cur, *i);
  if (!CanAfford(player->Money, static_cast<std::int32_t>(cost))) {
    // A shortfall here is shown directly as a message rather than through the seat's Refused.
    dialogs_.ShowMessage("You didn't have enought money!");
    return;
  }
  if (!FitsInt32(std::int64_t{player->Money} - cost)) return Refuse(Refusal::MoneyLimit, cur, *i);
  GameEvent event = EventFor(EventType::Built, cur);
  event.Ground = *i;
  event.Level = level;
  event.Amount = static_cast<std::int32_t>(cost);
  Pay(event, cur, -cost);
  // The owner stays the same while the level changes, and ChangeHolding keeps the cached worth in
  // step.
  ChangeHolding(*i, cur, level);
  Emit(event);
}

void GameRules::SellCompany() {
  const std::int32_t cur = state_.CurrentPlayer;
  const Hold hold = Take();
  const NumberAnswer number =
      SeatOf(cur).ChooseNumber(NumberQuestion::CompanyToSell, state_, cur, std::nullopt);
  if (TurnGone(hold)) return;
  const auto i = GroundIndexFrom(number);
  const Player* player = PlayerAt(cur);
  if (!i || player == nullptr) return;
  const Ground& ground = state_.Grounds[static_cast<std::size_t>(*i)];
  if (ground.Owner != cur) return Refuse(Refusal::NotYours, cur, *i);
  // The sale is refused when the cash plus the ground's price and building value would leave 32
  // bits.
  const std::int64_t money = std::int64_t{player->Money} + ground.Price + BuildingValue(state_, *i);
  if (!FitsInt32(money)) return Refuse(Refusal::MoneyLimit, cur, *i);
  SellCompanyOf(cur, *i, false);
}

void GameRules::SellBuilding() {
  const std::int32_t cur = state_.CurrentPlayer;
  const Hold hold = Take();
  const NumberAnswer groundNumber =
      SeatOf(cur).ChooseNumber(NumberQuestion::GroundToSellFrom, state_, cur, std::nullopt);
  if (TurnGone(hold) || groundNumber.Given == NumberAnswer::Kind::None) return;
  // A company with nothing of the player's to sell is refused before the count is asked for.
  const auto i = GroundIndexFrom(groundNumber);
  if (!i) return;
  {
    const Ground& asked = state_.Grounds[static_cast<std::size_t>(*i)];
    if (asked.Owner != cur) return Refuse(Refusal::NotYours, cur, *i);
    if (asked.House < 0) return Refuse(Refusal::NoSuchBuildings, cur, *i);
  }
  const NumberAnswer count =
      SeatOf(cur).ChooseNumber(NumberQuestion::BuildingsToSell, state_, cur, std::nullopt);
  if (TurnGone(hold) || count.Given == NumberAnswer::Kind::None) return;
  // Only counts 1 to 4 are taken; anything else ends quietly.
  if (!count.IsNumber() || count.Value < 1 || count.Value > 4) return;
  const Ground& ground = state_.Grounds[static_cast<std::size_t>(*i)];
  // The count becomes k = count - 1, which may not exceed the current House: with House 2, counts
  // 1 to 3 pass and 4 is refused.
  const std::int32_t k = count.Value - 1;
  // Checked again because the company may have changed hands while the count was being asked.
  if (ground.Owner != cur) return Refuse(Refusal::NotYours, cur, *i);
  if (ground.House < 0 || k > ground.House) return Refuse(Refusal::NoSuchBuildings, cur, *i);
  SellBuildingsOf(cur, *i, k, false);
}

}  // namespace quillbury
