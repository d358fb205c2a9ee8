/*
 * Looks up the highlight style that suits the appearance options and, for the non-stipple kind,
 * repaints its 2D and 3D entries in place. The change is made to the database's own style object,
 * and the top entries keep their values.
 */
#include "view/HighlightStyleSetup.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkHighlightStyle.h"

HxSkHighlightStyleId prepareHighlightStyle(const HxSkDatabaseId& database, const HxSkUIAppearanceOptions& appearance)
{
  const bool stipple = appearance.m_highlightType == 0;
  const HxSkHighlightStyleId id =
    database.openObject()->findHighlightStyle(HxString(stipple ? L"Stipple" : L"Default"));
  if (stipple || id.isNull())
    return id;
  // The colour 0x80332211 splits into red 0x11, green 0x22, blue 0x33 and transparency 0x80.
  const uint32_t c = appearance.m_highlightColor;
  const HxSkRGBColorDef color(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
  const uint8_t transparency = uint8_t(c >> 24);
  const HxSkSmartPtr<HxSkHighlightStyle> style = id.openObject(HxSk::kForWrite);
  for (HxSkHighlightStyle::Entry entry : {HxSkHighlightStyle::k2DEntry, HxSkHighlightStyle::k3DEntry}) {
    style->setFacesColor(entry, color);
    style->setEdgesColor(entry, color);
    style->setFacesTransparency(entry, transparency);
    style->setEdgesTransparency(entry, transparency);
  }
  return id;
}
