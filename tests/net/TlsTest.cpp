// The host's identity and what it protects: every connection is TLS with the host's own
// certificate, the joining program trusts only the one whose fingerprint the invite carries, and
// a plain connection gets nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocketServer>
#include <memory>

#include "NetTestSupport.h"
#include "RawPeer.h"
#include "localisation/Messages.h"
#include "net/GameClient.h"

namespace quillbury::net {
namespace {

using namespace nettest;

// A certificate made once with the openssl command (EC P-256, "CN=Known blob"), in DER.
constexpr char kKnownDer[] =
    "MIIBfzCCASWgAwIBAgIUbDGLn4W/M7WNqobsgWr61QRRleAwCgYIKoZIzj0EAwIwFTETMBEGA1UEAwwKS25vd24gYmxv"
    "YjAeFw0yNjEyMTMxMTI1MjZaFw0yNjEyMTQxMTI1MjZaMBUxEzARBgNVBAMMCktub3duIGJsb2IwWTATBgcqhkjOPQIB"
    "BggqhkjOPQMBBwNCAASaz/UZYE4CusPVkvR/YD0TVSFS5kT9Hpafce+199hublMwqSi7wKGLgLrzIC39HSUIdYRfuFrf"
    "PMBT8UdO8f0Vo1MwUTAdBgNVHQ4EFgQUjEfxCiCyfPT40rBIL7Kgs7dZwuowHwYDVR0jBBgwFoAUjEfxCiCyfPT40rBI"
    "L7Kgs7dZwuowDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiBDTgzpGmOJo4mf+JSBbjl8HCDneSjXj5w3"
    "fXsL20d+aAIhAPPPkY5brdLuRqCBELe4+yZEf5GPmGZGlAFlQJk2GPib";

int ModeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Whether a TLS handshake with the identity's certificate and key goes through: only when the
// key is the certificate's.
bool ServesTls(const HostIdentity& identity) {
  QWebSocketServer server(QStringLiteral("check"), QWebSocketServer::SecureMode);
  server.setSslConfiguration(identity.ServerConfiguration());
  if (!server.listen(QHostAddress::LocalHost)) return false;
  RawPeer peer(server.serverPort());
  return peer.WaitReady(3000);
}

TEST(Fingerprint, IsTheFirst16BytesOfTheCertificatesSha256InBase32) {
  // RFC 4648's own examples, without the padding.
  EXPECT_EQ(Base32(""), QString());
  EXPECT_EQ(Base32("f"), QStringLiteral("MY"));
  EXPECT_EQ(Base32("fo"), QStringLiteral("MZXQ"));
  EXPECT_EQ(Base32("foo"), QStringLiteral("MZXW6"));
  EXPECT_EQ(Base32("foob"), QStringLiteral("MZXW6YQ"));
  EXPECT_EQ(Base32("fooba"), QStringLiteral("MZXW6YTB"));
  EXPECT_EQ(Base32("foobar"), QStringLiteral("MZXW6YTBOI"));

  // Checked by hand: sha256sum of the blob begins c0cda2f3a75177f00dc7225f4110917e; those 16
  // bytes through coreutils' base32 are YDG2F45HKF37ADOHEJPUCEERPY======.
  const QByteArray der = QByteArray::fromBase64(kKnownDer);
  ASSERT_EQ(der.size(), 387);
  EXPECT_EQ(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex().left(32),
            QByteArray("c0cda2f3a75177f00dc7225f4110917e"));
  EXPECT_EQ(FingerprintOfDer(der), QStringLiteral("YDG2F45HKF37ADOHEJPUCEERPY"));
  const QSslCertificate certificate(der, QSsl::Der);
  ASSERT_FALSE(certificate.isNull());
  EXPECT_EQ(FingerprintOf(certificate), QStringLiteral("YDG2F45HKF37ADOHEJPUCEERPY"));
  EXPECT_EQ(FingerprintOf(QSslCertificate()), QString());

  EXPECT_TRUE(IsFingerprint(QStringLiteral("YDG2F45HKF37ADOHEJPUCEERPY")));
  EXPECT_FALSE(IsFingerprint(QStringLiteral("ydg2f45hkf37adohejpuceerpy"))) << "capitals only";
  EXPECT_FALSE(IsFingerprint(QStringLiteral("YDG2F45HKF37ADOHEJPUCEERP")));
  EXPECT_FALSE(IsFingerprint(QStringLiteral("YDG2F45HKF37ADOHEJPUCEER1Y"))) << "1 is no letter";
  EXPECT_FALSE(IsFingerprint(QStringLiteral("YDG2F45HKF37ADOHEJPUCEERPZ"))) << "past 128 bits";
}

TEST(HostIdentity, IsMadeOnceOwnerOnlyAndTheSameAtTheNextStart) {
  QTemporaryDir home;
  const QString folder = home.filePath(QStringLiteral("Pellmark/Quillbury"));
  const QString file = QDir(folder).filePath(QString::fromLatin1(HostIdentity::kFileName));
  QString why;
  const auto first = HostIdentity::LoadOrMake(folder, &why);
  ASSERT_TRUE(first.has_value()) << why.toStdString();
  EXPECT_TRUE(first->Kept());
  EXPECT_EQ(ModeOf(file), 0600) << "only its owner reads the key";
  EXPECT_EQ(first->Key().algorithm(), QSsl::Ec);
  EXPECT_EQ(first->Key().length(), 256);
  EXPECT_EQ(first->Key().type(), QSsl::PrivateKey);
  EXPECT_EQ(first->Certificate().publicKey().algorithm(), QSsl::Ec);
  EXPECT_TRUE(first->Certificate().isSelfSigned());
  EXPECT_EQ(first->Fingerprint(), FingerprintOf(first->Certificate()));
  EXPECT_TRUE(IsFingerprint(first->Fingerprint()));
  EXPECT_TRUE(ServesTls(*first));
  const QByteArray written = FileBytes(file);
  EXPECT_TRUE(written.startsWith("-----BEGIN PRIVATE KEY-----"));
  EXPECT_TRUE(written.contains("-----BEGIN CERTIFICATE-----"));

  const auto again = HostIdentity::LoadOrMake(folder);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->Fingerprint(), first->Fingerprint()) << "the same invite names the same host";
  EXPECT_EQ(FileBytes(file), written) << "not written again";

