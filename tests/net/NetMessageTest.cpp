// The events and invites as they travel between programs: what one side writes the other reads
// back unchanged, and what no host would send is refused.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <limits>

#include "net/Invite.h"
#include "net/NetMessage.h"

namespace quillbury::net {
namespace {

// Builds a default event of the given type for seat 1, a seat within range, so each event starts
// valid and only the fields a case sets differ from the defaults.
GameEvent Event(EventType type) {
  GameEvent e;
  e.Type = type;
  e.Player = 1;
  return e;
}

TEST(EventJson, EveryKindOfEventComesBackWithEveryField) {
  std::vector<GameEvent> events;
  // Adds one default event per enumerator numbered 0 through NobodyWon, so each of those types is
  // written and read back at least once before the filled-in cases below.
  for (int t = 0; t <= static_cast<int>(EventType::NobodyWon); ++t) {
    events.push_back(Event(static_cast<EventType>(t)));
  }
  GameEvent rolled = Event(EventType::Rolled);
  rolled.Die1 = 6, rolled.Die2 = 6, rolled.DiceLayout = 2;
  GameEvent moved = Event(EventType::Moved);
  moved.Square = 42, moved.StepsLeft = 11;
  GameEvent start = Event(EventType::PassedStart);
  // A negative interest and a change for seat 1 only; the other two seats keep default pairs,
  // which must also come back equal.
  start.Square = 1, start.Salary = 40000, start.Interest = -3;
  start.Changes[1] = {39997, 0};
  GameEvent rent = Event(EventType::RentPaid);
  // The amount sits at the top of the 32-bit range; one more is refused in the next test.
  rent.Other = 2, rent.Ground = 27, rent.Amount = std::numeric_limits<std::int32_t>::max();
  // One pair per seat, three in all. The middle change, -4294967294, is below the 32-bit range:
  // here changes travel as wider whole numbers, while the amount does not.
  rent.Changes = {{{0, 0}, {-4294967294LL, 0}, {2147483647, 0}}};
  GameEvent sold = Event(EventType::BuildingSold);
  // Level -1 is within range, while 4 is refused below; Forced checks that a flag survives.
  sold.Ground = 0, sold.Count = 3, sold.Level = -1, sold.Amount = -5, sold.Forced = true;
  GameEvent loan = Event(EventType::LoanTaken);
  // The lowest 32-bit amount. The pair for seat 1 checks both ends of the range in a single
  // change.
  loan.Amount = std::numeric_limits<std::int32_t>::min(), loan.Automatic = true;
  loan.Changes[1] = {-2147483648LL, 2147483647};
  GameEvent jailed = Event(EventType::Jailed);
  jailed.Sentence = 3, jailed.Outcome = 1, jailed.Amount = 100000;
  GameEvent turn = Event(EventType::TurnPassed);
  turn.Player = 0, turn.Extra = true;
  GameEvent traded = Event(EventType::BoughtFromPlayer);
  traded.Other = 0, traded.Ground = 13, traded.Amount = 700000, traded.Received = 650000;
  GameEvent nobody = Event(EventType::NobodyWon);
  // -1 is the player value meaning nobody; -2 is refused below.
  nobody.Player = -1;
  GameEvent afterRounds = Event(EventType::GameWon);
  afterRounds.Amount = 1234, afterRounds.Rounds = 200;
  GameEvent tie = Event(EventType::NobodyWon);
  tie.Player = -1, tie.Rounds = 10;
  events.insert(events.end(), {rolled, moved, start, rent, sold, loan, jailed, turn, traded, nobody,
                               afterRounds, tie});

  for (const GameEvent& event : events) {
    // Names the event type in any failure, since all cases share one set of checks.
    SCOPED_TRACE(EventName(event.Type));
    // Through the text of a message, as it travels.
    const QString text = MakeMessage(QStringLiteral("event"), EventToJson(event));
    const auto read = ReadMessage(text);
    ASSERT_TRUE(read.has_value());
    const auto back = EventFromJson(*read);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Type, event.Type);
    EXPECT_EQ(back->Player, event.Player);
    EXPECT_EQ(back->Other, event.Other);
    EXPECT_EQ(back->Ground, event.Ground);
    EXPECT_EQ(back->Square, event.Square);
    EXPECT_EQ(back->Amount, event.Amount);
    EXPECT_EQ(back->Received, event.Received);
    EXPECT_EQ(back->Die1, event.Die1);
    EXPECT_EQ(back->Die2, event.Die2);
    EXPECT_EQ(back->DiceLayout, event.DiceLayout);
    EXPECT_EQ(back->StepsLeft, event.StepsLeft);
    EXPECT_EQ(back->Level, event.Level);
    EXPECT_EQ(back->Count, event.Count);
    EXPECT_EQ(back->Sentence, event.Sentence);
    EXPECT_EQ(back->Salary, event.Salary);
    EXPECT_EQ(back->Interest, event.Interest);
    EXPECT_EQ(back->Outcome, event.Outcome);
    EXPECT_EQ(back->Rounds, event.Rounds);
    EXPECT_EQ(back->Forced, event.Forced);
    EXPECT_EQ(back->Automatic, event.Automatic);
    EXPECT_EQ(back->Extra, event.Extra);
    // The changes are compared whole, seat by seat, including the seats left at their defaults.
    EXPECT_EQ(back->Changes, event.Changes);
  }
  // A step of a walk is small, as there are many of them.
  EXPECT_LT(MakeMessage(QStringLiteral("event"), EventToJson(moved)).size(), 80);
}

// Each case would be accepted except for the one reason it names, so a refusal shows that that
// single check works.
TEST(EventJson, WhatNoHostSendsIsRefused) {
  const struct {
    const char* json;
    const char* why;
  } kCases[] = {
      {R"({"event":"teleport","player":0})", "unknown type"},
      {R"({"player":0})", "no type"},
      {R"({"event":7})", "type not a name"},
      {R"({"event":"move","player":3})", "player past the last seat"},
      {R"({"event":"move","player":-2})", "player below none"},
      {R"({"event":"buy","ground":28})", "ground past the last company"},
      {R"({"event":"move","square":43})", "square off the board"},
      {R"({"event":"roll","die1":7})", "die above six"},
      {R"({"event":"roll","layout":3})", "unknown dice layout"},
      {R"({"event":"build","level":4})", "building level past the last"},
      {R"({"event":"chance","outcome":4})", "unknown outcome"},
      {R"({"event":"rent","amount":1.5})", "amount not whole"},
      {R"({"event":"rent","amount":2147483648})", "amount past 32 bits"},
      {R"({"event":"rent","amount":"100"})", "amount as text"},
      {R"({"event":"move","steps":-1})", "negative steps"},
      {R"({"event":"won","rounds":-1})", "negative rounds"},
      {R"({"event":"sell-company","forced":1})", "flag as a number"},
      {R"({"event":"rent","changes":[[0,0],[0,0]]})", "changes for two of three seats"},
      {R"({"event":"rent","changes":[[0,0],[0,0],[0]]})", "a change without its loan"},
      {R"({"event":"rent","changes":[[0,0],[0,0],[1e300,0]]})", "a change past exact numbers"},
      {R"({"event":"rent","changes":"none"})", "changes not a list"},
  };
  // Every case is checked on its own; SCOPED_TRACE names the reason and the failure message shows
  // the JSON.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // All of the texts are valid JSON objects, so the refusal comes from EventFromJson and not
    // from the parser.
    const QJsonObject json = QJsonDocument::fromJson(c.json).object();
    EXPECT_FALSE(EventFromJson(json).has_value()) << c.json;
  }
}

