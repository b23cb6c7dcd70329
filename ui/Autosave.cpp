/*
 * Keeps one slot file of the autosave folder locked for this copy and writes game states to it on
 * a worker thread. The constructor makes the folder, checks that it can be written, locks the
 * first free slot of 32 and only then starts Work; without a slot no thread runs and Write does
 * nothing. Write leaves the newest game in waiting_ and wakes Work, which writes it outside the
 * mutex while writing_ is set. Adopt, Remove and Finish wait on idle_ for that flag to clear
 * before they touch the file. TakeInterrupted locks files left by other copies into held_ until
 * each is adopted, discarded, moved aside or let go.
 */
#include "ui/Autosave.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "persistence/GameFile.h"

namespace quillbury::ui {
namespace {

// More copies of the program than anybody runs at once, interrupted games included.
constexpr int kSlots = 32;

// The XDG rule: folders of the state home are the user's alone.
bool MakeFolder(const QString& path) {
  // Parents are made first, by recursion; reaching a path that is its own parent (the root) ends
  // it with failure rather than looping.
  if (QFileInfo(path).isDir()) return true;
  const QString parent = QFileInfo(path).absolutePath();
  if (parent == path || !MakeFolder(parent)) return false;
  // EEXIST with a folder in place means another process made it meanwhile, which still counts as
  // success; the umask can narrow the 0700 mode further.
  return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 ||
         (errno == EEXIST && QFileInfo(path).isDir());
}

}  // namespace

QString AutosaveFolder() {
  const QString state = qEnvironmentVariable("XDG_STATE_HOME");
  const QString base =
      QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
  return QDir::cleanPath(base + QStringLiteral("/quillbury"));
}

Autosave::Autosave(const QString& folder) : folder_(QDir::cleanPath(folder)) {
  if (!MakeFolder(folder_)) {
    problem_ = QStringLiteral("cannot make the folder %1").arg(folder_);
    return;
  }
  // As the save does: a folder without any write permission is refused even to the superuser.
  const QFileInfo info(folder_);
  constexpr QFile::Permissions kAnyWrite =
      QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (!info.isWritable() || (info.permissions() & kAnyWrite) == 0) {
    problem_ = QStringLiteral("the folder %1 is not writable").arg(folder_);
    return;
  }
  // The loop ends at the first slot locked, so a copy takes the lowest free number.
  for (int k = 1; k <= kSlots && own_ == nullptr; ++k) {
    const QString path = SlotPath(k);
    // A file there is an interrupted game, or the game of a copy that holds it.
    if (QFileInfo::exists(path)) continue;
    std::unique_ptr<QLockFile> lock = Lock(path);
    // Checked again once locked: a file that appeared between the first check and the lock is left
    // alone as an interrupted game.
    if (lock == nullptr || QFileInfo::exists(path)) continue;
    own_ = std::move(lock);
    path_ = path;
  }
  if (own_ == nullptr) {
    problem_ = QStringLiteral("every file in %1 is in use").arg(folder_);
    return;
  }
  // The worker starts only once a slot is owned; the destructor joins it only if it was started.
  worker_ = std::thread(&Autosave::Work, this);
}

Autosave::~Autosave() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // stop_ is set under the mutex before waking, so Work cannot miss it between its check and its
  // wait.
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

QString Autosave::SlotPath(int k) const {
  // Slot 1 is folder/autosave.qbgame and slot 3 is folder/autosave-3.qbgame.
  return folder_ + (k == 1 ? QStringLiteral("/autosave.qbgame")
                           : QStringLiteral("/autosave-%1.qbgame").arg(k));
}

std::unique_ptr<QLockFile> Autosave::Lock(const QString& path) {
  auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
  // Held for as long as the program runs: only a dead holder makes a lock stale, never its age.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

std::vector<Autosave::Interrupted> Autosave::TakeInterrupted() {
  std::vector<Interrupted> found;
  for (int k = 1; k <= kSlots; ++k) {
    const QString path = SlotPath(k);
    // This copy's own file is never offered to itself.
    if (path == path_ || !QFileInfo(path).isFile()) continue;
    std::unique_ptr<QLockFile> lock = Lock(path);
    // Checked again after locking, since the copy that held it may have removed the file before
    // letting go, as Finish does.
    if (lock == nullptr || !QFileInfo(path).isFile()) continue;
    found.push_back({path, QFileInfo(path).lastModified()});
    held_[path] = std::move(lock);
  }
  // Newest first; files with the same time keep their slot order.
  std::stable_sort(found.begin(), found.end(),
                   [](const Interrupted& a, const Interrupted& b) { return a.When > b.When; });
  return found;
}

void Autosave::Adopt(const Interrupted& game) {
  const auto held = held_.find(game.Path);
  if (held == held_.end()) return;
  {
    std::unique_lock lock(mutex_);
    waiting_.reset();
    // Waiting for the write under way keeps it from creating the file being given up again after
    // its removal.
    idle_.wait(lock, [this] { return !writing_; });
    // The file given up must not be left behind as an interrupted game.
    if (!path_.isEmpty()) QFile::remove(path_);
    path_ = game.Path;
  }
  // Assigning drops the lock on the slot given up.
  own_ = std::move(held->second);
  held_.erase(held);
}

void Autosave::Discard(const Interrupted& game) {
  const auto held = held_.find(game.Path);
  if (held == held_.end()) return;
  // The file goes before its lock, so no other copy finds it unlocked in between.
  QFile::remove(game.Path);
  held_.erase(held);
}

QString Autosave::MoveAside(const Interrupted& game) {
  const auto held = held_.find(game.Path);
  if (held == held_.end()) return {};
  // For autosave-2.qbgame the new name is autosave-2-damaged-<time of last write>.qbgame, then
  // with -2, -3 added, up to 100 tries; the new name matches no slot, so it is offered no more.
  const QString stem = folder_ + QLatin1Char('/') + QFileInfo(game.Path).completeBaseName() +
                       QStringLiteral("-damaged-") +
                       game.When.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString moved;
  for (int n = 1; n <= 100 && moved.isEmpty(); ++n) {
    const QString to =
        stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".qbgame");
    if (!QFileInfo::exists(to) && QFile::rename(game.Path, to)) moved = to;
  }
  // The lock is let go whether or not the rename worked.
  held_.erase(held);
  return moved;
}

void Autosave::Write(const GameState& game) {
  // Ignored when no slot is owned, as after Finish or a failed start.
  if (own_ == nullptr) return;
  {
    const std::lock_guard lock(mutex_);
    waiting_ = game;
  }
  wake_.notify_one();
}

void Autosave::Remove() {
  std::unique_lock lock(mutex_);
  waiting_.reset();
  idle_.wait(lock, [this] { return !writing_; });
  // Removed only after the write under way ends, which would otherwise create the file again.
  if (!path_.isEmpty()) QFile::remove(path_);
}

void Autosave::Finish() {
  // The file is removed while its lock is still held, so no other copy sees it as interrupted
  // meanwhile.
  Remove();
  own_.reset();
  held_.clear();
  const std::lock_guard lock(mutex_);
  // path_ is cleared under the mutex, since Work reads it there.
  path_.clear();
}

std::string Autosave::TakeFailure() {
  const std::lock_guard lock(mutex_);
  return std::exchange(failure_, std::string());
}

// Holds the mutex except while writing. A failure is reported only when the last write succeeded:
// for fail, fail, succeed, fail, failure_ is set on the first and the fourth.
void Autosave::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || waiting_.has_value(); });
    // Ends only when stopped with nothing waiting, so a game still waiting at stop is written
    // first.
    if (!waiting_) return;
    const GameState game = std::move(*waiting_);
    waiting_.reset();
    // The path is copied under the mutex, so a change of path_ during the write does not affect
    // it.
    const std::string path = QFile::encodeName(path_).toStdString();
    writing_ = true;
    lock.unlock();
    std::string error;
    const bool written = WriteGameFile(game, path, &error);
    lock.lock();
    writing_ = false;
    if (written) {
      failing_ = false;
    } else if (!failing_) {
      failing_ = true;
      failure_ = error;
    }
    idle_.notify_all();
  }
}

}  // namespace quillbury::ui
