#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Odds.h"
#include "ui/AdviceText.h"
#include "ui/RolloutPool.h"

namespace quillbury::ui {

using ReviewFunction =
    std::function<ReviewedDecision(const GameState& before, OpenQuestion question,
                                   const Decision& made, int rollouts,
                                   const std::atomic<bool>* cancel)>;

// The decisions the persons at this screen made, each rated in the background as soon as it is
// made, with a bounded number of rollouts, so that the review is ready when asked.
class DecisionReview : public QObject {
  Q_OBJECT

 public:
  DecisionReview(RolloutPool& pool, ReviewFunction review, QObject* parent = nullptr);
  ~DecisionReview() override;

  // Rollouts per alternative of one decision.
  static constexpr int kRollouts = 300;
  // A longer session keeps its first decisions; the positions would otherwise pile up.
  static constexpr std::size_t kMostDecisions = 5000;

  // The decision made by player from position before, where question was open.
  void Record(int player, const GameState& before, OpenQuestion question, const Decision& made);
  // A new game, a load or a joined game starts a new review.
  void Clear();
  std::size_t Size() const { return entries_.size(); }
  std::size_t Rated() const;
  // The table's lines, in the language of file.
  std::vector<ReviewLine> Lines(const IniFile* file) const;

 signals:
  // A decision was recorded or rated.
  void Changed();

 private:
  struct Entry {
    int Player = -1;
    std::string Name;
    GameState Before;
    OpenQuestion Question;
    Decision Made;
    std::optional<ReviewedDecision> Rating;
    RolloutPool::Ticket Work;
  };
  RolloutPool& pool_;
  ReviewFunction review_;
  std::vector<Entry> entries_;
  std::uint64_t generation_ = 0;
  std::shared_ptr<Courier> courier_;
};

}  // namespace quillbury::ui
