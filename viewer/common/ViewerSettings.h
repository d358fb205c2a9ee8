#pragma once

#include <QSettings>

// The viewer's settings store. Every read or write opens its own store for that one
// operation, so values written by one part of the program are seen at once by another.
class ViewerSettings : public QSettings
{
public:
  ViewerSettings() : QSettings(QStringLiteral("Harrowfen"), QStringLiteral("HFN Viewer")) {}

  // The key followed by "/" and the suffix; the key itself for an empty suffix.
  static QString withSuffix(const QString& key, const QString& suffix)
  {
    return suffix.isEmpty() ? key : key + QLatin1Char('/') + suffix;
  }
};
