/*
 * Draws the board as QLabel children of a view placed at kOrigin: a background, one label per
 * square, number patches on the grounds, a caption, the tokens and two dice. Every position is
 * given on the default 800×620 board and turned into pixels through WindowScale, so SetScale can
 * place everything anew and, when scale or background size changes, have DrawPictures fetch fresh
 * pictures from Artwork. The game reaches the view through Follow, which passes each event to
 * DrawWholeGame, ShowDice, PlaceDice, PlaceToken or DrawGround, all reading game_ and doing
 * nothing when there is none. Token squares, dice faces, grounds drawn, framing and caption are
 * remembered so a redraw can replay them. Squares also get screen reader names and, for grounds,
 * tooltips.
 */
#include "ui/BoardView.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "core/GameRoutines.h"
#include "ui/BoardLayout.h"
#include "ui/Colours.h"
#include "ui/PlainText.h"
#include "ui/WindowFont.h"

namespace quillbury::ui {
namespace {

constexpr QSize kTokenSizes[kMaxPlayers] = {QSize(22, 20), QSize(20, 18), QSize(20, 20)};
constexpr QSize kDieSize(31, 33);
constexpr QSize kBackgroundSize(800, 620);

// Where the first and the second die picture lie, in each of the two arrangements.
constexpr QPoint kDiceAt[2][2] = {{{152, 496}, {112, 472}}, {{112, 496}, {152, 472}}};

// The view itself sits at kOrigin, so a square's board position minus kOrigin is where it lies
// inside the view.
QPoint SquareAt(int n) { return SquareTopLeft(n) - BoardView::kOrigin; }

QString SquarePictureName(int n) {
  // Square 7 gives "square-07".
  return QStringLiteral("square-%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

BoardView::BoardView(Artwork& art, QWidget* parent, bool drawPictures)
    : QWidget(parent), art_(art) {
  setObjectName(QStringLiteral("board"));
  move(kOrigin);
  background_ = NewLabel(this);

  title_ = PlacedLabel(this, QRect(), WindowFont(48, true), Qt::white, Qt::AlignCenter);
  title_->setText(QStringLiteral("Quillbury 2007"));

  for (int n = 1; n <= kSquareCount; ++n) {
    auto* square = NewLabel(this);
    square->setObjectName(QStringLiteral("square%1").arg(n));
    // Each square's picture fills its label, so Qt need not paint the background beneath it; the
    // filter shows the ground tooltips.
    square->setAttribute(Qt::WA_OpaquePaintEvent);
    square->installEventFilter(this);
    squares_[static_cast<std::size_t>(n - 1)] = square;
  }
  for (int g = 0; g < kGroundCount; ++g) {
    // In the square's top left corner, on a dark patch that any picture leaves readable: the
    // finance prompts ask for these numbers.
    QLabel* number = PlacedLabel(this, QRect(), WindowFont(10, true), Qt::white, Qt::AlignCenter);
    number->setAttribute(Qt::WA_TranslucentBackground, false);
    number->setAutoFillBackground(true);
    QPalette p = number->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 0, 170));
    number->setPalette(p);
    number->setAttribute(Qt::WA_TransparentForMouseEvents);
    number->setText(QString::number(g + 1));
    number->setObjectName(QStringLiteral("groundNumber%1").arg(g + 1));
    groundNumbers_[static_cast<std::size_t>(g)] = number;
  }

  caption_ = PlacedLabel(this, QRect(), WindowFont(15, true), Qt::white, Qt::AlignCenter);
  caption_->setObjectName(QStringLiteral("gameOverCaption"));
  caption_->hide();

  for (int p = 0; p < kMaxPlayers; ++p) {
    auto* token = NewLabel(this);
    token->setObjectName(QStringLiteral("token%1").arg(p + 1));
    token->setAttribute(Qt::WA_TranslucentBackground);
    token->setAttribute(Qt::WA_TransparentForMouseEvents);
    tokens_[static_cast<std::size_t>(p)] = token;
  }
  // The third token stays hidden until a game seats a third player; DrawWholeGame sets which
  // tokens show.
  tokens_[2]->hide();
  firstDie_ = NewLabel(this);
  secondDie_ = NewLabel(this);
  firstDie_->setObjectName(QStringLiteral("firstDie"));
  secondDie_->setObjectName(QStringLiteral("secondDie"));
  for (QLabel* die : {firstDie_, secondDie_}) {
    die->hide();
    die->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // Geometries are left empty above because this first SetScale, at the default scale and
  // background size, places everything.
  SetScale(WindowScale(), kBackgroundSize, drawPictures);
}

void BoardView::SetScale(const WindowScale& scale, QSize area, bool drawPictures) {
  scale_ = scale;
  resize(area);
  // The background covers the whole view, margins included, at its own proportions.
  const double cover = std::max({scale.Factor(), double(area.width()) / kBackgroundSize.width(),
                                 double(area.height()) / kBackgroundSize.height()});
  background_->setGeometry(QRect(QPoint(0, 0), WindowScale(cover, {}, {}).Size(kBackgroundSize)));
  title_->setGeometry(scale.Rect(QRect(QPoint(64, 256) - kOrigin, QSize(481, 59))));
  title_->setFont(WindowFont(scale.FontPixels(48), true));
  for (int n = 1; n <= kSquareCount; ++n) {
    // Neighbours share their frame line, as on the default board: a cell of the grid plus one.
    Square(n)->setGeometry(scale.Rect(QRect(SquareAt(n), QSize(48, 48))).adjusted(0, 0, 1, 1));
  }
  const QFont numberFont = WindowFont(scale.FontPixels(10), true);
  for (int g = 0; g < kGroundCount; ++g) {
    const QPoint corner = SquareAt(kGroundSquares[static_cast<std::size_t>(g)]);
    GroundNumber(g)->setGeometry(scale.Rect(QRect(corner + QPoint(2, 2), QSize(16, 13))));
    GroundNumber(g)->setFont(numberFont);
  }
  // Between the title, the squares at its sides and the row below, which would cut off g, p, y.
  caption_->setGeometry(scale.Rect(QRect(QPoint(66, 318) - kOrigin, QSize(478, 25))));
  ShowCaption(captionText_);
  for (int p = 0; p < kMaxPlayers; ++p) {
    Token(p)->resize(scale.Size(kTokenSizes[p]));
    // A token on no square yet stands at one fixed point.
    if (TokenSquare(p) < 1) Token(p)->move(scale.Point(QPoint(76, 72) - kOrigin));
  }
  for (int p = 0; p < kMaxPlayers; ++p) {
    if (TokenSquare(p) >= 1) LayOutTokens(TokenSquare(p));
  }
  firstDie_->resize(scale.Size(kDieSize));
  secondDie_->resize(scale.Size(kDieSize));
  PlaceDice(diceArrangement_);
  // Redrawing every SVG is skipped when scale and background size equal the last drawn; with
  // drawPictures false only the layout changes and picturesAt_ stays, so a later call does draw.
  const auto at = std::pair(scale, background_->size());
  if (drawPictures && picturesAt_ != at) {
    picturesAt_ = at;
    DrawPictures();
  }
}

// Draws every label again at its current size, replaying the remembered state: framed squares
// after ShowEmpty, grounds drawn so far over the plain squares, and dice only once a face above
// zero was shown.
void BoardView::DrawPictures() {
  background_->setPixmap(art_.Picture(QStringLiteral("board-background"), background_->size()));
  for (int n = 1; n <= kSquareCount; ++n) {
    Square(n)->setPixmap(framed_ ? FramedSquare(n)
                                 : art_.Picture(SquarePictureName(n), Square(n)->size()));
  }
  for (int g = 0; g < kGroundCount; ++g) {
    if (groundDrawn_[static_cast<std::size_t>(g)]) DrawGround(g);
  }
  for (int p = 0; p < kMaxPlayers; ++p) Token(p)->setPixmap(TokenPicture(art_, p, scale_));
  if (diceFaces_[0] > 0) ShowDice(diceFaces_[0], diceFaces_[1]);
}

QPixmap BoardView::TokenPicture(Artwork& art, int player, const WindowScale& scale) {
  const QSize size = scale.Size(kTokenSizes[player]);
  // At least one pixel, however small the scale.
  const int edge = std::max(1, scale.Length(1));
  // The token a little smaller inside a dark outline, so it stands out on any square.
  const QPixmap inner =
      art.Picture(QStringLiteral("token-%1").arg(player + 1), size - QSize(2 * edge, 2 * edge));
  const qreal ratio = inner.devicePixelRatio();
  QImage outline = inner.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter tint(&outline);
    // SourceIn keeps each pixel's alpha and replaces its colour, giving a dark silhouette of the
    // token.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(outline.rect(), QColor(20, 20, 20));
  }
  outline.setDevicePixelRatio(ratio);
  // Made in device pixels with the picture's ratio set, so it draws at the logical size and stays
  // sharp.
  QPixmap picture(size * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  for (int dx = 0; dx <= 2; ++dx) {
    for (int dy = 0; dy <= 2; ++dy) {
      // Eight copies, offset by up to two edges around the centre, form a dark rim one edge wide;
      // the token itself goes on top at the centre offset.
      if (dx != 1 || dy != 1) painter.drawImage(QPointF(dx * edge, dy * edge), outline);
    }
  }
  painter.drawPixmap(QPointF(edge, edge), inner);
  return picture;
}

QPixmap BoardView::FramedSquare(int square) const {
  const QSize size = Square(square)->size();
  QPixmap picture = art_.Picture(SquarePictureName(square), size);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::black, 1));
  // The half-pixel offset puts the one-pixel line exactly on the outermost row and column.
  painter.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
  return picture;
}

void BoardView::ShowEmpty() {
  framed_ = true;
  // Forgetting the grounds drawn keeps DrawPictures from painting owners back onto an empty board.
  groundDrawn_.fill(false);
  for (int n = 1; n <= kSquareCount; ++n) DrawSquarePicture(n, FramedSquare(n));
}

void BoardView::DrawWholeGame(bool moveGoesOn, int diceLayout) {
  if (game_ == nullptr) return;
  for (int g = 0; g < kGroundCount; ++g) DrawGround(g);
  Describe();
  for (int p = 0; p < kMaxPlayers; ++p) {
    const bool seated = p < game_->PlayerCount();
    // Only seated players still in the game show their token.
    Token(p)->setVisible(seated && game_->Players[static_cast<std::size_t>(p)].Playing);
  }
  for (int p = 0; p < game_->PlayerCount() && p < kMaxPlayers; ++p) {
    PlaceToken(p, game_->Players[static_cast<std::size_t>(p)].CurrentPosition);
  }
  // Dice are shown only for a loaded game whose move still has steps to go.
  if (moveGoesOn && game_->StepsLeft > 0) {
    // The saved move goes on: its dice are on the table.
    ShowDice(game_->Die2, game_->Die1);
    PlaceDice(diceLayout);
    SetDiceVisible(true);
  } else {
    SetDiceVisible(false);
  }
}

void BoardView::Follow(const GameEvent& event) {
  switch (event.Type) {
    case EventType::GameStarted:
      DrawWholeGame();
      break;
    case EventType::GameLoaded:
      DrawWholeGame(true, event.DiceLayout);
      break;
    case EventType::Rolled:
      // The first die picture shows the second die's face, as the board always has.
      ShowDice(event.Die2, event.Die1);
      PlaceDice(event.DiceLayout);
      break;
    case EventType::Moved:
      SetDiceVisible(true);
      PlaceToken(event.Player, event.Square);
      break;
    case EventType::Shortcut:
      PlaceToken(event.Player, event.Square);
      break;
    case EventType::Bought:
    case EventType::Built:
    case EventType::BuildingSold:
    case EventType::CompanySold:
    case EventType::BoughtFromPlayer:
      DrawGround(event.Ground);
      break;
    case EventType::PlayerOut:
      // Checked because Token indexes a fixed array; the tokens left on that square then spread
      // out again without it.
      if (event.Player >= 0 && event.Player < kMaxPlayers) {
        Token(event.Player)->setVisible(false);
        LayOutTokens(TokenSquare(event.Player));
      }
      break;
    case EventType::TurnPassed:
    case EventType::GameWon:
    case EventType::NobodyWon:
      SetDiceVisible(false);
      break;
    default:
      break;
  }
}

void BoardView::ShowCaption(const QString& text) {
  // One line in any language: a longer text gets a narrower, then a smaller font. No text needs
  // no measuring, which would load the font at start for a caption nobody sees.
  captionText_ = text;
  const QFont font = WindowFont(scale_.FontPixels(15), true);
  // FittingFont may shrink down to 9 scaled pixels; captionText_ lets SetScale fit the text again
  // at a new size.
  caption_->setFont(text.isEmpty() ? font
                                   : FittingFont(font, text, caption_->size(), Qt::AlignCenter,
                                                 scale_.FontPixels(9)));
  caption_->setText(text);
  caption_->setVisible(!text.isEmpty());
}

void BoardView::ShowDice(int firstFace, int secondFace) {
  // Kept so DrawPictures can show the same faces at a new scale.
  diceFaces_ = {firstFace, secondFace};
  auto face = [this](int value) {
    // Faces outside 1 to 6 are clamped for the picture, while the screen reader name gives the
    // value as it came.
    return art_.Picture(QStringLiteral("die-%1").arg(std::clamp(value, 1, 6)),
                        scale_.Size(kDieSize));
  };
  firstDie_->setPixmap(face(firstFace));
  secondDie_->setPixmap(face(secondFace));
  firstDie_->setAccessibleName(Say(MessageId::AccessDie, {std::to_string(firstFace)}));
  secondDie_->setAccessibleName(Say(MessageId::AccessDie, {std::to_string(secondFace)}));
}

void BoardView::PlaceDice(int arrangement) {
  // Any value but 1 means arrangement 0.
  diceArrangement_ = arrangement == 1 ? 1 : 0;
  const auto& at = kDiceAt[diceArrangement_];
  firstDie_->move(scale_.Point(at[0]));
  secondDie_->move(scale_.Point(at[1]));
}

void BoardView::SetDiceVisible(bool visible) {
  firstDie_->setVisible(visible);
  secondDie_->setVisible(visible);
}

void BoardView::PlaceToken(int player, int square) {
  // Out of range players and squares are ignored.
  if (player < 0 || player >= kMaxPlayers || square < 1 || square > kSquareCount) return;
  const int left = TokenSquare(player);
  tokenSquares_[static_cast<std::size_t>(player)] = square;
  // The square left is laid out again, so tokens remaining there spread back into place.
  if (left != square && left >= 1) LayOutTokens(left);
  LayOutTokens(square);
  if (game_ != nullptr && player < game_->PlayerCount()) {
    QLabel* token = Token(player);
    token->setAccessibleName(
        Say(MessageId::AccessToken, {game_->Players[static_cast<std::size_t>(player)].Name}));
    token->setAccessibleDescription(Say(MessageId::AccessOnSquare, {std::to_string(square)}));
  }
}

void BoardView::LayOutTokens(int square) {
  // One token stands in the middle of its square; tokens that share a square stand apart, so
  // none hides another.
  std::vector<int> here;
  for (int p = 0; p < kMaxPlayers; ++p) {
    // Hidden tokens take no place.
    if (TokenSquare(p) == square && !Token(p)->isHidden()) here.push_back(p);
  }
  if (here.empty()) return;
  static const QPoint kSpread[3][3] = {
      {{0, 0}}, {{-12, -11}, {12, 11}}, {{-12, -11}, {12, -11}, {0, 12}}};
  for (std::size_t i = 0; i < here.size(); ++i) {
    const QSize size = kTokenSizes[here[i]];
    // Placed on the default board, then scaled, so a token keeps its place on any scale.
    const QPoint at = SquareAt(square) + kSpread[here.size() - 1][i] +
                      QPoint((kSquareSize - size.width()) / 2, (kSquareSize - size.height()) / 2);
    Token(here[i])->move(scale_.Point(at));
  }
}

void BoardView::DrawSquarePicture(int square, const QPixmap& picture) {
  QLabel* label = Square(square);
  label->setPixmap(picture);
  // repaint draws at once instead of waiting for the next pass of the event loop.
  label->repaint();
}

void BoardView::DrawGround(int ground) {
  if (game_ == nullptr || ground < 0 || static_cast<std::size_t>(ground) >= game_->Grounds.size()) {
    return;
  }
  const Ground& g = game_->Grounds[static_cast<std::size_t>(ground)];
  if (g.Square < 1 || g.Square > kSquareCount) return;
  groundDrawn_[static_cast<std::size_t>(ground)] = true;
  const QSize size = Square(g.Square)->size();
  // Any ground starts from the picture of square 2 or square 7, chosen by IsLightGroundSquare, so
  // a ground's own square picture is not used under the owner's frame.
  QPixmap picture = art_.Picture(SquarePictureName(IsLightGroundSquare(g.Square) ? 2 : 7), size);
  QPainter painter(&picture);
  // An unowned ground gets no frame at all, so nothing on it can be taken for an owner's colour.
  if (g.Owner >= 0 && g.Owner < game_->PlayerCount()) {
    painter.setPen(QPen(FromBgr(game_->Players[static_cast<std::size_t>(g.Owner)].Color), 1));
    // scale_.Length(2) one-pixel rectangles, at least one, each one pixel further in, make a frame
    // that thickens with the scale.
    for (int line = 0; line < std::max(1, scale_.Length(2)); ++line) {
      painter.drawRect(QRectF(line + 0.5, line + 0.5, size.width() - 1 - 2 * line,
                              size.height() - 1 - 2 * line));
    }
  }
  // House 0 to 3 adds building-1 to building-4 over the whole square; a negative House adds
  // nothing.
  if (g.House >= 0 && g.House <= 3) {
    painter.drawPixmap(0, 0, art_.Picture(QStringLiteral("building-%1").arg(g.House + 1), size));
  }
  painter.end();
  DrawSquarePicture(g.Square, picture);
  // The screen reader text follows the new owner and buildings.
  DescribeSquare(g.Square);
}

QString BoardView::Say(MessageId id, std::initializer_list<std::string_view> args) const {
  return QString::fromStdString(MessageText(language_, id, args));
}

void BoardView::Describe() {
  for (int n = 1; n <= kSquareCount; ++n) DescribeSquare(n);
  for (int p = 0; p < kMaxPlayers; ++p) {
    if (TokenSquare(p) >= 1) PlaceToken(p, TokenSquare(p));
  }
}

void BoardView::DescribeSquare(int square) {
  // What a screen reader says of a square: its number, and for a company its number and name,
  // with its owner and buildings as the description.
  QLabel* label = Square(square);
  const std::string number = std::to_string(square);
  const auto at = std::find(kGroundSquares.begin(), kGroundSquares.end(), square);
  if (at == kGroundSquares.end()) {
    // An event square says what it does, in the order of SquareKind after Ground.
    static constexpr MessageId kWhat[] = {MessageId::AccessStart,      MessageId::AccessChance,
                                          MessageId::AccessCourthouse, MessageId::AccessPayRise,
                                          MessageId::AccessCasino,     MessageId::AccessEnergyBill,
                                          MessageId::AccessWaterBill,  MessageId::AccessShortcut,
                                          MessageId::AccessRobbery,    MessageId::AccessPlain};
    const auto kind = static_cast<std::size_t>(kSquareKinds[static_cast<std::size_t>(square - 1)]);
    // SquareKind value 1 maps to kWhat[0]; any kind outside the table reads as a plain square.
    const MessageId what =
        kind >= 1 && kind <= std::size(kWhat) ? kWhat[kind - 1] : MessageId::AccessPlain;
    label->setAccessibleName(Say(MessageId::AccessSquare, {number, MessageText(language_, what)}));
    return;
  }
  const auto g = static_cast<std::size_t>(at - kGroundSquares.begin());
  const Ground* ground =
      game_ != nullptr && g < game_->Grounds.size() ? &game_->Grounds[g] : nullptr;
  const std::string owner =
      ground != nullptr && ground->Owner >= 0 && ground->Owner < game_->PlayerCount()
          ? game_->Players[static_cast<std::size_t>(ground->Owner)].Name
          : MessageText(language_, MessageId::AccessNobody);
  // House -1 reads as 0 buildings, House 0 as 1.
  const std::string buildings = std::to_string(ground != nullptr ? ground->House + 1 : 0);
  label->setAccessibleName(
      Say(MessageId::AccessGround,
          {number, std::to_string(g + 1) + " " + (ground != nullptr ? ground->Name : "")}));
  label->setAccessibleDescription(Say(MessageId::AccessGroundState, {owner, buildings}));
}

QString BoardView::GroundTooltip(int ground) const {
  if (game_ == nullptr || ground < 0 || static_cast<std::size_t>(ground) >= game_->Grounds.size()) {
    return {};
  }
  const Ground& g = game_->Grounds[static_cast<std::size_t>(ground)];
  // The reply is rich text, so every message and name put in it is HTML escaped.
  auto money = [](std::int32_t v) { return MoneyText(v); };
  auto line = [this](MessageId id, std::initializer_list<std::string_view> args) {
    return Say(id, args).toHtmlEscaped();
  };
  std::string owner = MessageText(language_, MessageId::TipForSale);
  if (g.Owner >= 0 && g.Owner < game_->PlayerCount()) {
    owner = game_->Players[static_cast<std::size_t>(g.Owner)].Name;
  }
  const std::string level = g.House < 0    ? MessageText(language_, MessageId::TipNoBuildings)
                            : g.House == 0 ? MessageText(language_, MessageId::TipOneBuilding)
                                           : MessageText(language_, MessageId::TipBuildings,
                                                         {std::to_string(g.House + 1)});
  std::string goods = g.Sell;
  // A leading "bought " (7 characters) is cut from the goods text.
  if (goods.starts_with("bought ")) goods = goods.substr(7);
  QString text = QStringLiteral("<b>%1. %2</b>")
                     .arg(ground + 1)
                     .arg(QString::fromStdString(g.Name).toHtmlEscaped());
  text += QStringLiteral("<br>") + line(MessageId::TipSells, {goods});
  text += QStringLiteral("<br>") + line(MessageId::TipPrice, {money(g.Price)});
  // Integer division comes first, so a price of 1250 gives 12 × 25 = 300 rather than 312.
  text += QStringLiteral("<br>") + line(MessageId::TipRentBare, {money(g.Price / 100 * 25)});
  for (std::size_t i = 0; i < g.Houses.size(); ++i) {
    text +=
        QStringLiteral("<br>") +
        (i == 0 ? line(MessageId::TipRentWithOne, {money(g.Houses[i].Rent)})
                : line(MessageId::TipRentWith, {std::to_string(i + 1), money(g.Houses[i].Rent)}));
  }
  text += QStringLiteral("<br>") + line(MessageId::TipOwner, {owner});
  text += QStringLiteral("<br>") + line(MessageId::TipNow, {level});
  return text;
}

bool BoardView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    for (int g = 0; g < kGroundCount; ++g) {
      if (watched == Square(kGroundSquares[static_cast<std::size_t>(g)])) {
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), GroundTooltip(g), static_cast<QWidget*>(watched));
        // Returning true keeps Qt from showing its own tooltip; other squares and other events go
        // on as usual.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quillbury::ui
