#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/GameEvent.h"
#include "core/StateChange.h"

namespace quillbury::net {

// Every message between a host and the programs that joined it is one JSON object on a
// WebSocket text frame, with the protocol's version and a type. Version 2: every event that
// changed the game carries the change, so the joined programs apply no rule themselves.
// Version 3: the connection is TLS with the host's own certificate, which the invite names.
inline constexpr int kProtocolVersion = 3;
// ReadMessage's reason for a message of another version.
inline constexpr const char* kOtherVersion = "another protocol version";
// The largest message either side accepts; a whole saved game is a few kilobytes.
inline constexpr qsizetype kMaxMessageBytes = 256 * 1024;

// The message as text: fields plus "v" and "type".
QString MakeMessage(const QString& type, QJsonObject fields = {});

// The message's fields, or empty with the reason in *why when the text is too large, not a JSON
// object, of another version or without a type.
std::optional<QJsonObject> ReadMessage(const QString& text, QString* why = nullptr);

// An event of the host's game as the joined programs receive it. Fields at their default are
// left out, so a step of a walk costs a few bytes.
QJsonObject EventToJson(const GameEvent& event);
// The event, or empty when its type is unknown or a field is not a whole number in its range.
std::optional<GameEvent> EventFromJson(const QJsonObject& json);

// A change of the host's game as the joined programs receive it: {"p1.money": 120000, ...}.
QJsonObject ChangeToJson(const StateChange& change);
// The change, or empty when it is no object of whole numbers in the 32-bit range; whether the
// names and values fit a game is ApplyChange's to tell.
std::optional<StateChange> ChangeFromJson(const QJsonValue& json);
// A state's numbers fingerprint as it travels: JSON numbers do not hold 64 bits.
QString FingerprintText(std::uint64_t fingerprint);

}  // namespace quillbury::net
