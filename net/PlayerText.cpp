#include "net/PlayerText.h"

#include "persistence/GameFile.h"

namespace quillbury::net {
namespace {

bool Control(QChar c) { return c.category() == QChar::Other_Control; }

// Embeddings, overrides and isolates reorder what follows them: a line could show a text its
// sender did not write in front of it.
bool Reorders(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool Breaks(QChar c) {
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
         c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

}  // namespace

bool NameMayBeTyped(const QString& typed) {
  if (static_cast<std::size_t>(typed.toUtf8().size()) > kMaxGameTextBytes) return false;
  for (const QChar c : typed) {
    if (Control(c) || Breaks(c) || Reorders(c)) return false;
  }
  return true;
}

QString AcceptedName(const QString& typed) {
  const QString name = typed.trimmed();
  return NameMayBeTyped(name) ? name : QString();
}

ChatVerdict CleanChat(const QString& typed, QString* clean) {
  // Bounded before any work on it: the message limit allows half a megabyte of text.
  if (typed.size() > 4 * kMaxChatLength) return ChatVerdict::TooLong;
  QString line;
  line.reserve(typed.size());
  for (const QChar c : typed) {
    if (Breaks(c)) {
      line += QLatin1Char(' ');
    } else if (!Control(c) && !Reorders(c)) {
      line += c;
    }
  }
  line = line.trimmed();
  if (line.isEmpty()) return ChatVerdict::Empty;
  if (line.size() > kMaxChatLength) return ChatVerdict::TooLong;
  if (clean != nullptr) *clean = line;
  return ChatVerdict::Fine;
}

}  // namespace quillbury::net
