#pragma once

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>

#include "core/Board.h"
#include "core/GameEvent.h"
#include "core/GameState.h"
#include "localisation/Messages.h"
#include "ui/Artwork.h"
#include "ui/WindowScale.h"

namespace quillbury {
class IniFile;
}

namespace quillbury::ui {

// The board: the squares with each company's owner frame and buildings, the ground numbers, the
// tokens, the dice and the companies' tooltips. It draws the game it is pointed at and follows
// that game's events; it has no timers and asks nothing, so any hand-made game can be shown.
// Its top left lies at the window's (0, 40), under the menu and the toolbar; it fills the window
// below them and lays the board out at the window's scale.
class BoardView : public QWidget {
  Q_OBJECT

 public:
  static constexpr QPoint kOrigin{0, 40};

  // drawPictures false leaves the pictures to the first SetScale, which saves drawing them
  // twice when the view is laid out at once.
  BoardView(Artwork& art, QWidget* parent, bool drawPictures = true);

  // Lays the board out by scale (from the default layout's board to this view) in a view of
  // size area; with drawPictures false only places and sizes change, and the pictures wait for
  // a later call that draws them at their new size.
  void SetScale(const WindowScale& scale, QSize area, bool drawPictures = true);
  const WindowScale& Scale() const { return scale_; }

  // The game drawn; it must outlive the view or be replaced. Null draws nothing.
  void SetGame(const GameState* game) { game_ = game; }
  const GameState* Game() const { return game_; }
  // The texts of tooltips and accessible names (null: English).
  void SetLanguage(const IniFile* language) { language_ = language; }

  // The board before any game: every square framed, no owners.
  void ShowEmpty();
  // Every company, token and accessible text from the game; the dice stay on the table only for
  // a move that goes on (a loaded game saved during a walk).
  void DrawWholeGame(bool moveGoesOn = false, int diceLayout = 0);
  // Follows one event of the drawn game (the game already shows its outcome).
  void Follow(const GameEvent& event);
  // The caption over the board after a finished game; empty hides it.
  void ShowCaption(const QString& text);
  // Reads the accessible texts again (the language changed).
  void Describe();

  void ShowDice(int firstFace, int secondFace);
  void PlaceDice(int arrangement);
  void SetDiceVisible(bool visible);
  void PlaceToken(int player, int square);
  void DrawGround(int ground);

  // What the company is, costs and earns, and who owns it.
  QString GroundTooltip(int ground) const;

  // --- the board's parts, by role ---
  QLabel* Square(int n) const { return squares_[static_cast<std::size_t>(n - 1)]; }  // 1..42
  QLabel* Token(int player) const { return tokens_[static_cast<std::size_t>(player)]; }
  QLabel* Die(int k) const { return k == 0 ? firstDie_ : secondDie_; }  // as drawn: 0 first
  QLabel* GroundNumber(int ground) const {
    return groundNumbers_[static_cast<std::size_t>(ground)];
  }
  QLabel* Caption() const { return caption_; }
  QLabel* Title() const { return title_; }
  // The square a token stands on, 0 before it was placed.
  int TokenSquare(int player) const { return tokenSquares_[static_cast<std::size_t>(player)]; }

  // A token's picture in a dark outline that stands out on any square; also the panels' mark.
  static QPixmap TokenPicture(Artwork& art, int player, const WindowScale& scale = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOutTokens(int square);
  void DescribeSquare(int square);
  void DrawSquarePicture(int square, const QPixmap& picture);
  void DrawPictures();
  QPixmap FramedSquare(int square) const;
  QString Say(MessageId id, std::initializer_list<std::string_view> args = {}) const;

  Artwork& art_;
  const GameState* game_ = nullptr;
  const IniFile* language_ = nullptr;
  QLabel* background_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* caption_ = nullptr;
  std::array<QLabel*, kSquareCount> squares_{};
  std::array<QLabel*, kGroundCount> groundNumbers_{};
  std::array<QLabel*, kMaxPlayers> tokens_{};
  std::array<int, kMaxPlayers> tokenSquares_{};
  QLabel* firstDie_ = nullptr;
  QLabel* secondDie_ = nullptr;
  WindowScale scale_;
  std::optional<std::pair<WindowScale, QSize>> picturesAt_;  // scale and background drawn at
  bool framed_ = false;  // the squares wear their frames (the board before any game)
  std::array<bool, kGroundCount> groundDrawn_{};  // drawn from the game: redrawn at a new scale
  QString captionText_;
  std::array<int, 2> diceFaces_{};  // as last shown; 0 before any roll
  int diceArrangement_ = 0;
};

}  // namespace quillbury::ui
