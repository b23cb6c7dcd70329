#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/Odds.h"

namespace quillbury {
class IniFile;
}

namespace quillbury::ui {

// The texts of the odds, the hints and the review, in section "Odds" of the language files.
enum class AdviceKey {
  OddsMenu,
  HintMenu,
  ReviewMenu,
  OddsInPanel,
  OddsToolTip,
  OddsWaiting,
  OddsDecided,
  HintTitle,
  HintThinking,
  HintPlan,
  HintChoice,
  HintButton,
  HintMovedOn,
  NotYourTurn,
  NotAllowed,
  ReviewTitle,
  ReviewSave,
  ReviewSaveFailed,
  ReviewNothing,
  ReviewHeading,
  ReviewColumns,
  ReviewPending,
  ReviewMarked,
  Roll,
  Loan,
  Repay,
  BuyCompany,
  Build,
  SellCompany,
  SellBuilding,
  Buy,
  DontBuy,
  Bribe,
  DontBribe,
  AllowHints,
};

// The text in the language of file (English when null or missing), "%1".. replaced by args.
QString Advice(const IniFile* file, AdviceKey key, std::initializer_list<QString> args = {});
// Every key with its English text, for the language files' check.
std::vector<std::pair<const char*, const char*>> AllAdvice();

// A chance with its standard error in points, as the game writes numbers ("," for decimals):
// whole points while the error is a point or more, else one decimal.
struct PercentText {
  QString Chance;
  QString Error;
};
PercentText Percent(double chance, double error);

// What the player would do, in words: the money actions in order and the roll, or the answer.
QString DecisionText(const IniFile* file, const Decision& decision, const GameState& position);

// The review's table: one line per decision (pending ones said so), costly ones marked.
struct ReviewLine {
  int Number = 0;
  QString Player;
  QString Made;
  QString Best;                        // empty while it is being evaluated
  std::optional<ReviewedDecision> Rated;
};
QString ReviewTable(const IniFile* file, const std::vector<ReviewLine>& lines);
// Decisions that cost more than this many points are marked.
inline constexpr double kCostlyPoints = 3.0;

}  // namespace quillbury::ui