  // A host started twice with the folder names itself the same in both invites; a file another
  // program made readable to others is made its owner's again.
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
  SilentDialogs dialogs;
  SeededRandom random(1);
  ComputerPlayers computers;
  GameRules rules(dialogs, random, computers);
  rules.Settings().AppDir = AppDir();
  rules.StartNewGame(Choice());
  for (int start = 0; start < 2; ++start) {
    GameHost host(rules);
    host.SetIdentityFolder(folder);
    ASSERT_TRUE(host.Listen(0, &why)) << why.toStdString();
    EXPECT_EQ(host.Fingerprint(), first->Fingerprint());
    EXPECT_TRUE(host.Invite().endsWith(QLatin1Char('/') + first->Fingerprint()));
    EXPECT_EQ(ModeOf(file), 0600);
  }
}

// Whatever lies where the identity is kept, the host gets one and goes on: a file that is not
// a fitting key and certificate is replaced by a new identity.
TEST(HostIdentity, ADamagedFileIsMadeAnewAndNothingCrashes) {
  const auto other = HostIdentity::Make();
  const auto another = HostIdentity::Make();
  ASSERT_TRUE(other && another);
  ASSERT_NE(other->Fingerprint(), another->Fingerprint()) << "every identity is new";
  const QByteArray pem = other->Pem();
  const qsizetype certificateAt = pem.indexOf("-----BEGIN CERTIFICATE-----");
  ASSERT_GT(certificateAt, 0);
  const QByteArray keyPart = pem.left(certificateAt);
  const QByteArray certificatePart = pem.mid(certificateAt);
  const struct {
    const char* what;
    QByteArray bytes;
  } kDamaged[] = {
      {"empty", ""},
      {"not PEM", "hello, world\n"},
      {"cut in the middle", pem.left(pem.size() / 2)},
      {"the key only", keyPart},
      {"the certificate only", certificatePart},
      {"a key with another's certificate",
       keyPart + another->Pem().mid(another->Pem().indexOf("-----BEGIN CERTIFICATE-----"))},
      {"a flipped letter in the certificate",
       [&] {
         QByteArray b = pem;
         const qsizetype at = certificateAt + 100;
         b[at] = b[at] == 'A' ? 'B' : 'A';
         return b;
       }()},
      {"far too large", pem + QByteArray(HostIdentity::kMaxFileBytes, '\n')},
      {"binary", QByteArray(1000, '\xff')},
  };
  for (const auto& d : kDamaged) {
    SCOPED_TRACE(d.what);
    QTemporaryDir folder;
    const QString file = folder.filePath(QString::fromLatin1(HostIdentity::kFileName));
    ASSERT_TRUE(WriteBytes(file, d.bytes));
    const auto identity = HostIdentity::LoadOrMake(folder.path());
    ASSERT_TRUE(identity.has_value());
    EXPECT_TRUE(identity->Kept());
    EXPECT_NE(identity->Fingerprint(), other->Fingerprint()) << "a new one";
    EXPECT_NE(identity->Fingerprint(), another->Fingerprint()) << "a new one";
    EXPECT_TRUE(ServesTls(*identity));
    EXPECT_EQ(ModeOf(file), 0600);
    const auto back = HostIdentity::LoadOrMake(folder.path());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Fingerprint(), identity->Fingerprint()) << "the new one is kept";
  }
  {
    SCOPED_TRACE("a file no permission is left on");
    QTemporaryDir folder;
    const QString file = folder.filePath(QString::fromLatin1(HostIdentity::kFileName));
    ASSERT_TRUE(WriteBytes(file, "damaged"));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);
    const auto identity = HostIdentity::LoadOrMake(folder.path());
    ASSERT_TRUE(identity.has_value());
    EXPECT_TRUE(identity->Kept());
    EXPECT_EQ(ModeOf(file), 0600);
  }
  {
    SCOPED_TRACE("a folder where the file belongs");
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(HostIdentity::kFileName)));
    QString why;
    const auto identity = HostIdentity::LoadOrMake(folder.path(), &why);
    ASSERT_TRUE(identity.has_value()) << "it serves this game";
    EXPECT_FALSE(identity->Kept());
    EXPECT_FALSE(why.isEmpty());
    HostedGame game(1);
    game.host->Close();
    GameHost host(game.rules);
    host.SetIdentityFolder(folder.path());
    EXPECT_TRUE(host.Listen(0)) << "the host still hosts";
    EXPECT_TRUE(IsFingerprint(host.Fingerprint()));
  }
}

