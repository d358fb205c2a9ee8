#pragma once

#include "lumiste/HxSkObject.h"
#include "lumiste/HxSkRGBColorDef.h"

#include <cstdint>

namespace lumiste {
struct HighlightStyleRecord;
struct HighlightEntry;
} // namespace lumiste

// How a device shows highlighted objects: faces and edges, for 2D and 3D, each also for
// objects drawn on top. Every database holds the built-in (default) styles "Default" and
// "Stipple"; further styles are made as copies (HxSkDatabase::createHighlightStyle).
class HxSkHighlightStyle : public HxSkObject
{
public:
  // Entries; an entry argument of another value raises HxSkError(eHxSkInvalidInput).
  enum Entry
  {
    k2DEntry = 1,
    k2DTopEntry = 2,
    k3DEntry = 4,
    k3DTopEntry = 8
  };

  HxSkHighlightStyle(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxSkHighlightStyleId getId() const;
  HxString getName() const;
  bool isDefault() const;

  // Every setting of the other style; this style keeps its name and whether it is a default one.
  void copyFrom(const HxSkHighlightStyle& other);
  // Back to the built-in settings of a style of this name (those of "Default" for styles the
  // user made); withOnTopOfDepth also restores whether highlights are drawn over everything.
  void restoreDefaults(bool withOnTopOfDepth);

  bool getOnTopOfDepth() const;
  void setOnTopOfDepth(bool onTop);

  HxSkRGBColorDef getFacesColor(Entry entry) const;
  void setFacesColor(Entry entry, const HxSkRGBColorDef& color);
  // Transparency 0 (opaque) to 255.
  std::uint8_t getFacesTransparency(Entry entry) const;
  void setFacesTransparency(Entry entry, std::uint8_t transparency);
  bool getFacesVisibility(Entry entry) const;
  void setFacesVisibility(Entry entry, bool visible);
  bool getFacesStipple(Entry entry) const;
  void setFacesStipple(Entry entry, bool stipple);

  HxSkRGBColorDef getEdgesColor(Entry entry) const;
  void setEdgesColor(Entry entry, const HxSkRGBColorDef& color);
  std::uint8_t getEdgesTransparency(Entry entry) const;
  void setEdgesTransparency(Entry entry, std::uint8_t transparency);
  bool getEdgesVisibility(Entry entry) const;
  void setEdgesVisibility(Entry entry, bool visible);
  bool getEdgesStipple(Entry entry) const;
  void setEdgesStipple(Entry entry, bool stipple);
  std::uint8_t getEdgesLineweight(Entry entry) const;
  void setEdgesLineweight(Entry entry, std::uint8_t lineweight);
  // 0 the geometry's own edges, 1 isolines, 2 the contour; other modes raise HxSkError(eHxSkInvalidInput).
  std::uint8_t getEdgesDrawMode(Entry entry) const;
  void setEdgesDrawMode(Entry entry, std::uint8_t mode);

private:
  lumiste::HighlightStyleRecord& record() const;
  lumiste::HighlightEntry& entry(Entry which) const;
  lumiste::HighlightEntry& writableEntry(Entry which);
};
