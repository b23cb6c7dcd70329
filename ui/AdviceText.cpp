/*
 * Holds the English texts of the odds, hints and review together with their names in the language
 * files, looks them up by key and fills in their arguments. It also turns chances, decisions and
 * review lines into text. Advice is the base that every other function here builds on.
 * DecisionText reads an answer or a list of money actions through ActionText, GroundName and
 * StandingOn. ReviewTable lays the review out in aligned columns under a wrapped heading. Numbers
 * are written with "," for decimals, through Decimal.
 */
#include "ui/AdviceText.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/GameRoutines.h"
#include "ui/DialogText.h"

namespace quillbury::ui {
namespace {

// Name is the key in section "Odds" of a language file; English is the text used when the file has
// none.
struct Entry {
  AdviceKey Key;
  const char* Name;
  const char* English;
};

// In the order of AdviceKey.
constexpr std::array kTexts = {
    Entry{AdviceKey::OddsMenu, "OddsMenu", "Odds (on/off)"},
    Entry{AdviceKey::HintMenu, "HintMenu", "Hint"},
    Entry{AdviceKey::ReviewMenu, "ReviewMenu", "Review decisions"},
    Entry{AdviceKey::OddsInPanel, "OddsInPanel", "win %1 % ± %2"},
    Entry{AdviceKey::OddsToolTip, "OddsToolTip",
          "%1's chance to win if everyone plays on as the Strong computer would (a computer "
          "player by his own level): %2 % ± %3, one standard error, from %4 games played on from "
          "here. %5 % of them reached the round limit or 1,000 rolls and were decided by the "
          "highest total."},
    Entry{AdviceKey::OddsWaiting, "OddsWaiting", "win ..."},
    Entry{AdviceKey::OddsDecided, "OddsDecided", "win %1 %"},
    Entry{AdviceKey::HintTitle, "HintTitle", "Hint for %1"},
    Entry{AdviceKey::HintThinking, "HintThinking", "Thinking about %1's choices..."},
    Entry{AdviceKey::HintPlan, "HintPlan", "The Strong computer would: %1."},
    Entry{AdviceKey::HintChoice, "HintChoice", "%1: %2 % ± %3 to win"},
    Entry{AdviceKey::HintButton, "HintButton", "Hint"},
    Entry{AdviceKey::HintMovedOn, "HintMovedOn",
          "The game moved on before the hint was ready. Ask again when it is your turn."},
    Entry{AdviceKey::NotYourTurn, "NotYourTurn",
          "A hint is for a person at this screen, before he rolls or while a question to buy "
          "or bribe is open."},
    Entry{AdviceKey::NotAllowed, "NotAllowed",
          "The host of this game has not allowed hints and the review of decisions."},
    Entry{AdviceKey::ReviewTitle, "ReviewTitle", "Review of decisions"},
    Entry{AdviceKey::ReviewSave, "ReviewSave", "Save as text..."},
    Entry{AdviceKey::ReviewSaveFailed, "ReviewSaveFailed", "The review could not be saved to %1."},
    Entry{AdviceKey::ReviewNothing, "ReviewNothing",
          "No decision of a person at this screen yet in this game."},
    Entry{AdviceKey::ReviewHeading, "ReviewHeading",
          "Chance to win after each decision and after the best alternative the Strong computer "
          "finds, in %. Marked (!): a decision that cost more than 3 points."},
    Entry{AdviceKey::ReviewColumns, "ReviewColumns",
          "No.|Player|Decision|Chance|Best alternative|Chance|Cost"},
    Entry{AdviceKey::ReviewPending, "ReviewPending", "being evaluated..."},
    Entry{AdviceKey::ReviewMarked, "ReviewMarked", "(the same)"},
    Entry{AdviceKey::Roll, "Roll", "roll"},
    Entry{AdviceKey::Loan, "Loan", "borrow $ %1"},
    Entry{AdviceKey::Repay, "Repay", "pay back $ %1"},
    Entry{AdviceKey::BuyCompany, "BuyCompany", "buy %1 from its owner"},
    Entry{AdviceKey::Build, "Build", "build to level %2 on %1"},
    Entry{AdviceKey::SellCompany, "SellCompany", "sell %1"},
    Entry{AdviceKey::SellBuilding, "SellBuilding", "sell %2 building levels on %1"},
    Entry{AdviceKey::Buy, "Buy", "buy %1"},
    Entry{AdviceKey::DontBuy, "DontBuy", "do not buy %1"},
    Entry{AdviceKey::Bribe, "Bribe", "bribe the judge"},
    Entry{AdviceKey::DontBribe, "DontBribe", "do not bribe the judge"},
    Entry{AdviceKey::AllowHints, "AllowHints", "Allow hints and the review of decisions"},
};

// Entry i must carry key i, because Advice indexes kTexts by the key's number. A new key needs its
// entry at the same place in the list.
constexpr bool InKeyOrder() {
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    if (static_cast<std::size_t>(kTexts[i].Key) != i) return false;
  }
  return true;
}
static_assert(InKeyOrder(), "Advice looks texts up by their number");

// A number with "," for decimals, as the game writes money.
QString Decimal(double value, int decimals) {
  // For example, 42.37 with one decimal gives "42,4".
  return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A company by its number on the board (1..28), as the player types it, and its name.
QString GroundName(const GameState& position, std::int32_t number) {
  // A number off the board is shown bare; otherwise 5 gives "5" followed by the name of
  // Grounds[4].
  if (number < 1 || number > static_cast<std::int32_t>(position.Grounds.size())) {
    return QString::number(number);
  }
  return QStringLiteral("%1 %2").arg(number).arg(
      QString::fromStdString(position.Grounds[static_cast<std::size_t>(number - 1)].Name));
}

QString ActionText(const IniFile* file, const PlannedAction& action, const GameState& position) {
  // A number the action does not carry reads as 0.
  const auto number = [&action](std::size_t i) {
    return i < action.Numbers.size() ? action.Numbers[i] : 0;
  };
  switch (action.Action) {
    case MoneyAction::Loan:
      return Advice(file, AdviceKey::Loan, {QString::fromStdString(MoneyText(number(0)))});
    case MoneyAction::PayBack:
      return Advice(file, AdviceKey::Repay, {QString::fromStdString(MoneyText(number(0)))});
    case MoneyAction::BuyCompany:
      return Advice(file, AdviceKey::BuyCompany, {GroundName(position, number(0))});
    case MoneyAction::Build:
      return Advice(file, AdviceKey::Build,
                    {GroundName(position, number(0)), QString::number(number(1))});
    case MoneyAction::SellCompany:
      return Advice(file, AdviceKey::SellCompany, {GroundName(position, number(0))});
    case MoneyAction::SellBuilding:
      return Advice(file, AdviceKey::SellBuilding,
                    {GroundName(position, number(0)), QString::number(number(1))});
  }
  // Reached only by a value outside the MoneyAction enumerators, which gives an empty text.
  return {};
}

// The ground the player on turn stands on, for the buy question.
QString StandingOn(const GameState& position) {
  // Empty when there is no player on turn or his square is not a ground. g counts from zero, so +1
  // gives the board number.
  if (position.CurrentPlayer < 0 || position.CurrentPlayer >= position.PlayerCount()) return {};
  const std::int32_t square =
      position.Players[static_cast<std::size_t>(position.CurrentPlayer)].CurrentPosition;
  for (std::size_t g = 0; g < position.Grounds.size(); ++g) {
    if (position.Grounds[g].Square == square) {
      return GroundName(position, static_cast<std::int32_t>(g) + 1);
    }
  }
  return {};
}

}  // namespace

// %1 to %9 stand for args[0] to args[8], each replaced in one pass. A placeholder with no argument
// stays in the text, and a "%" not followed by a digit is copied as it is. Example: "win %1 % ±
// %2" with {"42", "1"} gives "win 42 % ± 1".
QString Advice(const IniFile* file, AdviceKey key, std::initializer_list<QString> args) {
  const Entry& entry = kTexts[static_cast<std::size_t>(key)];
  QString text =
      DialogText(file, "Odds", entry.Name, QString::fromUtf8(entry.English));
  // Replaced in one pass, so that an argument holding "%2" is never read again.
  QString out;
  out.reserve(text.size() + 32);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] >= QLatin1Char('1') &&
        text[i + 1] <= QLatin1Char('9')) {
      const auto n = static_cast<std::size_t>(text[i + 1].unicode() - '1');
      if (n < args.size()) {
        out += *(args.begin() + n);
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// In the order of kTexts, which is the order of AdviceKey.
std::vector<std::pair<const char*, const char*>> AllAdvice() {
  std::vector<std::pair<const char*, const char*>> all;
  for (const Entry& e : kTexts) all.emplace_back(e.Name, e.English);
  return all;
}

// An error of 0.004 is 0.4 points, so both texts get one decimal; an error of 0.02 is 2 points, so
// both are whole numbers.
PercentText Percent(double chance, double error) {
  const double points = error * 100.0;
  const int decimals = points >= 1.0 ? 0 : 1;
  return {Decimal(chance * 100.0, decimals), Decimal(points, decimals)};
}

// An answered question is read as its answer. A decision with no question lists its money actions
// in order, separated by ", ", and always ends with the roll text.
QString DecisionText(const IniFile* file, const Decision& decision, const GameState& position) {
  switch (decision.At) {
    case OpenQuestion::Kind::Buy:
      return Advice(file, decision.Yes ? AdviceKey::Buy : AdviceKey::DontBuy,
                    {StandingOn(position)});
    case OpenQuestion::Kind::Bribe:
      return Advice(file, decision.Yes ? AdviceKey::Bribe : AdviceKey::DontBribe);
    case OpenQuestion::Kind::None:
      break;
  }
  QStringList steps;
  for (const PlannedAction& action : decision.Actions) {
    steps << ActionText(file, action, position);
  }
  steps << Advice(file, AdviceKey::Roll);
  return steps.join(QStringLiteral(", "));
}

// The column row is padded to seven cells, so a translation with fewer columns still indexes
// safely. marked runs parallel to rows, with false for the column row. A decision still being
// evaluated shows the pending text in the best-alternative column. A decision equal to the best
// shows the marked text and blanks.
QString ReviewTable(const IniFile* file, const std::vector<ReviewLine>& lines) {
  if (lines.empty()) return Advice(file, AdviceKey::ReviewNothing);
  std::vector<QStringList> rows;
  rows.push_back(Advice(file, AdviceKey::ReviewColumns).split(QLatin1Char('|')));
  while (rows[0].size() < 7) rows[0] << QString();
  std::vector<bool> marked(1, false);
  for (const ReviewLine& line : lines) {
    QStringList row{QString::number(line.Number), line.Player, line.Made};
    if (!line.Rated) {
      row << QString() << Advice(file, AdviceKey::ReviewPending) << QString() << QString();
      marked.push_back(false);
    } else {
      const ReviewedDecision& r = *line.Rated;
      const bool same = r.Best == r.Made;
      row << Decimal(r.ChanceMade * 100.0, 1)
          << (same ? Advice(file, AdviceKey::ReviewMarked) : line.Best)
          << (same ? QString() : Decimal(r.ChanceBest * 100.0, 1))
          << (same ? QString() : Decimal(r.CostPoints(), 1));
      marked.push_back(r.CostPoints() > kCostlyPoints);
    }
    rows.push_back(row);
  }
  // Each column is as wide as its widest cell; only the first seven cells of the column row count.
  std::array<qsizetype, 7> width{};
  for (const QStringList& row : rows) {
    for (std::size_t c = 0; c < width.size(); ++c) {
      width[c] = std::max(width[c], row[static_cast<qsizetype>(c)].size());
    }
  }
  // The heading is wrapped: the table's window does not wrap its lines.
  QString out;
  qsizetype line = 0;
  // Words are added to a line while it stays within 80 characters. A word longer than that stands
  // on a line of its own.
  for (const QString& word : Advice(file, AdviceKey::ReviewHeading).split(QLatin1Char(' '))) {
    if (line > 0 && line + 1 + word.size() > 80) {
      out += QLatin1Char('\n');
      line = 0;
    } else if (line > 0) {
      out += QLatin1Char(' ');
      ++line;
    }
    out += word;
    line += word.size();
  }
  out += QStringLiteral("\n\n");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A row that is not marked gets two spaces instead, so the columns of all rows stay aligned.
    QString text = marked[r] ? QStringLiteral("! ") : QStringLiteral("  ");
    for (std::size_t c = 0; c < width.size(); ++c) {
      const QString& cell = rows[r][static_cast<qsizetype>(c)];
      // Numbers right, words left.
      const bool number = c == 0 || c == 3 || c == 5 || c == 6;
      text += number ? cell.rightJustified(width[c]) : cell.leftJustified(width[c]);
      text += QStringLiteral("  ");
    }
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    out += text + QLatin1Char('\n');
  }
  return out;
}

}  // namespace quillbury::ui
