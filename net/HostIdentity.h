#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <optional>

namespace quillbury::net {

// What an invite names the host by: the first 16 bytes of the SHA-256 digest of its
// certificate (in DER form), in base32 (RFC 4648 alphabet, no padding): 26 capitals and digits.
inline constexpr int kFingerprintBytes = 16;
inline constexpr int kFingerprintLength = 26;
QString FingerprintOfDer(const QByteArray& der);
QString FingerprintOf(const QSslCertificate& certificate);
// RFC 4648 base32, without the padding.
QString Base32(QByteArrayView bytes);
// A text of kFingerprintLength letters of the base32 alphabet (capitals only).
bool IsFingerprint(const QString& text);

// The host's identity: a self-signed certificate with an EC P-256 key, signed with SHA-256. It
// is made once per user (with OpenSSL) and kept with its key in one file that only he can read,
// so that every game he hosts has the same fingerprint. Whoever has the key can pass for the
// host; the file is never printed or logged.
class HostIdentity {
 public:
  // The folder beside the user's other data of the game (where the seat tokens live too).
  static QString DefaultFolder();
  static constexpr const char* kFileName = "host-identity.pem";
  // A file larger than this is not an identity.
  static constexpr qint64 kMaxFileBytes = 64 * 1024;

  // The identity kept in folder. A missing, damaged or unreadable file (or a key that does not
  // fit its certificate, an expired certificate) is replaced by a new identity, written with
  // mode 0600 from the first byte. When the new one cannot be written it serves this time only
  // (Kept() is false) and *why says so. Empty only when no key could be made, with the reason.
  static std::optional<HostIdentity> LoadOrMake(const QString& folder = DefaultFolder(),
                                                QString* why = nullptr);
  // A new identity, kept nowhere.
  static std::optional<HostIdentity> Make(QString* why = nullptr);
  // The identity in a file's text (the key, then the certificate, in PEM); empty when it is not
  // a fitting EC P-256 key and a valid self-signed certificate of it.
  static std::optional<HostIdentity> FromPem(const QByteArray& pem);

  const QSslCertificate& Certificate() const { return certificate_; }
  const QSslKey& Key() const { return key_; }
  QString Fingerprint() const { return fingerprint_; }
  // As written to the file.
  QByteArray Pem() const { return pem_; }
  bool Kept() const { return kept_; }
  // The host's side of TLS: this certificate and key, TLS 1.2 or newer, no client certificate.
  QSslConfiguration ServerConfiguration() const;

 private:
  QSslCertificate certificate_;
  QSslKey key_;
  QString fingerprint_;
  QByteArray pem_;
  bool kept_ = false;
};

}  // namespace quillbury::net
