#pragma once

#include "lumiste/HxSkObjectIds.h"

#include <QDataStream>
#include <QMetaType>
#include <QString>

// A copy of a highlight style's settings, kept in the user's settings under
// "settings/highlight/parameters" so the style can be rebuilt at the next start.
struct HighlightStyleParams
{
  struct Entry
  {
    qint32 facesColor = 0; // 0x00BBGGRR
    qint8 facesTransparency = 0;
    bool facesVisible = true;
    bool facesStipple = false;
    qint32 edgesColor = 0;
    qint8 edgesTransparency = 0;
    bool edgesVisible = true;
    bool edgesStipple = false;
    qint8 edgesLineweight = 0;
    qint8 edgesDrawMode = 0;
  };

  QString name;
  bool onTopOfDepth = false;
  bool noStoredStyle = true;
  Entry entries[4];

  static void registerType();
};

QDataStream& operator<<(QDataStream& out, const HighlightStyleParams& params);
QDataStream& operator>>(QDataStream& in, HighlightStyleParams& params);

Q_DECLARE_METATYPE(HighlightStyleParams)

// Fills the record from the style (entries 1, 2, 4 and 8 into entries 0 to 3); a null id
// leaves the record untouched.
void fillHighlightStyleParams(HighlightStyleParams& params, const HxSkHighlightStyleId& style);
