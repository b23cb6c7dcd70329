#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace quillbury::net {

// The reconnect tokens of the seats this user took, by the host, port and invite code they came
// from, in a file that only he can read (mode 0600), so that the same invite brings the same
// player back after a crash, a kill or a restart. Entries older than 30 days are dropped. A
// token is never printed or logged.
class SeatTokens {
 public:
  // The file beside the user's other data of the game.
  static QString DefaultPath();
  explicit SeatTokens(QString path = DefaultPath()) : path_(std::move(path)) {}

  // The token kept for the invite, or empty.
  QString Find(const QString& host, quint16 port, const QString& code) const;
  // Keeps the token for the invite (replacing an older one); false when the file cannot be
  // written.
  bool Keep(const QString& host, quint16 port, const QString& code, const QString& token);

  static constexpr qint64 kKeepSeconds = 30LL * 24 * 60 * 60;
  static constexpr qint64 kMaxFileBytes = 64 * 1024;
  static constexpr std::size_t kMaxEntries = 200;

 private:
  struct Entry {
    QString Host;
    quint16 Port = 0;
    QString Code;
    QString Token;
    qint64 Saved = 0;  // seconds since the epoch
  };
  std::vector<Entry> Read() const;

  QString path_;
};

}  // namespace quillbury::net
