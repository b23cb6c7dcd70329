/*
 * Converts a GameState to and from the saved-game XML text, and reads or writes that text as a
 * file. BuildGameText writes every field as a leaf element under QuillburyGame, with player and
 * ground indices as ID elements. ParseGameText reverses this through the Need, Integer, Boolean
 * and Text helpers, which turn each missing or malformed element into a BadGame exception; its
 * single catch turns any exception into an empty result with the reason. WriteGameFile refuses
 * unplayable states and targets it cannot replace before writing atomically. The read functions
 * load the bytes with a size limit, parse them against fresh grounds from the company database and
 * wrap the detail in a localised message.
 */
#include "persistence/GameFile.h"

#include <algorithm>

#include <set>

#include "core/GameRoutines.h"
#include "core/GroundDatabase.h"
#include "localisation/IniFile.h"
#include "localisation/Messages.h"
#include "localisation/RegularFile.h"
#include "persistence/AtomicFile.h"
#include "persistence/GameText.h"
#include "persistence/XmlDocument.h"

namespace quillbury {
namespace {

// Written into the GameVersion element; ParseGameText never reads it back, so it does not decide
// whether a file loads.
constexpr const char* kGameVersion = "1.0.0.0";

// A file that cannot be a playable game; the message says why.
struct BadGame : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Each Add helper opens a child under parent, sets its value and closes it again, so parent's list
// cursor returns to parent and the next helper adds a sibling.
void AddInteger(XmlNode& parent, const char* name, std::int32_t value) {
  parent.SubNodes.OpenElement(name).SetValueInteger(value);
  parent.SubNodes.CloseElement();
}

void AddBoolean(XmlNode& parent, const char* name, bool value) {
  parent.SubNodes.OpenElement(name).SetValueBoolean(value);
  parent.SubNodes.CloseElement();
}

// Free text (names, goods) goes in a form that brings every byte back on reading.
void AddText(XmlNode& parent, const char* name, const std::string& value) {
  parent.SubNodes.OpenElement(name).Value = EncodeGameText(value);
  parent.SubNodes.CloseElement();
}

// Find returns the first sub-element of that name, so any repeat of an element after the first is
// ignored on reading.
const XmlNode& Need(const XmlNode& parent, const char* name) {
  const XmlNode* node = parent.SubNodes.Find(name);
  if (node == nullptr) {
    throw BadGame(std::string("element ") + name + " is missing under " + parent.Name);
  }
  return *node;
}

// An XmlError from the conversion becomes a BadGame naming the element and its raw text, e.g.
// element Money holds "12a", not a whole number.
std::int32_t Integer(const XmlNode& parent, const char* name) {
  const XmlNode& node = Need(parent, name);
  try {
    return node.ValueInteger();
  } catch (const XmlError&) {
    throw BadGame(std::string("element ") + name + " holds \"" + node.ValueText() +
                  "\", not a whole number");
  }
}

// ValueBoolean accepts any whole number, so only text that is no number at all reaches this
// message.
bool Boolean(const XmlNode& parent, const char* name) {
  const XmlNode& node = Need(parent, name);
  try {
    return node.ValueBoolean();
  } catch (const XmlError&) {
    throw BadGame(std::string("element ") + name + " holds \"" + node.ValueText() +
                  "\", not 0 or 1");
  }
}

void Require(bool ok, const std::string& what) {
  if (!ok) throw BadGame(what);
}

// The limit is checked after decoding, so it counts the bytes the game keeps, not the encoded form
// in the file.
std::string Text(const XmlNode& parent, const char* name) {
  std::string text = DecodeGameText(Need(parent, name).ValueText());
  if (text.size() > kMaxGameTextBytes) {
    throw BadGame(std::string("element ") + name + " holds a text of " +
                  std::to_string(text.size()) + " bytes, more than " +
                  std::to_string(kMaxGameTextBytes));
  }
  return text;
}

std::string N(std::int64_t v) { return std::to_string(v); }

}  // namespace

std::string BuildGameText(const GameState& game) {
  XmlDocument doc;
  doc.IncludeHeader = false;
  XmlNode& root = doc.TopLevel.OpenElement("QuillburyGame");
  root.SubNodes.OpenElement("GameVersion").SetValueText(kGameVersion);
  root.SubNodes.CloseElement();
  AddInteger(root, "CurrentPlayerID", game.CurrentPlayer);
  AddInteger(root, "NumberRoll", game.CasinoCounter);
  AddInteger(root, "Left", game.StepsLeft);
  AddInteger(root, "Die1", game.Die1);
  AddInteger(root, "Die2", game.Die2);
  // Only a game of a fixed length writes it: a file without it plays until one player is left,
  // and older readers skip what they do not know.
  const bool rounds = game.RoundLimit > 0;
  if (rounds) {
    AddInteger(root, "Rounds", game.RoundLimit);
    AddInteger(root, "RoundsPlayed", game.RoundsPlayed);
  }
  XmlNode& players = root.SubNodes.OpenElement("Players");
  for (std::size_t i = 0; i < game.Players.size(); ++i) {
    const Player& p = game.Players[i];
    XmlNode& node = players.SubNodes.OpenElement("Player");
    // The index is written as ID so that ParseGameText puts each player back at the same index,
    // whatever order the elements come in.
    AddInteger(node, "ID", static_cast<std::int32_t>(i));
    AddText(node, "Name", p.Name);
    AddInteger(node, "Money", p.Money);
    AddInteger(node, "Salary", p.Salary);
    AddInteger(node, "Jail", p.Jail);
    AddInteger(node, "Loan", p.Loan);
    AddInteger(node, "CurrentPosition", p.CurrentPosition);
    AddBoolean(node, "CPU", p.CPU);
    AddBoolean(node, "Playing", p.Playing);
    // Only a computer's level other than the classic one is written: older readers skip it.
    if (p.CPU && p.Level != ComputerLevel::Classic) {
      node.SubNodes.OpenElement("ComputerLevel").SetValueText(InfoOf(p.Level).FileName);
      node.SubNodes.CloseElement();
    }
    // Written only with Rounds, because the reader refuses TurnThisRound in a file without Rounds.
    if (rounds) AddBoolean(node, "TurnThisRound", p.TurnThisRound);
    players.SubNodes.CloseElement();
  }
  root.SubNodes.CloseElement();
  XmlNode& grounds = root.SubNodes.OpenElement("Grounds");
  for (std::size_t i = 0; i < game.Grounds.size(); ++i) {
    const Ground& g = game.Grounds[i];
    XmlNode& node = grounds.SubNodes.OpenElement("Ground");
    AddInteger(node, "ID", static_cast<std::int32_t>(i));
    AddInteger(node, "Owner", g.Owner);
    AddInteger(node, "House", g.House);
    AddText(node, "Name", g.Name);
    AddText(node, "Sell", g.Sell);
    grounds.SubNodes.CloseElement();
  }
  root.SubNodes.CloseElement();
  doc.TopLevel.CloseElement();
  // BuildText(false) writes each Value as stored, that is, in the escaped form SetValueText
  // produced.
  return doc.BuildText(false);
}

bool WriteGameFile(const GameState& game, const std::string& path, std::string* error,
                   const IniFile* language) {
  // Stores the reason when a pointer was given and always yields false, so each refusal is a
  // single return.
  const auto refuse = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };
  // Before the first game the players stand nowhere: such a file could never be loaded.
  const bool placed = std::all_of(game.Players.begin(), game.Players.end(), [](const Player& p) {
    return p.CurrentPosition >= 1 && p.CurrentPosition <= kSquareCount;
  });
  // all_of is true for an empty list, so an empty game is refused separately.
  if (game.Players.empty() || !placed) {
    return refuse(MessageText(language, MessageId::NothingToSave));
  }
  std::string target;
  switch (CheckReplaceable(path, &target)) {
    case ReplaceProblem::None:
      break;
    case ReplaceProblem::ReadOnly:
      return refuse(MessageText(language, MessageId::SaveReadOnly, {target}));
    case ReplaceProblem::FolderNotWritable: {
      // The folder keeps its trailing slash, e.g. "/games/save.qg" gives "/games/"; a bare file
      // name gives ".".
      const std::size_t slash = target.find_last_of('/');
      const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
      return refuse(MessageText(language, MessageId::SaveFolderNotWritable, {folder}));
    }
    case ReplaceProblem::NotAFile:
      // target is the path after links were followed, so the message names the file actually found
      // there.
      return refuse(DescribeFileProblem(language, CheckRegularFile(target), target));
    case ReplaceProblem::TooManyLinks:
      break;  // WriteFileAtomically says so
  }
  // The try also covers BuildGameText, so an exception from building or writing becomes a
  // SaveFailed message instead of leaving the function.
  try {
    std::string why;
    if (WriteFileAtomically(path, BuildGameText(game), &why)) return true;
    return refuse(MessageText(language, MessageId::SaveFailed, {path, why}));
  } catch (const std::exception& e) {
    return refuse(MessageText(language, MessageId::SaveFailed, {path, e.what()}));
  }
}

