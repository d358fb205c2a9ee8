#pragma once

#include <QPixmap>
#include <QSize>

// Pixmaps of the images built into the viewer, by kind.
class ImageManager
{
public:
  enum ImageType { Splash = 0, Open = 1, LogoWhite = 2, Options = 3, CloseWhite = 4 };

  ImageManager() = delete;
  // A size of (-1, -1) keeps the image's own size.
  static QPixmap getImage(int type, const QSize& size);
};
