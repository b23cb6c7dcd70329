#include "net/HostIdentity.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslSocket>
#include <QStandardPaths>
#include <memory>

#include "persistence/AtomicFile.h"

namespace quillbury::net {
namespace {

constexpr char kBase32Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
// How long a certificate is valid. Nobody checks it against a certificate authority: the
// invite's fingerprint is what the joining program trusts.
constexpr int kValidDays = 20 * 365;

struct FreeKey {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct FreeCertificate {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FreeBio {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct FreeNumber {
  void operator()(BIGNUM* number) const { BN_free(number); }
};
using Key = std::unique_ptr<EVP_PKEY, FreeKey>;
using Certificate = std::unique_ptr<X509, FreeCertificate>;
using Bio = std::unique_ptr<BIO, FreeBio>;
using Number = std::unique_ptr<BIGNUM, FreeNumber>;

// OpenSSL's last reason, and its queue emptied.
QString OpenSslError(const char* what) {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  char text[256] = {};
  if (code != 0) ERR_error_string_n(code, text, sizeof text);
  return QString::fromLatin1(what) +
         (code != 0 ? QStringLiteral(": ") + QString::fromLatin1(text) : QString());
}

// What a memory BIO holds, the BIO freed after.
QByteArray BioBytes(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return size > 0 ? QByteArray(data, size) : QByteArray();
}

// A new key and its self-signed certificate, as PEM: the key (PKCS #8), then the certificate.
std::optional<QByteArray> NewIdentityPem(QString* why) {
  const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!key) {
    if (why != nullptr) *why = OpenSslError("cannot make an EC P-256 key");
    return std::nullopt;
  }
  const Certificate certificate(X509_new());
  const Number serial(BN_new());
  // A random positive serial number, so that two identities never look alike to a program that
  // keeps certificates by issuer and serial.
  bool made =
      certificate && serial && X509_set_version(certificate.get(), X509_VERSION_3) == 1 &&
      BN_rand(serial.get(), 63, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY) == 1 &&
      BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate.get())) != nullptr &&
      X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -24L * 60 * 60) != nullptr &&
      X509_time_adj_ex(X509_getm_notAfter(certificate.get()), kValidDays, 0, nullptr) != nullptr &&
      X509_set_pubkey(certificate.get(), key.get()) == 1;
  if (made) {
    X509_NAME* name = X509_get_subject_name(certificate.get());
    made = X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                      reinterpret_cast<const unsigned char*>("Quillbury host"), -1,
                                      -1, 0) == 1 &&
           X509_set_issuer_name(certificate.get(), name) == 1 &&
           X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0;
  }
  if (!made) {
    if (why != nullptr) *why = OpenSslError("cannot make the host's certificate");
    return std::nullopt;
  }
  // The key goes through memory that OpenSSL clears when it is freed.
  const Bio out(BIO_new(BIO_s_secmem()));
  if (!out ||
      PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
      PEM_write_bio_X509(out.get(), certificate.get()) != 1) {
    if (why != nullptr) *why = OpenSslError("cannot write the host's identity");
    return std::nullopt;
  }
  return BioBytes(out.get());
}

// The key and the certificate in pem, each on its own, when they are what LoadOrMake() makes:
// an EC P-256 key, and an unexpired certificate of it that it signed itself with SHA-256.
bool ReadIdentity(const QByteArray& pem, QByteArray* keyPem, QByteArray* certificateDer) {
  if (pem.isEmpty() || pem.size() > HostIdentity::kMaxFileBytes) return false;
  const auto in = [&pem] {
    return Bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
  };
  const Bio keyIn = in(), certificateIn = in();
  if (!keyIn || !certificateIn) return false;
  // Each reader skips the blocks that are not its kind; no pass phrase is ever asked for.
  const Key key(PEM_read_bio_PrivateKey(keyIn.get(), nullptr, nullptr, const_cast<char*>("")));
  const Certificate certificate(
      PEM_read_bio_X509(certificateIn.get(), nullptr, nullptr, const_cast<char*>("")));
  ERR_clear_error();
  if (!key || !certificate || EVP_PKEY_is_a(key.get(), "EC") != 1) return false;
  char curve[64] = {};
  if (EVP_PKEY_get_group_name(key.get(), curve, sizeof curve, nullptr) != 1 ||
      (qstrcmp(curve, "prime256v1") != 0 && qstrcmp(curve, "P-256") != 0)) {
    return false;
  }
  const bool fits = X509_check_private_key(certificate.get(), key.get()) == 1 &&
                    X509_verify(certificate.get(), key.get()) == 1 &&
                    X509_get_signature_nid(certificate.get()) == NID_ecdsa_with_SHA256 &&
                    X509_cmp_current_time(X509_get0_notAfter(certificate.get())) > 0 &&
                    X509_cmp_current_time(X509_get0_notBefore(certificate.get())) < 0;
  ERR_clear_error();
  if (!fits) return false;
  const Bio keyOut(BIO_new(BIO_s_secmem()));
  if (!keyOut || PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                          nullptr) != 1) {
    ERR_clear_error();
    return false;
  }
  *keyPem = BioBytes(keyOut.get());
  unsigned char* der = nullptr;
  const int size = i2d_X509(certificate.get(), &der);
  if (size <= 0) return false;
  *certificateDer = QByteArray(reinterpret_cast<const char*>(der), size);
  OPENSSL_free(der);
  return true;
}

}  // namespace

