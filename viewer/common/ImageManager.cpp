/*
 * Maps an image type to its built-in resource path and loads the pixmap, scaled on request.
 */
#include "common/ImageManager.h"

#include <QString>

namespace {

QString resourceOf(int type)
{
  switch (type) {
  case ImageManager::Splash: return QStringLiteral(":/images/splash.png");
  case ImageManager::Open: return QStringLiteral(":/images/open.png");
  case ImageManager::LogoWhite: return QStringLiteral(":images/logo_white");
  case ImageManager::Options: return QStringLiteral(":/images/options.png");
  case ImageManager::CloseWhite: return QStringLiteral(":images/close_white.png");
  default: return QString();
  }
}

} // namespace

QPixmap ImageManager::getImage(int type, const QSize& size)
{
  QPixmap pixmap(resourceOf(type));
  // An unknown type has an empty path and so ends here as a null pixmap.
  if (pixmap.isNull() || size == QSize(-1, -1))
    return pixmap;
  // A 100 by 50 image asked for at 40 by 40 comes out as 40 by 20.
  return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
