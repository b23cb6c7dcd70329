// A peer of a test's own that speaks WebSocket by hand over TLS (or over plain TCP), so that it
// can do what no honest program does: announce a frame larger than any limit, stop in the
// middle of one, or stop reading altogether.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslError>
#include <QSslSocket>
#include <QtEndian>
#include <functional>

#include "tests/Until.h"

namespace quillbury::net::nettest {

class RawPeer {
 public:
  // Connects to the port on the loopback, over TLS unless plain; whatever certificate the host
  // shows is taken (the tests of pinning use GameClient).
  explicit RawPeer(quint16 port, bool tls = true) {
    QObject::connect(&socket_, &QSslSocket::sslErrors, &socket_,
                     [this](const QList<QSslError>&) { socket_.ignoreSslErrors(); });
    QObject::connect(&socket_, &QSslSocket::readyRead, &socket_, [this] {
      if (reading_) received_ += socket_.readAll();
    });
    QObject::connect(&socket_, &QSslSocket::disconnected, &socket_, [this] { closed_ = true; });
    QObject::connect(&socket_, &QSslSocket::errorOccurred, &socket_,
                     [this](QAbstractSocket::SocketError) {
                       if (socket_.state() == QAbstractSocket::UnconnectedState) closed_ = true;
                     });
    if (tls) {
      socket_.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    } else {
      socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
  }

  // The TCP connection is up (and TLS with it when asked for).
  bool Ready() const {
    return socket_.state() == QAbstractSocket::ConnectedState &&
           (socket_.mode() == QSslSocket::UnencryptedMode || socket_.isEncrypted());
  }
  bool WaitReady(int ms = 5000) {
    return quillbury::testing::Until([this] { return Ready() || closed_; }, ms) && Ready();
  }

  // The WebSocket handshake's request; true once the host answered it with "101".
  void SendUpgrade() {
    socket_.write(
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
        "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
        "Sec-WebSocket-Version: 13\r\n\r\n");
  }
  bool Upgrade(int ms = 5000) {
    if (!WaitReady(ms)) return false;
    SendUpgrade();
    const bool answered =
        quillbury::testing::Until([this] { return received_.contains("\r\n\r\n") || closed_; }, ms);
    if (!answered || !received_.startsWith("HTTP/1.1 101")) return false;
    received_.remove(0, received_.indexOf("\r\n\r\n") + 4);
    return true;
  }

  // A client's frame header (masked, with a mask of zeros, so the payload goes as it is).
  void SendHeader(quint64 length, quint8 opcode = 0x1) {
    QByteArray header;
    header += static_cast<char>(0x80 | opcode);
    if (length < 126) {
      header += static_cast<char>(0x80 | length);
    } else if (length <= 0xFFFF) {
      header += static_cast<char>(0x80 | 126);
      header += static_cast<char>(length >> 8);
      header += static_cast<char>(length & 0xFF);
    } else {
      header += static_cast<char>(0x80 | 127);
      for (int shift = 56; shift >= 0; shift -= 8) header += static_cast<char>(length >> shift);
    }
    header += QByteArray(4, '\0');
    socket_.write(header);
  }
  void SendText(const QByteArray& text) {
    SendHeader(static_cast<quint64>(text.size()));
    socket_.write(text);
  }
  void Send(const QByteArray& bytes) { socket_.write(bytes); }
  // From now on nothing more is read: what the host sends piles up on its side.
  void StopReading() {
    reading_ = false;
    socket_.setReadBufferSize(1024);
  }

  // The text of every whole unfragmented frame received so far, in order.
  QList<QByteArray> Texts() const {
    QList<QByteArray> texts;
    qsizetype at = 0;
    while (received_.size() - at >= 2) {
      quint64 length = static_cast<quint8>(received_[at + 1]) & 0x7F;
      qsizetype start = at + 2;
      if (length == 126) {
        if (received_.size() - at < 4) break;
        length = qFromBigEndian<quint16>(received_.constData() + at + 2);
        start = at + 4;
      } else if (length == 127) {
        if (received_.size() - at < 10) break;
        length = qFromBigEndian<quint64>(received_.constData() + at + 2);
        start = at + 10;
      }
      if (static_cast<quint64>(received_.size() - start) < length) break;
      if ((received_[at] & 0x0F) == 0x1)
        texts << received_.mid(start, static_cast<qsizetype>(length));
      at = start + static_cast<qsizetype>(length);
    }
    return texts;
  }

  // Drops what was received up to count bytes (an answer already looked at).
  void Skip(qsizetype count) { received_.remove(0, count); }
  QSslSocket& Socket() { return socket_; }
  const QByteArray& Received() const { return received_; }
  bool Closed() const { return closed_ || socket_.state() == QAbstractSocket::UnconnectedState; }
  void Abort() { socket_.abort(); }

 private:
  QSslSocket socket_;
  QByteArray received_;
  bool reading_ = true;
  bool closed_ = false;
};

}  // namespace quillbury::net::nettest
