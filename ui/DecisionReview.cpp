/*
 * Records each decision with its own copy of the position and posts a review of it to the rollout
 * pool at review urgency. The finished job hands its rating to the courier, whose delivery stores
 * it in the entry and emits Changed. Each job carries its entry's index and the generation it was
 * posted in; Clear raises the generation, so ratings from jobs posted before it are dropped.
 */
#include "ui/DecisionReview.h"

namespace quillbury::ui {

DecisionReview::DecisionReview(RolloutPool& pool, ReviewFunction review, QObject* parent)
    : QObject(parent),
      pool_(pool),
      review_(std::move(review)),
      courier_(std::make_shared<Courier>(this)) {}

DecisionReview::~DecisionReview() {
  courier_->Close();
  // Nothing is told: whoever listens may be going too.
  for (Entry& e : entries_) e.Work.Cancel();
}

void DecisionReview::Clear() {
  for (Entry& e : entries_) e.Work.Cancel();
  entries_.clear();
  ++generation_;
  emit Changed();
}

void DecisionReview::Record(int player, const GameState& before, OpenQuestion question,
                            const Decision& made) {
  // Past kMostDecisions, or with a player outside the position's seats, the decision is dropped
  // without a signal.
  if (entries_.size() >= kMostDecisions || player < 0 || player >= before.PlayerCount()) return;
  Entry entry;
  entry.Player = player;
  entry.Name = before.Players[static_cast<std::size_t>(player)].Name;
  entry.Before = before;
  entry.Question = question;
  entry.Made = made;
  // The entry's position once pushed below; the job finds its entry by this index.
  const std::size_t index = entries_.size();
  entry.Work = pool_.Post(
      RolloutPool::Urgency::Review,
      [review = review_, before, question, made, index, generation = generation_,
       courier = courier_, this](const std::atomic<bool>& stop) {
        const ReviewedDecision rated = review(before, question, made, kRollouts, &stop);
        // A stopped review hands nothing to the courier and returns false.
        if (stop) return false;
        courier->Deliver([this, generation, index, rated] {
          // Posted at generation 0 as index 3, then Clear makes it 1: the rating is dropped even
          // if a new entry 3 exists by then.
          if (generation != generation_ || index >= entries_.size()) return;
          entries_[index].Rating = rated;
          emit Changed();
        });
        return true;
      });
  entries_.push_back(std::move(entry));
  emit Changed();
}

std::size_t DecisionReview::Rated() const {
  std::size_t n = 0;
  for (const Entry& e : entries_) n += e.Rating.has_value() ? 1 : 0;
  return n;
}

std::vector<ReviewLine> DecisionReview::Lines(const IniFile* file) const {
  std::vector<ReviewLine> lines;
  lines.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    ReviewLine line;
    line.Number = static_cast<int>(i) + 1;
    line.Player = QString::fromStdString(e.Name);
    line.Made = DecisionText(file, e.Made, e.Before);
    line.Rated = e.Rating;
    if (e.Rating) line.Best = DecisionText(file, e.Rating->Best, e.Before);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace quillbury::ui
