#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace quillbury::net {

// The letters of an invite code: no 0/O or 1/I, so a code read out loud or copied by hand
// arrives as it was given.
inline constexpr char kInviteLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
inline constexpr int kInviteCodeLength = 6;
inline constexpr quint16 kDefaultPort = 4747;
// Longer than any address, port, code and fingerprint together; what is longer is not an invite.
inline constexpr qsizetype kMaxInviteLength = 330;

// What a host passes on to the players who join: where to connect, the code that lets in, and
// the fingerprint of the host's certificate (see HostIdentity.h), which the joining program
// checks before it sends anything.
struct Invite {
  QString Host;
  quint16 Port = kDefaultPort;
  QString Code;
  QString Fingerprint;
  bool operator==(const Invite&) const = default;
};

// Why a text is not an invite that can be joined.
enum class InviteProblem {
  None,
  NotAnInvite,
  // An invite of an older version, "HOST:PORT/CODE" without the host's fingerprint: the host
  // must send a new one.
  NoFingerprint,
};

// "quillbury://HOST:PORT/CODE/FINGERPRINT", an IPv6 host in brackets.
QString InviteText(const Invite& invite);
// Reads that text, or "HOST:PORT/CODE/FINGERPRINT", with spaces around; empty for anything else,
// with the reason in *why. The code and the fingerprint are taken in capitals, as typed in small
// letters they mean the same.
std::optional<Invite> ParseInvite(const QString& text, InviteProblem* why = nullptr);
// The secure WebSocket address to connect to, the fingerprint the host must show as its
// fragment ("wss://HOST:PORT#FINGERPRINT"); GameClient::Join() takes it from there.
QUrl InviteUrl(const Invite& invite);
// The first IPv4 address of this machine on an interface that is up and not the loopback,
// else 127.0.0.1: what players on the same network connect to.
QString LocalAddress();

}  // namespace quillbury::net
