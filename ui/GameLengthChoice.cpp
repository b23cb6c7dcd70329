/*
 * Builds the two-way choice of a game's length: one radio button plays until one player is left,
 * the other plays a number of rounds set in a spin box that stands inside the translated sentence.
 * Both buttons share one exclusive group, and changing the number checks the rounds button. Rounds
 * reads 0 unless the rounds button is checked, and SetRounds shows a stored length the same way.
 */
#include "ui/GameLengthChoice.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "core/GameState.h"
#include "ui/DialogText.h"
#include "ui/PlainText.h"

namespace quillbury::ui {

GameLengthChoice::GameLengthChoice(QWidget* parent, const IniFile* file) : QWidget(parent) {
  setObjectName(QStringLiteral("gameLengthChoice"));
  untilOneLeft_ = new QRadioButton(DialogText(file, "StartGame", "UntilOneLeft",
                                              QStringLiteral("Play until one player is left")),
                                   this);
  untilOneLeft_->setObjectName(QStringLiteral("untilOneLeftButton"));
  // The number stands inside the sentence, where the language puts "%1".
  const QString sentence =
      DialogText(file, "StartGame", "PlayRounds", QStringLiteral("Play %1 rounds"));
  // "Play %1 rounds" gives at 5, the button "Play" and the label "rounds"; a sentence without "%1"
  // stays whole on the button and leaves the label empty.
  const qsizetype at = sentence.indexOf(QStringLiteral("%1"));
  const QString before = at < 0 ? sentence : sentence.left(at).trimmed();
  const QString after = at < 0 ? QString() : sentence.mid(at + 2).trimmed();
  rounds_ = new QRadioButton(before, this);
  rounds_->setObjectName(QStringLiteral("roundsButton"));
  count_ = new QSpinBox(this);
  count_->setObjectName(QStringLiteral("roundsBox"));
  count_->setRange(kFewestRounds, kMostRounds);
  count_->setValue(kDefaultRounds);
  // Screen readers hear the sentence without its number, as "Play rounds".
  count_->setAccessibleName(
      QString(sentence).replace(QStringLiteral("%1"), QString()).simplified());
  after_ = NewLabel(this, after);
  after_->setObjectName(QStringLiteral("roundsLabel"));
  after_->setBuddy(count_);

  auto* group = new QButtonGroup(this);
  group->addButton(untilOneLeft_);
  group->addButton(rounds_);
  // Until one player is left is the default.
  untilOneLeft_->setChecked(true);
  // Choosing a number means playing that many rounds.
  connect(count_, &QSpinBox::valueChanged, rounds_, [this] { rounds_->setChecked(true); });

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setVerticalSpacing(4);
  layout->addWidget(untilOneLeft_, 0, 0);
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  row->addWidget(rounds_);
  row->addWidget(count_);
  row->addWidget(after_);
  row->addStretch(1);
  layout->addLayout(row, 1, 0);

  setTabOrder(untilOneLeft_, rounds_);
  setTabOrder(rounds_, count_);
}

// A number left in the box counts for nothing while until one left is checked.
std::int32_t GameLengthChoice::Rounds() const { return rounds_->isChecked() ? count_->value() : 0; }

// Zero or less checks until one left and keeps the box's last number.
void GameLengthChoice::SetRounds(std::int32_t rounds) {
  if (rounds > 0) {
    // The box clamps the value to its range; checking the button here also covers a value that did
    // not change, which sends no valueChanged.
    count_->setValue(rounds);
    rounds_->setChecked(true);
  } else {
    untilOneLeft_->setChecked(true);
  }
}

}  // namespace quillbury::ui
