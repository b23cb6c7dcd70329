/*
 * Keeps a copy of what the StatusView last showed: six values, a name and a colour per panel, the
 * turn caption, the loan tip and the two control states. Each setter compares the new value with
 * that copy and calls the view only when they differ. Forget and SetTurnText clear parts of the
 * copy, so the next Show redraws them.
 */
#include "core/StatusPresenter.h"

#include <algorithm>

#include "core/GameRoutines.h"
#include "core/GameRules.h"

namespace quillbury {
namespace {

constexpr const char* kCpuSuffix = "  [CPU]";
// The strong computer is told apart as the New Game dialog names it.
constexpr const char* kStrongCpuSuffix = "  [CPU (Strong)]";
// Panel value slots in the order they are written.
constexpr PanelField kSlotFields[6] = {PanelField::Buildings, PanelField::Salary,
                                       PanelField::Lots,      PanelField::Loans,
                                       PanelField::Cash,      PanelField::Total};

// Compares shown with head followed by tail without building the joined string.
bool EqualsJoined(const std::string& shown, const std::string& head, const char* tail) {
  const std::size_t tailLength = std::char_traits<char>::length(tail);
  return shown.size() == head.size() + tailLength && shown.compare(0, head.size(), head) == 0 &&
         shown.compare(head.size(), tailLength, tail) == 0;
}

}  // namespace

// Splits at the first %1 only: "%1's turn" gives an empty head and the tail "'s turn". Clearing
// captionKnown_ makes the next Show redraw the caption.
void StatusPresenter::SetTurnText(const std::string& pattern) {
  const std::size_t at = pattern.find("%1");
  if (at == std::string::npos) return;
  turnHead_ = pattern.substr(0, at);
  turnTail_ = pattern.substr(at + 2);
  captionKnown_ = false;
}

// The unset markers (tip -1, empty optionals, Known false) differ from anything Show compares them
// with, so every field is written again.
void StatusPresenter::Forget() {
  shown_ = {};
  captionKnown_ = false;
  shownCaption_.clear();
  shownTip_ = -1;
  rollShown_.reset();
  actionsShown_.reset();
}

// Until the panel is Known, the text is always written. An empty value writes an empty string,
// which blanks the slot. kSlotFields maps each slot to its field, so ShowPlayer's slot numbers
// must follow that order.
void StatusPresenter::SetPanelValue(int panel, int slot, std::optional<std::int32_t> value) {
  ShownPanel& shown = shown_[static_cast<std::size_t>(panel)];
  auto& current = shown.Values[static_cast<std::size_t>(slot)];
  if (shown.Known && current == value) return;
  current = value;
  view_.SetPanelText(panel, kSlotFields[slot], value ? MoneyText(*value) : std::string());
}

void StatusPresenter::ShowPlayer(int panel, const Player& player, std::int64_t lots,
                                 std::int64_t buildings) {
  // Summed in 64 bits so that four 32-bit amounts cannot overflow before Saturate is applied for
  // the panel.
  const std::int64_t total = std::int64_t{player.Money} + lots + buildings - player.Loan;
  SetPanelValue(panel, 0, Saturate(buildings));
  SetPanelValue(panel, 1, player.Salary);
  SetPanelValue(panel, 2, Saturate(lots));
  SetPanelValue(panel, 3, player.Loan);
  SetPanelValue(panel, 4, player.Money);
  SetPanelValue(panel, 5, Saturate(total));
  ShownPanel& shown = shown_[static_cast<std::size_t>(panel)];
  const char* suffix = !player.CPU                             ? ""
                       : player.Level == ComputerLevel::Strong ? kStrongCpuSuffix
                                                               : kCpuSuffix;
  // A strong computer gets its own suffix and any other computer level the plain one. The name is
  // rewritten when the panel is new or when the name plus suffix differs.
  const bool same = EqualsJoined(shown.Name, player.Name, suffix);
  if (!shown.Known || !same) {
    shown.Name = player.Name + suffix;
    view_.SetPanelText(panel, PanelField::Name, shown.Name);
  }
  shown.Known = true;
}

void StatusPresenter::ClearPanel(int panel) {
  for (int slot = 0; slot < 6; ++slot) SetPanelValue(panel, slot, std::nullopt);
  ShownPanel& shown = shown_[static_cast<std::size_t>(panel)];
  if (!shown.Known || !shown.Name.empty()) {
    shown.Name.clear();
    view_.SetPanelText(panel, PanelField::Name, shown.Name);
  }
  shown.Known = true;
}

void StatusPresenter::Show(const GameState& game, const Controls& controls) {
  const int count = game.PlayerCount();
  // One player shows one panel, two show two and three show three, but four or more show only two;
  // the rest are cleared.
  const int shownPlayers = std::min(count, count == 3 ? 3 : 2);
  Worth holdings[kMaxPlayers];
  HoldingsOfAll(game, holdings, shownPlayers);
  for (int p = 0; p < shownPlayers; ++p) {
    ShowPlayer(p, game.Players[static_cast<std::size_t>(p)], holdings[p].Lots,
               holdings[p].Buildings);
  }
  for (int p = shownPlayers; p < kMaxPlayers; ++p) ClearPanel(p);

  const Player* current = game.CurrentPlayer >= 0 && game.CurrentPlayer < count
                              ? &game.Players[static_cast<std::size_t>(game.CurrentPlayer)]
                              : nullptr;
  const std::string emptyName;
  const std::string& name = current != nullptr ? current->Name : emptyName;
  // Compared piece by piece as head, name and tail. With no current player the name is empty, and
  // the caption must then be empty too.
  const bool captionSame =
      name.empty() ? shownCaption_.empty()
                   : shownCaption_.size() == turnHead_.size() + name.size() + turnTail_.size() &&
                         shownCaption_.compare(0, turnHead_.size(), turnHead_) == 0 &&
                         shownCaption_.compare(turnHead_.size(), name.size(), name) == 0 &&
                         shownCaption_.compare(turnHead_.size() + name.size(), turnTail_.size(),
                                               turnTail_) == 0;
  if (!captionKnown_ || !captionSame) {
    shownCaption_ = name.empty() ? std::string() : turnHead_ + name + turnTail_;
    captionKnown_ = true;
    view_.SetTurnCaption(shownCaption_);
  }
  const int tip = current != nullptr && current->Loan > 0 ? 1 : 0;
  if (tip != shownTip_) {
    shownTip_ = tip;
    view_.SetTip(tip ? kLoanTipText : "");
  }

  for (int panel = 0; panel < kMaxPlayers; ++panel) {
    // The first two panels always take the normal colour; the others are greyed unless exactly
    // three players are in the game.
    const std::int32_t colour = panel < 2 || count == 3 ? kPanelColour : kGreyPanelColour;
    ShownPanel& shown = shown_[static_cast<std::size_t>(panel)];
    if (shown.Colour != colour) {
      shown.Colour = colour;
      view_.DrawStatusPanel(panel, colour);
    }
  }
  ShowControls(controls);
}

void StatusPresenter::ShowControls(const Controls& controls) {
  // An empty optional never equals a bool, so the first call, and the first after Forget, always
  // writes both controls.
  if (rollShown_ != controls.RollEnabled) {
    rollShown_ = controls.RollEnabled;
    view_.SetRollEnabled(controls.RollEnabled);
  }
  if (actionsShown_ != controls.ActionsEnabled) {
    actionsShown_ = controls.ActionsEnabled;
    view_.SetActionsEnabled(controls.ActionsEnabled);
  }
}

}  // namespace quillbury
