// Plays whole games headless, every seat played by the computer, and reports how they went.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/GroundDatabase.h"
#include "localisation/IniFile.h"
#include "persistence/GameFile.h"
#include "tools/Calibration.h"
#include "tools/OddsReport.h"
#include "tools/ProgramDir.h"
#include "tools/Simulator.h"

namespace {

// Printed in full both for --help on standard output and after every argument error on standard
// error, so it has to list the options exactly as main parses them.
constexpr const char* kUsage =
    "usage: quillbury-sim [--games N] [--players 2|3] [--seed S] [--max-turns T] [--json]\n"
    "                     [--check] [--from FILE] [--events] [--levels L,L[,L]] [--think N]\n"
    "                     [--rounds N] [--save-position N FILE]\n"
    "       quillbury-sim --odds FILE [--rollouts N] [--json]\n"
    "       quillbury-sim --hint FILE [--rollouts N] [--json]\n"
    "       quillbury-sim --calibrate [--games N] [--seed S] [--rollouts N] [--max-turns T]\n"
    "  --games N      games to play (default 100)\n"
    "  --players 2|3  players per game (default 3)\n"
    "  --seed S       seed of the random draws (default: chosen at random and printed)\n"
    "  --max-turns T  rolls after which a game counts as unfinished (default 2000)\n"
    "  --json         print the report as JSON\n"
    "  --check        check the game's invariants after every refresh; exit 1 if one breaks\n"
    "  --from FILE    play on from a saved game; reports each player's share of wins\n"
    "  --events       print every event of every game as a JSON line, then the report\n"
    "  --levels L,L   each seat's computer level, classic or strong (default all classic)\n"
    "  --think N      the strong computer's rollouts per variant of its plan (default 64;\n"
    "                 0: no look-ahead)\n"
    "  --rounds N     play N rounds (10 to 200), after which the highest total wins\n"
    "                 (default: until one player is left)\n"
    "  --save-position N FILE  play one game and save it after N rolls to FILE\n"
    "  --odds FILE    each player's chance to win from the saved game, with its standard\n"
    "                 error, if everyone plays on as the strong computer would (a computer\n"
    "                 by its own level)\n"
    "  --hint FILE    the choices of the player on turn in the saved game, best first\n"
    "  --rollouts N   games played on from the position (default: 2500 for --odds, 1000\n"
    "                 for each choice of --hint, 200 for each position of --calibrate)\n"
    "  --calibrate    set the odds at every 20th roll of --games games (default 500) of\n"
    "                 computer players against who won them (no position after --max-turns)\n"
    "  -h, --help     print this help and exit\n";

// Every argument error goes through here and exits with 2, the same code main uses for files it
// cannot load or save; only a broken invariant under --check exits with 1.
int Fail(const std::string& message) {
  std::cerr << "quillbury-sim: " << message << "\n" << kUsage;
  return 2;
}

// Accepts plain decimal digits only, so signs, spaces and hex prefixes are refused before strtoull
// sees them, and strtoull would otherwise accept a leading minus and wrap it round. On any failure
// out is left unchanged.
bool ParseCount(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  // The unsigned comparison against max comes before the signed cast, so a value above LLONG_MAX
  // such as 9223372036854775808 is refused rather than turned negative; errno catches values
  // beyond unsigned long long.
  if (errno != 0 || *end != '\0' || v > static_cast<unsigned long long>(max) ||
      static_cast<long long>(v) < min) {
    return false;
  }
  out = static_cast<long long>(v);
  return true;
}

// Loads a position to rate; empty, with the message printed, when it cannot be rated.
std::optional<quillbury::GameState> PositionToRate(const std::string& path,
                                                   const std::string& appDir) {
  std::string error;
  auto position = quillbury::LoadStartPosition(path, appDir, &error);
  if (!position) {
    std::cerr << "quillbury-sim: cannot load " << path << ": " << error << "\n";
    return std::nullopt;
  }
  // An empty reason means some player is on turn; odds and hints need one, so any other position
  // is refused here with the reason shown.
  const std::string nobody = quillbury::NobodyToMove(*position);
  if (!nobody.empty()) {
    std::cerr << "quillbury-sim: nobody is to move in " << path << ": " << nobody << "\n";
    return std::nullopt;
  }
  return position;
}

int Calibrate(quillbury::CalibrationOptions calibration) {
  std::vector<quillbury::CalibrationSample> samples;
  quillbury::CalibrationReport report;
  // The callback gets the number of games played so far; progress goes to standard error every
  // 10th game so standard output carries only the formatted report.
  samples = quillbury::CollectCalibration(calibration, report, [&](int done) {
    if (done % 10 == 0) std::cerr << "games played: " << done << "\n";
  });
  // Runs after collection, adding to the report what can only be worked out from the full set of
  // samples.
  quillbury::Summarise(samples, report);
  std::cout << quillbury::FormatCalibration(calibration, report);
  return 0;
}

}  // namespace