// A change travels as an object of whole numbers by name; anything else is no change.
TEST(StateChangeJson, NumbersByNameAndWhatIsRefused) {
  // A change is a list of name and value pairs; -2147483648 is the lowest value the refusals below
  // still allow, since 2147483648 is refused.
  const StateChange change = {{"p1.money", -2147483648LL}, {"left", 3}, {"g4.owner", -1}};
  const QJsonObject json = ChangeToJson(change);
  // QJsonObject keeps its keys sorted, so the compact text is ordered by name whatever the order
  // of insertion.
  EXPECT_EQ(QJsonDocument(json).toJson(QJsonDocument::Compact),
            QByteArray(R"({"g4.owner":-1,"left":3,"p1.money":-2147483648})"));
  // Reading back follows the object's key order, not the order of the original list, so both sides
  // are sorted before they are compared.
  auto back = ChangeFromJson(json);
  ASSERT_TRUE(back.has_value());
  std::sort(back->begin(), back->end());
  StateChange sorted = change;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(*back, sorted);
  // An empty object is an empty change, not a refusal; the dereference needs a value to be
  // present.
  EXPECT_TRUE(ChangeFromJson(QJsonObject{})->empty());

  // In turn: a fraction, a number as text, one past 32 bits, null and an array. Any one of these
  // refuses the whole change.
  const char* const kRefused[] = {
      R"({"left": 2.5})",  R"({"left": "3"})", R"({"left": 2147483648})",
      R"({"left": null})", R"({"left": [3]})",
  };
  for (const char* text : kRefused) {
    EXPECT_FALSE(ChangeFromJson(QJsonDocument::fromJson(text).object())) << text;
  }
  // A JSON value that is not an object is refused before any name is read.
  EXPECT_FALSE(ChangeFromJson(QJsonValue(3))) << "not an object";
}

