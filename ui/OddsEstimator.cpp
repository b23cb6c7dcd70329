/*
 * Estimates win odds by sending a position's rollouts to the pool in numbered batches and summing
 * their tallies in batch order. Estimate resets the state and calls Feed, which posts batches
 * until enough are outstanding; each job hands its tally back through the courier to Take. Take
 * adds every batch next in line, publishes the new odds, and either refills through Feed or, once
 * settled, cancels the rest. Stop raises generation_, so late tallies are dropped.
 */
#include "ui/OddsEstimator.h"

namespace quillbury::ui {

OddsEstimator::OddsEstimator(RolloutPool& pool, RolloutFunction rollouts, QObject* parent)
    : QObject(parent),
      pool_(pool),
      rollouts_(std::move(rollouts)),
      courier_(std::make_shared<Courier>(this)) {}

OddsEstimator::~OddsEstimator() {
  // Posted jobs keep their own share of the courier, which is closed before the tickets are
  // cancelled.
  courier_->Close();
  Stop();
}

int OddsEstimator::BatchSize(int batch) {
  // About 10 ms each at first on one core, then about 100 ms.
  return batch < 4 ? 8 : batch < 8 ? 24 : 64;
}

void OddsEstimator::Stop() {
  for (auto& [batch, ticket] : tickets_) ticket.Cancel();
  tickets_.clear();
  waiting_.clear();
  ++generation_;
  active_ = false;
  settled_ = false;
  latest_.reset();
}

void OddsEstimator::Estimate(const GameState& position, OpenQuestion question) {
  if (active_ && position == position_ && question.What == question_.What &&
      question.Ground == question_.Ground) {
    return;
  }
  Stop();
  active_ = true;
  position_ = position;
  question_ = question;
  nextBatch_ = 0;
  nextFirst_ = 0;
  added_ = 0;
  tally_ = {};
  // A decided game needs no rollouts.
  const Odds now = OddsOf(position_, tally_);
  if (now.Settled()) {
    settled_ = true;
    latest_ = now;
    emit Estimated(now);
    return;
  }
  Feed();
}

void OddsEstimator::Feed() {
  // Enough batches under way to keep every worker busy while results travel back.
  const int underWay = pool_.Workers() * 2 + 1;
  while (nextBatch_ - added_ < underWay &&
         static_cast<std::int64_t>(nextFirst_) < kMostRollouts) {
    const int batch = nextBatch_++;
    const int count = BatchSize(batch);
    const std::uint64_t first = nextFirst_;
    nextFirst_ += static_cast<std::uint64_t>(count);
    const auto urgency = first < static_cast<std::uint64_t>(kUrgentRollouts)
                             ? RolloutPool::Urgency::FirstEstimate
                             : RolloutPool::Urgency::Refine;
    tickets_[batch] = pool_.Post(
        urgency, [rollouts = rollouts_, position = position_, question = question_, first, count,
                  batch, generation = generation_,
                  courier = courier_, this](const std::atomic<bool>& stop) {
          const OddsTally tally = rollouts(position, first, count, question, &stop);
          if (stop) return false;
          courier->Deliver([this, generation, batch, tally] { Take(generation, batch, tally); });
          return true;
        });
  }
}

void OddsEstimator::Take(std::uint64_t generation, int batch, const OddsTally& tally) {
  // A batch of an older position is never shown.
  if (generation != generation_ || !active_) return;
  tickets_.erase(batch);
  waiting_[batch] = tally;
  bool grew = false;
  // Only batches next in line are added: if 0 and 2 have come, 2 waits until 1 arrives, then both
  // go in and added_ becomes 3.
  for (auto next = waiting_.find(added_); next != waiting_.end(); next = waiting_.find(added_)) {
    tally_.Add(next->second);
    waiting_.erase(next);
    ++added_;
    grew = true;
  }
  if (!grew) return;
  latest_ = OddsOf(position_, tally_);
  if (latest_->Settled() || tally_.Rollouts >= kMostRollouts) {
    settled_ = true;
    for (auto& [b, ticket] : tickets_) ticket.Cancel();
    tickets_.clear();
    waiting_.clear();
  } else {
    Feed();
  }
  emit Estimated(*latest_);
}

}  // namespace quillbury::ui
