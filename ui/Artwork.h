#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

namespace quillbury::ui {

// The game's pictures, drawn from the SVG files in AppDir + "pictures/" at the screen's pixel
// ratio so they stay crisp, and kept once drawn. A missing file gives a plain grey picture of the
// asked size, so the game stays playable.
class Artwork {
 public:
  // cacheDir keeps drawn pictures between runs, so a start need not draw the SVG files again;
  // empty: the user's cache folder. A picture whose file changed is drawn anew and replaces its
  // kept copy.
  explicit Artwork(QString appDir, qreal pixelRatio = 1.0, QString cacheDir = QString());

  // The picture "name" (without ".svg") at size logical pixels.
  QPixmap Picture(const QString& name, QSize size);
  qreal PixelRatio() const { return ratio_; }
  void SetPixelRatio(qreal ratio);
  // Lets go of the pictures drawn so far; they are drawn again when asked for.
  void ForgetDrawn() { cache_.clear(); }
  // Whether pictures drawn from now on are kept between runs (they are unless told otherwise).
  void SetKeeping(bool keep) { keeping_ = keep; }

 private:
  QString dir_;
  QString cacheDir_;
  QString dirTag_;  // names this copy's pictures folder in the cache
  qreal ratio_;
  bool keeping_ = true;
  QHash<QString, QPixmap> cache_;
};

}  // namespace quillbury::ui
