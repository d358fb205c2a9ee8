/*
 * Copies a highlight style out of the database into a plain record and streams that record, so it
 * can be kept as a QVariant in the settings. fillHighlightStyleParams reads the style, the stream
 * operators write and read the record, and registerType makes both known to Qt. Registration has
 * to happen before the record is saved or loaded as a variant.
 */
#include "view/HighlightStyleParams.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkHighlightStyle.h"

namespace {

qint32 packed(const HxSkRGBColorDef& color)
{
  const HxSkRGBColor c = color.getColor();
  // Red goes into the lowest byte: red 0x11, green 0x22 and blue 0x33 give 0x00332211. The top
  // byte stays zero.
  return qint32(c.red | c.green << 8 | c.blue << 16);
}

} // namespace

void HighlightStyleParams::registerType()
{
  // The static initialiser runs once however often the method is called, so callers can register
  // just before each use.
  static const bool registered = [] {
    qRegisterMetaType<HighlightStyleParams>("HighlightStyleParams");
    qRegisterMetaTypeStreamOperators<HighlightStyleParams>("HighlightStyleParams");
    return true;
  }();
  (void)registered;
}

QDataStream& operator<<(QDataStream& out, const HighlightStyleParams& p)
{
  // The order and types of these fields are the stored format. A change here needs the same change
  // in operator>>, and values saved earlier would no longer read correctly.
  out << p.name << p.onTopOfDepth << p.noStoredStyle;
  for (const HighlightStyleParams::Entry& e : p.entries)
    out << e.facesColor << e.facesTransparency << e.facesVisible << e.facesStipple << e.edgesColor
        << e.edgesTransparency << e.edgesVisible << e.edgesStipple << e.edgesLineweight << e.edgesDrawMode;
  return out;
}

QDataStream& operator>>(QDataStream& in, HighlightStyleParams& p)
{
  in >> p.name >> p.onTopOfDepth >> p.noStoredStyle;
  for (HighlightStyleParams::Entry& e : p.entries)
    in >> e.facesColor >> e.facesTransparency >> e.facesVisible >> e.facesStipple >> e.edgesColor
        >> e.edgesTransparency >> e.edgesVisible >> e.edgesStipple >> e.edgesLineweight >> e.edgesDrawMode;
  return in;
}

void fillHighlightStyleParams(HighlightStyleParams& params, const HxSkHighlightStyleId& style)
{
  if (style.isNull())
    return;
  params.noStoredStyle = false;
  HxSkSmartPtr<HxSkHighlightStyle> s = style.openObject();
  params.name = QString::fromUtf8(toQString(s->getName()).toUtf8());
  params.onTopOfDepth = s->getOnTopOfDepth();
  // The position in this array fixes which entry of the record belongs to which kind.
  const HxSkHighlightStyle::Entry kinds[4] = {HxSkHighlightStyle::k2DEntry, HxSkHighlightStyle::k2DTopEntry,
                                              HxSkHighlightStyle::k3DEntry, HxSkHighlightStyle::k3DTopEntry};
  for (int i = 0; i < 4; ++i)
  {
    HighlightStyleParams::Entry& e = params.entries[i];
    const HxSkHighlightStyle::Entry k = kinds[i];
    e.facesColor = packed(s->getFacesColor(k));
    e.facesTransparency = qint8(s->getFacesTransparency(k));
    e.facesVisible = s->getFacesVisibility(k);
    e.facesStipple = s->getFacesStipple(k);
    e.edgesColor = packed(s->getEdgesColor(k));
    e.edgesTransparency = qint8(s->getEdgesTransparency(k));
    e.edgesVisible = s->getEdgesVisibility(k);
    e.edgesStipple = s->getEdgesStipple(k);
    e.edgesLineweight = qint8(s->getEdgesLineweight(k));
    e.edgesDrawMode = qint8(s->getEdgesDrawMode(k));
  }
}
