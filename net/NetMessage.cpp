/*
 * Frames protocol messages as compact JSON objects stamped with version and type, and converts
 * game events, state changes and fingerprints to and from JSON. Event fields come from two tables
 * of pointers to members, one for integers with their allowed range and one for booleans, so
 * writing and reading walk the same keys. Each reader checks numbers through WholeNumber and
 * rejects the whole value at the first field of the wrong type or out of range, rather than
 * keeping a partly read one.
 */
#include "net/NetMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace quillbury::net {

QString MakeMessage(const QString& type, QJsonObject fields) {
  // Inserted after the caller's fields, so a "v" or "type" among them is overwritten.
  fields.insert(QStringLiteral("v"), kProtocolVersion);
  fields.insert(QStringLiteral("type"), type);
  return QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

std::optional<QJsonObject> ReadMessage(const QString& text, QString* why) {
  auto refuse = [why](const QString& reason) -> std::optional<QJsonObject> {
    if (why != nullptr) *why = reason;
    return std::nullopt;
  };
  // Bounded before parsing, so an oversized text is refused without building a document.
  if (text.size() > kMaxMessageBytes) return refuse(QStringLiteral("message too large"));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) {
    return refuse(QStringLiteral("not a JSON object"));
  }
  const QJsonObject object = doc.object();
  // toInt(-1) turns a missing, fractional or non-numeric "v" into -1, which never equals the
  // version.
  if (object.value(QStringLiteral("v")).toInt(-1) != kProtocolVersion) {
    return refuse(QString::fromLatin1(kOtherVersion));
  }
  if (!object.value(QStringLiteral("type")).isString()) return refuse(QStringLiteral("no type"));
  return object;
}

namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
// A balance change is a sum of a few 32-bit amounts; JSON numbers hold whole numbers exactly up
// to 2^53.
constexpr double kChangeLimit = 9007199254740992.0;

// One integer field of GameEvent: its JSON key, the member it maps to and the inclusive range
// EventFromJson accepts, e.g. "square" from 0 through kSquareCount.
struct IntField {
  const char* Key;
  std::int32_t GameEvent::*Member;
  std::int32_t Min, Max;
};

constexpr IntField kIntFields[] = {
    {"player", &GameEvent::Player, -1, kMaxPlayers - 1},
    {"other", &GameEvent::Other, -1, kMaxPlayers - 1},
    {"ground", &GameEvent::Ground, -1, kGroundCount - 1},
    {"square", &GameEvent::Square, 0, kSquareCount},
    {"amount", &GameEvent::Amount, kIntMin, kIntMax},
    {"received", &GameEvent::Received, kIntMin, kIntMax},
    {"die1", &GameEvent::Die1, 0, 6},
    {"die2", &GameEvent::Die2, 0, 6},
    {"layout", &GameEvent::DiceLayout, 0, 2},
    {"steps", &GameEvent::StepsLeft, 0, kIntMax},
    {"level", &GameEvent::Level, -1, 3},
    {"count", &GameEvent::Count, 0, kIntMax},
    {"sentence", &GameEvent::Sentence, 0, kIntMax},
    {"salary", &GameEvent::Salary, kIntMin, kIntMax},
    {"interest", &GameEvent::Interest, kIntMin, kIntMax},
    {"outcome", &GameEvent::Outcome, 0, 3},
    {"rounds", &GameEvent::Rounds, 0, kIntMax},
};

struct BoolField {
  const char* Key;
  bool GameEvent::*Member;
};

constexpr BoolField kBoolFields[] = {
    {"forced", &GameEvent::Forced},
    {"automatic", &GameEvent::Automatic},
    {"extra", &GameEvent::Extra},
};

// EventFromJson tries only the type values from 0 up to this one.
constexpr EventType kLastEventType = EventType::NobodyWon;

// Accepts only a finite JSON number with no fraction inside [min, max]: for "die1", 3 passes,
// while 3.5, 7, a string or true do not.
std::optional<double> WholeNumber(const QJsonValue& value, double min, double max) {
  if (!value.isDouble()) return std::nullopt;
  const double d = value.toDouble();
  if (!std::isfinite(d) || d != std::floor(d) || d < min || d > max) return std::nullopt;
  return d;
}

}  // namespace

