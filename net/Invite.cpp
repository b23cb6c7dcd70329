/*
 * Turns an Invite into its shareable text and back, and into the secure WebSocket URL a joining
 * program connects to. InviteText writes scheme, host, port, code and fingerprint; ParseInvite
 * checks them in that order and stops at the first that fails, so any Invite it returns has a
 * valid host, port, code and fingerprint. LocalAddress picks this machine's address for players on
 * the same network.
 */
#include "net/Invite.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <cstring>

#include "net/HostIdentity.h"

namespace quillbury::net {
namespace {

const QString kScheme = QStringLiteral("quillbury://");

// A host name as DNS allows it: dot-separated labels of letters, digits and inner hyphens.
bool IsHostName(const QString& host) {
  // The lookahead caps the whole name at 253 characters; each label is 1 to 63 characters and
  // cannot start or end with a hyphen, so "a-b.example" passes and "-a" fails.
  static const QRegularExpression kName(
      QStringLiteral("^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                     "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
  return kName.match(host).hasMatch();
}

bool IsCode(const QString& code) {
  if (code.size() != kInviteCodeLength) return false;
  for (const QChar c : code) {
    // The zero test matters: toLatin1 turns a character above 0xFF into 0, and strchr finds 0 at
    // the table's terminator, so such a character would otherwise pass.
    if (c.unicode() == 0 || c.unicode() > 127 ||
        std::strchr(kInviteLetters, c.toLatin1()) == nullptr)
      return false;
  }
  return true;
}

QString HostPart(const QString& host) {
  // An IPv6 address holds colons, so it is bracketed to keep the port separator clear: "::1"
  // becomes "[::1]", which ParseInvite reads back in its '[' branch.
  return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

}  // namespace

QString InviteText(const Invite& invite) {
  return kScheme + HostPart(invite.Host) + QLatin1Char(':') + QString::number(invite.Port) +
         QLatin1Char('/') + invite.Code + QLatin1Char('/') + invite.Fingerprint;
}

std::optional<Invite> ParseInvite(const QString& text, InviteProblem* why) {
  // Set first so every early return reports NotAnInvite; only the missing fingerprint and success
  // overwrite it.
  if (why != nullptr) *why = InviteProblem::NotAnInvite;
  if (text.size() > kMaxInviteLength) return std::nullopt;
  QString rest = text.trimmed();
  for (const QChar c : rest) {
    if (c.category() == QChar::Other_Control || c.isSpace()) return std::nullopt;
  }
  // The scheme is optional and matched in any case, so a bare "HOST:PORT/CODE/FINGERPRINT" is read
  // as well.
  if (rest.startsWith(kScheme, Qt::CaseInsensitive)) rest = rest.mid(kScheme.size());

  Invite invite;
  qsizetype portStart = 0;
  if (rest.startsWith(QLatin1Char('['))) {
    const qsizetype close = rest.indexOf(QLatin1Char(']'));
    if (close < 0) return std::nullopt;
    invite.Host = rest.mid(1, close - 1);
    QHostAddress address;
    // Only a literal IPv6 address may stand in brackets; "[localhost]" is refused.
    if (!address.setAddress(invite.Host) || address.protocol() != QAbstractSocket::IPv6Protocol) {
      return std::nullopt;
    }
    if (rest.mid(close + 1, 1) != QStringLiteral(":")) return std::nullopt;
    portStart = close + 2;
  } else {
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    invite.Host = rest.left(colon);
    if (!IsHostName(invite.Host)) return std::nullopt;
    portStart = colon + 1;
  }
  const qsizetype slash = rest.indexOf(QLatin1Char('/'), portStart);
  if (slash < 0) return std::nullopt;
  const QString port = rest.mid(portStart, slash - portStart);
  static const QRegularExpression kDigits(QStringLiteral("^[0-9]{1,5}$"));
  // Only one to five digits pass, so signs and blanks fail before toInt; "04747" reads as 4747,
  // while "99999" passes here and fails the range check.
  if (!kDigits.match(port).hasMatch()) return std::nullopt;
  const int number = port.toInt();
  if (number < 1 || number > 65535) return std::nullopt;
  invite.Port = static_cast<quint16>(number);
  const qsizetype second = rest.indexOf(QLatin1Char('/'), slash + 1);
  // With no second slash, mid takes everything after the first; small letters are raised, so
  // "abc234" is read as "ABC234".
  invite.Code = rest.mid(slash + 1, second < 0 ? -1 : second - slash - 1).toUpper();
  if (!IsCode(invite.Code)) return std::nullopt;
  if (second < 0) {
    // Well formed as the older versions made it, but nothing tells whom to trust.
    if (why != nullptr) *why = InviteProblem::NoFingerprint;
    return std::nullopt;
  }
  invite.Fingerprint = rest.mid(second + 1).toUpper();
  if (!IsFingerprint(invite.Fingerprint)) return std::nullopt;
  if (why != nullptr) *why = InviteProblem::None;
  return invite;
}

QUrl InviteUrl(const Invite& invite) {
  QUrl url;
  url.setScheme(QStringLiteral("wss"));
  url.setHost(invite.Host);
  url.setPort(invite.Port);
  url.setFragment(invite.Fingerprint);
  return url;
}

QString LocalAddress() {
  // The first IPv4 address found wins, in the order allInterfaces lists them.
  for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
    const auto flags = face.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
        flags.testFlag(QNetworkInterface::IsLoopBack)) {
      continue;
    }
    for (const QNetworkAddressEntry& entry : face.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback()) {
        return ip.toString();
      }
    }
  }
  return QStringLiteral("127.0.0.1");
}

}  // namespace quillbury::net
