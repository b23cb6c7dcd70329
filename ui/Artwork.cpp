#include "ui/Artwork.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "localisation/RegularFile.h"

namespace quillbury::ui {
namespace {

constexpr std::size_t kMaxPictureSize = 8u << 20;  // ours are a few kilobytes

// A kept picture is its pixels as the window holds them, behind this header: reading it back is
// a copy, where decoding a PNG file took longer than drawing the SVG file.
struct KeptHeader {
  char Magic[4];
  quint32 Width;
  quint32 Height;
  quint32 Format;
  qint64 SvgSize;
  qint64 SvgTime;
};
static_assert(sizeof(KeptHeader) == 32, "compared as bytes: no padding");
constexpr char kKeptMagic[4] = {'Q', 'B', 'P', '1'};
constexpr auto kKeptFormat = QImage::Format_ARGB32_Premultiplied;

// The header a copy of svg drawn at size must carry.
KeptHeader HeaderFor(const QFileInfo& svg, QSize size) {
  KeptHeader header{};
  std::memcpy(header.Magic, kKeptMagic, sizeof header.Magic);
  header.Width = static_cast<quint32>(size.width());
  header.Height = static_cast<quint32>(size.height());
  header.Format = static_cast<quint32>(kKeptFormat);
  header.SvgSize = svg.size();
  header.SvgTime = svg.lastModified().toMSecsSinceEpoch();
  return header;
}

// Reads exactly size bytes from fd; false when the file ends before or cannot be read.
bool ReadExactly(int fd, void* into, std::size_t size) {
  auto* at = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t n = ::read(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The kept copy when it is whole and made from svg as it is now; else a null image. The pixels
// are read straight into the image: copying the board's two megabytes around took about two
// milliseconds.
QImage ReadKept(const QString& path, const KeptHeader& expected) {
  const std::size_t rowBytes = std::size_t{expected.Width} * 4;
  const std::size_t total = sizeof(KeptHeader) + rowBytes * expected.Height;
  FileProblem problem = FileProblem::None;
  const int fd = OpenRegularFile(path.toStdString(), &problem);
  if (fd < 0) return {};
  QImage image;
  struct stat st {};
  KeptHeader header{};
  if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == total &&
      ReadExactly(fd, &header, sizeof header) &&
      std::memcmp(&header, &expected, sizeof header) == 0) {
    image =
        QImage(static_cast<int>(expected.Width), static_cast<int>(expected.Height), kKeptFormat);
    // Rows of this format are whole pixels with no padding, so the image is one block.
    if (image.isNull() || static_cast<std::size_t>(image.sizeInBytes()) != total - sizeof header ||
        !ReadExactly(fd, image.bits(), total - sizeof header)) {
      image = QImage();
    }
  }
  ::close(fd);
  return image;
}

void WriteKept(const QString& folder, const QString& path, const KeptHeader& header,
               const QImage& pixels) {
  // Whatever stops the copy being kept (a full disk, no cache folder) only costs the next start.
  const QImage image = pixels.convertToFormat(kKeptFormat);
  QSaveFile copy(path);
  if (!QDir().mkpath(folder) || !copy.open(QIODevice::WriteOnly)) return;
  copy.write(reinterpret_cast<const char*>(&header), sizeof header);
  const auto rowBytes = static_cast<qint64>(image.width()) * 4;
  for (int y = 0; y < image.height(); ++y) {
    copy.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
  }
  copy.commit();
}

}  // namespace

Artwork::Artwork(QString appDir, qreal pixelRatio, QString cacheDir)
    : dir_(std::move(appDir) + QStringLiteral("pictures/")),
      cacheDir_(cacheDir.isEmpty()
                    ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                          QStringLiteral("/pictures/")
                    : std::move(cacheDir) + QLatin1Char('/')),
      // Two copies of the game (an installed one and a build, say) keep their pictures apart
      // rather than replacing each other's on every start.
      dirTag_(QString::fromLatin1(
          QCryptographicHash::hash(dir_.toUtf8(), QCryptographicHash::Md5).toHex().left(8))),
      ratio_(pixelRatio) {}

void Artwork::SetPixelRatio(qreal ratio) {
  if (ratio == ratio_) return;
  ratio_ = ratio;
  cache_.clear();
}

QPixmap Artwork::Picture(const QString& name, QSize size) {
  const QString key = name + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                      QString::number(size.height());
  if (auto it = cache_.constFind(key); it != cache_.constEnd()) return *it;
  QPixmap pixmap(size * ratio_);
  pixmap.setDevicePixelRatio(ratio_);
  const QString path = dir_ + name + QStringLiteral(".svg");
  // Drawing the SVG files is most of a start's work: a picture drawn before, from the same file
  // at the same size, is read back instead. One copy per picture and size: a changed file
  // replaces it.
  const QFileInfo svg(path);
  const QString kept = cacheDir_ + QStringLiteral("%1-%2x%3@%4-%5.pixels")
                                       .arg(name)
                                       .arg(pixmap.width())
                                       .arg(pixmap.height())
                                       .arg(qRound(ratio_ * 100))
                                       .arg(dirTag_);
  const KeptHeader header = HeaderFor(svg, pixmap.size());
  if (svg.isFile()) {
    if (QImage image = ReadKept(kept, header); !image.isNull()) {
      pixmap = QPixmap::fromImage(std::move(image));
      pixmap.setDevicePixelRatio(ratio_);
      cache_.insert(key, pixmap);
      return pixmap;
    }
  }
  QSvgRenderer renderer;
  std::string bytes;
  // Read through the regular-file check: a pipe in place of a picture must not block the window.
  if (ReadRegularFile(path.toStdString(), kMaxPictureSize, bytes) == FileProblem::None &&
      renderer.load(QByteArray::fromStdString(bytes))) {
    pixmap.fill(Qt::transparent);
    {
      QPainter painter(&pixmap);
      renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (keeping_) WriteKept(cacheDir_, kept, header, pixmap.toImage());
  } else {
    pixmap.fill(QColor(0x80, 0x80, 0x80));
  }
  cache_.insert(key, pixmap);
  return pixmap;
}

}  // namespace quillbury::ui
