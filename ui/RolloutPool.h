#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

namespace quillbury::ui {

// Carries a worker's result to an object on the window's thread as a queued call, and drops it
// once that object has closed the courier (it is about to go). Shared by the object and its work.
class Courier {
 public:
  explicit Courier(QObject* target) : target_(target) {}
  // From any thread.
  void Deliver(std::function<void()> call);
  // From the target's thread, before it is destroyed.
  void Close();

 private:
  std::mutex mutex_;
  QObject* target_;
};

// Worker threads for the rollouts behind the odds, the hints and the review. They run at the
// lowest priority Linux honours (the idle scheduling class, else nice 19), so play never waits
// for them, and there is one fewer of them than the machine has cores (at least one). Posting
// work never waits for a worker: results go back through the work's own queued call.
class RolloutPool {
 public:
  // What a job is for, most pressing last: a job of a more pressing kind that finds every worker
  // busy stops one running a less pressing job, which starts again later.
  enum class Urgency { Refine, Review, Hint, FirstEstimate };

  // The work runs on a worker; stop is set when it should return early. It returns true when it
  // ran to its end (and delivered what it made), false when it was stopped.
  using Work = std::function<bool(const std::atomic<bool>& stop)>;

  // Cancels the job it was given for: a job not yet started never runs, a running one is told to
  // stop. Safe from any thread.
  class Ticket {
   public:
    Ticket() = default;
    void Cancel();

   private:
    friend class RolloutPool;
    struct State {
      std::atomic<bool> Stop{false};
      std::atomic<bool> Dropped{false};
      bool Preempted = false;  // under the pool's lock
    };
    explicit Ticket(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
  };

  // workers: 0 takes one fewer than the cores this process may run on, at least one.
  explicit RolloutPool(int workers = 0);
  // Stops every job and ends the workers; each returns within one rollout.
  ~RolloutPool();
  RolloutPool(const RolloutPool&) = delete;
  RolloutPool& operator=(const RolloutPool&) = delete;

  Ticket Post(Urgency urgency, Work work);
  int Workers() const { return static_cast<int>(threads_.size()); }
  // The cores this process may run on.
  static int Cores();

 private:
  struct Job {
    Urgency What = Urgency::Refine;
    Work Run;
    std::shared_ptr<Ticket::State> State;
  };
  void Serve();
  // Under the lock: the next job, most pressing first, then oldest.
  bool TakeNext(Job& job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<Job*> running_;  // under the lock: the job each busy worker runs
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quillbury::ui
