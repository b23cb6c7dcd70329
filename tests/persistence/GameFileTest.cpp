/*
 * Tests saving and loading games. WriteGameFile turns a GameState into indented element text with
 * CRLF line ends, and ReadGameFile (or ParseGameText, for text in memory) checks that text before
 * it replaces the state held by a GameRules. Most tests build a state through the GameTest
 * fixture, write it into a fresh folder and read it back into an Other session, so a round trip
 * cannot pass on memory the two sides share. Stored fixtures under good/ must load, and those
 * under bad/ must be refused without touching the running game. Further tests pin the limits on
 * file size, nesting, element count and text length, the messages for paths that are not regular
 * files, and that a failed save leaves the earlier file untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "../core/GameFixture.h"
#include "core/GroundDatabase.h"
#include "persistence/GameFile.h"
#include "tests/TestFolder.h"

namespace quillbury {
namespace {

namespace fs = std::filesystem;

// Builds the path of a stored fixture below the test-data root set at build time; for example
// "bad/empty.qbgame" becomes <root>/persistence/data/bad/empty.qbgame.
std::string DataFile(const std::string& name) {
  return std::string(QUILLBURY_TEST_DATA) + "/persistence/data/" + name;
}

// Reads the file in binary mode so the CRLF pairs the writer emits can be compared byte for byte.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameFileTest : public testing::GameTest {
 protected:
  // Each test gets a new folder of its own, so files written by one test never meet another's.
  void SetUp() override { dir = testing::FreshTestFolder("qb-save-"); }
  void TearDown() override {
    std::error_code ec;
    // The error_code overloads keep a failed permission change or removal from throwing out of
    // TearDown; only the test folder itself is given full rights here, so a test that locks a
    // subfolder must unlock it itself.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  std::string Path(const std::string& name) { return (dir / name).string(); }

  // Every field a saved game carries, so two states can be compared whole.
  static std::string SavedFields(const GameState& s) {
    std::ostringstream o;
    o << s.CurrentPlayer << '|' << s.CasinoCounter << '|' << s.StepsLeft << '|' << s.Die1 << '|'
      << s.Die2 << '|' << s.PlayerCount() << '|' << s.RoundLimit << '|' << s.RoundsPlayed << '\n';
    for (const Player& p : s.Players) {
      o << p.Name << '|' << p.Money << '|' << p.Salary << '|' << p.Jail << '|' << p.Loan << '|'
        << p.CurrentPosition << '|' << p.CPU << '|' << p.Playing << '|' << p.Color << '|'
        << p.TurnThisRound << '\n';
    }
    for (const Ground& g : s.Grounds) {
      o << g.Owner << '|' << g.House << '|' << g.Name << '|' << g.Sell << '|' << g.Price << '\n';
    }
    return o.str();
  }

  // A second session, as a later run of the program that loads the file.
  struct Other {
    // Members are built in declaration order, so rules is declared last: its constructor takes
    // references to dialogs, random and computers, which must already exist.
    Other() : rules(dialogs, random, computers) {
      rules.Settings().AppDir = testing::TestAppDir();
      // The listener is attached before any load, so the log holds every event the load sends.
      rules.AddListener(events);
    }
    testing::FakeDialogs dialogs;
    testing::ScriptedRandom random;
    testing::EventLog events;
    ComputerPlayers computers;
    GameRules rules;
  };

  fs::path dir;
};

// name becomes the test's suffix, players the player count and left the saved StepsLeft; names
// needs at least one entry per player.
struct RoundTripCase {
  const char* name;
  int players;
  int left;
  std::vector<std::string> names;
};

class GameFileRoundTrip : public GameFileTest,
                          public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(GameFileRoundTrip, EverySavedFieldComesBackUnchanged) {
  const RoundTripCase& c = GetParam();
  StartGame(c.players, true);
  for (int i = 0; i < c.players; ++i) {
    PlayerAt(i).Name = c.names[static_cast<std::size_t>(i)];
    // Each value is offset by the player index so that swapping two players' fields makes the
    // comparison fail; Money is negative to carry a sign, and CurrentPosition gives 40, 39 and 38.
    PlayerAt(i).Money = -123456 + i;
    PlayerAt(i).Salary = 342000 + i;
    PlayerAt(i).Jail = i;
    PlayerAt(i).Loan = 700000 * i;
    PlayerAt(i).CurrentPosition = 40 - i;
  }
  // The last player is out, so a false Playing must survive the trip as well.
  PlayerAt(c.players - 1).Playing = false;
  if (c.players == 3) PlayerAt(2).Color = kRed;  // as the New Game command colours player 3
  // Grounds are owned by players 0 and 1, and by player 2 only when three play.
  GroundAt(0).Owner = 0;
  GroundAt(0).House = 3;
  GroundAt(27).Owner = 1;
  if (c.players == 3) {
    GroundAt(13).Owner = 2;
    GroundAt(13).House = 1;
  }
  // Ground texts also take the case's odd bytes, so escaping is tested outside player names too.
  GroundAt(5).Name = c.names[0];
  GroundAt(5).Sell = "bought " + c.names.back();
  game.CurrentPlayer = 1;
  game.CasinoCounter = 77;
  game.StepsLeft = c.left;
  // The dice hold values only when a move is under way; with Left 0 they stay 0, as in a game
  // between moves.
  game.Die1 = c.left > 0 ? 4 : 0;
  game.Die2 = c.left > 0 ? 6 : 0;
  ASSERT_TRUE(WriteGameFile(game, Path("game.qbgame")));

  Other other;
  other.random.draws = {0};  // where the dice of a resumed move lie
  ASSERT_TRUE(ReadGameFile(other.rules, Path("game.qbgame")));
  // The whole saved state is compared at once, not field by field.
  EXPECT_EQ(SavedFields(other.rules.State()), SavedFields(game));
  EXPECT_TRUE(other.rules.HasGame());
  const GameEvent loaded = other.events.Last(EventType::GameLoaded);
  if (c.left > 0) {
    // The saved move resumes: dice as saved, the walk under way, Roll held back.
    EXPECT_EQ(std::make_pair(loaded.Die1, loaded.Die2), std::make_pair(4, 6));
    EXPECT_TRUE(other.rules.Walking());
    EXPECT_FALSE(other.rules.RollAllowed());
  } else {
    EXPECT_FALSE(other.rules.Walking());
    EXPECT_TRUE(other.rules.RollAllowed());
  }
  // Other starts with an empty log, so this count covers only the load.
  EXPECT_EQ(other.events.events.size(), 1u) << "one event draws the whole board";
}

// The last argument names each case after its name field; gtest names may hold only letters,
// digits and underscores. In OddNames, entity-like text such as "&amp;" must come back as those
// five characters. The second ControlAndForeignBytes name is built with an explicit length of 9 so
// that the embedded NUL byte and the 'x' after it are kept, which construction from a plain C
// string would cut off.
INSTANTIATE_TEST_SUITE_P(
    Games, GameFileRoundTrip,
    ::testing::Values(
        RoundTripCase{"TwoPlayersBetweenMoves", 2, 0, {"Ann", "Bob"}},
        RoundTripCase{"ThreePlayersMidMove", 3, 5, {"Ann", "Bob", "Cid"}},
        RoundTripCase{"TwoPlayersMidMove", 2, 12, {"Ann", "Bob"}},
        RoundTripCase{
            "OddNames", 3, 1, {"it's", "a<b & \"c\" >", "salt & pepper &amp; &lt; &#10; &pos;"}},
        RoundTripCase{"ControlAndForeignBytes",
                      2,
                      0,
                      {std::string("line\r\nbreak\ttab  "), std::string("S\xC3\xB8ren \x00x", 9)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The shape docs/SAVE-FORMAT.md shows.
TEST_F(GameFileTest, WrittenFileHasTheDocumentedShape) {
  // NewGame(2) gives the default state whose start the expected head spells out.
  rules.NewGame(2);
  ASSERT_TRUE(WriteGameFile(game, Path("default.qbgame")));
  const std::string text = ReadAll(dir / "default.qbgame");
  const std::string head =
      "<QuillburyGame>\r\n"
      "  <GameVersion>1.0.0.0</GameVersion>\r\n"
      "  <CurrentPlayerID>0</CurrentPlayerID>\r\n"
      "  <NumberRoll>1</NumberRoll>\r\n"
      "  <Left>0</Left>\r\n"
      "  <Die1>0</Die1>\r\n"
      "  <Die2>0</Die2>\r\n"
      "  <Players>\r\n"
      "    <Player>\r\n"
      "      <ID>0</ID>\r\n"
      "      <Name>Mr. Gambler</Name>\r\n"
      "      <Money>5000000</Money>\r\n";
  // Comparing the head byte for byte pins element order, two-space indentation and CRLF line ends.
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("      <CPU>1</CPU>\r\n      <Playing>1</Playing>\r\n"), std::string::npos);
  // ID 27 is the last ground, since the bad fixture ground-id-28 is refused. An unowned ground is
  // written with Owner -1 and House -1, and its name comes numbered from 1, so ID 27 reads
  // "Company 28".
  EXPECT_NE(text.find("      <ID>27</ID>\r\n      <Owner>-1</Owner>\r\n      <House>-1</House>\r\n"
                      "      <Name>Company 28</Name>\r\n      <Sell>bought goods 28</Sell>\r\n"),
            std::string::npos);
  // 18 is the length of "</QuillburyGame>\r\n": 16 characters plus CR and LF.
  EXPECT_EQ(text.substr(text.size() - 18), "</QuillburyGame>\r\n");
  // Texts that need no escape of ours stay in the documented form.
  PlayerAt(0).Name = "it's a<b & c";
  ASSERT_TRUE(WriteGameFile(game, Path("names.qbgame")));
  // The apostrophe is written as "&pos;" and '<' as "&lt;", while a lone '&' is left as it is.
  EXPECT_NE(ReadAll(dir / "names.qbgame").find("<Name>it&pos;s a&lt;b & c</Name>"),
            std::string::npos);
}

// A strong computer's level is saved in an element of its own that older files lack: they load
// with classic computers, and an unknown level is refused.
TEST_F(GameFileTest, ComputerLevelsAreSavedAndOlderFilesLoadAsClassic) {
  StartGame(3, true);
  PlayerAt(2).CPU = true;
  PlayerAt(2).Level = ComputerLevel::Strong;
  ASSERT_TRUE(WriteGameFile(game, Path("levels.qbgame")));
  const std::string text = ReadAll(dir / "levels.qbgame");
  // find equal to rfind means the element occurs at most once, and the next check shows it is
  // there; the classic computer gets no element.
  EXPECT_EQ(text.find("<ComputerLevel>"), text.rfind("<ComputerLevel>")) << "written once";
  EXPECT_NE(text.find("<ComputerLevel>Strong</ComputerLevel>"), std::string::npos);
  Other other;
  ASSERT_TRUE(ReadGameFile(other.rules, Path("levels.qbgame")));
  // A player without the element loads as Classic.
  EXPECT_EQ(other.rules.State().Players[1].Level, ComputerLevel::Classic);
  EXPECT_EQ(other.rules.State().Players[2].Level, ComputerLevel::Strong);

  // The stored example has no ComputerLevel element, so its computer player must come back as
  // Classic.
  ASSERT_TRUE(ReadGameFile(rules, DataFile("good/example.qbgame")));
  EXPECT_TRUE(PlayerAt(1).CPU);
  EXPECT_EQ(PlayerAt(1).Level, ComputerLevel::Classic);

  std::string wrong = text;
  // "Strong" is six bytes and so is "Wizard", so the rest of the text keeps its shape and only the
  // unknown level is wrong.
  wrong.replace(wrong.find("Strong"), 6, "Wizard");
  std::string error;
  // ParseGameText checks text in memory against a set of grounds, without going through a file or
  // rules; the error must name the rejected value.
  EXPECT_FALSE(ParseGameText(wrong, game.Grounds, &error));
  EXPECT_NE(error.find("Wizard"), std::string::npos) << error;
}

// A game's length and the rounds played are saved in elements of their own that older files
// lack: they, and a game without a length, play until one player is left.
TEST_F(GameFileTest, GameLengthIsSavedAndOlderFilesPlayUntilOneIsLeft) {
  StartGame(3);
  ASSERT_TRUE(WriteGameFile(game, Path("endless.qbgame")));
  // With no round limit, none of Rounds, RoundsPlayed or TurnThisRound may appear, since each name
  // contains "Round".
  EXPECT_EQ(ReadAll(dir / "endless.qbgame").find("Round"), std::string::npos)
      << "a game without a length is written as before";

  PlayerAt(2).Color = kRed;  // as the New Game command colours player 3
  game.RoundLimit = 40;
  game.RoundsPlayed = 7;
  PlayerAt(1).TurnThisRound = true;
  ASSERT_TRUE(WriteGameFile(game, Path("rounds.qbgame")));
  const std::string text = ReadAll(dir / "rounds.qbgame");
  // The round elements sit between Die2 and Players, and TurnThisRound follows Playing inside a
  // player.
  EXPECT_NE(text.find("  <Die2>0</Die2>\r\n  <Rounds>40</Rounds>\r\n"
                      "  <RoundsPlayed>7</RoundsPlayed>\r\n  <Players>\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("      <Playing>1</Playing>\r\n      <TurnThisRound>1</TurnThisRound>\r\n"),
            std::string::npos);
  Other other;
  ASSERT_TRUE(ReadGameFile(other.rules, Path("rounds.qbgame")));
  EXPECT_EQ(SavedFields(other.rules.State()), SavedFields(game));

  // The same rules are reused: loading an older file must set the limit and count back to 0 rather
  // than keep the 40 and 7 just loaded.
  ASSERT_TRUE(ReadGameFile(other.rules, DataFile("good/example.qbgame")));
  EXPECT_EQ(other.rules.State().RoundLimit, 0);
  EXPECT_EQ(other.rules.State().RoundsPlayed, 0);
  ASSERT_TRUE(ReadGameFile(other.rules, DataFile("good/rounds.qbgame")));
  EXPECT_EQ(other.rules.State().RoundLimit, 40);
  EXPECT_EQ(other.rules.State().RoundsPlayed, 12);
  EXPECT_TRUE(other.rules.State().Players[0].TurnThisRound);
  EXPECT_FALSE(other.rules.State().Players[1].TurnThisRound);
}

// The example of docs/SAVE-FORMAT.md, with a saved company name and a computer player.
TEST_F(GameFileTest, TheDocumentedExampleLoadsAsShown) {
  ASSERT_TRUE(ReadGameFile(rules, DataFile("good/example.qbgame")));
  EXPECT_EQ(game.PlayerCount(), 2);
  EXPECT_EQ(PlayerAt(0).Name, "Mr. Gambler");
  EXPECT_EQ(PlayerAt(0).Money, 5000000);
  EXPECT_EQ(PlayerAt(0).Color, kBlue);
  EXPECT_EQ(PlayerAt(1).Name, "Bart Broker");
  EXPECT_TRUE(PlayerAt(1).CPU);
  EXPECT_EQ(PlayerAt(1).Color, kYellow);
  EXPECT_EQ(game.CasinoCounter, 1);
  EXPECT_EQ(GroundAt(0).Name, "Saved Company 1");  // the file's name wins
  // The file gives ground names, while prices and rents come from GroundDatabase.
  EXPECT_EQ(GroundAt(0).Price, 100000);            // prices come from the database
  EXPECT_EQ(GroundAt(0).Houses[3].Rent, 95000);
  // The example is saved between moves, so rolling and the other actions are open at once.
  EXPECT_TRUE(rules.RollAllowed());
  EXPECT_TRUE(rules.ActionsAllowed());
}

TEST_F(GameFileTest, FilesInOtherAcceptedShapesLoad) {
  const char* files[] = {"other-root-no-version", "players-reversed", "few-grounds",
                         "documented-entities",   "mid-move-three",   "player-out",
                         "third-player-owns"};
  // The files load one after another into the same rules; a single draw is queued for the file
  // that resumes a move.
  random.draws = {0};  // the resumed move's dice
  for (const char* name : files) {
    EXPECT_TRUE(ReadGameFile(rules, DataFile(std::string("good/") + name + ".qbgame"))) << name;
  }
  // Players stored in reverse order are put back in ID order.
  ASSERT_TRUE(ReadGameFile(rules, DataFile("good/players-reversed.qbgame")));
  EXPECT_EQ(PlayerAt(0).Name, "Mr. Gambler");
  EXPECT_EQ(PlayerAt(1).Name, "Bart Broker");
  // Only grounds listed in the file take its values; ground 10 keeps the database's owner and
  // name.
  ASSERT_TRUE(ReadGameFile(rules, DataFile("good/few-grounds.qbgame")));
  EXPECT_EQ(GroundAt(3).Owner, 1);
  EXPECT_EQ(GroundAt(3).House, 2);
  EXPECT_EQ(GroundAt(0).Owner, 0);
  EXPECT_EQ(GroundAt(10).Owner, -1);
  EXPECT_EQ(GroundAt(10).Name, "Company 11")
      << "grounds the file leaves out come from the database";
  ASSERT_TRUE(ReadGameFile(rules, DataFile("good/documented-entities.qbgame")));
  EXPECT_EQ(PlayerAt(0).Name, "it's a<b \"c\" >");
  EXPECT_EQ(PlayerAt(1).Name, "salt & pepper");
  EXPECT_EQ(GroundAt(0).Name, "Fish & Chips");
  EXPECT_EQ(GroundAt(0).Sell, "bought fish & chips");
  ASSERT_TRUE(ReadGameFile(rules, DataFile("good/third-player-owns.qbgame")));
  EXPECT_EQ(game.CurrentPlayer, 2);
  EXPECT_EQ(GroundAt(6).Owner, 2);
  EXPECT_EQ(GroundAt(6).House, 1);
  EXPECT_EQ(GroundAt(9).Owner, 1);
}

TEST_F(GameFileTest, AGameWithAPlayerAlreadyOutEndsAtTheFirstRefresh) {
  ASSERT_TRUE(ReadGameFile(rules, DataFile("good/player-out.qbgame")));
  // Loading alone does not end the game; the end check runs at the next RefreshStatus.
  rules.RefreshStatus();
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back(), "Bart Broker has lost the game! Mr. Gambler wins!");
}

class BadGameFile : public GameFileTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(BadGameFile, IsRefusedAndChangesNothing) {
  // The state gets distinct values and a status refresh before it is captured, so any partial
  // write by a refused load would change the captured text.
  StartGame(3);
  PlayerAt(0).Name = "Keep me";
  GroundAt(2).Owner = 2;
  game.CurrentPlayer = 2;
  game.CasinoCounter = 99;
  rules.RefreshStatus();
  const std::string before = SavedFields(game);
  std::string error;
  EXPECT_FALSE(ReadGameFile(rules, DataFile("bad/" + GetParam() + ".qbgame"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(SavedFields(game), before);
  // A refused load sends no event and leaves no message empty, so the whole check runs before
  // anything is replaced.
  EXPECT_EQ(events.Count(EventType::GameLoaded), 0);

  // Before any game, a failed load leaves the program waiting for one: no end test runs.
  Other fresh;
  fresh.rules.SetUpPlaceholderGame();
  EXPECT_FALSE(ReadGameFile(fresh.rules, DataFile("bad/" + GetParam() + ".qbgame")));
  EXPECT_FALSE(fresh.rules.HasGame());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BadGameFile,
    ::testing::Values("one-player", "four-players", "duplicate-player-id", "missing-player-id",
                      "player-id-not-a-number", "ground-id-28", "ground-id-negative",
                      "ground-twice", "current-player-out-of-range", "current-player-negative",
                      "owner-out-of-range", "owner-below-minus-one", "house-four",
                      "house-below-minus-one", "position-zero", "position-43", "jail-negative",
                      "dice-out-of-range-while-walking", "die-seven-while-walking", "left-13",
                      "left-negative", "money-missing", "money-not-a-number", "money-too-large",
                      "playing-not-a-boolean", "no-players", "no-grounds", "empty", "plain-text",
                      "end-tag-with-nothing-open", "unclosed-angle", "ground-name-missing",
                      "does-not-exist", "number-roll-negative", "salary-negative", "loan-negative",
                      "name-over-1000-bytes", "sell-over-1000-bytes", "nested-65-deep", "rounds-9",
                      "rounds-201", "rounds-played-past-rounds", "rounds-played-negative",
                      "rounds-played-without-rounds", "turn-this-round-without-rounds",
                      "turn-this-round-not-a-boolean"),
    [](const auto& info) {
      // Test names cannot contain '-', so "one-player" becomes "one_player".
      std::string n = info.param;
      for (char& ch : n) {
        if (ch == '-') ch = '_';
      }
      return n;
    });

TEST_F(GameFileTest, LoadingStopsAMoveUnderWayAndResumesTheSavedOne) {
  StartGame(2);
  // A double six is rolled and one step is taken, so a move is under way when the load comes.
  random.Roll(6, 6);
  rules.Roll();
  rules.StepWalk();
  random.draws.push_back(0);  // the loaded game's dice arrangement
  ASSERT_TRUE(ReadGameFile(rules, DataFile("good/mid-move-three.qbgame")));
  EXPECT_FALSE(game.ExtraTurn) << "the interrupted roll's double six is void";
  EXPECT_EQ(game.StepsLeft, 5);
  EXPECT_TRUE(rules.Walking());
  // The saved walk goes on from square 40 over the start square to square 3.
  dialogs.answers = {false};
  Walk();
  EXPECT_EQ(PlayerAt(0).CurrentPosition, 3);
  // Passing the start square adds 300000 to the 5000000 the player holds.
  EXPECT_EQ(PlayerAt(0).Money, 5000000 + 300000);
  // Once the walk ends the turn goes to the next player, and rolling is open again.
  EXPECT_EQ(game.CurrentPlayer, 1);
  EXPECT_TRUE(rules.RollAllowed());
}

TEST_F(GameFileTest, AFailedSaveReportsFalseAndKeepsTheEarlierFile) {
  StartGame(2);
  ASSERT_TRUE(WriteGameFile(game, Path("keep.qbgame")));
  const std::string earlier = ReadAll(dir / "keep.qbgame");
  std::string error;
  // Three kinds of path fail: one whose parent folder is missing, one that is a folder, and one
  // whose parent is a file.
  EXPECT_FALSE(WriteGameFile(game, Path("missing/folder/game.qbgame"), &error));
  EXPECT_FALSE(error.empty());
  fs::create_directory(dir / "sub");
  EXPECT_FALSE(WriteGameFile(game, (dir / "sub").string()));  // a folder, not a file
  // The state is changed before the last failed save, so the unchanged bytes below show that no
  // failed attempt wrote anything.
  PlayerAt(0).Name = "Changed";
  // A path whose parent is a file cannot be written either.
  EXPECT_FALSE(WriteGameFile(game, Path("keep.qbgame/x")));
  EXPECT_EQ(ReadAll(dir / "keep.qbgame"), earlier);
  // Each failed attempt must leave no file whose name contains ".tmp".
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "no temporary file is left behind";
  }
}

TEST_F(GameFileTest, OversizedFilesAreRefusedUnread) {
  // resize_file makes a file of kMaxGameFileSize + 1 zero bytes; the size is checked before
  // anything is read, and the message says "too large".
  std::ofstream(dir / "huge.qbgame").close();
  fs::resize_file(dir / "huge.qbgame", kMaxGameFileSize + 1);
  std::string error;
  EXPECT_FALSE(ReadGameFile(rules, Path("huge.qbgame"), &error));
  EXPECT_NE(error.find("too large"), std::string::npos);
}

// Every fixture the suite keeps, and every saved game of the fuzzing corpus, is still judged as
// before: whatever lies in good/ and the corpus loads, whatever lies in bad/ is refused.
TEST_F(GameFileTest, EveryFixtureIsStillJudgedAsBefore) {
  // The fuzzing corpus lies next to the test-data root, one folder up.
  const fs::path root(QUILLBURY_TEST_DATA);
  const struct {
    fs::path folder;
    bool loads;
  } folders[] = {{root / "persistence/data/good", true},
                 {root / "../fuzz/corpus/game", true},
                 {root / "persistence/data/bad", false}};
  int files = 0;
  for (const auto& f : folders) {
    for (const auto& entry : fs::directory_iterator(f.folder)) {
      // Each file gets a fresh queued draw, since a file that resumes a move takes one.
      random.draws = {0};
      std::string error;
      EXPECT_EQ(ReadGameFile(rules, entry.path().string(), &error), f.loads)
          << entry.path() << ": " << error;
      ++files;
    }
  }
  // Requiring more than 40 files keeps a missing or wrong folder from letting the loops pass with
  // nothing read.
  EXPECT_GT(files, 40) << "the fixture folders were found";
}

// An older save from Windows holds its names in Windows-1252; they show as the characters they
// were, and a load and a save turn them into UTF-8 that reads back the same. A numeric reference
// gives its character.
TEST_F(GameFileTest, WindowsNamesReadAndAreSavedAgainAsUtf8) {
  ASSERT_TRUE(ReadGameFile(rules, DataFile("good/windows-1252-names.qbgame")));
  EXPECT_EQ(PlayerAt(0).Name,
            "S\xC3\xB8ren \xE2\x82\xAC Bl\xC3\xA5"
            "b\xC3\xA6r");
  EXPECT_EQ(PlayerAt(1).Name,
            "Ren\xC3\xA9"
            "e \xC3\xB8 \xF0\x9F\x8E\xB2");
  // A text of exactly kMaxGameTextBytes is taken, while the 1001-byte name in the next test is
  // refused.
  EXPECT_EQ(GroundAt(0).Sell.size(), kMaxGameTextBytes) << "the longest text that is taken";
  // The captured state is the one loaded from the Windows file, so the comparison after saving and
  // reading again shows that converting the names lost nothing.
  const std::string shown = SavedFields(game);

  ASSERT_TRUE(WriteGameFile(game, Path("again.qbgame")));
  const std::string bytes = ReadAll(dir / "again.qbgame");
  EXPECT_NE(bytes.find("<Name>S\xC3\xB8ren \xE2\x82\xAC Bl\xC3\xA5"
                       "b\xC3\xA6r</Name>"),
            std::string::npos);
  Other other;
  ASSERT_TRUE(ReadGameFile(other.rules, Path("again.qbgame")));
  EXPECT_EQ(SavedFields(other.rules.State()), shown);
}

// A hostile file of at most the largest size taken is refused, for its shape, its count of
// elements or one huge text, without reading it into a tree of millions of elements.
TEST_F(GameFileTest, HostileFilesAreRefusedForTheirShape) {
  // repeat adds whole blocks only while they fit, so the text never passes bytes; for example a
  // 24-byte head, 100-byte blocks and a 250-byte limit give the head plus two blocks, 224 bytes.
  const auto repeat = [](const std::string& head, const std::string& block, std::size_t bytes) {
    std::string text = head;
    while (text.size() + block.size() <= bytes) text += block;
    return text;
  };
  // Staying 64 bytes under the limit lets each case pass the size check, so its shape alone must
  // be what refuses it.
  const std::size_t size = kMaxGameFileSize - 64;
  const std::string player =
      "<Player><ID>0</ID><Name>A</Name><Money>1</Money><Salary>1</Salary><Jail>0</Jail>"
      "<Loan>0</Loan><CurrentPosition>1</CurrentPosition><CPU>0</CPU><Playing>1</Playing>"
      "</Player>";
  const struct {
    const char* label;
    std::string text;
    const char* says;
  } cases[] = {
      {"deep", repeat("", "<a>", size), "nested more than 64 deep"},
      {"many elements", repeat("<QuillburyGame><Players>", player, size), "more than 10000"},
      {"huge name", "<QuillburyGame><Players><Player><Name>" + std::string(size, 'n'),
       "a text of more than 65536 bytes"},
      {"huge tag", "<QuillburyGame " + std::string(size, 't') + ">", "a tag of more than"},
      {"name just over",
       "<QuillburyGame><CurrentPlayerID>0</CurrentPlayerID><NumberRoll>1"
       "</NumberRoll><Left>0</Left><Die1>0</Die1><Die2>0</Die2><Players>" +
           player + std::regex_replace(player, std::regex("<ID>0"), "<ID>1") +
           "</Players><Grounds><Ground><ID>0</ID><Owner>-1</Owner>"
           "<House>-1</House><Name>" +
           std::string(1001, 'x') + "</Name><Sell>s</Sell></Ground></Grounds></QuillburyGame>\r\n",
       "holds a text of 1001 bytes"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Each case gets fresh grounds from the database, so no case changes the state of rules.
    EXPECT_FALSE(ParseGameText(c.text, FreshGrounds(rules.Database()), &error)) << c.label;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.label << ": " << error;
  }
}

// Files that are not files fail at once, saying what they are.
TEST_F(GameFileTest, OnlyRegularFilesAreLoaded) {
  // mkfifo makes a named pipe; opening a pipe for reading waits until something writes to it, so
  // its type must be checked before any open.
  ASSERT_EQ(::mkfifo(Path("pipe.qbgame").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.qbgame");
  const struct {
    std::string path;
    std::string says;
  } cases[] = {{Path("pipe.qbgame"), Path("pipe.qbgame") + " is a named pipe, not a file."},
               {Path("folder.qbgame"), Path("folder.qbgame") + " is a folder, not a file."},
               {"/dev/zero", "/dev/zero is a device, not a file."},
               {Path("none.qbgame"), "The file " + Path("none.qbgame") + " does not exist."}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadGameFile(rules, c.path, &error));
    EXPECT_EQ(error, c.says);
    // LoadStartPosition refuses the same paths with the same messages.
    EXPECT_FALSE(LoadStartPosition(c.path, testing::TestAppDir(), &error));
    EXPECT_EQ(error, c.says);
  }
}

TEST_F(GameFileTest, SavingIsRefusedWithTheReasonAndWritesNothing) {
  // A placeholder game cannot be saved, and the folder staying empty shows that not even a
  // temporary file was made.
  rules.SetUpPlaceholderGame();
  std::string error;
  EXPECT_FALSE(WriteGameFile(game, Path("nothing.qbgame"), &error));
  EXPECT_EQ(error, "There is no game to save yet. Start a new game or load one first.");
  EXPECT_TRUE(fs::is_empty(dir));

  StartGame(2);
  std::ofstream(dir / "locked.qbgame") << "earlier";
  // With only owner_read the file cannot be replaced; the message names the file, and its content
  // stays "earlier".
  fs::permissions(dir / "locked.qbgame", fs::perms::owner_read);
  EXPECT_FALSE(WriteGameFile(game, Path("locked.qbgame"), &error));
  EXPECT_EQ(error, Path("locked.qbgame") + " is read-only, so the game was not saved.");
  EXPECT_EQ(ReadAll(dir / "locked.qbgame"), "earlier");

  fs::create_directory(dir / "shut");
  std::ofstream(dir / "shut" / "game.qbgame") << "earlier";
  // The folder can be read and entered but not written, so no new file can be made in it; the
  // message gives the folder with a trailing '/'.
  fs::permissions(dir / "shut", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(WriteGameFile(game, (dir / "shut" / "game.qbgame").string(), &error));
  EXPECT_EQ(error, "The folder " + (dir / "shut").string() +
                       "/ is not writable, so the game was not saved.");
  EXPECT_EQ(ReadAll(dir / "shut" / "game.qbgame"), "earlier");
  // Write rights come back here because TearDown restores them only on the test folder itself, and
  // without them the folder's contents could not be removed.
  fs::permissions(dir / "shut", fs::perms::owner_all);
}

}  // namespace
}  // namespace quillbury
