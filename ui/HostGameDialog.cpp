/*
 * Builds the host's setup dialog: a two-or-three player choice and one box per seat with name, who
 * plays it and start money. It also holds the game length, the port and whether hints are allowed.
 * Every edit runs Check, which reads the fields back through Setup, sets each network seat's
 * placeholder and shows Reason's complaint; Host is enabled only when there is none. HostSetup is
 * the plain result: Choice turns it into a NewGameChoice for the rules, and Remote tells which
 * seats wait for network players. SetFromGame locks everything a game in progress already fixes.
 */
#include "ui/HostGameDialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/AdviceText.h"
#include "ui/DialogText.h"
#include "ui/GameLengthChoice.h"
#include "ui/NameValidator.h"
#include "ui/NewGameDialog.h"
#include "ui/PlainText.h"
#include "ui/WindowFont.h"

namespace quillbury::ui {
namespace {

// Ports below 1024 are refused; the upper bound is the largest 16-bit value, so the cast in
// PortValue cannot overflow.
constexpr int kLowestPort = 1024;
constexpr int kHighestPort = 65535;

struct SeatDefault {
  const char* Name;
  HostSeatKind Kind;
};
// A network game needs a player over the network; the defaults are one of each.
constexpr SeatDefault kDefaults[kMaxPlayers] = {
    {"Mr. Gambler", HostSeatKind::PersonHere},
    {"Bart Broker", HostSeatKind::PersonRemote},
    {"Mac Poor", HostSeatKind::Computer},
};

// Example: " 4747 " trims to 4747 and passes; "80", "70000" or an empty field give nullopt.
std::optional<quint16> PortValue(const QString& text) {
  bool ok = false;
  const int port = text.trimmed().toInt(&ok);
  if (!ok || port < kLowestPort || port > kHighestPort) return std::nullopt;
  return static_cast<quint16>(port);
}

}  // namespace

NewGameChoice HostSetup::Choice() const {
  NewGameChoice choice;
  choice.PlayerCount = Players;
  // Only the first Players seats are copied; a third seat filled in while two play is left out.
  for (int i = 0; i < Players; ++i) {
    const Seat& seat = Seats[static_cast<std::size_t>(i)];
    const bool computer = seat.Kind == HostSeatKind::Computer;
    // A remote person is a person to the rules (computer false), and a person's level is always
    // Classic, whatever the seat holds.
    choice.Seats[static_cast<std::size_t>(i)] = {seat.Name.toStdString(), seat.Money, computer,
                                                 computer ? seat.Level : ComputerLevel::Classic};
  }
  choice.Rounds = Rounds;
  return choice;
}

bool HostSetup::Remote(int player) const {
  // Out-of-range seats, including the third seat of a two-player game, never count as remote.
  return player >= 0 && player < Players &&
         Seats[static_cast<std::size_t>(player)].Kind == HostSeatKind::PersonRemote;
}

HostGameDialog::HostGameDialog(QWidget* owner, const IniFile* file) : QDialog(owner) {
  setObjectName(QStringLiteral("hostGameDialog"));
  setWindowTitle(DialogText(file, "Network", "HostTitle", QStringLiteral("Host network game")));
  setFont(WindowFont());
  auto* layout = new QVBoxLayout(this);

  auto* count = new QHBoxLayout;
  twoPlayers_ = new QRadioButton(
      DialogText(file, "StartGame", "TwoPlayers", QStringLiteral("Two Players")), this);
  twoPlayers_->setObjectName(QStringLiteral("twoPlayersButton"));
  threePlayers_ = new QRadioButton(
      DialogText(file, "StartGame", "ThreePlayers", QStringLiteral("Three players")), this);
  threePlayers_->setObjectName(QStringLiteral("threePlayersButton"));
  auto* countGroup = new QButtonGroup(this);
  countGroup->addButton(twoPlayers_);
  countGroup->addButton(threePlayers_);
  // Two players is the starting choice; Check enables the third seat's box only once Three players
  // is chosen.
  twoPlayers_->setChecked(true);
  count->addWidget(twoPlayers_);
  count->addWidget(threePlayers_);
  layout->addLayout(count);

  const QString player = DialogText(file, "StartGame", "Player", QStringLiteral("Player"));
  const QString persons[] = {
      DialogText(file, "Network", "PersonHere", QStringLiteral("Person here")),
      DialogText(file, "Network", "PersonRemote", QStringLiteral("Person over the network")),
  };
  for (int i = 0; i < kMaxPlayers; ++i) {
    const QString number = QString::number(i + 1);
    SeatFields& seat = seats_[static_cast<std::size_t>(i)];
    auto* box = new QGroupBox(player + QLatin1Char(' ') + number, this);
    box->setObjectName(QStringLiteral("seatBox") + number);
    seat.Box = box;
    auto* form = new QFormLayout(box);
    seat.Name = new QLineEdit(QString::fromLatin1(kDefaults[i].Name), box);
    seat.Name->setObjectName(QStringLiteral("nameEdit") + number);
    seat.Name->setValidator(new NameLengthValidator(seat.Name));
    seat.Kind = new QComboBox(box);
    seat.Kind->setObjectName(QStringLiteral("kindBox") + number);
    // The items follow the order KindIndex assumes: the two person kinds in enum order, then one
    // item per row of kComputerLevels.
    for (const QString& person : persons) seat.Kind->addItem(person);
    for (const ComputerLevelInfo& level : kComputerLevels) {
      seat.Kind->addItem(DialogText(file, "Network", level.HostCaptionKey,
                                    QString::fromLatin1(level.HostCaption)));
    }
    // Set before currentIndexChanged is connected, so no Check runs before the message texts
    // further down are read.
    seat.Kind->setCurrentIndex(KindIndex(kDefaults[i].Kind));
    seat.Money = new QLineEdit(QStringLiteral("5000000"), box);
    seat.Money->setObjectName(QStringLiteral("moneyEdit") + number);
    seat.Money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Nine digits always fit the game's 32-bit money, as in the New Game dialog.
    seat.Money->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), seat.Money));
    AddFieldRow(form, QStringLiteral("nameLabel") + number,
                DialogText(file, "StartGame", "Name", QStringLiteral("Name")), seat.Name);
    AddFieldRow(form, QStringLiteral("kindLabel") + number,
                DialogText(file, "Network", "PlayedBy", QStringLiteral("Played by")), seat.Kind);
    AddFieldRow(form, QStringLiteral("moneyLabel") + number,
                DialogText(file, "StartGame", "StartMoney", QStringLiteral("Start money")) +
                    QStringLiteral(" ($)"),
                seat.Money);
    layout->addWidget(box);
    connect(seat.Name, &QLineEdit::textChanged, this, &HostGameDialog::Check);
    connect(seat.Money, &QLineEdit::textChanged, this, &HostGameDialog::Check);
    connect(seat.Kind, &QComboBox::currentIndexChanged, this, &HostGameDialog::Check);
  }

  length_ = new GameLengthChoice(this, file);
  layout->addWidget(length_);

  auto* portRow = new QFormLayout;
  // The same default port as HostSetup::Port.
  port_ = new QLineEdit(QString::number(4747), this);
  port_->setObjectName(QStringLiteral("portEdit"));
  // The validator lets up to five digits be typed, so 65536 to 99999 can be entered; PortValue
  // turns those away and Reason names badPort_.
  port_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), port_));
  port_->setToolTip(ToolTipText(DialogText(
      file, "Network", "PortHint", QStringLiteral("The TCP port the other players connect to"))));
  AddFieldRow(portRow, QStringLiteral("portLabel"),
              DialogText(file, "Network", "Port", QStringLiteral("Port")), port_);
  layout->addLayout(portRow);
  connect(port_, &QLineEdit::textChanged, this, &HostGameDialog::Check);

  // Off by default: a hint is help the other players may not want to play against.
  advice_ = new QCheckBox(MenuText(Advice(file, AdviceKey::AllowHints)), this);
  advice_->setObjectName(QStringLiteral("adviceBox"));
  layout->addWidget(advice_);

  reason_ = NewLabel(this);
  reason_->setObjectName(QStringLiteral("reasonLabel"));
  reason_->setStyleSheet(QStringLiteral("color: rgb(170, 0, 0);"));
  layout->addWidget(reason_);

  host_ =
      new QPushButton(DialogText(file, "Network", "HostButton", QStringLiteral("Host game")), this);
  host_->setObjectName(QStringLiteral("hostButton"));
  host_->setDefault(true);
  layout->addWidget(host_);
  connect(host_, &QPushButton::clicked, this, [this] {
    // Reason is asked again, so a click accepts only a setup that Check would allow.
    if (Reason().isEmpty()) accept();
  });
  connect(threePlayers_, &QRadioButton::toggled, this, &HostGameDialog::Check);

  needRemote_ = DialogText(file, "Network", "NeedRemote",
                           QStringLiteral("At least one seat must be played over the network."));
  badPort_ = DialogText(file, "Network", "BadPort",
                        QStringLiteral("The port must be a number from 1024 to 65535."));
  longName_ = DialogText(file, "Network", "LongName", QStringLiteral("A name is too long."));
  nameFromJoin_ =
      DialogText(file, "Network", "NameFromJoin", QStringLiteral("Empty: the joiner's name"));
  // Runs after every message text is set, since Reason returns them; it fills the reason label and
  // sets the Host button for the defaults.
  Check();
}

