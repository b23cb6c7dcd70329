#include "ui/WonDialog.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

#include "core/GameRoutines.h"
#include "localisation/Messages.h"
#include "ui/Artwork.h"
#include "ui/PlainText.h"
#include "ui/WallOfFame.h"
#include "ui/WindowFont.h"

namespace quillbury::ui {

WonDialog::WonDialog(QWidget* owner, Artwork& art, const IniFile* language)
    : QDialog(owner), language_(language) {
  setFixedSize(323, 386);
  setFont(WindowFont());

  winner_ = NewLabel(this);
  winner_->setGeometry(12, 8, 299, 40);
  winner_->setFont(WindowFont(14, true));
  winner_->setAlignment(Qt::AlignCenter);
  winner_->setWordWrap(true);

  picture_ = NewLabel(this);
  picture_->setGeometry(64, 52, 187, 240);
  picture_->setPixmap(art.Picture(QStringLiteral("trophy"), QSize(187, 240)));

  add_ = new QPushButton(
      MenuText(QString::fromStdString(MessageText(language_, MessageId::WonAddButton))), this);
  add_->setGeometry(40, 304, 113, 41);
  // Enter must mean OK even after the score was added.
  add_->setAutoDefault(false);
  connect(add_, &QPushButton::clicked, this, &WonDialog::Roll);

  ok_ = new QPushButton(
      MenuText(QString::fromStdString(MessageText(language_, MessageId::WonOkButton))), this);
  ok_->setGeometry(168, 304, 105, 41);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  confirmation_ = NewLabel(this);
  confirmation_->setGeometry(12, 352, 299, 28);
  confirmation_->setAlignment(Qt::AlignCenter);
  confirmation_->setWordWrap(true);
}

void WonDialog::SetWinner(const std::string& name) {
  name_ = name;
  winner_->setText(
      QString::fromStdString(MessageText(language_, MessageId::WonText, {name, MoneyText(Score)})));
  winner_->setAccessibleName(winner_->text());
}

void WonDialog::SetWinnerAfterRounds(const std::string& name, std::int32_t rounds,
                                     std::int32_t total) {
  const QString text = QString::fromStdString(MessageText(
      language_, MessageId::WonAfterRounds, {std::to_string(rounds), name, MoneyText(total)}));
  // The reason is longer than a name and an amount: smaller, so that it fits the label.
  winner_->setFont(
      FittingFont(WindowFont(12, true), text, winner_->size(), Qt::AlignCenter | Qt::TextWordWrap));
  winner_->setText(text);
  winner_->setAccessibleName(winner_->text());
  // The wall of fame's rule is for the last player standing.
  add_->setEnabled(false);
  confirmation_->setText(
      QString::fromStdString(MessageText(language_, MessageId::NoWallOfFameAfterRounds)));
}

void WonDialog::Roll() {
  // A second click would enter the same win twice. A store that cannot be written is not the
  // winner's problem, so nothing more is said.
  add_->setEnabled(false);
  AddToWallOfFame(
      {QString::fromStdString(name_), Score, QDate::currentDate().toString(Qt::ISODate)});
  confirmation_->setText(QString::fromStdString(
      MessageText(language_, MessageId::HighscoreAdded, {MoneyText(Score)})));
}

}  // namespace quillbury::ui