// Passes the bytes between one program and the host, keeping what went each way: what anybody
// who watches the network between them sees.
class Watcher {
 public:
  explicit Watcher(quint16 host) : host_(host) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      in_ = server_.nextPendingConnection();
      out_.connectToHost(QHostAddress::LocalHost, host_);
      QObject::connect(in_, &QTcpSocket::readyRead, in_, [this] {
        const QByteArray bytes = in_->readAll();
        up += bytes;
        out_.write(bytes);
      });
      QObject::connect(in_, &QTcpSocket::disconnected, &out_,
                       [this] { out_.disconnectFromHost(); });
    });
    QObject::connect(&out_, &QTcpSocket::readyRead, &out_, [this] {
      const QByteArray bytes = out_.readAll();
      down += bytes;
      if (in_ != nullptr) in_->write(bytes);
    });
    QObject::connect(&out_, &QTcpSocket::disconnected, &out_, [this] {
      if (in_ != nullptr) in_->disconnectFromHost();
    });
  }
  quint16 Port() const { return server_.serverPort(); }
  QByteArray up, down;  // to the host, from it

 private:
  quint16 host_;
  QTcpServer server_;
  QTcpSocket* in_ = nullptr;
  QTcpSocket out_;
};

// The types of the TLS records in bytes (a stream of whole records, the last maybe cut).
QList<int> RecordTypes(const QByteArray& bytes) {
  QList<int> types;
  qsizetype at = 0;
  while (bytes.size() - at >= 5) {
    types << static_cast<quint8>(bytes[at]);
    at += 5 + (static_cast<quint8>(bytes[at + 3]) << 8 | static_cast<quint8>(bytes[at + 4]));
  }
  return types;
}

