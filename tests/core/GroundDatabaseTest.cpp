/*
 * Checks that the ground database is read into 28 grounds with derived Sell text, prices and
 * rents, that GroundDatabaseProblem refuses unfit files with a message naming the path and the
 * company at fault, and that a new game starts from the expected defaults. GroundDatabaseTest
 * writes each database text into a fresh folder and reads it back through IniFile. NewGameTest
 * uses the shared game fixture, with its scripted draws and fake dialogs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "core/GroundDatabase.h"
#include "localisation/IniFile.h"
#include "tests/TestFolder.h"

namespace quillbury {
namespace {

class GroundDatabaseTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, removed in TearDown, so a file left by one test never reaches
  // another.
  void SetUp() override { dir = testing::FreshTestFolder("qb-db-"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  GroundList Load(const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before IniFile opens it.
    std::ofstream(dir / "database.dat") << text;
    IniFile file((dir / "database.dat").string());
    return FreshGrounds(file);
  }
  std::filesystem::path dir;
};

// The comparison is case-sensitive: only the exact text "rent a room" is kept, any other text gets
// "bought " in front, and a section with no Sell key gets "rent a room".
TEST_F(GroundDatabaseTest, SellTextGetsBoughtUnlessExactlyRentARoom) {
  const GroundList g =
      Load("[1]\nSell=rent a room\n[2]\nSell=cars\n[3]\nSell=Rent a room\n[4]\nName=X\n");
  EXPECT_EQ(g[0].Sell, "rent a room");
  EXPECT_EQ(g[1].Sell, "bought cars");
  EXPECT_EQ(g[2].Sell, "bought Rent a room");
  EXPECT_EQ(g[3].Sell, "rent a room");
}

// Both "0x" and "$" mark hex, so "0x10" reads as 16 and "$20" as 32; a minus sign is kept, and
// text that is not a number reads as 0.
TEST_F(GroundDatabaseTest, PriceReadsDecimalOrHexAndZeroOtherwise) {
  const GroundList g =
      Load("[1]\nPrice=0x10\n[2]\nPrice=abc\n[3]\nPrice=$20\n[4]\nPrice=-5\n[5]\nPrice=150000\n");
  EXPECT_EQ(g[0].Price, 16);
  EXPECT_EQ(g[1].Price, 0);
  EXPECT_EQ(g[2].Price, 32);
  EXPECT_EQ(g[3].Price, -5);
  EXPECT_EQ(g[4].Price, 150000);
  // The sixth ground exists even though the file has only five sections, because FreshGrounds
  // always returns every ground.
  EXPECT_EQ(g[5].Name, "");  // missing section
  EXPECT_EQ(g[5].Price, 0);
}

// The price is divided by 100 before it is multiplied: 150000 becomes 1500, and then 1500 × 50,
// 65, 80 and 95 gives the four rents; 199 becomes 1, giving 50 to 95; 99 becomes 0, giving no rent
// at all.
TEST_F(GroundDatabaseTest, RentsFollowThePriceWithIntegerDivisionFirst) {
  struct Case {
    const char* price;
    std::int32_t rents[4];
  };
  const Case cases[] = {
      {"150000", {75000, 97500, 120000, 142500}}, {"199", {50, 65, 80, 95}}, {"99", {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    const GroundList g = Load(std::string("[1]\nPrice=") + c.price + "\n");
    ASSERT_EQ(g[0].Houses.size(), 4u);
    for (int level = 0; level < 4; ++level) {
      EXPECT_EQ(g[0].Houses[level].Rent, c.rents[level]) << c.price << " level " << level;
      EXPECT_EQ(g[0].Houses[level].Name, std::to_string(level + 1) + " Building");
    }
    EXPECT_EQ(g[0].Owner, -1);
    EXPECT_EQ(g[0].House, -1);
  }
}

TEST_F(GroundDatabaseTest, MissingFileGivesDefaultsAndSquaresStillSet) {
  IniFile missing((dir / "nothing.dat").string());
  const GroundList g = FreshGrounds(missing);
  // The grounds take their squares from kGroundSquares and not from the file, so they are placed
  // on the board even with no database.
  ASSERT_EQ(g.size(), 28u);
  for (int i = 0; i < 28; ++i) {
    EXPECT_EQ(g[i].Square, kGroundSquares[i]);
    EXPECT_EQ(g[i].Sell, "rent a room");
    EXPECT_EQ(g[i].Price, 0);
  }
}

// A database missing, empty, damaged or with prices that break the game is refused with a message
// naming the file and the company at fault; nothing else would tell the players, and such a
// database makes free companies and games that never end.
TEST_F(GroundDatabaseTest, UnfitDatabasesAreRefusedNamingFileAndCompany) {
  // Builds a valid database of kGroundCount sections, ground i named "Company i" and priced at i ×
  // 100,000. Only section skip gets the replacement body, so skip 0 leaves every section sound.
  const auto sound = [](int skip, const std::string& replacement) {
    std::string text;
    for (int i = 1; i <= kGroundCount; ++i) {
      text += "[" + std::to_string(i) + "]\n";
      text += i == skip ? replacement
                        : "Name=Company " + std::to_string(i) +
                              "\nPrice=" + std::to_string(i * 100000) + "\n";
    }
    return text;
  };
  const struct {
    const char* label;
    std::string text;
    // A fragment of the expected message, which must appear within it.
    const char* says;  // part of the message; empty: no fault
  } cases[] = {
      {"sound", sound(0, ""), ""},
      {"lowest price", sound(1, "Name=A\nPrice=1\n"), ""},
      {"highest price", sound(28, "Name=B\nPrice=100000000\n"), ""},
      {"Windows-1252 name", sound(3, "Name=K\xF8" "bmand\nPrice=0x10\n"), ""},
      {"empty", "", "has no company 1."},
      {"garbage", "\x7F\x45LF\x02\x01\x01\0\0\0", "has no company 1."},
      // Cut inside company 10's name, so its price is gone.
      {"truncated", sound(0, "").substr(0, 300), "gives company 10 (Co) the price \"\""},
      {"name missing", sound(5, "Price=500000\n"), "gives company 5 no name"},
      {"name empty", sound(6, "Name=\nPrice=500000\n"), "gives company 6 no name"},
      {"price missing", sound(7, "Name=Seven\n"), "gives company 7 (Seven) the price \"\""},
      {"price zero", sound(8, "Name=Eight\nPrice=0\n"), "gives company 8 (Eight) the price \"0\""},
      {"price negative", sound(9, "Name=Nine\nPrice=-5\n"), "company 9 (Nine) the price \"-5\""},
      {"price most negative", sound(10, "Name=Ten\nPrice=-2147483648\n"),
       "the price \"-2147483648\""},
      {"price too high", sound(11, "Name=Eleven\nPrice=100000001\n"), "the price \"100000001\""},
      {"price as hex beyond", sound(12, "Name=Twelve\nPrice=0xFFFFFFFF\n"),
       "the price \"0xFFFFFFFF\""},
      {"price not a number", sound(28, "Name=Last\nPrice=lots\n"),
       "company 28 (Last) the price \"lots\""},
  };
  const std::string path = (dir / "database.dat").string();
  for (const auto& c : cases) {
    // Binary mode writes the bytes exactly as given, and trunc makes each case replace the
    // previous file completely.
    std::ofstream(dir / "database.dat", std::ios::binary | std::ios::trunc) << c.text;
    const std::string problem = GroundDatabaseProblem(IniFile(path));
    if (std::string(c.says).empty()) {
      EXPECT_EQ(problem, "") << c.label;
      continue;
    }
    // Only the path and the fragment are looked for, so the wording around them can change without
    // breaking the test.
    EXPECT_NE(problem.find(path), std::string::npos) << c.label << ": " << problem;
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.label << ": " << problem;
  }
  // Once the cases are done, the file is removed, and then a folder is put at the same path; each
  // of these has its own message.
  std::filesystem::remove(dir / "database.dat");
  EXPECT_NE(GroundDatabaseProblem(IniFile(path)).find(path + " does not exist"), std::string::npos);
  std::filesystem::create_directory(dir / "database.dat");
  EXPECT_NE(GroundDatabaseProblem(IniFile(path)).find("is a folder"), std::string::npos);
}

// The language file supplies the message template: %1 becomes the database path and %2 the company
// number, here 1, because the file is empty.
TEST_F(GroundDatabaseTest, DatabaseFaultIsToldInThePlayersLanguage) {
  std::ofstream(dir / "database.dat") << "";
  std::ofstream(dir / "da.lang") << "[Messages]\nDatabaseNoCompany=%1 mangler firma %2.\n";
  const std::string path = (dir / "database.dat").string();
  const IniFile danish((dir / "da.lang").string());
  EXPECT_EQ(GroundDatabaseProblem(IniFile(path), &danish), path + " mangler firma 1.");
}

// Both the shipped database and the test database must pass the check. In the shipped one, prices
// never fall from one ground to the next, and the last ground costs more than three times the
// first.
TEST_F(GroundDatabaseTest, ShippedDatabaseIsCheapEarlyAndDearLate) {
  IniFile shipped(std::string(QUILLBURY_ASSETS) + "/database.dat");
  EXPECT_EQ(GroundDatabaseProblem(shipped), "");
  EXPECT_EQ(GroundDatabaseProblem(IniFile(testing::TestAppDir() + "database.dat")), "");
  const GroundList g = FreshGrounds(shipped);
  for (int i = 0; i < 28; ++i) {
    EXPECT_FALSE(g[i].Name.empty()) << i;
    EXPECT_GT(g[i].Price, 0) << i;
    if (i > 0) {
      EXPECT_GE(g[i].Price, g[i - 1].Price) << i;
    }
  }
  EXPECT_GT(g[27].Price, 3 * g[0].Price);
}

class NewGameTest : public testing::GameTest {};

// StartGame clears the CPU flag of seat 1, so seats 0 and 2 are checked here, and seat 1 is
// checked after a second NewGame.
TEST_F(NewGameTest, ThreePlayerDefaults) {
  EXPECT_FALSE(rules.HasGame());
  StartGame(3);
  ASSERT_EQ(game.Players.size(), 3u);
  for (int i : {0, 2}) {
    EXPECT_EQ(PlayerAt(i).Name, "Mr. Gambler");
    EXPECT_EQ(PlayerAt(i).Color, kBlue);
    EXPECT_FALSE(PlayerAt(i).CPU);
  }
  rules.NewGame(3);  // the fixture overrides the CPU flag; look at a pristine game
  EXPECT_EQ(PlayerAt(1).Name, "Bart Broker");
  EXPECT_EQ(PlayerAt(1).Color, kYellow);
  EXPECT_TRUE(PlayerAt(1).CPU);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PlayerAt(i).CurrentPosition, 1);
    EXPECT_EQ(PlayerAt(i).Money, 5000000);
    EXPECT_EQ(PlayerAt(i).Salary, 300000);
    EXPECT_TRUE(PlayerAt(i).Playing);
  }
  EXPECT_TRUE(rules.HasGame());
  EXPECT_EQ(game.CasinoCounter, 1);
  EXPECT_EQ(game.CurrentPlayer, 0);
  EXPECT_TRUE(rules.RollAllowed());
  EXPECT_TRUE(rules.RefreshOn());
  for (const Ground& g : game.Grounds) {
    EXPECT_EQ(g.Owner, -1);
    EXPECT_EQ(g.House, -1);
  }
  // StartGame and the second NewGame each started a game, so two GameStarted events.
  EXPECT_EQ(events.Count(EventType::GameStarted), 2) << "one event for each game";
}

TEST_F(NewGameTest, NewGameCommandAppliesTheDialogAndStopsAMoveUnderWay) {
  StartGame(2);
  // A double six followed by a single step leaves the move under way, with steps still left and an
  // extra turn pending.
  random.Roll(6, 6);
  rules.Roll();
  rules.StepWalk();
  ASSERT_TRUE(rules.Walking());

  NewGameChoice choice;
  choice.PlayerCount = 3;
  // Seat values are name, starting money and CPU flag; colour comes from the seat number, which is
  // why seat 2 is red.
  choice.Seats[0] = {"Ann", 100, false};
  choice.Seats[1] = {"Bob", 200, true};
  choice.Seats[2] = {"Cid", 300, true};
  rules.StartNewGame(choice);
  EXPECT_FALSE(rules.Walking());
  EXPECT_EQ(game.StepsLeft, 0);
  EXPECT_FALSE(game.ExtraTurn);
  ASSERT_EQ(game.Players.size(), 3u);
  EXPECT_EQ(PlayerAt(2).Name, "Cid");
  EXPECT_EQ(PlayerAt(2).Money, 300);
  EXPECT_EQ(PlayerAt(2).Color, kRed);
  EXPECT_TRUE(PlayerAt(1).CPU);
  EXPECT_EQ(events.Count(EventType::GameStarted), 2) << "told once, with the chosen players";
  EXPECT_TRUE(rules.ActionsAllowed());
  // No tick of the stopped move reaches the new game.
  rules.StepWalk();
  EXPECT_EQ(PlayerAt(0).CurrentPosition, 1);

  // Reusing the same choice with a count of 2 uses only its first two seats.
  choice.PlayerCount = 2;
  rules.StartNewGame(choice);
  EXPECT_EQ(game.Players.size(), 2u);
}

}  // namespace
}  // namespace quillbury
