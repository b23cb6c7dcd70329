#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/NamedRow.h"

namespace quillbury {

// The six money actions a player may take between moves, in the toolbar's order.
enum class MoneyAction { Build, BuyCompany, Loan, PayBack, SellCompany, SellBuilding };

inline constexpr int kMoneyActionCount = 6;

// Everything that names a money action: one row per action, in the enum's order.
struct MoneyActionInfo {
  MoneyAction Action;
  const char* Name;         // on the network: "loan", "build", ...
  const char* Caption;      // the toolbar's English caption
  const char* LanguageKey;  // the caption's key in the language file's [Toolbar] section
  int Icon;                 // the toolbar picture, icon-NN
};

inline constexpr std::array<MoneyActionInfo, kMoneyActionCount> kMoneyActions = {{
    {MoneyAction::Build, "build", "Build house", "BuyHouse", 4},
    {MoneyAction::BuyCompany, "buy-company", "Buy company", "BuyAnotherPlayerGround", 5},
    {MoneyAction::Loan, "loan", "Loan money", "LoanMoney", 2},
    {MoneyAction::PayBack, "repay", "Pay back loan money", "PayBack", 3},
    {MoneyAction::SellCompany, "sell-company", "Sell company", "SellCompany", 13},
    {MoneyAction::SellBuilding, "sell-building", "Sell building", "SellBuilding", 14},
}};

inline const MoneyActionInfo& InfoOf(MoneyAction action) {
  return kMoneyActions[static_cast<std::size_t>(action)];
}

// The action a network name stands for; nothing for a name that is none.
inline std::optional<MoneyAction> MoneyActionNamed(std::string_view name) {
  const MoneyActionInfo* row = RowNamed(kMoneyActions, &MoneyActionInfo::Name, name);
  return row != nullptr ? std::optional(row->Action) : std::nullopt;
}

}  // namespace quillbury