QString Base32(QByteArrayView bytes) {
  QString text;
  text.reserve((bytes.size() * 8 + 4) / 5);
  unsigned buffer = 0;
  int bits = 0;
  for (const char byte : bytes) {
    buffer = (buffer << 8) | static_cast<unsigned char>(byte);
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      text += QLatin1Char(kBase32Letters[(buffer >> bits) & 31]);
    }
  }
  // The last bits, filled with zeros on the right.
  if (bits > 0) text += QLatin1Char(kBase32Letters[(buffer << (5 - bits)) & 31]);
  return text;
}

QString FingerprintOfDer(const QByteArray& der) {
  const QByteArray digest = QCryptographicHash::hash(der, QCryptographicHash::Sha256);
  return Base32(QByteArrayView(digest).first(kFingerprintBytes));
}

QString FingerprintOf(const QSslCertificate& certificate) {
  if (certificate.isNull()) return {};
  return FingerprintOfDer(certificate.toDer());
}

bool IsFingerprint(const QString& text) {
  if (text.size() != kFingerprintLength) return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (!((u >= u'A' && u <= u'Z') || (u >= u'2' && u <= u'7'))) return false;
  }
  // 26 letters hold 130 bits: the last one's two lowest bits are the padding, zero.
  const char16_t last = text.back().unicode();
  const int value = last >= u'A' && last <= u'Z' ? last - u'A' : last - u'2' + 26;
  return (value & 3) == 0;
}

QString HostIdentity::DefaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<HostIdentity> HostIdentity::FromPem(const QByteArray& pem) {
  QByteArray keyPem, der;
  if (!ReadIdentity(pem, &keyPem, &der)) return std::nullopt;
  HostIdentity identity;
  identity.key_ = QSslKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
  identity.certificate_ = QSslCertificate(der, QSsl::Der);
  if (identity.key_.isNull() || identity.certificate_.isNull()) return std::nullopt;
  identity.fingerprint_ = FingerprintOfDer(der);
  identity.pem_ = pem;
  return identity;
}

std::optional<HostIdentity> HostIdentity::Make(QString* why) {
  const auto pem = NewIdentityPem(why);
  if (!pem) return std::nullopt;
  auto identity = FromPem(*pem);
  if (!identity && why != nullptr) *why = QStringLiteral("the new identity does not read back");
  return identity;
}

std::optional<HostIdentity> HostIdentity::LoadOrMake(const QString& folder, QString* why) {
  const QString path = QDir(folder).filePath(QString::fromLatin1(kFileName));
  QFile file(path);
  if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    file.close();
    if (auto identity = FromPem(bytes)) {
      // Only its owner may read the key, whoever loosened the file's mode.
      constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup |
                                             QFile::ExeGroup | QFile::ReadOther |
                                             QFile::WriteOther | QFile::ExeOther;
      if ((QFile::permissions(path) & kOthers) != QFile::Permissions()) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
      }
      identity->kept_ = true;
      return identity;
    }
  }
  // Missing, unreadable or damaged: a new one takes its place, also when the old file could not
  // even be replaced as it is (no permission left on it).
  auto identity = Make(why);
  if (!identity) return std::nullopt;
  if (QFileInfo(path).isFile()) QFile::remove(path);
  std::string error;
  if (!QDir().mkpath(folder)) {
    error = "cannot make the folder " + QFile::encodeName(folder).toStdString();
  } else if (WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                 identity->pem_.toStdString(), &error, FileAccess::OwnerOnly)) {
    identity->kept_ = true;
    return identity;
  }
  if (why != nullptr) {
    *why = QStringLiteral("the host's identity cannot be kept in %1: %2")
               .arg(path, QString::fromStdString(error));
  }
  return identity;
}

QSslConfiguration HostIdentity::ServerConfiguration() const {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(certificate_);
  configuration.setPrivateKey(key_);
  configuration.setProtocol(QSsl::TlsV1_2OrLater);
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  return configuration;
}

}  // namespace quillbury::net
