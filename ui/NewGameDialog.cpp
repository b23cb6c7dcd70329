/*
 * Builds the fixed-size New Game dialog and turns what is set in it into a NewGameChoice. The
 * constructor makes three seat boxes through MakeSeat from the kSeats table, adds the game-length
 * choice and the start button, and fixes the tab order. ApplyLanguage then replaces the English
 * captions, and PlaceSeatKinds lays out each seat's row of kind buttons by their caption widths.
 * Choice reads the widgets back, converting each money field with MoneyValue.
 */
#include "ui/NewGameDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <limits>
#include <vector>

#include "localisation/IniFile.h"
#include "ui/Artwork.h"
#include "ui/GameLengthChoice.h"
#include "ui/NameValidator.h"
#include "ui/PlainText.h"
#include "ui/WindowFont.h"

namespace quillbury::ui {

namespace {

// Where one seat's box and widgets sit and how the seat starts: Top is the box's height in the
// dialog, FieldLeft and FieldWidth place the money field (the name field shares the width), Token
// is the picture's spot inside the box, and Name and Cpu are the seat's first name and kind.
struct SeatLayout {
  int Top;
  int FieldLeft;
  int FieldWidth;
  QPoint Token;
  const char* TokenPicture;
  QSize TokenSize;
  const char* Name;
  bool Cpu;
};

constexpr SeatLayout kSeats[3] = {
    {40, 176, 153, {315, 16}, "token-1", {22, 20}, "Mr. Gambler", false},
    {152, 176, 153, {317, 15}, "token-2", {20, 18}, "Bart Broker", true},
    {264, 168, 145, {315, 16}, "token-3", {20, 20}, "Mac Poor", true},
};

// Reads a caption from the StartGame section, passing the widget's current text as the value to
// fall back on.
QString Caption(const IniFile& file, const char* key, const QString& current) {
  return QString::fromStdString(file.ReadString("StartGame", key, current.toStdString()));
}

}  // namespace

NewGameDialog::NewGameDialog(QWidget* owner, const IniFile* languageFile, Artwork& art)
    : QDialog(owner) {
  setWindowTitle(QStringLiteral("New Game"));
  // Every widget below is placed by fixed coordinates, so the size is fixed too.
  setFixedSize(386, 483);
  setFont(WindowFont());
  QPalette sky = palette();
  sky.setColor(QPalette::Window, QColor(166, 202, 240));
  setPalette(sky);
  setAutoFillBackground(true);
  // The frame line runs through the box's caption, so the pictures and fields at the top of
  // each box sit inside it.
  setStyleSheet(QStringLiteral(
      "QGroupBox { border: 1px solid rgb(112, 146, 190); border-radius: 3px; margin-top: 6px; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px;"
      " background-color: rgb(166, 202, 240); }"));

  twoPlayers_ = new QRadioButton(QStringLiteral("Two Players"), this);
  twoPlayers_->setGeometry(16, 16, 170, 17);
  threePlayers_ = new QRadioButton(QStringLiteral("Three players"), this);
  threePlayers_->setGeometry(200, 16, 170, 17);
  auto* count = new QButtonGroup(this);
  count->addButton(twoPlayers_);
  count->addButton(threePlayers_);
  twoPlayers_->setChecked(true);

  // Seat i gets number i + 1, which picks row i of kSeats.
  for (int i = 0; i < 3; ++i) seats_[i] = MakeSeat(i + 1, art);

  length_ = new GameLengthChoice(this, languageFile);
  length_->setGeometry(16, 374, 353, length_->sizeHint().height());

  start_ = new QPushButton(QStringLiteral("Start Game"), this);
  start_->setGeometry(16, 426, 353, 41);
  start_->setDefault(true);
  connect(start_, &QPushButton::clicked, this, &QDialog::accept);

  // Tab through the dialog from top to bottom, not in creation order.
  setTabOrder(twoPlayers_, threePlayers_);
  // Each seat in turn: name, money, the computer levels, then the person choice.
  QWidget* previous = threePlayers_;
  for (const Seat& seat : seats_) {
    std::vector<QWidget*> order{seat.Name, seat.Money};
    order.insert(order.end(), seat.Computers.begin(), seat.Computers.end());
    order.push_back(seat.Real);
    for (QWidget* w : order) {
      setTabOrder(previous, w);
      previous = w;
    }
  }
  for (QWidget* w : {static_cast<QWidget*>(length_->UntilOneLeftButton()),
                     static_cast<QWidget*>(length_->RoundsButton()),
                     static_cast<QWidget*>(length_->RoundsBox()), static_cast<QWidget*>(start_)}) {
    setTabOrder(previous, w);
    previous = w;
  }

  if (languageFile != nullptr) ApplyLanguage(*languageFile);
  // Runs even without a language file, when ApplyLanguage never lays the kind buttons out.
  PlaceSeatKinds();
}

NewGameDialog::Seat NewGameDialog::MakeSeat(int number, Artwork& art) {
  const SeatLayout& layout = kSeats[number - 1];
  const QString digit = QString::number(number);
  Seat seat;

  seat.Box = new QGroupBox(QStringLiteral("Player ") + digit, this);
  seat.Box->setGeometry(16, layout.Top, 353, 105);

  seat.NameLabel = NewLabel(seat.Box, QStringLiteral("Name"));
  seat.NameLabel->move(16, 24);
  seat.NameLabel->adjustSize();
  seat.Name = new QLineEdit(QString::fromLatin1(layout.Name), seat.Box);
  seat.Name->setGeometry(16, 40, layout.FieldWidth, 21);
  seat.Name->setValidator(new NameLengthValidator(seat.Name));

  seat.MoneyLabel = NewLabel(seat.Box, QStringLiteral("Start money"));
  seat.MoneyLabel->move(layout.FieldLeft, 24);
  seat.MoneyLabel->adjustSize();
  seat.Money = new QLineEdit(QStringLiteral("5000000"), seat.Box);
  seat.Money->setGeometry(layout.FieldLeft, 40, layout.FieldWidth, 21);
  seat.Money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Nine digits always fit the 32-bit money of the game; a tenth could not be stored.
  seat.Money->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,9}")), seat.Money));
  // The "$ " is shown in the field but is not part of its text.
  auto* dollar = NewLabel(seat.Money, QStringLiteral("$"));
  // The label is a child of the field, at its left edge; it lets mouse clicks through to the
  // field, and the 14-pixel left margin below starts the digits clear of it.
  dollar->setGeometry(5, 0, 10, 21);
  dollar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  dollar->setAttribute(Qt::WA_TransparentForMouseEvents);
  seat.Money->setTextMargins(14, 0, 0, 0);