TEST(Tls, AJoinWithTheInvitesFingerprintGoesOverTlsAndNothingOfItCanBeRead) {
  HostedGame game(4);
  ASSERT_TRUE(game.listening);
  auto [grounds, rules, host] = std::tie(game.grounds, game.rules, *game.host);
  host.OpenSeat(1);
  rules.MutableState().CurrentPlayer = 1;
  Watcher watcher(host.Port());
  SimplePlayer player;
  GameClient bob(player, grounds);
  bob.Join(InviteUrl({QStringLiteral("127.0.0.1"), watcher.Port(), host.InviteCode(),
                      host.Fingerprint()}),
           host.InviteCode(), QStringLiteral("Bobby Tables"));
  ASSERT_TRUE(Until([&] { return bob.Joined(); }));
  host.Poll();
  ASSERT_TRUE(Until([&] { return bob.MayRoll(); }));
  const int square = rules.State().Players[1].CurrentPosition;
  bob.Roll();
  ASSERT_TRUE(Until([&] {
    while (rules.Walking()) rules.StepWalk();
    return rules.State().Players[1].CurrentPosition != square;
  }));
  ASSERT_TRUE(Until([&] { return bob.State().Players[1].CurrentPosition != square; }));

  // Both ways nothing but TLS records: the handshake, then data nobody else can read.
  ASSERT_FALSE(watcher.up.isEmpty());
  ASSERT_FALSE(watcher.down.isEmpty());
  EXPECT_EQ(watcher.up[0], '\x16') << "a TLS handshake, not a WebSocket request";
  EXPECT_EQ(watcher.down[0], '\x16');
  EXPECT_TRUE(RecordTypes(watcher.up).contains(0x17)) << "application data went up";
  for (const QByteArray& secret :
       {host.InviteCode().toLatin1(), bob.Token().toLatin1(), QByteArray("Bobby Tables"),
        QByteArray("Upgrade: websocket"), QByteArray("\"join\""), QByteArray("welcome"),
        QByteArray("\"roll\"")}) {
    SCOPED_TRACE(secret.toStdString());
    EXPECT_FALSE(watcher.up.contains(secret));
    EXPECT_FALSE(watcher.down.contains(secret));
  }
  EXPECT_EQ(host.RefusedMessages(), 0);
  EXPECT_GT(host.WireBytesSent(), host.BytesSent()) << "the records around the messages";

  // Only TLS 1.2 or newer is spoken.
  RawPeer peer(host.Port());
  ASSERT_TRUE(peer.WaitReady());
  EXPECT_TRUE(peer.Socket().sessionProtocol() == QSsl::TlsV1_3 ||
              peer.Socket().sessionProtocol() == QSsl::TlsV1_2);
}

// Another certificate than the invite's: a man in the middle, or a host that is not the one who
// sent the invite. The joining program refuses it before it sends anything of the game.
TEST(Tls, AHostWithAnotherIdentityIsRefusedBeforeAnythingIsSent) {
  HostedGame game(4);
  ASSERT_TRUE(game.listening);
  auto [grounds, host] = std::tie(game.grounds, *game.host);
  host.OpenSeat(1);
  const auto impostorIdentity = HostIdentity::Make();
  ASSERT_TRUE(impostorIdentity.has_value());
  SimplePlayer player;

  // The real host, named by another fingerprint: refused.
  {
    Watcher watcher(host.Port());
    GameClient bob(player, grounds);
    bool mismatch = false;
    QObject::connect(&bob, &GameClient::IdentityMismatch, &bob, [&] { mismatch = true; });
    bob.Join(InviteUrl({QStringLiteral("127.0.0.1"), watcher.Port(), host.InviteCode(),
                        impostorIdentity->Fingerprint()}),
             host.InviteCode(), QStringLiteral("Bob"));
    ASSERT_TRUE(Until([&] { return bob.Line().Text == MessageId::NetIdentityMismatch; }));
    EXPECT_TRUE(mismatch);
    EXPECT_FALSE(bob.Joined());
    EXPECT_NE(MessageText(nullptr, MessageId::NetIdentityMismatch)
                  .find("the host's identity does not match the invite"),
              std::string::npos);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(host.SeatTaken(1));
    EXPECT_EQ(host.RefusedMessages(), 0) << "no message arrived";
    // What went up is its TLS handshake and nothing after it (no code, no name, no token): in
    // TLS 1.3 the handshake's last message is the one encrypted record.
    EXPECT_LE(RecordTypes(watcher.up).count(0x17), 1) << watcher.up.size() << " bytes";
  }

  // An impostor that shows its own certificate, as a man in the middle without the host's key
  // must: it hears nothing.
  QWebSocketServer impostor(QStringLiteral("impostor"), QWebSocketServer::SecureMode);
  impostor.setSslConfiguration(impostorIdentity->ServerConfiguration());
  ASSERT_TRUE(impostor.listen(QHostAddress::LocalHost));
  int heard = 0;
  QObject::connect(&impostor, &QWebSocketServer::newConnection, &impostor, [&] { ++heard; });
  GameClient bob(player, grounds);
  bob.Join(InviteUrl({QStringLiteral("127.0.0.1"), impostor.serverPort(), host.InviteCode(),
                      host.Fingerprint()}),
           host.InviteCode(), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return bob.Line().Text == MessageId::NetIdentityMismatch; }));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_EQ(heard, 0) << "not even the WebSocket handshake";

  // A program that trusted the real host once trusts nobody else for it later.
  GameClient twice(player, grounds);
  twice.Join(game.url, host.InviteCode(), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return twice.Joined(); }));
  twice.Leave();
  ASSERT_TRUE(Until([&] { return !host.SeatTaken(1); }));
  twice.Join(InviteUrl({QStringLiteral("127.0.0.1"), impostor.serverPort(), host.InviteCode(),
                        host.Fingerprint()}),
             host.InviteCode(), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return twice.Line().Text == MessageId::NetIdentityMismatch; }));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_EQ(heard, 0);

  // An invite of an older version: no connection at all, and the host must send a new one.
  GameClient old(player, grounds);
  old.Join(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(host.Port())), host.InviteCode(),
           QStringLiteral("Bob"));
  EXPECT_EQ(old.Line().Text, MessageId::NetOldInvite);
  EXPECT_NE(MessageText(nullptr, MessageId::NetOldInvite).find("the host must send a new one"),
            std::string::npos);
}

