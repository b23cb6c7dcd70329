#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/Odds.h"
#include "ui/RolloutPool.h"

namespace quillbury::ui {

// The rollouts of one position, as the engine plays them; tests put their own in.
using RolloutFunction = std::function<OddsTally(const GameState& position, std::uint64_t first,
                                                int count, OpenQuestion question,
                                                const std::atomic<bool>* cancel)>;

// Each player's chance to win from the position on the board, refined in the background. Its
// rollouts go to the pool in small batches, so that the first estimate comes quickly; batches are
// added in the order of their rollouts, so every screen that plays the same position shows the
// same numbers. A new position cancels the work for the old one, whose late results are dropped.
class OddsEstimator : public QObject {
  Q_OBJECT

 public:
  OddsEstimator(RolloutPool& pool, RolloutFunction rollouts, QObject* parent = nullptr);
  ~OddsEstimator() override;

  // Estimates the odds of position with question open in it from now on; the same position
  // again goes on with the work under way.
  void Estimate(const GameState& position, OpenQuestion question = {});
  // No position: the work stops and nothing more is told.
  void Stop();
  // The latest estimate for the position of Estimate(), if any came yet.
  const std::optional<Odds>& Latest() const { return latest_; }
  // Rollouts still being played for the position.
  bool Busy() const { return active_ && !settled_; }

  // Rollouts are sent out in batches of these sizes; the first ones are small and go first.
  static int BatchSize(int batch);
  static constexpr int kUrgentRollouts = 128;
  // A position that never settles (it always does: a chance's error falls below half a point by
  // ten thousand rollouts) is given up after so many.
  static constexpr std::int64_t kMostRollouts = 20000;

 signals:
  // A better estimate for the current position.
  void Estimated(const quillbury::Odds& odds);

 private:
  // Sends batches until enough are under way.
  void Feed();
  void Take(std::uint64_t generation, int batch, const OddsTally& tally);

  RolloutPool& pool_;
  RolloutFunction rollouts_;
  std::uint64_t generation_ = 0;
  bool active_ = false;
  bool settled_ = false;
  GameState position_;
  OpenQuestion question_;
  int nextBatch_ = 0;          // the next batch to send out
  std::uint64_t nextFirst_ = 0;  // its first rollout
  int added_ = 0;              // batches added to tally_, all those before it
  std::map<int, OddsTally> waiting_;  // batches that came before an earlier one
  OddsTally tally_;
  std::optional<Odds> latest_;
  std::map<int, RolloutPool::Ticket> tickets_;  // the batches under way
  std::shared_ptr<Courier> courier_;
};

}  // namespace quillbury::ui