  // One choice per computer level, then the person; PlaceSeatKinds sets them side by side.
  auto* kind = new QButtonGroup(seat.Box);
  // Each button goes into the slot of its level's value, and all the kind buttons share one group,
  // so one choice per seat is checked.
  for (const ComputerLevelInfo& level : kComputerLevels) {
    QRadioButton*& button = seat.Computers[static_cast<std::size_t>(level.Level)];
    button = new QRadioButton(QString::fromLatin1(level.Caption), seat.Box);
    if (level.Hint != nullptr) button->setToolTip(ToolTipText(QString::fromLatin1(level.Hint)));
    kind->addButton(button);
  }
  seat.Real = new QRadioButton(QStringLiteral("Real person"), seat.Box);
  kind->addButton(seat.Real);
  (layout.Cpu ? seat.Computers[0] : seat.Real)->setChecked(true);

  seat.Token = NewLabel(seat.Box);
  seat.Token->setGeometry(QRect(layout.Token, layout.TokenSize));
  seat.Token->setPixmap(art.Picture(QString::fromLatin1(layout.TokenPicture), layout.TokenSize));
  return seat;
}

// Every caption falls back to the text it has; an exception from reading stops the translating
// there, so captions set before it stay translated and the rest stay English.
void NewGameDialog::ApplyLanguage(const IniFile& file) {
  // A caption that cannot be read keeps its English text.
  try {
    threePlayers_->setText(Caption(file, "ThreePlayers", threePlayers_->text()));
    twoPlayers_->setText(Caption(file, "TwoPlayers", twoPlayers_->text()));
    // The stem alone is the default, so a file without the key still gives "Player 1".
    const QString player = Caption(file, "Player", QStringLiteral("Player"));
    // The key gives only the stem; the seat number is added after a space, so a stem of Joueur
    // makes the boxes read Joueur 1 to Joueur 3.
    for (int i = 0; i < 3; ++i)
      seats_[i].Box->setTitle(player + QLatin1Char(' ') + QString::number(i + 1));
    for (Seat& seat : seats_) {
      seat.MoneyLabel->setText(Caption(file, "StartMoney", seat.MoneyLabel->text()));
      seat.MoneyLabel->adjustSize();
    }
    for (Seat& seat : seats_) {
      seat.NameLabel->setText(Caption(file, "Name", seat.NameLabel->text()));
      seat.NameLabel->adjustSize();
    }
    start_->setText(Caption(file, "StartGame", start_->text()));
    setWindowTitle(Caption(file, "NewGame", windowTitle()));
    for (Seat& seat : seats_) {
      for (const ComputerLevelInfo& level : kComputerLevels) {
        QRadioButton* button = seat.Computers[static_cast<std::size_t>(level.Level)];
        button->setText(Caption(file, level.CaptionKey, button->text()));
        if (level.Hint != nullptr) {
          const QString hint = Caption(file, level.HintKey, QString::fromLatin1(level.Hint));
          button->setToolTip(ToolTipText(hint));
        }
      }
      seat.Real->setText(Caption(file, "RealPerson", seat.Real->text()));
    }
  } catch (...) {
  }
  // Outside the try, so the buttons are laid out by their new widths even after a failed read.
  PlaceSeatKinds();
}