// An older program, a browser or a port scan that speaks plain WebSocket gets nothing back, not
// even an error; a connection that never finishes its handshakes is let go in time.
TEST(Tls, APlainConnectionGetsNothingFromTheHost) {
  HostedGame game(4);
  ASSERT_TRUE(game.listening);
  auto [grounds, host] = std::tie(game.grounds, *game.host);
  host.OpenSeat(1);

  RawPeer plain(host.Port(), false);
  ASSERT_TRUE(plain.WaitReady());
  plain.SendUpgrade();
  plain.SendText(R"({"v": 3, "type": "join", "code": "ABCDEF", "name": "Eve"})");
  ASSERT_TRUE(Until([&] { return plain.Closed(); })) << "closed at once";
  EXPECT_TRUE(plain.Received().isEmpty()) << plain.Received().toStdString();

  // Not even a TLS alert for a peer that is no WebSocket program at all.
  RawPeer stranger(host.Port(), false);
  ASSERT_TRUE(stranger.WaitReady());
  stranger.Send(QByteArray("\x00\x01\x02\x03 hello\r\n", 12));
  ASSERT_TRUE(Until([&] { return stranger.Closed(); }));
  EXPECT_TRUE(stranger.Received().isEmpty()) << stranger.Received().toHex().toStdString();

  QWebSocket ws;
  bool connected = false, gone = false;
  QObject::connect(&ws, &QWebSocket::connected, &ws, [&] { connected = true; });
  QObject::connect(&ws, &QWebSocket::disconnected, &ws, [&] { gone = true; });
  ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(host.Port())));
  ASSERT_TRUE(Until([&] { return gone; }));
  EXPECT_FALSE(connected);

  // Handshakes that do not finish: neither TLS begun nor the WebSocket request sent.
  host.SetHandshakeWithin(300);
  RawPeer silent(host.Port(), false), halfway(host.Port());
  ASSERT_TRUE(silent.WaitReady());
  ASSERT_TRUE(halfway.WaitReady()) << "TLS is up";
  ASSERT_TRUE(Until([&] { return silent.Closed() && halfway.Closed(); }, 3000));
  EXPECT_TRUE(silent.Received().isEmpty());
  EXPECT_EQ(host.RefusedMessages(), 0);

  // The host is not the worse for it.
  SimplePlayer player;
  GameClient bob(player, grounds);
  bob.Join(game.url, host.InviteCode(), QStringLiteral("Bob"));
  ASSERT_TRUE(Until([&] { return bob.Joined(); }));
}

}  // namespace
}  // namespace quillbury::net