QJsonObject EventToJson(const GameEvent& event) {
  // Compared against a default-constructed event, so only fields that differ are written;
  // EventFromJson leaves absent keys at the same defaults.
  static const GameEvent kDefaults;
  QJsonObject json{{QStringLiteral("event"), QString::fromLatin1(EventName(event.Type))}};
  for (const IntField& field : kIntFields) {
    if (event.*field.Member != kDefaults.*field.Member) {
      json.insert(QLatin1String(field.Key), event.*field.Member);
    }
  }
  for (const BoolField& field : kBoolFields) {
    // Only true flags are written; when read, an absent key leaves the member at its default.
    if (event.*field.Member) json.insert(QLatin1String(field.Key), true);
  }
  if (event.Changes != kDefaults.Changes) {
    QJsonArray changes;
    for (const BalanceChange& change : event.Changes) {
      // Each change becomes a [money, loan] pair of doubles; 64-bit amounts stay exact only within
      // ±2^53, the bound the reader enforces.
      changes.append(
          QJsonArray{static_cast<double>(change.Money), static_cast<double>(change.Loan)});
    }
    json.insert(QStringLiteral("changes"), changes);
  }
  return json;
}

std::optional<GameEvent> EventFromJson(const QJsonObject& json) {
  GameEvent event;
  const QString name = json.value(QStringLiteral("event")).toString();
  bool known = false;
  // Compares the name with each type's EventName in turn and stops at the first match.
  for (int t = 0; t <= static_cast<int>(kLastEventType) && !known; ++t) {
    if (name == QLatin1String(EventName(static_cast<EventType>(t)))) {
      event.Type = static_cast<EventType>(t);
      known = true;
    }
  }
  if (!known) return std::nullopt;
  for (const IntField& field : kIntFields) {
    const QJsonValue value = json.value(QLatin1String(field.Key));
    // An absent key keeps the default, but a present one that fails its range rejects the whole
    // event.
    if (value.isUndefined()) continue;
    const auto number = WholeNumber(value, field.Min, field.Max);
    if (!number) return std::nullopt;
    event.*field.Member = static_cast<std::int32_t>(*number);
  }
  for (const BoolField& field : kBoolFields) {
    const QJsonValue value = json.value(QLatin1String(field.Key));
    if (value.isUndefined()) continue;
    if (!value.isBool()) return std::nullopt;
    event.*field.Member = value.toBool();
  }
  const QJsonValue changes = json.value(QStringLiteral("changes"));
  if (!changes.isUndefined()) {
    const QJsonArray list = changes.toArray();
    // toArray gives an empty array for a non-array, so the isArray test still decides; the list
    // must hold exactly one pair per possible player, not just per seated one.
    if (!changes.isArray() || list.size() != kMaxPlayers) return std::nullopt;
    for (qsizetype p = 0; p < list.size(); ++p) {
      const QJsonArray pair = list.at(p).toArray();
      if (pair.size() != 2) return std::nullopt;
      const auto money = WholeNumber(pair.at(0), -kChangeLimit, kChangeLimit);
      const auto loan = WholeNumber(pair.at(1), -kChangeLimit, kChangeLimit);
      if (!money || !loan) return std::nullopt;
      event.Changes[static_cast<std::size_t>(p)] = {static_cast<std::int64_t>(*money),
                                                    static_cast<std::int64_t>(*loan)};
    }
  }
  return event;
}

QJsonObject ChangeToJson(const StateChange& change) {
  QJsonObject fields;
  for (const auto& [name, value] : change) {
    fields.insert(QString::fromStdString(name), static_cast<double>(value));
  }
  return fields;
}

std::optional<StateChange> ChangeFromJson(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject fields = json.toObject();
  StateChange change;
  change.reserve(static_cast<std::size_t>(fields.size()));
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    // Stored as 64 bits, but only values in the 32-bit range are accepted.
    const auto value = WholeNumber(it.value(), kIntMin, kIntMax);
    if (!value) return std::nullopt;
    change.emplace_back(it.key().toStdString(), static_cast<std::int64_t>(*value));
  }
  return change;
}

// Sent as lowercase hexadecimal text without leading zeros, since a JSON number cannot hold all 64
// bits: 255 becomes "ff".
QString FingerprintText(std::uint64_t fingerprint) { return QString::number(fingerprint, 16); }

}  // namespace quillbury::net
