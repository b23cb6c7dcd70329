/*
 * Tests the simulator in two ways: by calling RunSimulation and FormatReport directly, and by
 * running the built program through a shell pipe and reading its exit status and combined output.
 * The direct tests check that a seed fixes the games and that every invariant holds, and they
 * cover turn limits, round limits and computer levels. The program tests cover argument errors,
 * playing on from saved files, JSON and event output, a missing or bad database, and rating saved
 * positions with the odds and the hint. Saved variants are written to fresh test folders before
 * the program is run on them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "localisation/TextEncoding.h"
#include "persistence/GameFile.h"
#include "tests/TestFolder.h"
#include "tools/Simulator.h"

namespace quillbury {
namespace {

// Exit status and everything the program printed, for one run of the program.
struct SimRun {
  int status;
  std::string out;
};

// Runs the program with args through the shell and collects its output line by line; the status is
// -1 when the pipe cannot be opened or the program did not exit normally.
SimRun RunSim(const std::string& args, const std::string& program = QUILLBURY_SIM) {
  // Redirecting stderr into stdout lets the usage and error texts be searched in out.
  const std::string command = program + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  while (pipe != nullptr && std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
  const int raw = pipe != nullptr ? ::pclose(pipe) : -1;
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

// Every direct test starts from these options, with invariant checking switched on.
SimulatorOptions Options(int players, std::uint64_t seed, int games) {
  SimulatorOptions o;
  o.Players = players;
  o.Seed = seed;
  o.Games = games;
  o.Check = true;
  o.AppDir = QUILLBURY_BIN_DIR;
  return o;
}

TEST(Simulator, SameSeedSameGamesAndEveryInvariantHolds) {
  for (int players : {2, 3}) {
    const auto a = RunSimulation(Options(players, 7, 300));
    const auto b = RunSimulation(Options(players, 7, 300));
    EXPECT_EQ(a.TurnsPerGame, b.TurnsPerGame);
    EXPECT_EQ(a.WinsBySeat, b.WinsBySeat);
    // gtest builds the message only when the check fails, so front() is called only on a non-empty
    // list.
    EXPECT_TRUE(a.Violations.empty()) << a.Violations.front();
    EXPECT_EQ(a.GamesPlayed, 300);
    EXPECT_GT(a.GamesFinished, 100) << "most computer games end";
    int wins = a.NobodyWon;
    for (int w : a.WinsBySeat) wins += w;
    // Each finished game is counted exactly once, either for the seat that won it or in NobodyWon.
    EXPECT_EQ(wins, a.GamesFinished);
    const auto c = RunSimulation(Options(players, 8, 300));
    // Seed 8 must give a different list of game lengths than seed 7.
    EXPECT_NE(a.TurnsPerGame, c.TurnsPerGame) << "another seed plays other games";
  }
}

TEST(Simulator, UnfinishedGamesStopAtTheTurnLimit) {
  auto o = Options(3, 1, 50);
  o.MaxTurns = 10;
  const auto r = RunSimulation(o);
  EXPECT_EQ(r.GamesPlayed, 50);
  EXPECT_EQ(r.GamesFinished, 0);
  // With a limit of 10 turns no game finishes, so each of the 50 entries is exactly 10.
  EXPECT_EQ(r.TurnsPerGame, std::vector<int>(50, 10));
}

TEST(SimulatorProgram, ReportsAndRejectsBadArguments) {
  const SimRun ok = RunSim("--games 20 --players 2 --seed 3 --check");
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_NE(ok.out.find("games played: 20"), std::string::npos) << ok.out;
  EXPECT_NE(ok.out.find("turns per second"), std::string::npos);
  EXPECT_NE(ok.out.find("invariants: all held"), std::string::npos);
  const SimRun json = RunSim("--games 5 --seed 3 --json");
  EXPECT_EQ(json.status, 0);
  // In JSON mode the output is the object alone, so its first character opens it.
  EXPECT_EQ(json.out.front(), '{');
  EXPECT_NE(json.out.find("\"games_played\": 5"), std::string::npos) << json.out;

  // Without --rounds the report has no rounds key at all.
  EXPECT_EQ(json.out.find("rounds"), std::string::npos) << "no game length, no word of it";

  // Each of these must end with status 2 and print the usage text. Rounds are refused at 9, at 201
  // and without a value, while 10 is accepted further on.
  for (const char* bad : {"--players 4", "--games 0", "--games x", "--seed -1", "--bogus",
                          "--max-turns", "--from", "--rounds 9", "--rounds 201", "--rounds"}) {
    const SimRun r = RunSim(bad);
    EXPECT_EQ(r.status, 2) << bad << ": " << r.out;
    EXPECT_NE(r.out.find("usage:"), std::string::npos) << bad;
  }
}

// Games of a fixed length all end, most of them after their last round, and in about as many
// turns as their rounds need.
TEST(Simulator, GamesOfTenRoundsEndAfterTheirLastRound) {
  for (int players : {2, 3}) {
    auto o = Options(players, 4, 200);
    o.Rounds = 10;
    const auto r = RunSimulation(o);
    EXPECT_TRUE(r.Violations.empty()) << r.Violations.front();
    EXPECT_EQ(r.GamesFinished, 200);
    // More than 190 of the 200 games must end because their rounds ran out.
    EXPECT_GT(r.EndedByRounds, 190);
    for (int turns : r.TurnsPerGame) {
      // This allows three turns for each player in each round: 90 turns with three players, 60
      // with two.
      EXPECT_LE(turns, 10 * players * 3) << "extra turns and jail add some, never many";
    }
    // The true argument gives the JSON form, which is the form this key search expects.
    const std::string report = FormatReport(o, r, true);
    EXPECT_NE(
        report.find("\"rounds\": 10, \"ended_by_rounds\": " + std::to_string(r.EndedByRounds)),
        std::string::npos)
        << report;
  }
  const SimRun text = RunSim("--games 20 --players 3 --seed 3 --rounds 10 --check");
  EXPECT_EQ(text.status, 0) << text.out;
  EXPECT_NE(text.out.find("games ended after their last round: "), std::string::npos) << text.out;
}

TEST(SimulatorProgram, PlaysOnFromASavedGameAndReportsWinsByName) {
  const std::string file =
      std::string(QUILLBURY_TEST_DATA) + "/persistence/data/good/mid-move-three.qbgame";
  const SimRun r = RunSim("--from " + file + " --games 40 --seed 2 --check");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("wins by player:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  Mac Poor: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("invariants: all held"), std::string::npos) << r.out;
  // Two runs with the same seed and file must print the same first 200 characters.
  EXPECT_EQ(RunSim("--from " + file + " --games 40 --seed 2").out.substr(0, 200),
            RunSim("--from " + file + " --games 40 --seed 2").out.substr(0, 200));
  const SimRun bad = RunSim("--from " + std::string(QUILLBURY_TEST_DATA) +
                            "/persistence/data/bad/house-four.qbgame --games 3");
  EXPECT_EQ(bad.status, 2);
  // A file with a building level of 4 is refused with status 2, and the output names that level.
  EXPECT_NE(bad.out.find("building level 4"), std::string::npos) << bad.out;
}

TEST(SimulatorProgram, CannotLoadReportsTheReason) {
  const SimRun r = RunSim("--from /nonexistent/game.qbgame --games 3");
  EXPECT_EQ(r.status, 2);
  // rfind at position 0 only matches at the start, so the output must begin with the reason line.
  EXPECT_EQ(r.out.rfind("cannot load /nonexistent/game.qbgame: ", 0), 0u) << r.out;
}

// JSON text is UTF-8 even when the names come from a Windows save, and every byte below 0x20 is
// escaped.
TEST(SimulatorProgram, JsonIsValidUtf8ForNamesFromAnyFile) {
  const SimRun r = RunSim("--from " + std::string(QUILLBURY_TEST_DATA) +
                          "/persistence/data/good/windows-1252-names.qbgame --games 30 --seed 4 "
                          "--json");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(IsValidUtf8(r.out)) << r.out;
  // The last byte is skipped so that the line end after the object does not fail the check.
  for (const char c : r.out.substr(0, r.out.size() - 1)) {
    EXPECT_GE(static_cast<unsigned char>(c), 0x20) << r.out;
  }
  // The name from the file must appear re-encoded as UTF-8 bytes, as a JSON key.
  EXPECT_NE(r.out.find("\"S\xC3\xB8ren \xE2\x82\xAC Bl\xC3\xA5"
                       "b\xC3\xA6r\": "),
            std::string::npos)
      << r.out;
}

// Without a sound database beside it the simulator would play games that never end; it stops
// at once, naming the file and the company.
TEST(SimulatorProgram, StopsWithoutASoundDatabase) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps parallel test runs apart.
  const fs::path dir = fs::temp_directory_path() / ("qb-sim-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path program = dir / "quillbury-sim";
  // This copy of the program has no database file beside it until a case writes one.
  fs::copy_file(QUILLBURY_SIM, program, fs::copy_options::overwrite_existing);
  const struct {
    const char* label;
    const char* database;  // null: no file
    std::string says;
  } cases[] = {
      {"missing", nullptr, "The file " + (dir / "database.dat").string() + " does not exist."},
      {"no prices", "[1]\nName=Free\n", "gives company 1 (Free) the price \"\""},
      {"negative price", "[1]\nName=Paid\nPrice=-2147483648\n", "the price \"-2147483648\""},
  };
  for (const auto& c : cases) {
    // Removing the file first stops one case's database from carrying into the next, and the
    // missing case needs it gone.
    fs::remove(dir / "database.dat");
    if (c.database != nullptr) std::ofstream(dir / "database.dat") << c.database;
    const SimRun r = RunSim("--games 3000 --seed 1 --check", program.string());
    EXPECT_EQ(r.status, 2) << c.label << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.label << ": " << r.out;
    // No invariants line means the program stopped before any report was printed.
    EXPECT_EQ(r.out.find("invariants"), std::string::npos) << c.label << ": " << r.out;
  }
  fs::remove_all(dir);
}

// --events prints every game's events as JSON lines before the report: each an object with the
// game's number and a type, the games in order.
TEST(Simulator, EventsAreJsonLinesOfEveryKindGameByGame) {
  const SimRun run = RunSim("--events --games 40 --players 3 --seed 3");
  ASSERT_EQ(run.status, 0) << run.out;
  std::set<std::string> types;
  std::map<int, int> outs;  // by game
  int lastGame = 0;
  int lines = 0;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    // Only event lines start with this text; the report lines after them are skipped.
    if (line.rfind("{\"game\": ", 0) != 0) continue;
    ++lines;
    ASSERT_EQ(line.back(), '}') << line;
    // The prefix is 9 characters, and stoi reads the game number up to the comma after it.
    const int game = std::stoi(line.substr(9));
    EXPECT_GE(game, lastGame) << "games come one after another";
    lastGame = game;
    const std::size_t at = line.find("\"type\": \"");
    ASSERT_NE(at, std::string::npos) << line;
    // The text is 9 characters, and the type runs up to the next quote.
    const std::string type = line.substr(at + 9, line.find('"', at + 9) - at - 9);
    types.insert(type);
    if (type == "out") ++outs[game];
  }
  for (const auto& [game, count] : outs)
    EXPECT_LE(count, 3) << "a player goes out once, game " << game;
  EXPECT_EQ(lastGame, 40);
  // Forty games must produce more than 10,000 event lines.
  EXPECT_GT(lines, 10000);
  for (const char* type :
       {"roll", "move", "buy", "rent", "build", "loan", "repay", "sell-building", "sell-company",
        "jail", "casino", "chance", "out", "won", "turn", "game-started"}) {
    EXPECT_TRUE(types.count(type)) << type;
  }
  EXPECT_NE(run.out.find("games played: 40"), std::string::npos) << "the report follows";
}

// A seeded game with a strong seat plays the same every time, and the strong computer beats
// the classic one from either seat.
TEST(Simulator, StrongSeatsAreReproducibleAndWinMost) {
  for (const auto& levels :
       {std::vector<ComputerLevel>{ComputerLevel::Strong, ComputerLevel::Classic},
        std::vector<ComputerLevel>{ComputerLevel::Classic, ComputerLevel::Strong}}) {
    auto o = Options(2, 5, 200);
    o.Levels = levels;
    o.Think = 0;
    const auto a = RunSimulation(o);
    const auto b = RunSimulation(o);
    EXPECT_EQ(a.TurnsPerGame, b.TurnsPerGame);
    // A level missing from WinsByLevel won no games.
    EXPECT_EQ(a.WinsByLevel, b.WinsByLevel);
    // Thinking draws from its own generator: a look-ahead game is as reproducible.
    o.Games = 10;
    o.Think = 4;
    // Ten games are enough to check that look-ahead play repeats exactly.
    EXPECT_EQ(RunSimulation(o).TurnsPerGame, RunSimulation(o).TurnsPerGame);
    EXPECT_TRUE(a.Violations.empty()) << a.Violations.front();
    // A level that won nothing has no entry.
    const auto classic = a.WinsByLevel.find("classic");
    // Strong must win more than eight times as many games as classic; if classic has no entry, it
    // counts as 0.
    EXPECT_GT(a.WinsByLevel.at("strong"),
              8 * (classic == a.WinsByLevel.end() ? 0 : classic->second));
  }
  const SimRun bad = RunSim("--levels strong,wizard");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.out.find("classic or strong"), std::string::npos) << bad.out;
  // One level for two players is refused with status 2.
  EXPECT_EQ(RunSim("--levels strong --games 1").status, 2) << "one level for each player";
  const SimRun run = RunSim("--levels classic,strong,classic --games 20 --seed 3 --think 0");
  EXPECT_EQ(run.status, 0) << run.out;
  // The level report lists classic first, directly under its heading.
  EXPECT_NE(run.out.find("wins by level:\n  classic: "), std::string::npos) << run.out;
}

// Path of a file under the persistence test data folder.
std::string DataFile(const std::string& name) {
  return std::string(QUILLBURY_TEST_DATA) + "/persistence/data/" + name;
}

// A saved game changed by hand, written where the test may write.
std::string SavedVariant(const std::string& name, const std::function<void(GameState&)>& change) {
  auto game = LoadStartPosition(DataFile("good/mid-move-three.qbgame"), QUILLBURY_BIN_DIR);
  EXPECT_TRUE(game.has_value());
  // If loading failed, the failure is already recorded and an empty path is returned.
  if (!game) return {};
  change(*game);
  // Each call writes into a new folder created by FreshTestFolder.
  const std::string path = (testing::FreshTestFolder("sim-odds-") / name).string();
  std::string error;
  EXPECT_TRUE(WriteGameFile(*game, path, &error)) << error;
  return path;
}

// The odds and the hint rate a position somebody is to move in; anything else is refused with
// its reason and status 2, before a single rollout.
TEST(SimulatorProgram, OddsAndHintRefuseWhatTheyCannotRate) {
  const std::string oneLeft = SavedVariant("one-left.qbgame", [](GameState& g) {
    // Every seat after the first stops playing, which leaves one player.
    for (std::size_t p = 1; p < g.Players.size(); ++p) g.Players[p].Playing = false;
  });
  const std::string roundsOver = SavedVariant("rounds-over.qbgame", [](GameState& g) {
    // The round limit and the rounds played are both set to 10, so the last round is over.
    g.RoundLimit = g.RoundsPlayed = 10;
  });
  struct Row {
    std::string Args;
    std::string Said;
  };
  const std::vector<Row> rows = {
      {"--odds /nonexistent/game.qbgame", "cannot load /nonexistent/game.qbgame: "},
      {"--hint " + DataFile("bad/house-four.qbgame"), "building level 4"},
      {"--odds " + oneLeft, "nobody is to move in " + oneLeft + ": the game is over"},
      {"--hint " + oneLeft, "nobody is to move in "},
      {"--odds " + roundsOver, "its last round has been played"},
      {"--odds", "usage:"},
      {"--odds " + oneLeft + " --rollouts 0", "--rollouts needs a count"},
      {"--odds " + oneLeft + " --hint " + oneLeft, "one at a time"},
      {"--save-position 5", "--save-position needs a roll number and a file"},
  };
  // Each row must end with status 2 and print its text.
  for (const Row& row : rows) {
    const SimRun r = RunSim(row.Args);
    EXPECT_EQ(r.status, 2) << row.Args << ": " << r.out;
    EXPECT_NE(r.out.find(row.Said), std::string::npos) << row.Args << ": " << r.out;
  }
}

// A position saved from a seeded game is rated the same by every run: the rollouts are drawn
// from the position. The hint names the strong computer's choice.
TEST(SimulatorProgram, RatesASavedPositionTheSameEveryTime) {
  const std::string file =
      (testing::FreshTestFolder("sim-odds-") / "after-45.qbgame").string();
  // Plays a seeded three-player game and saves the position after roll 45 into the file.
  ASSERT_EQ(RunSim("--players 3 --levels strong,classic,strong --seed 6 --save-position 45 " +
                   file).status,
            0);
  const SimRun odds = RunSim("--odds " + file + " --rollouts 60 --json");
  ASSERT_EQ(odds.status, 0) << odds.out;
  // Two ratings of the same file with the same number of rollouts must print identical output.
  EXPECT_EQ(odds.out, RunSim("--odds " + file + " --rollouts 60 --json").out);
  EXPECT_NE(odds.out.find("\"rollouts\": 60, \"at_horizon\": "), std::string::npos) << odds.out;
  EXPECT_NE(odds.out.find("\"seat\": 3, \"name\": \"Mr. Gambler\""), std::string::npos);

  const SimRun text = RunSim("--odds " + file + " --rollouts 60");
  EXPECT_NE(text.out.find("seat 1 (Mr. Gambler): "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("decided at the horizon: "), std::string::npos) << text.out;

  const SimRun hint = RunSim("--hint " + file + " --rollouts 30");
  ASSERT_EQ(hint.status, 0) << hint.out;
  EXPECT_NE(hint.out.find("is on turn:\n  1. "), std::string::npos) << hint.out;
  EXPECT_NE(hint.out.find("(the strong computer's choice)"), std::string::npos) << hint.out;
  // Roll 3000 is never reached in this game, so saving is refused with status 2.
  EXPECT_EQ(RunSim("--players 2 --seed 1 --save-position 3000 " + file).status, 2)
      << "past the turn limit";
}

}  // namespace
}  // namespace quillbury