std::optional<GameState> ParseGameText(std::string_view text, const GroundList& freshGrounds,
                                       std::string* error) {
  try {
    XmlDocument doc;
    doc.ReadFromText(text);
    // The first top-level element is taken as the root; its name is not checked.
    const XmlNode* root = doc.TopLevel.First();
    Require(root != nullptr, "the file holds no element");
    const XmlNode& players = Need(*root, "Players");
    const int n = players.SubNodes.Count();
    // This count sizes Players and bounds every later ID, owner and current-player check.
    Require(n == 2 || n == 3, "a game has 2 or 3 players, the file has " + N(n));

    GameState loaded;
    loaded.Players.resize(static_cast<std::size_t>(n));
    ClearMoney(loaded, n);
    // Grounds start as a copy of freshGrounds; ground elements overwrite only Name, House, Owner
    // and Sell of the grounds they list.
    loaded.Grounds = freshGrounds;
    Require(loaded.Grounds.size() == static_cast<std::size_t>(kGroundCount),
            "the company database has no 28 companies");
    loaded.CurrentPlayer = Integer(*root, "CurrentPlayerID");
    loaded.CasinoCounter = Integer(*root, "NumberRoll");
    loaded.StepsLeft = Integer(*root, "Left");
    loaded.Die1 = Integer(*root, "Die1");
    loaded.Die2 = Integer(*root, "Die2");
    // A game of a fixed length; files without one (all older ones) play until one is left.
    const bool rounds = root->SubNodes.Find("Rounds") != nullptr;
    if (rounds) {
      loaded.RoundLimit = Integer(*root, "Rounds");
      Require(loaded.RoundLimit >= kFewestRounds && loaded.RoundLimit <= kMostRounds,
              "a game of " + N(loaded.RoundLimit) + " rounds");
      // With Rounds present, RoundsPlayed may be absent; it then keeps GameState's default and
      // must still lie in 0..RoundLimit.
      if (root->SubNodes.Find("RoundsPlayed") != nullptr) {
        loaded.RoundsPlayed = Integer(*root, "RoundsPlayed");
      }
      Require(loaded.RoundsPlayed >= 0 && loaded.RoundsPlayed <= loaded.RoundLimit,
              N(loaded.RoundsPlayed) + " of " + N(loaded.RoundLimit) + " rounds played");
    } else {
      Require(root->SubNodes.Find("RoundsPlayed") == nullptr,
              "element RoundsPlayed without Rounds");
    }

    // With n IDs, each in 0..n-1 and none repeated, every slot of Players is filled exactly once.
    std::set<std::int32_t> seen;
    for (int i = 0; i < n; ++i) {
      const XmlNode& node = players.SubNodes.Item(i);
      const std::int32_t id = Integer(node, "ID");
      Require(id >= 0 && id < n, "player ID " + N(id) + " is outside 0.." + N(n - 1));
      Require(seen.insert(id).second, "player ID " + N(id) + " occurs twice");
      Player& p = loaded.Players[static_cast<std::size_t>(id)];
      p.Name = Text(node, "Name");
      p.Money = Integer(node, "Money");
      p.Salary = Integer(node, "Salary");
      p.Jail = Integer(node, "Jail");
      p.Loan = Integer(node, "Loan");
      p.CurrentPosition = Integer(node, "CurrentPosition");
      p.CPU = Boolean(node, "CPU");
      // Files from before the levels have none: their computers are classic.
      if (const XmlNode* level = node.SubNodes.Find("ComputerLevel")) {
        const std::string value = level->ValueText();
        const std::optional<ComputerLevel> known = LevelInFile(value);
        Require(known.has_value(), "player " + N(id) + " has the computer level \"" + value + "\"");
        // Require has already thrown for an unknown level, so the fallback of value_or is never
        // taken.
        p.Level = known.value_or(ComputerLevel::Classic);
      }
      p.Playing = Boolean(node, "Playing");
      if (node.SubNodes.Find("TurnThisRound") != nullptr) {
        Require(rounds, "element TurnThisRound without Rounds");
        p.TurnThisRound = Boolean(node, "TurnThisRound");
      }
      // These range checks come after every field of the player is read, so a malformed element is
      // reported before an out-of-range value.
      Require(p.Jail >= 0, "player " + N(id) + " has a jail sentence of " + N(p.Jail));
      Require(p.Salary >= 0, "player " + N(id) + " has a salary of " + N(p.Salary));
      Require(p.Loan >= 0, "player " + N(id) + " has a loan of " + N(p.Loan));
      Require(p.CurrentPosition >= 1 && p.CurrentPosition <= kSquareCount,
              "player " + N(id) + " stands on square " + N(p.CurrentPosition));
    }
    // Colours follow the index, not the file: player 0 is blue, 1 yellow, 2 red.
    static const std::int32_t kColours[kMaxPlayers] = {kBlue, kYellow, kRed};
    for (int i = 0; i < n; ++i) loaded.Players[static_cast<std::size_t>(i)].Color = kColours[i];

    const XmlNode& grounds = Need(*root, "Grounds");
    std::set<std::int32_t> seenGrounds;
    // Any number of ground elements, even none, is accepted; grounds not listed keep freshGrounds'
    // values.
    for (int i = 0; i < grounds.SubNodes.Count(); ++i) {
      const XmlNode& node = grounds.SubNodes.Item(i);
      const std::int32_t id = Integer(node, "ID");
      // The bound "0..27" in the message matches the 28 grounds required above.
      Require(id >= 0 && id < kGroundCount, "ground ID " + N(id) + " is outside 0..27");
      Require(seenGrounds.insert(id).second, "ground ID " + N(id) + " occurs twice");
      Ground& g = loaded.Grounds[static_cast<std::size_t>(id)];
      g.Name = Text(node, "Name");
      g.House = Integer(node, "House");
      g.Owner = Integer(node, "Owner");
      g.Sell = Text(node, "Sell");
      Require(g.House >= -1 && g.House <= 3,
              "ground " + N(id) + " has building level " + N(g.House));
      // Owner must be -1 or the index of one of this game's players.
      Require(g.Owner >= -1 && g.Owner < n, "ground " + N(id) + " has owner " + N(g.Owner));
    }

    // The game-wide checks wait until the Players element has been counted, because n bounds the
    // current player.
    Require(loaded.CurrentPlayer >= 0 && loaded.CurrentPlayer < n,
            "the current player " + N(loaded.CurrentPlayer) + " is not in the game");
    Require(loaded.StepsLeft >= 0 && loaded.StepsLeft <= 12,
            N(loaded.StepsLeft) + " squares left to walk");
    Require(loaded.CasinoCounter >= 0, "the casino counter is " + N(loaded.CasinoCounter));
    // The dice are checked only during a move; with no steps left, any die values pass.
    if (loaded.StepsLeft > 0) {
      Require(loaded.Die1 >= 1 && loaded.Die1 <= 6 && loaded.Die2 >= 1 && loaded.Die2 <= 6,
              "dice " + N(loaded.Die1) + " and " + N(loaded.Die2) + " during a move");
    }
    return loaded;
  } catch (const std::exception& e) {
    // This catch turns BadGame, XmlDocument's errors and any other std::exception into an empty
    // result carrying its message.
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
}

namespace {

bool ReadWholeFile(const std::string& path, const IniFile* language, std::string& bytes,
                   std::string* error) {
  // Takes at most kMaxGameFileSize bytes of a regular file; any other outcome becomes a
  // file-problem message.
  const FileProblem problem = ReadRegularFile(path, kMaxGameFileSize, bytes);
  if (problem == FileProblem::None) return true;
  if (error != nullptr) *error = DescribeFileProblem(language, problem, path);
  return false;
}

// The reason a file is not a playable game, worded for the player around the technical detail.
std::optional<GameState> Parse(std::string_view bytes, const GroundList& grounds,
                               const std::string& path, const IniFile* language,
                               std::string* error) {
  std::string detail;
  auto loaded = ParseGameText(bytes, grounds, &detail);
  // detail is the technical reason, which goes into the NotASavedGame message together with the
  // path.
  if (!loaded && error != nullptr) {
    *error = MessageText(language, MessageId::NotASavedGame, {path, detail});
  }
  return loaded;
}

}  // namespace

std::optional<GameState> LoadStartPosition(const std::string& path, const std::string& appDir,
                                           std::string* error) {
  std::string bytes;
  // No language file is passed here or to Parse, so every message of this function comes in the
  // default wording.
  if (!ReadWholeFile(path, nullptr, bytes, error)) return std::nullopt;
  // appDir is joined directly to the file name, so it must end with a path separator.
  IniFile database(appDir + "database.dat");
  return Parse(bytes, FreshGrounds(database), path, nullptr, error);
}

std::optional<GameState> ReadSavedGame(GameRules& rules, const std::string& path,
                                       std::string* error) {
  std::string bytes;
  const IniFile* language = rules.Settings().LanguageFile;
  if (!ReadWholeFile(path, language, bytes, error)) return std::nullopt;
  return Parse(bytes, FreshGrounds(rules.Database()), path, language, error);
}

bool ReadGameFile(GameRules& rules, const std::string& path, std::string* error) {
  auto loaded = ReadSavedGame(rules, path, error);
  if (!loaded) return false;
  // LoadGame runs only after parsing and every check have succeeded, so a failing file leaves
  // rules unchanged.
  rules.LoadGame(std::move(*loaded));
  return true;
}

}  // namespace quillbury
