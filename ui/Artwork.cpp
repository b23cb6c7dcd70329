#include "ui/Artwork.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgRenderer>

#include "localisation/RegularFile.h"

namespace quillbury::ui {
namespace {

constexpr std::size_t kMaxPictureSize = 8u << 20;  // ours are a few kilobytes

}  // namespace

Artwork::Artwork(QString appDir, qreal pixelRatio, QString cacheDir)
    : dir_(std::move(appDir) + QStringLiteral("pictures/")),
      cacheDir_(cacheDir.isEmpty()
                    ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                          QStringLiteral("/pictures/")
                    : std::move(cacheDir) + QLatin1Char('/')),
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
  // at the same size, is read back instead.
  const QFileInfo svg(path);
  const QString drawn = cacheDir_ + QStringLiteral("%1-%2x%3@%4-%5-%6.png")
                                        .arg(name)
                                        .arg(pixmap.width())
                                        .arg(pixmap.height())
                                        .arg(qRound(ratio_ * 100))
                                        .arg(svg.size())
                                        .arg(svg.lastModified().toMSecsSinceEpoch());
  std::string png;
  const auto pngLimit = static_cast<std::size_t>(pixmap.width()) * pixmap.height() * 4 + 4096;
  if (svg.isFile() && ReadRegularFile(drawn.toStdString(), pngLimit, png) == FileProblem::None) {
    QImage image;
    if (image.loadFromData(QByteArray::fromStdString(png), "PNG") &&
        image.size() == pixmap.size()) {
      pixmap = QPixmap::fromImage(image);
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
    // Whatever stops the copy being kept (a full disk, no cache folder) only costs the next start.
    QSaveFile copy(drawn);
    if (QDir().mkpath(cacheDir_) && copy.open(QIODevice::WriteOnly) && pixmap.save(&copy, "PNG")) {
      copy.commit();
    }
  } else {
    pixmap.fill(QColor(0x80, 0x80, 0x80));
  }
  cache_.insert(key, pixmap);
  return pixmap;
}

}  // namespace quillbury::ui
