/*
 * Lays out the player panel on a 170 by 170 reference grid that WindowScale maps to the window's
 * size. The panel is a label whose pixmap, painted by Draw, holds the border, separator lines and
 * owner-coloured header band; child labels for the name, token, captions, odds and values sit on
 * it, placed from the tables below. SetScale re-places and refits every child, and the Set methods
 * change texts, refitting fonts so each text fits its box.
 */
#include "ui/StatusPanel.h"

#include <QFontMetrics>
#include <QFrame>
#include <QPainter>

#include "ui/PlainText.h"
#include "ui/WindowFont.h"

namespace quillbury::ui {
namespace {

constexpr QSize kPanelSize(170, 170);
constexpr const char* kCaptionKeys[8] = {"Property", "Cash",  "Lots",  "Buildings",
                                         "Debts",    "Loans", "Total", "Salary"};
// Top edges of the caption rows, in reference pixels, in the order of kCaptionKeys.
constexpr int kCaptionRows[8] = {23, 40, 56, 72, 92, 108, 130, 152};
constexpr bool kCaptionBold[8] = {true, false, false, false, true, false, true, false};

struct ValueRow {
  PanelField Field;
  int Y, Right;
  QRgb Colour;
  bool Bold;
};
// Value rows share the caption rows' heights; Property and Debts are headings without values, and
// Total's box reaches two pixels further right.
constexpr ValueRow kValueRows[] = {{PanelField::Cash, 40, 161, qRgb(0, 0, 255), false},
                                   {PanelField::Lots, 56, 161, qRgb(0, 0, 255), false},
                                   {PanelField::Buildings, 72, 161, qRgb(0, 0, 255), false},
                                   {PanelField::Loans, 108, 161, qRgb(255, 0, 0), false},
                                   {PanelField::Total, 130, 163, qRgb(0, 0, 0), true},
                                   {PanelField::Salary, 152, 161, qRgb(0, 0, 0), false}};

}  // namespace

StatusPanel::StatusPanel(QWidget* parent, const QPixmap& token) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // Draw's pixmap covers the whole panel, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  ownerFrame_ = new QFrame(this);
  // The owner frame lies over the panel and lets its mouse events through.
  ownerFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
  ownerFrame_->hide();
  // Children start with empty geometry; SetScale at the end of the constructor places them.
  name_ = PlacedLabel(this, QRect(), WindowFont(13, true), Qt::white);
  token_ = NewLabel(this);
  token_->setAttribute(Qt::WA_TranslucentBackground);
  for (std::size_t row = 0; row < captions_.size(); ++row) {
    captions_[row] = PlacedLabel(this, QRect(), WindowFont(11, kCaptionBold[row]), Qt::black);
    captions_[row]->setText(QString::fromLatin1(kCaptionKeys[row]));
  }
  odds_ = PlacedLabel(this, QRect(), WindowFont(11), QColor(0, 110, 0),
                      Qt::AlignRight | Qt::AlignVCenter);
  odds_->setObjectName(QStringLiteral("oddsLabel"));
  odds_->hide();
  dollars_ = PlacedLabel(this, QRect(), WindowFont(11, true), Qt::black);
  dollars_->setText(QStringLiteral("($)"));
  for (const ValueRow& r : kValueRows) {
    const auto f = static_cast<std::size_t>(r.Field);
    // valueBold_ keeps each row's weight so FitValue rebuilds the same font.
    valueBold_[f] = r.Bold;
    values_[f] = PlacedLabel(this, QRect(), WindowFont(13, r.Bold), QColor(r.Colour),
                             Qt::AlignRight | Qt::AlignVCenter);
  }
  SetScale(WindowScale(), token);
}

void StatusPanel::SetScale(const WindowScale& scale, const QPixmap& token) {
  scale_ = scale;
  resize(scale.Size(kPanelSize));
  ownerFrame_->setGeometry(rect());
  if (ownerShown_.isValid()) {
    const QColor owner = ownerShown_;
    // SetOwnerColour returns at once for an unchanged colour, so it is cleared first to rebuild
    // the border at the new width.
    ownerShown_ = QColor();
    SetOwnerColour(owner);  // its border's width follows the scale
  }
  name_->setGeometry(scale.Rect(QRect(3, 2, 142, 16)));
  name_->setFont(WindowFont(scale.FontPixels(13), true));
  if (!nameText_.isEmpty()) SetField(PanelField::Name, nameText_);
  // A null token keeps the current picture; the label takes the picture's size at its scaled
  // corner.
  if (!token.isNull()) token_->setPixmap(token);
  token_->setGeometry(
      QRect(scale.Point(QPoint(148, 0)), token_->pixmap().deviceIndependentSize().toSize()));
  for (std::size_t row = 0; row < captions_.size(); ++row) {
    captions_[row]->setGeometry(scale.Rect(QRect(5, kCaptionRows[row], 100, 15)));
    captions_[row]->setFont(WindowFont(scale.FontPixels(11), kCaptionBold[row]));
  }
  // Between the caption and "($)", where the panel has room: its rows stay where they are.
  odds_->setGeometry(scale.Rect(QRect(62, 22, 82, 17)));
  FitOdds();
  dollars_->setGeometry(scale.Rect(QRect(147, 23, 20, 15)));
  dollars_->setFont(WindowFont(scale.FontPixels(11), true));
  for (const ValueRow& r : kValueRows) {
    Value(r.Field)->setGeometry(scale.Rect(QRect(60, r.Y - 1, r.Right - 60, 17)));
    FitValue(r.Field);
  }
  // drawn_ is invalid until the first Draw; after that the background is redrawn at the new size.
  if (drawn_.isValid()) Draw(drawn_);
}

