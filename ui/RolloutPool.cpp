/*
 * Runs posted rollout jobs on low-priority worker threads that share one locked queue and a list
 * of the jobs being run. Post queues a job and, when every worker is busy, tells the least
 * pressing running job to give way. Serve takes the most pressing queued job, runs it without the
 * lock, and puts a job that gave way back at the queue's front. A Ticket's shared State carries
 * the stop and cancel flags between the poster and the worker.
 */
#include "ui/RolloutPool.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QMetaObject>
#include <QObject>
#include <algorithm>

namespace quillbury::ui {
namespace {

// Ordinary thread priorities mean nothing to Linux's scheduler; the idle class and nice do.
void LowestPriority() {
  sched_param none{};
  // SCHED_IDLE takes a static priority of zero; when the call is refused, the thread's nice value
  // is raised to 19 instead.
  if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) == 0) return;
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

}  // namespace

void Courier::Deliver(std::function<void()> call) {
  // The lock is held across the call, so Close cannot clear the target between the check and the
  // posting; once closed, calls are dropped.
  const std::lock_guard lock(mutex_);
  if (target_ != nullptr) QMetaObject::invokeMethod(target_, std::move(call), Qt::QueuedConnection);
}

void Courier::Close() {
  const std::lock_guard lock(mutex_);
  target_ = nullptr;
}

void RolloutPool::Ticket::Cancel() {
  if (state_ == nullptr) return;
  state_->Dropped = true;
  state_->Stop = true;
}

int RolloutPool::Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  // hardware_concurrency may return 0, hence the floor of one.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

RolloutPool::RolloutPool(int workers) {
  const int count = workers > 0 ? workers : std::max(1, Cores() - 1);
  threads_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Serve(); });
}

RolloutPool::~RolloutPool() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
    // Queued jobs are stopped and dropped without running; running ones get Stop and are joined
    // below.
    for (Job& job : queue_) job.State->Stop = true;
    for (Job* job : running_) job->State->Stop = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

RolloutPool::Ticket RolloutPool::Post(Urgency urgency, Work work) {
  auto state = std::make_shared<Ticket::State>();
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back({urgency, std::move(work), state});
    // Every worker busy: the least pressing job gives way, unless it is as pressing.
    if (running_.size() >= threads_.size() && !running_.empty()) {
      Job* least = *std::min_element(running_.begin(), running_.end(), [](Job* a, Job* b) {
        return a->What < b->What;
      });
      // Only a strictly less pressing job gives way, and one already marked is not marked again.
      if (least->What < urgency && !least->State->Preempted) {
        least->State->Preempted = true;
        least->State->Stop = true;
      }
    }
  }
  wake_.notify_one();
  return Ticket(std::move(state));
}

bool RolloutPool::TakeNext(Job& job) {
  std::erase_if(queue_, [](const Job& j) { return j.State->Dropped.load(); });
  if (queue_.empty()) return false;
  auto next = queue_.begin();
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    // Strictly greater keeps the earliest of equal urgency, so a job put back at the front goes
    // before newer ones of its kind.
    if (it->What > next->What) next = it;
  }
  job = std::move(*next);
  queue_.erase(next);
  return true;
}

void RolloutPool::Serve() {
  LowestPriority();
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return ending_ || TakeNext(job); });
      if (ending_) return;
      // The pointer stays valid because it is erased under the lock before job leaves scope.
      running_.push_back(&job);
    }
    const bool done = job.Run(job.State->Stop);
    const std::lock_guard lock(mutex_);
    std::erase(running_, &job);
    // A job that gave way starts again from its beginning; a cancelled one is gone.
    if (!done && job.State->Preempted && !job.State->Dropped && !ending_) {
      job.State->Preempted = false;
      job.State->Stop = false;
      queue_.push_front(std::move(job));
      wake_.notify_one();
    }
  }
}

}  // namespace quillbury::ui
