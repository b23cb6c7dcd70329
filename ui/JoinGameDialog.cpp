/*
 * Builds the join dialog: an invite field and a name field, each with a red label under it saying
 * what is wrong. Both fields run Check on every change. Check sets the labels and enables Join
 * from Setup, which parses the invite and passes the name through net::AcceptedName, yielding a
 * JoinSetup only when both succeed. SetInvite and SetName mark their fields modified, so
 * pre-filled values get complaints just as typed ones do.
 */
#include "ui/JoinGameDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "net/PlayerText.h"
#include "ui/DialogText.h"
#include "ui/NameValidator.h"
#include "ui/PlainText.h"
#include "ui/WindowFont.h"

namespace quillbury::ui {
namespace {

// Each reason label is red and takes the object name it is given.
QLabel* ReasonLabel(const QString& role, QWidget* owner) {
  auto* label = NewLabel(owner);
  label->setObjectName(role);
  label->setStyleSheet(QStringLiteral("color: rgb(170, 0, 0);"));
  return label;
}

}  // namespace

JoinGameDialog::JoinGameDialog(QWidget* owner, const IniFile* file) : QDialog(owner) {
  setObjectName(QStringLiteral("joinGameDialog"));
  setWindowTitle(DialogText(file, "Network", "JoinTitle", QStringLiteral("Join network game")));
  setFont(WindowFont());
  setMinimumWidth(360);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  invite_ = new QLineEdit(this);
  invite_->setObjectName(QStringLiteral("inviteEdit"));
  // Typing stops at the longest invite the net code allows.
  invite_->setMaxLength(static_cast<int>(net::kMaxInviteLength));
  invite_->setPlaceholderText(
      QStringLiteral("quillbury://192.168.1.20:4747/ABC234/MFRGGZDFMZTWQ2LKNNWG23TPOA"));
  invite_->setToolTip(ToolTipText(DialogText(file, "Network", "InviteHint",
                                             QStringLiteral("The invite as the host passed it on"))));
  inviteReason_ = ReasonLabel(QStringLiteral("inviteReasonLabel"), this);
  AddFieldRow(form, QStringLiteral("inviteLabel"),
              DialogText(file, "Network", "Invite", QStringLiteral("Invite")), invite_);
  form->addRow(QString(), inviteReason_);

  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("nameEdit"));
  name_->setValidator(new NameLengthValidator(name_));
  nameReason_ = ReasonLabel(QStringLiteral("nameReasonLabel"), this);
  AddFieldRow(form, QStringLiteral("nameLabel"),
              DialogText(file, "Network", "YourName", QStringLiteral("Your name")), name_);
  form->addRow(QString(), nameReason_);

  join_ = new QPushButton(DialogText(file, "Network", "JoinButton", QStringLiteral("Join")), this);
  join_->setObjectName(QStringLiteral("joinButton"));
  join_->setDefault(true);
  layout->addWidget(join_);
  connect(join_, &QPushButton::clicked, this, [this] {
    // Setup is checked again, so only a usable invite and name are ever accepted.
    if (Setup()) accept();
  });

  badInvite_ = DialogText(
      file, "Network", "BadInvite",
      QStringLiteral("Not an invite: it looks like quillbury://address:port/code/fingerprint."));
  oldInvite_ = DialogText(file, "Network", "OldInvite",
                          QStringLiteral("This invite is from an older version of Quillbury and "
                                         "does not name the host's identity: the host must send "
                                         "a new one."));
  noName_ = DialogText(file, "Network", "NoName", QStringLiteral("Enter your name."));
  longName_ = DialogText(file, "Network", "LongName", QStringLiteral("A name is too long."));
  badName_ = DialogText(file, "Network", "BadName",
                        QStringLiteral("A name cannot hold control characters or line breaks."));
  connect(invite_, &QLineEdit::textChanged, this, &JoinGameDialog::Check);
  connect(name_, &QLineEdit::textChanged, this, &JoinGameDialog::Check);
  // Runs after the message texts are set because it shows them; untouched fields stay silent.
  Check();
}

void JoinGameDialog::SetInvite(const QString& invite) {
  invite_->setText(invite);
  // A pre-filled invite is judged at once, as if typed.
  invite_->setModified(true);
  Check();
}

void JoinGameDialog::SetName(const QString& name) {
  name_->setText(name);
  name_->setModified(true);
  Check();
}

std::optional<JoinSetup> JoinGameDialog::Setup() const {
  const auto invite = net::ParseInvite(invite_->text());
  // By the rules the host checks it by.
  const QString name = net::AcceptedName(name_->text());
  if (!invite || name.isEmpty()) return std::nullopt;
  return JoinSetup{*invite, name};
}

void JoinGameDialog::Check() {
  // A field nobody has filled in yet shows no complaint; the Join button waits for it.
  net::InviteProblem problem = net::InviteProblem::None;
  // Only the problem code is wanted here; Setup parses the invite again for its own result.
  net::ParseInvite(invite_->text(), &problem);
  QString inviteWhy;
  // setText leaves a field unmodified while typing marks it, so an untouched field shows no
  // complaint.
  if (invite_->isModified()) {
    if (problem == net::InviteProblem::NotAnInvite) inviteWhy = badInvite_;
    if (problem == net::InviteProblem::NoFingerprint) inviteWhy = oldInvite_;
  }
  inviteReason_->setText(inviteWhy);
  // The name checks run in order: empty, too long, then characters that may not be typed; only the
  // first that applies is shown.
  const QString name = name_->text().trimmed();
  QString nameWhy;
  if (name.isEmpty()) {
    if (name_->isModified()) nameWhy = noName_;
  } else if (!NameFits(name)) {
    nameWhy = longName_;
  } else if (!net::NameMayBeTyped(name)) {
    nameWhy = badName_;
  }
  nameReason_->setText(nameWhy);
  // Join follows Setup alone, not the labels, so it waits for a parsed invite and an accepted name
  // even while neither field shows a complaint.
  join_->setEnabled(Setup().has_value());
}

}  // namespace quillbury::ui
