/*
 * Keeps one process-wide factor, which setResolution records and the size helpers multiply design
 * sizes by. Sizes computed before a change keep the old factor.
 */
#include "common/HighDpiResolver.h"

#include <QBoxLayout>
#include <QWidget>
#include <cmath>

namespace {
// The resolution at which the layouts were designed.
constexpr double kDesignDpi = 96.0;
} // namespace

double HighDpiResolver::s_coefficient = 1.0;

void HighDpiResolver::setResolution(double dpiX)
{
  // 144 dpi gives 1.5; 96 or less, 0 included, gives 1, so nothing shrinks.
  s_coefficient = dpiX > kDesignDpi ? dpiX / kDesignDpi : 1.0;
}

double HighDpiResolver::coefficient()
{
  return s_coefficient;
}

int HighDpiResolver::scaled(int value)
{
  // Rounds up: 5 at a factor of 1.25 is 6.25 and becomes 7.
  return int(std::ceil(value * s_coefficient));
}

QSize HighDpiResolver::getSize(int width, int height)
{
  return QSize(scaled(width), scaled(height));
}

void HighDpiResolver::setFixedWidth(QWidget* widget, int width)
{
  widget->setFixedWidth(scaled(width));
}

void HighDpiResolver::addSpacing(QBoxLayout* layout, int spacing)
{
  layout->addSpacing(scaled(spacing));
}

// The size is used as given; the coefficient is not applied here.
QPixmap HighDpiResolver::getPixmap(const QString& path, const QSize& size, bool keepAspectRatio)
{
  QPixmap pixmap(path);
  // An empty size means the image's own size; an image that failed to load comes back null.
  if (size.width() <= 0 || size.height() <= 0 || pixmap.isNull())
    return pixmap;
  return pixmap.scaled(size, keepAspectRatio ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}