void HostGameDialog::SetPort(const QString& port) { port_->setText(port.trimmed()); }

void HostGameDialog::SetFromGame(const GameState& game) {
  (game.PlayerCount() == 3 ? threePlayers_ : twoPlayers_)->setChecked(true);
  twoPlayers_->setEnabled(false);
  threePlayers_->setEnabled(false);
  for (int i = 0; i < kMaxPlayers && i < game.PlayerCount(); ++i) {
    const Player& player = game.Players[static_cast<std::size_t>(i)];
    SeatFields& seat = seats_[static_cast<std::size_t>(i)];
    seat.Name->setText(QString::fromStdString(player.Name));
    // Negative money shows as 0, the least the digits-only field can hold.
    seat.Money->setText(QString::number(std::max(player.Money, 0)));
    seat.Name->setEnabled(false);
    seat.Money->setEnabled(false);
    if (player.CPU) {
      seat.Kind->setCurrentIndex(KindIndex(HostSeatKind::Computer, player.Level));
      seat.Kind->setEnabled(false);
    } else {
      // A person stays a person: here or at another computer.
      seat.Kind->setCurrentIndex(KindIndex(HostSeatKind::PersonHere));
      // Removing items from the end down to the first computer index leaves only the two person
      // kinds. The seat can then switch between here and remote, but cannot become a computer.
      while (seat.Kind->count() > KindIndex(HostSeatKind::Computer)) {
        seat.Kind->removeItem(seat.Kind->count() - 1);
      }
    }
  }
  // The game in progress keeps its length.
  length_->SetRounds(game.RoundLimit);
  length_->setEnabled(false);
  // The fields were changed in code above; Check brings the placeholders, the reason and the Host
  // button up to date.
  Check();
}