// The fingerprint of the host's certificate; see TlsTest for how it is made.
constexpr char kPrint[] = "YDG2F45HKF37ADOHEJPUCEERPY";

// Each text either parses to the expected invite with no problem reported, or to nothing with the
// listed problem, which keeps a well-formed invite without a fingerprint apart from text that is
// no invite at all.
TEST(Invite, TextAndBackAndWhatIsRefused) {
  const QString print = QString::fromLatin1(kPrint);
  // Every invite that is accepted here carries the same fingerprint, so each case differs only in
  // host, port and code.
  const auto invite = [&print](const char* host, quint16 port, const char* code) {
    return Invite{QString::fromUtf8(host), port, QString::fromUtf8(code), print};
  };
  using enum InviteProblem;
  const struct {
    std::string text;
    std::optional<Invite> expected;
    InviteProblem problem;
  } kCases[] = {
      {"quillbury://192.168.1.20:4747/ABC234/" + std::string(kPrint),
       invite("192.168.1.20", 4747, "ABC234"), None},
      {"  192.168.1.20:4747/ABC234/" + std::string(kPrint) + "\n",
       invite("192.168.1.20", 4747, "ABC234"), None},
      {"QUILLBURY://host.example.net:65535/ZZZZZZ/" + std::string(kPrint),
       invite("host.example.net", 65535, "ZZZZZZ"), None},
      {"quillbury://[fe80::1]:1024/ABCDEF/" + std::string(kPrint),
       invite("fe80::1", 1024, "ABCDEF"), None},
      {"[::1]:80/ABCDEF/" + std::string(kPrint), invite("::1", 80, "ABCDEF"), None},
      // Code and fingerprint typed in small letters mean the same.
      {"myhost:4747/abc234/ydg2f45hkf37adohejpuceerpy", invite("myhost", 4747, "ABC234"), None},
      // An older version's invite: well formed, but it names no identity to trust.
      {"quillbury://192.168.1.20:4747/ABC234", std::nullopt, NoFingerprint},
      {"[::1]:80/ABCDEF", std::nullopt, NoFingerprint},
      {"myhost:4747/abc234", std::nullopt, NoFingerprint},
      // Fingerprints that are not one.
      {"myhost:4747/ABC234/", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC234/YDG2F45HKF37ADOHEJPUCEERP", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC234/YDG2F45HKF37ADOHEJPUCEERPYA", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC234/YDG2F45HKF37ADOHEJPUCEERPY======", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC234/YDG2F45HKF37ADOHEJPUCEER01", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC234/YDG2F45HKF37ADOHEJPUCEERPZ", std::nullopt,
       NotAnInvite},  // bits past 128
      {"myhost:4747/ABC234/YDG2F45HKF37ADOHEJPUCEERPY/x", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC234/YDG2F45HKF37ADOHE PUCEERPY", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC234//" + std::string(kPrint), std::nullopt, NotAnInvite},
      // What was refused before still is, with or without a fingerprint.
      {"", std::nullopt, NotAnInvite},
      {"   ", std::nullopt, NotAnInvite},
      {"myhost:4747", std::nullopt, NotAnInvite},
      {"myhost:4747/", std::nullopt, NotAnInvite},
      {"myhost/ABC234", std::nullopt, NotAnInvite},
      {"myhost:0/ABC234", std::nullopt, NotAnInvite},
      {"myhost:0/ABC234/" + std::string(kPrint), std::nullopt, NotAnInvite},
      {"myhost:65536/ABC234", std::nullopt, NotAnInvite},
      {"myhost:99999999999/ABC234", std::nullopt, NotAnInvite},
      {"myhost:-1/ABC234", std::nullopt, NotAnInvite},
      {"myhost:47a7/ABC234", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC23", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC23/" + std::string(kPrint), std::nullopt, NotAnInvite},
      {"myhost:4747/ABC2345", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC0O1", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC0O1/" + std::string(kPrint), std::nullopt, NotAnInvite},
      {"my host:4747/ABC234", std::nullopt, NotAnInvite},
      {"my_host:4747/ABC234", std::nullopt, NotAnInvite},
      {"-host:4747/ABC234", std::nullopt, NotAnInvite},
      {":4747/ABC234", std::nullopt, NotAnInvite},
      {"fe80::1:4747/ABC234", std::nullopt, NotAnInvite},
      {"[myhost]:4747/ABC234", std::nullopt, NotAnInvite},
      {"[::1]4747/ABC234", std::nullopt, NotAnInvite},
      {"http://myhost:4747/ABC234", std::nullopt, NotAnInvite},
      {"http://myhost:4747/ABC234/" + std::string(kPrint), std::nullopt, NotAnInvite},
      {"myhost:4747/ABC\t234", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC234\x01", std::nullopt, NotAnInvite},
      {"myhost:4747/ABC234/" + std::string(kPrint) + "\x01", std::nullopt, NotAnInvite},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // The problem starts at None, so an accepted text must leave it at None.
    InviteProblem problem = None;
    EXPECT_EQ(ParseInvite(QString::fromStdString(c.text), &problem), c.expected);
    EXPECT_EQ(problem, c.problem);
    // Every accepted invite written back by InviteText must parse to the same invite, including
    // the trimmed and lower-case inputs.
    if (c.expected) {
      EXPECT_EQ(ParseInvite(InviteText(*c.expected)), c.expected) << "text and back";
    }
  }
  // A written IPv6 host gets its brackets back, behind the scheme in lower case.
  EXPECT_EQ(InviteText(invite("fe80::1", 4747, "ABCDEF")),
            QStringLiteral("quillbury://[fe80::1]:4747/ABCDEF/") + print);
  // Valid but for the padding: the length alone refuses it.
  const QString label(63, QLatin1Char('h'));
  // Three labels of 63 characters and one of 61, joined by three dots: 189 + 61 + 3 = 253
  // characters.
  const QString longestName =
      QStringList{label, label, label, QString(61, QLatin1Char('h'))}.join('.');
  ASSERT_EQ(longestName.size(), 253);
  const QString longest =
      QStringLiteral("quillbury://") + longestName + QStringLiteral(":65535/ABCDEF/") + print;
  // Even with the longest host, the largest port and the fingerprint, the text stays within the
  // length limit.
  EXPECT_TRUE(ParseInvite(longest).has_value()) << "the longest host name fits";
  // Trimmed, this text would be valid, so its kMaxInviteLength leading spaces alone must cause the
  // refusal.
  const QString overlong =
      QString(kMaxInviteLength, QLatin1Char(' ')) + QStringLiteral("myhost:4747/ABCDEF/") + print;
  EXPECT_FALSE(ParseInvite(overlong).has_value());
  // Where the joining program connects, and whom it trusts there.
  EXPECT_EQ(InviteUrl(invite("fe80::1", 4747, "ABCDEF")).toString(),
            QStringLiteral("wss://[fe80::1]:4747#") + print);
}

TEST(Invite, LocalAddressIsAnIPv4AddressOthersCanReach) {
  // The addresses of the interfaces that are up, other than the loopback, as the system lists
  // them; 127.0.0.1 is only the fallback of a machine that has none.
  QStringList reachable;
  // Builds the expected set independently of LocalAddress from Qt's list of interfaces.
  for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
    // An interface that is up but not running has no link, so its addresses are left out.
    if (!face.flags().testFlag(QNetworkInterface::IsUp) ||
        !face.flags().testFlag(QNetworkInterface::IsRunning)) {
      continue;
    }
    for (const QNetworkAddressEntry& entry : face.addressEntries()) {
      // Only IPv4 addresses count, and loopback addresses are skipped because other machines
      // cannot reach them.
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback()) {
        reachable << entry.ip().toString();
      }
    }
  }
  // With no reachable address only the fallback can be checked; the rest of the test is skipped.
  if (reachable.isEmpty()) {
    EXPECT_EQ(LocalAddress(), QStringLiteral("127.0.0.1"));
    GTEST_SKIP() << "this machine has no IPv4 interface other than the loopback";
  }
  // LocalAddress must also be a host that the invite parser accepts, since the host's invite is
  // built from it.
  const auto invite =
      ParseInvite(LocalAddress() + QStringLiteral(":4747/ABCDEF/") + QString::fromLatin1(kPrint));
  ASSERT_TRUE(invite.has_value()) << LocalAddress().toStdString();
  // Parsing succeeds for names too, so this checks that the host is an IPv4 literal.
  EXPECT_EQ(QHostAddress(invite->Host).protocol(), QAbstractSocket::IPv4Protocol);
  EXPECT_TRUE(reachable.contains(invite->Host))
      << invite->Host.toStdString() << " is not among " << reachable.join(' ').toStdString();
}

}  // namespace
}  // namespace quillbury::net
