#pragma once

#include <QString>

namespace quillbury::net {

// What players type for each other: a name for a seat, a line of chat. Both travel over the
// network and end up on every screen (a name also in the saved game), so each side checks them
// by the same rules.

// The name as the game keeps it: trimmed, at most a saved game's longest text, with no control
// character (it is shown on one line everywhere). Empty when the name is blank or breaks a rule.
QString AcceptedName(const QString& typed);
// A name while it is typed: no control character and not too long (it may still be blank).
bool NameMayBeTyped(const QString& typed);

// The longest chat line, in characters as QString counts them, and how many lines a player may
// send within the window.
inline constexpr int kMaxChatLength = 500;
inline constexpr int kChatLinesPerWindow = 5;
inline constexpr int kChatWindowMs = 10000;

enum class ChatVerdict { Fine, Empty, TooLong };
// The line as it is shown: line breaks and tabs become blanks, other control characters and
// the marks that turn text around are dropped, blanks at either end trimmed. *clean is set
// when the line is Fine.
ChatVerdict CleanChat(const QString& typed, QString* clean);

}  // namespace quillbury::net
