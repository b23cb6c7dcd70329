/*
 * Keeps reconnect tokens in a small text file, one line per seat: host, port, code, token and save
 * time in seconds, separated by single spaces. Read parses and filters the file, Find searches
 * what Read returns, and Keep rewrites the whole file through WriteFileAtomically with owner-only
 * access, newest entry first.
 */
#include "net/SeatTokens.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "persistence/AtomicFile.h"

namespace quillbury::net {
namespace {

qint64 Now() { return QDateTime::currentSecsSinceEpoch(); }

// Only printable ASCII without blanks (0x21 to 0x7E) is allowed, so a value can neither add fields
// to a line nor start a new one.
bool Plain(const QString& text) {
  // What goes into a line of the file: no spaces, no line ends, nothing long.
  if (text.isEmpty() || text.size() > 300) return false;
  for (const QChar c : text) {
    if (c.isSpace() || c.unicode() < 0x21 || c.unicode() > 0x7E) return false;
  }
  return true;
}

}  // namespace

QString SeatTokens::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/seat-tokens");
}

std::vector<SeatTokens::Entry> SeatTokens::Read() const {
  std::vector<Entry> entries;
  QFile file(path_);
  if (!QFileInfo(path_).isFile() || !file.open(QIODevice::ReadOnly)) return entries;
  const QByteArray bytes = file.read(kMaxFileBytes);
  const qint64 now = Now();
  for (const QByteArray& line : bytes.split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    // Blank lines, including the one after the final newline, split into one field and are
    // skipped; lines beyond kMaxEntries good entries are ignored.
    if (fields.size() != 5 || entries.size() >= kMaxEntries) continue;
    Entry e{QString::fromLatin1(fields[0]), 0, QString::fromLatin1(fields[2]),
            QString::fromLatin1(fields[3]), 0};
    bool portOk = false, timeOk = false;
    const uint port = fields[1].toUInt(&portOk);
    e.Saved = fields[4].toLongLong(&timeOk);
    if (!portOk || port == 0 || port > 65535 || !timeOk || !Plain(e.Host) || !Plain(e.Code) ||
        !Plain(e.Token) || now - e.Saved > kKeepSeconds) {
      continue;
    }
    e.Port = static_cast<quint16>(port);
    entries.push_back(e);
  }
  return entries;
}

QString SeatTokens::Find(const QString& host, quint16 port, const QString& code) const {
  for (const Entry& e : Read()) {
    if (e.Host == host && e.Port == port && e.Code == code) return e.Token;
  }
  return {};
}

bool SeatTokens::Keep(const QString& host, quint16 port, const QString& code,
                      const QString& token) {
  if (!Plain(host) || !Plain(code) || !Plain(token)) return false;
  std::vector<Entry> entries = Read();
  std::erase_if(entries,
                [&](const Entry& e) { return e.Host == host && e.Port == port && e.Code == code; });
  // Inserted at the front, so the resize below drops entries from the end, those kept longest ago.
  entries.insert(entries.begin(), Entry{host, port, code, token, Now()});
  if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
  QByteArray bytes;
  for (const Entry& e : entries) {
    bytes += e.Host.toLatin1() + ' ' + QByteArray::number(e.Port) + ' ' + e.Code.toLatin1() + ' ' +
             e.Token.toLatin1() + ' ' + QByteArray::number(e.Saved) + '\n';
  }
  if (!QDir().mkpath(QFileInfo(path_).absolutePath())) return false;
  return WriteFileAtomically(QFile::encodeName(path_).toStdString(), bytes.toStdString(), nullptr,
                             FileAccess::OwnerOnly);
}

}  // namespace quillbury::net
