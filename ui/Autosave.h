#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/GameState.h"

namespace quillbury::ui {

// The folder of the interrupted games: "quillbury" in $XDG_STATE_HOME when that is an absolute
// path, else in ~/.local/state.
QString AutosaveFolder();

// Keeps the game on the board in a file of the state folder, written after every completed move
// and money action, so that a crash, a kill or a power cut loses at most the move under way.
// Each running copy of the program holds a file of its own through a lock beside it; a file
// whose lock nobody holds is a game that was interrupted.
class Autosave {
 public:
  struct Interrupted {
    QString Path;
    QDateTime When;  // its last write
  };

  // Takes the first file of folder that no copy holds and no interrupted game fills, making the
  // folder when needed. Ready() is false when none could be had, with the reason in Problem().
  explicit Autosave(const QString& folder);
  // Waits for the write under way and for one asked for; the file stays, as after a crash.
  ~Autosave();
  Autosave(const Autosave&) = delete;
  Autosave& operator=(const Autosave&) = delete;

  bool Ready() const { return own_ != nullptr; }
  const QString& Problem() const { return problem_; }
  const QString& Path() const { return path_; }

  // The interrupted games of the folder, newest first; each is held by this copy until it is
  // adopted or discarded, so that no other copy offers it meanwhile.
  std::vector<Interrupted> TakeInterrupted();
  // The interrupted game's file becomes this copy's, in place of the one it took.
  void Adopt(const Interrupted& game);
  // Deletes the interrupted game's file and lets it go.
  void Discard(const Interrupted& game);
  // Renames a damaged one beside itself, so that it is offered no more but not lost; the new
  // path, or empty when it could not be renamed (it is then left in place).
  QString MoveAside(const Interrupted& game);
  // Lets the interrupted games still held go, untouched.
  void LetGo() { held_.clear(); }

  // Writes game to the file off the caller's thread (the atomic write waits for the disk); a
  // game asked for while one is being written replaces any older one still waiting.
  void Write(const GameState& game);
  // Removes the file once the write under way has ended; a game still waiting is dropped.
  void Remove();
  // Removes the file and lets it go: the program closes normally. Later writes are ignored.
  void Finish();
  // Why writing failed, once per run of failures; empty when nothing new failed.
  std::string TakeFailure();

 private:
  void Work();
  // The lock of the file at path, or nullptr when another copy holds it.
  static std::unique_ptr<QLockFile> Lock(const QString& path);
  // The file of slot k (1, 2, ...).
  QString SlotPath(int k) const;

  QString folder_;
  QString path_;
  QString problem_;
  std::unique_ptr<QLockFile> own_;
  std::map<QString, std::unique_ptr<QLockFile>> held_;  // interrupted games offered now

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<GameState> waiting_;
  bool writing_ = false;
  bool stop_ = false;
  bool failing_ = false;
  std::string failure_;  // not yet taken
  std::thread worker_;
};

}  // namespace quillbury::ui
