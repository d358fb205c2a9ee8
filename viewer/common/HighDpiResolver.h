#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QBoxLayout;
class QWidget;

// Scales sizes and pixmaps to the screen resolution recorded at start-up. Until a
// resolution is recorded (high-DPI scaling off) the coefficient is 1.
class HighDpiResolver
{
public:
  HighDpiResolver() = delete;

  // Records the horizontal resolution in dots per inch; 0 turns scaling off again.
  static void setResolution(double dpiX);
  static double coefficient();

  static QSize getSize(int width, int height);
  static void setFixedWidth(QWidget* widget, int width);
  static void addSpacing(QBoxLayout* layout, int spacing);
  static QPixmap getPixmap(const QString& path, const QSize& size, bool keepAspectRatio);

  // Resolution above which main() turns on Qt's high-DPI scaling.
  static constexpr double kHighDpiThreshold = 110.0;

private:
  static int scaled(int value);
  static double s_coefficient;
};