HostSetup HostGameDialog::Setup() const {
  HostSetup setup;
  setup.Players = threePlayers_->isChecked() ? 3 : 2;
  for (int i = 0; i < kMaxPlayers; ++i) {
    const SeatFields& fields = seats_[static_cast<std::size_t>(i)];
    HostSetup::Seat& seat = setup.Seats[static_cast<std::size_t>(i)];
    seat.Name = fields.Name->text();
    const int index = fields.Kind->currentIndex();
    const int computers = KindIndex(HostSeatKind::Computer);
    // Items below KindIndex(Computer) map straight to the enum by their index (0 here, 1 remote).
    // From there on each item is a computer, and its offset selects the row of kComputerLevels.
    seat.Kind = index < computers ? static_cast<HostSeatKind>(index) : HostSeatKind::Computer;
    // An offset past the table leaves the seat's default level, Classic.
    if (index >= computers && index - computers < kComputerLevelCount) {
      seat.Level = kComputerLevels[static_cast<std::size_t>(index - computers)].Level;
    }
    seat.Money = NewGameDialog::MoneyValue(fields.Money->text());
  }
  setup.Rounds = length_->Rounds();
  // An unusable port becomes 0 here; Reason reports it by asking PortValue itself, not by this
  // value.
  setup.Port = PortValue(port_->text()).value_or(0);
  setup.AllowAdvice = advice_->isChecked();
  return setup;
}

int HostGameDialog::KindIndex(HostSeatKind kind, ComputerLevel level) {
  // Example: KindIndex(PersonRemote) is 1, and a computer's index is 2 plus the level's enum
  // value; for persons the level is ignored.
  return static_cast<int>(kind) + (kind == HostSeatKind::Computer ? static_cast<int>(level) : 0);
}

QString HostGameDialog::Reason() const {
  const HostSetup setup = Setup();
  bool remote = false;
  // Only the seats in play count, and the first too-long name returns at once. So longName_ comes
  // before needRemote_, which comes before badPort_: two local players on port 80 are told about
  // the network seat first.
  for (int i = 0; i < setup.Players; ++i) {
    remote = remote || setup.Remote(i);
    if (!NameFits(setup.Seats[static_cast<std::size_t>(i)].Name)) return longName_;
  }
  if (!remote) return needRemote_;
  if (!PortValue(port_->text())) return badPort_;
  return {};
}

void HostGameDialog::Check() {
  // In a two-player game the third seat is greyed out but keeps what was typed in it.
  seats_[2].Box->setEnabled(threePlayers_->isChecked());
  // A network seat left without a name takes the name its player joins with.
  const HostSetup setup = Setup();
  for (int i = 0; i < kMaxPlayers; ++i) {
    seats_[static_cast<std::size_t>(i)].Name->setPlaceholderText(
        setup.Seats[static_cast<std::size_t>(i)].Kind == HostSeatKind::PersonRemote ? nameFromJoin_
                                                                                    : QString());
  }
  // An empty reason enables Host; otherwise the label shows the first problem found.
  const QString why = Reason();
  reason_->setText(why);
  host_->setEnabled(why.isEmpty());
}

}  // namespace quillbury::ui
