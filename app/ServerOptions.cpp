/*
 * Turns quillbury-server's command line into a ServerOptions, or into no options and a reason.
 * ParseServerOptions walks the arguments once. Help or version ends the walk at once. Every other
 * argument must be an option that takes a value and be followed by that value. Count checks a
 * bounded whole number, and Seats splits a KIND:NAME list. After the walk the combination is
 * checked: a game needs seats or a file to load, and a loaded game takes none of the options that
 * set up a new one.
 */
#include "app/ServerOptions.h"

#include <QRegularExpression>

#include "core/GameState.h"
#include "persistence/GameFile.h"

namespace quillbury {

// The ranges written here are also written into the checks and messages of ParseServerOptions, so
// a change to one must be made in the other too.
const char* const kServerUsage =
    "usage: quillbury-server --seats SEATS [--start-money N] [--rounds N] [options]\n"
    "       quillbury-server --load FILE [options]\n"
    "Holds a game of Quillbury for players at other computers, without a window. The invite\n"
    "to pass on is printed on standard output; joins, refusals and drops are logged on\n"
    "standard error. SIGINT or SIGTERM saves the game (with --save) and ends it for everybody.\n"
    "  --seats SEATS         the seats of a new game, 2 or 3 separated by commas, each\n"
    "                        KIND:NAME with KIND remote (a person at another computer), classic\n"
    "                        or strong (a computer of that level); at least one remote, e.g.\n"
    "                        remote:Ann,remote:Bob,strong:Cpu\n"
    "  --start-money N       each player's cash at the start, 0 to 999999999 (default 5000000)\n"
    "  --rounds N            play N rounds (10 to 200), after which the highest total wins\n"
    "                        (default: until one player is left)\n"
    "  --load FILE           play on from a saved game; its persons play from other computers\n"
    "  --save FILE           save the game there after every move, at its end and when stopped\n"
    "  --port P              the port to listen on, 1 to 65535, or 0 for any free one\n"
    "                        (default 4747)\n"
    "  --stand-in SECONDS    the classic computer plays a seat whose player has been gone or\n"
    "                        silent that long, until he is back (1 to 86400; default: the game\n"
    "                        waits for him)\n"
    "  --seed N              seed of the dice, for a reproducible game (default: at random,\n"
    "                        logged)\n"
    "  --walk-pace MS        how long a token takes for a square, 0 to 5000 ms (default 400)\n"
    "  -h, --help            print this help and exit\n"
    "  --version             print the version and exit\n";

namespace {

// A whole number from min to max, digits only.
std::optional<std::uint64_t> Count(const QString& text, std::uint64_t min, std::uint64_t max) {
  // Digits only, so a sign or a space is refused before conversion. Twenty digits can still exceed
  // UINT64_MAX, so 18446744073709551616 fails on the ok flag below.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
  if (!digits.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const std::uint64_t value = text.toULongLong(&ok);
  if (!ok || value < min || value > max) return std::nullopt;
  return value;
}

// The kind is the text before the first colon and the name is everything after it, so a name may
// itself hold colons. An entry with no colon takes the whole entry as its kind and an empty name,
// so it fails one of the checks below.
std::optional<std::vector<ServerOptions::Seat>> Seats(const QString& list, QString* error) {
  std::vector<ServerOptions::Seat> seats;
  // Set by any remote entry. It is checked only after the whole list has been read.
  bool remote = false;
  for (const QString& entry : list.split(QLatin1Char(','))) {
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    const QString kind = entry.left(colon);
    ServerOptions::Seat seat;
    seat.Name = colon < 0 ? std::string() : entry.mid(colon + 1).toStdString();
    if (kind == QStringLiteral("remote")) {
      remote = true;
    } else if (const auto level = LevelNamed(kind.toStdString())) {
      seat.Remote = false;
      seat.Level = *level;
    } else {
      *error = QStringLiteral(
                   "--seats: '%1' is no seat; write remote:NAME, classic:NAME or "
                   "strong:NAME")
                   .arg(entry);
      return std::nullopt;
    }
    // Counted in the UTF-8 bytes that toStdString gives: a name of ten two-byte letters counts 20.
    if (seat.Name.empty() || seat.Name.size() > kMaxGameTextBytes) {
      *error = QStringLiteral("--seats: '%1' needs a name of 1 to %2 bytes after the colon")
                   .arg(entry, QString::number(kMaxGameTextBytes));
      return std::nullopt;
    }
    seats.push_back(seat);
  }
  // Checked only after every entry has passed, so a malformed entry is reported before a wrong
  // count.
  if (seats.size() < 2 || seats.size() > static_cast<std::size_t>(kMaxPlayers)) {
    *error = QStringLiteral("--seats needs 2 or 3 seats");
    return std::nullopt;
  }
  if (!remote) {
    *error = QStringLiteral("--seats needs at least one remote seat");
    return std::nullopt;
  }
  return seats;
}

}  // namespace

// A repeated option keeps its last value: a second --seats replaces the first list whole.
std::optional<ServerOptions> ParseServerOptions(const QStringList& arguments, QString* error) {
  ServerOptions options;
  bool newGame = false;  // an option that only a new game takes
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    // Returns before the later arguments are looked at: "--help --bogus" prints the help, but
    // "--bogus --help" is an error.
    if (arg == QStringLiteral("-h") || arg == QStringLiteral("--help")) {
      options.Help = true;
      return options;
    }
    if (arg == QStringLiteral("--version")) {
      options.Version = true;
      return options;
    }
    static const QStringList kTakeValues = {
        QStringLiteral("--seats"),    QStringLiteral("--start-money"),
        QStringLiteral("--rounds"),   QStringLiteral("--load"),
        QStringLiteral("--save"),     QStringLiteral("--port"),
        QStringLiteral("--stand-in"), QStringLiteral("--seed"),
        QStringLiteral("--walk-pace")};
    // Anything that is not one of these options is refused, and so is any positional argument.
    if (!kTakeValues.contains(arg)) {
      *error = QStringLiteral("unknown argument '%1'").arg(arg);
      return std::nullopt;
    }
    if (i + 1 >= arguments.size()) {
      *error = QStringLiteral("%1 needs a value").arg(arg);
      return std::nullopt;
    }
    // The next argument is taken as the value even when it starts with "--": "--save --port" saves
    // to a file named --port.
    const QString value = arguments[++i];
    // Writes the message and yields std::nullopt, so each branch below can return bad(...)
    // directly.
    auto bad = [&](const char* what) {
      *error = QStringLiteral("%1 needs %2, not '%3'").arg(arg, QLatin1String(what), value);
      return std::nullopt;
    };
    if (arg == QStringLiteral("--seats")) {
      auto seats = Seats(value, error);
      if (!seats) return std::nullopt;
      options.Seats = std::move(*seats);
      newGame = true;
    } else if (arg == QStringLiteral("--start-money")) {
      const auto n = Count(value, 0, 999999999);
      if (!n) return bad("an amount from 0 to 999999999");
      options.StartMoney = static_cast<std::int32_t>(*n);
      newGame = true;
    } else if (arg == QStringLiteral("--rounds")) {
      const auto n = Count(value, kFewestRounds, kMostRounds);
      if (!n) return bad("a count from 10 to 200");
      options.Rounds = static_cast<std::int32_t>(*n);
      newGame = true;
    } else if (arg == QStringLiteral("--load")) {
      // Only emptiness is checked here. Whether the file can be read or written is found when the
      // host starts.
      if (value.isEmpty()) return bad("a file");
      options.Load = value;
    } else if (arg == QStringLiteral("--save")) {
      if (value.isEmpty()) return bad("a file");
      options.Save = value;
    } else if (arg == QStringLiteral("--port")) {
      // 0 is let through on purpose: it asks for any free port.
      const auto n = Count(value, 0, 65535);
      if (!n) return bad("a port from 1 to 65535, or 0");
      options.Port = static_cast<quint16>(*n);
    } else if (arg == QStringLiteral("--stand-in")) {
      const auto n = Count(value, 1, 86400);
      if (!n) return bad("a number of seconds from 1 to 86400");
      options.StandInSeconds = static_cast<int>(*n);
    } else if (arg == QStringLiteral("--seed")) {
      // With max at UINT64_MAX, only the digit pattern and the ok flag in Count can reject a
      // value.
      const auto n = Count(value, 0, UINT64_MAX);
      if (!n) return bad("a whole number of 0 or more");
      options.Seed = *n;
    } else {
      const auto n = Count(value, 0, 5000);
      if (!n) return bad("milliseconds from 0 to 5000");
      options.WalkPaceMs = static_cast<int>(*n);
    }
  }
  if (options.Load.isEmpty() && options.Seats.empty()) {
    *error = QStringLiteral("give the seats of a new game (--seats) or a game to load (--load)");
    return std::nullopt;
  }
  // newGame makes the order of arguments irrelevant: "--rounds 20 --load f" fails just as "--load
  // f --rounds 20" does.
  if (!options.Load.isEmpty() && newGame) {
    *error = QStringLiteral(
        "--load plays on a saved game as it is: --seats, --start-money and "
        "--rounds set up a new one");
    return std::nullopt;
  }
  return options;
}

}  // namespace quillbury