void NewGameDialog::PlaceSeatKinds() {
  // Side by side at their own widths: a longer caption in another language is neither cut off
  // nor covered by the next choice.
  for (Seat& seat : seats_) {
    // Buttons start 16 pixels in and each follows the last by 10: widths 60 and 80 put them at 16
    // and 86, and a third at 176.
    int x = 16;
    std::vector<QRadioButton*> kinds(seat.Computers.begin(), seat.Computers.end());
    kinds.push_back(seat.Real);
    for (QRadioButton* kind : kinds) {
      const int width = kind->sizeHint().width();
      kind->setGeometry(x, 72, width, 17);
      x += width + 10;
    }
  }
}

// Takes an optional sign and then digits after trimming; anything else gives 0, as does a sign
// alone.
std::int32_t NewGameDialog::MoneyValue(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
    negative = t[i] == QLatin1Char('-');
    ++i;
  }
  if (i == t.size()) return 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') return 0;
    // Digits are taken only while the value is at most 2147483648, so it cannot overflow 64 bits:
    // 12345678901 is read whole and then held to 2147483647.
    if (value <= -kMin) value = value * 10 + (c - u'0');  // stops growing once out of range
  }
  // The minus sign is applied before clamping, so -2147483648 is kept exactly and -3000000000
  // becomes -2147483648.
  if (negative) return static_cast<std::int32_t>(std::max(-value, kMin));
  return static_cast<std::int32_t>(std::min(value, kMax));
}

NewGameChoice NewGameDialog::Choice() const {
  NewGameChoice choice;
  // Only the first two or three seats are read; the third box is ignored for two players.
  choice.PlayerCount = threePlayers_->isChecked() ? 3 : 2;
  for (int i = 0; i < choice.PlayerCount; ++i) {
    const Seat& seat = seats_[i];
    choice.Seats[i].Name = seat.Name->text().toStdString();
    choice.Seats[i].Money = MoneyValue(seat.Money->text());
    // A seat counts as a person unless one of its level buttons is checked; the level is then that
    // button's, and is left unset for a person.
    choice.Seats[i].CPU = false;
    for (const ComputerLevelInfo& level : kComputerLevels) {
      if (seat.Computers[static_cast<std::size_t>(level.Level)]->isChecked()) {
        choice.Seats[i].CPU = true;
        choice.Seats[i].Level = level.Level;
      }
    }
  }
  choice.Rounds = length_->Rounds();
  return choice;
}

}  // namespace quillbury::ui