// Parses every argument first, then checks how they combine, settles the seed and the data
// directory, and checks the database. Only then does it run one mode: odds, hint, calibration,
// save-position, or the plain simulation with or without --from. It exits with 0 on success, 1 for
// a broken invariant and 2 for bad arguments or files.
int main(int argc, char** argv) {
  quillbury::SimulatorOptions options;
  bool json = false;
  std::string oddsFile, hintFile, savePath;
  int rollouts = 0;
  // -1 means the option was not given; 0 is a valid value and saves the position before the first
  // roll.
  int saveAfter = -1;
  bool calibrate = false;
  // These flags tell a default from a value given on purpose: calibration keeps its own defaults
  // for games and max turns unless they were given, --players is checked against --levels, and the
  // seed is drawn at random only when absent.
  bool gamesGiven = false;
  bool maxTurnsGiven = false;
  bool events = false;
  bool playersGiven = false;
  bool seedGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes i by reference and moves it past the value it consumes, so the loop does not read that
    // value as an option; it fails when the option is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (arg == "--games") {
      if (!value(v) || !ParseCount(v, 1, 100000000, n))
        return Fail("--games needs a count of 1 or more");
      options.Games = static_cast<int>(n);
      gamesGiven = true;
    } else if (arg == "--players") {
      if (!value(v) || (v != "2" && v != "3")) return Fail("--players must be 2 or 3");
      options.Players = v == "2" ? 2 : 3;
      playersGiven = true;
    } else if (arg == "--seed") {
      if (!value(v) || !ParseCount(v, 0, LLONG_MAX, n))
        return Fail("--seed needs a whole number of 0 or more");
      options.Seed = static_cast<std::uint64_t>(n);
      seedGiven = true;
    } else if (arg == "--max-turns") {
      if (!value(v) || !ParseCount(v, 1, 1000000000, n))
        return Fail("--max-turns needs a count of 1 or more");
      options.MaxTurns = static_cast<int>(n);
      maxTurnsGiven = true;
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--levels") {
      if (!value(v)) return Fail("--levels needs a list such as strong,classic");
      // Cleared so that a repeated --levels replaces the earlier list instead of adding to it.
      options.Levels.clear();
      std::size_t start = 0;
      for (;;) {
        // For "strong,classic" the first comma is at 6 and gives "strong"; start becomes 7, the
        // next search finds no comma, and substr(7, npos) gives "classic". An empty piece, as
        // after a trailing comma, reaches LevelNamed as an empty name.
        const std::size_t comma = v.find(',', start);
        const std::string level =
            v.substr(start, comma == std::string::npos ? comma : comma - start);
        const auto named = quillbury::LevelNamed(level);
        if (!named) {
          return Fail("--levels takes classic or strong for each seat, not '" + level + "'");
        }
        options.Levels.push_back(*named);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (arg == "--think") {
      if (!value(v) || !ParseCount(v, 0, 1000000, n))
        return Fail("--think needs a count of 0 or more");
      options.Think = static_cast<int>(n);
    } else if (arg == "--rounds") {
      if (!value(v) || !ParseCount(v, quillbury::kFewestRounds, quillbury::kMostRounds, n))
        return Fail("--rounds needs a count from 10 to 200");
      options.Rounds = static_cast<int>(n);
    } else if (arg == "--events") {
      events = true;
    } else if (arg == "--check") {
      options.Check = true;
    } else if (arg == "--from") {
      if (!value(options.From) || options.From.empty()) return Fail("--from needs a file");
    } else if (arg == "--odds") {
      if (!value(oddsFile) || oddsFile.empty()) return Fail("--odds needs a file");
    } else if (arg == "--hint") {
      if (!value(hintFile) || hintFile.empty()) return Fail("--hint needs a file");
    } else if (arg == "--rollouts") {
      if (!value(v) || !ParseCount(v, 1, 10000000, n))
        return Fail("--rollouts needs a count from 1 to 10000000");
      rollouts = static_cast<int>(n);
    } else if (arg == "--calibrate") {
      calibrate = true;
    } else if (arg == "--save-position") {
      // Consumes two values, the roll count and the path; a count of 0 is allowed.
      if (!value(v) || !ParseCount(v, 0, 1000000000, n) || !value(savePath) || savePath.empty())
        return Fail("--save-position needs a roll number and a file");
      saveAfter = static_cast<int>(n);
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return Fail("unknown argument '" + arg + "'");
    }
  }
  // The bools add up as 0 or 1 each, so the sum counts the modes asked for; --events, --levels and
  // --rounds are not modes and may go with any of them.
  if ((!oddsFile.empty()) + (!hintFile.empty()) + calibrate + (saveAfter >= 0) +
          (!options.From.empty()) >
      1) {
    return Fail("--odds, --hint, --calibrate, --save-position and --from go one at a time");
  }
  // With --from the levels come from the file unless given, so only a fresh game checks the count.
  // Without --players the list sets the player count, so --levels strong,classic plays 2 players,
  // while adding --players 3 fails.
  if (!options.Levels.empty() && options.From.empty()) {
    const int seats = static_cast<int>(options.Levels.size());
    if (seats < 2 || seats > 3 || (playersGiven && seats != options.Players)) {
      return Fail("--levels needs one level for each of the 2 or 3 players");
    }
    options.Players = seats;
  }
  if (!seedGiven) {
    std::random_device device;
    // Two draws fill the high and low halves of the 64-bit seed. The seed is settled before any
    // mode runs, so the --save-position error below can name the seed that was used.
    options.Seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  // AppDir ends with a separator, so file names are appended to it directly.
  options.AppDir = quillbury::DataDir(QUILLBURY_DATA_FROM_PROGRAM);
  // Without a sound company database no game can end: stop rather than play forever.
  const std::string databaseProblem =
      quillbury::GroundDatabaseProblem(quillbury::IniFile(options.AppDir + "database.dat"));
  if (!databaseProblem.empty()) {
    std::cerr << "quillbury-sim: " << databaseProblem << "\n";
    return 2;
  }

  if (!oddsFile.empty()) {
    const auto position = PositionToRate(oddsFile, options.AppDir);
    if (!position) return 2;
    const auto tally = quillbury::PlayRollouts(*position, 0, rollouts > 0 ? rollouts : 2500);
    std::cout << quillbury::FormatOdds(*position, quillbury::OddsOf(*position, tally), json);
    return 0;
  }
  if (!hintFile.empty()) {
    const auto position = PositionToRate(hintFile, options.AppDir);
    if (!position) return 2;
    const auto hint = quillbury::HintFor(*position, {}, rollouts > 0 ? rollouts : 1000);
    std::cout << quillbury::FormatHint(*position, hint, json);
    return 0;
  }
  // Only values given on the command line replace the calibration's own defaults; the seed is
  // always passed, whether given or drawn at random.
  if (calibrate) {
    quillbury::CalibrationOptions calibration;
    calibration.Games = gamesGiven ? options.Games : calibration.Games;
    calibration.Seed = options.Seed;
    calibration.Rollouts = rollouts > 0 ? rollouts : calibration.Rollouts;
    calibration.MaxTurns = maxTurnsGiven ? options.MaxTurns : calibration.MaxTurns;
    calibration.AppDir = options.AppDir;
    return Calibrate(calibration);
  }
  if (saveAfter >= 0) {
    // Plays one game with these options and yields nothing if the game ends or reaches --max-turns
    // before saveAfter rolls.
    const auto position = quillbury::PositionBeforeRoll(options, saveAfter);
    if (!position) {
      std::cerr << "quillbury-sim: the game of seed " << options.Seed << " ended, or reached --max-turns, before "
                << saveAfter << " rolls\n";
      return 2;
    }
    std::string error;
    if (!quillbury::WriteGameFile(*position, savePath, &error)) {
      std::cerr << "quillbury-sim: cannot save " << savePath << ": " << error << "\n";
      return 2;
    }
    return 0;
  }

  // Left empty when --from was not given, so RunSimulation starts new games.
  std::optional<quillbury::StartPosition> from;
  if (!options.From.empty()) {
    std::string error;
    auto position = quillbury::LoadStartPosition(options.From, options.AppDir, &error);
    if (!position) {
      std::cerr << "cannot load " << options.From << ": " << error << "\n";
      return 2;
    }
    from = std::move(*position);
  }

  // With --events the JSON event lines go to standard output as the games are played, so they come
  // before the report there.
  const quillbury::SimulatorReport report =
      quillbury::RunSimulation(options, from, events ? &std::cout : nullptr);
  std::cout << quillbury::FormatReport(options, report, json);
  if (options.Check) {
    for (const std::string& v : report.Violations) std::cerr << "invariant broken: " << v << "\n";
    if (!report.Violations.empty()) return 1;
    // Printed only in text form, so JSON output holds nothing but JSON.
    if (!json) std::cout << "invariants: all held\n";
  }
  return 0;
}
