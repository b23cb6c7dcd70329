#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/GameEvent.h"
#include "core/GameState.h"
#include "core/MoneyAction.h"
#include "localisation/Messages.h"

namespace quillbury {

// What happens to a session around a game that is no rule of it: players joining, pauses, the
// host going.
enum class SessionNoticeType {
  Changed,       // the line under the board, or what this screen's player may do, changed
  PlayerJoined,  // Text: the name the player gave
  Told,          // a message about another player's move, shown without waiting: Player, Text
  Ended,         // the session is over for this screen; Why says how
  Refused,       // wrong invite codes from the address in Text, Count so far
  Chat,          // a chat line from Player (-1: the host's screen, which plays no seat): Text
  ChatRefused,   // this screen's chat line was not sent; Why says why
  Seated,        // this screen's player plays the seat Player, named Text
};

struct SessionNotice {
  SessionNoticeType Type = SessionNoticeType::Changed;
  int Player = -1;
  std::string Text;
  int Count = 0;
  MessageId Why = MessageId::NetHostLeft;
};

class SessionListener {
 public:
  virtual ~SessionListener() = default;
  virtual void OnSessionNotice(const SessionNotice& notice) = 0;
};

// The line under the board: whom the game waits for, the invite, the host's pause.
struct SessionLine {
  std::optional<MessageId> Text;  // none: no line
  std::array<std::string, 2> Args;
  int StandInFor = -1;  // the player this screen may let the computer play for, or -1
  bool operator==(const SessionLine&) const = default;
};

// The session around the rules of this screen: the players at other computers of a hosted game.
class GameSession {
 public:
  virtual ~GameSession() = default;
  virtual SessionLine Line() const = 0;
  // The computer plays the player's seat until he is back.
  virtual void LetComputerPlay(int player) = 0;
  // A window outside the game's flow is open on this screen: the others wait too.
  virtual void SetPaused(bool paused) = 0;
  // Tells the player on turn at another computer that he may roll; called between ticks.
  virtual void Poll() = 0;
  virtual void SetSessionListener(SessionListener* listener) = 0;
  // The rules wait out the pace of a computer's message: nothing else of the game runs now.
  virtual bool Pacing() const { return false; }
  // A chat line from this screen's player to every screen; a refusal comes as a notice.
  virtual void Chat(const std::string& /*text*/) {}
};

// The game on a screen: the window, its board, panels, log, chart and sounds follow whichever
// game this is, and never ask whether its rules run here (a game at one screen, or hosted for
// players elsewhere) or at another computer (a joined game).
class PlayedGame {
 public:
  virtual ~PlayedGame() = default;

  // The game as this screen shows it; a finished game stays until the next one begins.
  virtual const GameState& State() const = 0;
  // The game shown is over and waits for the next.
  virtual bool Finished() const = 0;
  // The listener is told the events in mask, after the state shows them.
  virtual void AddListener(GameListener& listener, EventMask mask = kEveryEvent) = 0;
  virtual void RemoveListener(GameListener& listener) = 0;
  virtual void SetSessionListener(SessionListener* listener) = 0;

  // --- what this screen's player may do now ---
  virtual bool MayRoll() const = 0;
  virtual bool MayAct() const = 0;
  // --- the requests; each does nothing when not allowed. Questions (a money action's numbers,
  // buy, bribe) are asked back through this screen's seat and dialogs.
  virtual void Roll() = 0;
  virtual void Act(MoneyAction action) = 0;

  // --- the work the window's timers drive; a game whose rules run elsewhere has none ---
  virtual bool Walking() const { return false; }
  virtual void StepWalk() {}
  virtual bool Settling() const { return false; }
  virtual void Settle() {}
  virtual bool ComputersPlay() const { return false; }
  virtual void ComputerTick() {}

  // --- the session ---
  virtual SessionLine Line() const { return {}; }
  virtual void LetComputerPlay(int /*player*/) {}
  virtual void SetPaused(bool /*paused*/) {}
  virtual void Poll() {}
  // The players at other computers can be talked to.
  virtual bool Chats() const { return false; }
  virtual void Chat(const std::string& /*text*/) {}
  // The game to save, when there is one.
  virtual std::optional<GameState> GameToSave() const = 0;
  // True when the game lives at this screen, so that replacing it here loses it; a joined game
  // is its host's to keep.
  virtual bool KeptHere() const = 0;
};

// Keeps a finished game on screen until the next playable one begins: told every event before
// the screen's other listeners are.
class FinishedGame {
 public:
  void Follow(const GameEvent& event, const GameState& game) {
    if (event.Type == EventType::GameWon || event.Type == EventType::NobodyWon) {
      final_ = game;
      finished_ = true;
    } else if (event.Type == EventType::GameLoaded ||
               (event.Type == EventType::GameStarted && !event.Automatic)) {
      finished_ = false;
    }
  }
  bool Finished() const { return finished_; }
  const GameState& Or(const GameState& live) const { return finished_ ? final_ : live; }
  static constexpr EventMask kFollows = MaskOf(EventType::GameWon) | MaskOf(EventType::NobodyWon) |
                                        MaskOf(EventType::GameLoaded) |
                                        MaskOf(EventType::GameStarted);

 private:
  GameState final_;
  bool finished_ = false;
};

}  // namespace quillbury