void StatusPanel::SetField(PanelField field, const QString& text) {
  if (field == PanelField::Name) {
    nameText_ = text;
    // A long name gets a narrower font, then loses its middle, so that its start and the
    // computer's mark at its end stay in view; the whole name is in the tooltip.
    const QFont font =
        FittingFont(WindowFont(scale_.FontPixels(13), true), text, name_->contentsRect().size(),
                    Qt::AlignLeft | Qt::AlignVCenter, scale_.FontPixels(10));
    if (font != name_->font()) name_->setFont(font);
    const QString shown =
        QFontMetrics(font).elidedText(text, Qt::ElideMiddle, name_->contentsRect().width());
    name_->setText(shown);
    // When nothing was cut, the tooltip is cleared.
    name_->setToolTip(ToolTipText(shown == text ? QString() : text));
    return;
  }
  QLabel* label = Value(field);
  // Fields without a value label are ignored.
  if (label == nullptr) return;
  label->setText(text);
  FitValue(field);
  // A screen reader tells the value with the caption of its row.
  label->setAccessibleName(CaptionOf(field) + QStringLiteral(": ") + text);
}

void StatusPanel::SetOdds(const QString& text, const QString& toolTip) {
  // The font is refitted only when the text changes; an empty text hides the odds.
  if (text != odds_->text()) {
    odds_->setText(text);
    FitOdds();
  }
  odds_->setToolTip(ToolTipText(toolTip));
  odds_->setAccessibleName(toolTip);
  odds_->setVisible(!text.isEmpty());
}

void StatusPanel::FitOdds() {
  const QFont font =
      FittingFont(WindowFont(scale_.FontPixels(11)), odds_->text(), odds_->contentsRect().size(),
                  Qt::AlignRight | Qt::AlignVCenter, scale_.FontPixels(7));
  if (font != odds_->font()) odds_->setFont(font);
}

void StatusPanel::FitValue(PanelField field) {
  // The largest sums and negative ones are shown whole: the font shrinks until the value fits.
  QLabel* label = Value(field);
  const QFont font = FittingFont(
      WindowFont(scale_.FontPixels(13), valueBold_[static_cast<std::size_t>(field)]), label->text(),
      label->contentsRect().size(), Qt::AlignRight | Qt::AlignVCenter, scale_.FontPixels(7));
  if (font != label->font()) label->setFont(font);
}

QString StatusPanel::CaptionOf(PanelField field) const {
  // Caption rows by PanelField (Name has none): Buildings, Salary, Lots, Loans, Cash, Total.
  static const std::size_t kRowOf[] = {0, 3, 7, 2, 5, 1, 6};
  const auto f = static_cast<std::size_t>(field);
  // For example Loans maps to caption row 5, so its accessible name begins with that row's current
  // caption, translated or not.
  return field == PanelField::Name || f >= std::size(kRowOf) ? QString()
                                                             : captions_[kRowOf[f]]->text();
}

void StatusPanel::Draw(const QColor& colour) {
  drawn_ = colour;
  const qreal ratio = devicePixelRatioF();
  const QSize box = size();
  // The pixmap is sized in device pixels, so lines stay sharp at any device pixel ratio.
  QPixmap picture(box * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(QPen(colour, 1));
  // Offsets of 0.5 centre the one-pixel lines on pixel rows.
  painter.drawRect(QRectF(0.5, 0.5, box.width() - 1, box.height() - 1));
  // Separators just above the Total and Salary rows, at reference heights 126 and 149.
  for (const int y : {126, 149}) {
    const qreal at = scale_.Length(y) + 0.5;
    painter.drawLine(QPointF(scale_.Length(6), at), QPointF(scale_.Length(165), at));
  }
  // The header band, 20 reference pixels high, lies behind the white name inside the border.
  painter.fillRect(QRect(1, 1, box.width() - 2, scale_.Length(20) - 1), colour);
  painter.end();
  setPixmap(picture);
}

void StatusPanel::SetOwnerColour(const QColor& colour) {
  if (colour == ownerShown_) return;
  ownerShown_ = colour;
  // The border is 3 reference pixels wide, and the transparent background keeps the panel visible
  // through the frame.
  ownerFrame_->setStyleSheet(
      QStringLiteral("QFrame { border: %1px solid %2; background: transparent; }")
          .arg(scale_.Length(3))
          .arg(colour.name()));
  ownerFrame_->show();
}

void StatusPanel::ClearOwnerColour() {
  ownerShown_ = QColor();
  ownerFrame_->hide();
}

void StatusPanel::SetCaptions(
    const std::function<QString(const char* key, const QString& current)>& read) {
  for (std::size_t row = 0; row < captions_.size(); ++row) {
    // read gets the English key and the current caption and returns the new text, so it can keep
    // the current one.
    captions_[row]->setText(read(kCaptionKeys[row], captions_[row]->text()));
  }
}

}  // namespace quillbury::ui
