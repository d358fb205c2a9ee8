#pragma once

#include "gi/HxGiDrawable.h"
#include "gi/HxGiMaterialTraitsData.h"
#include "gi/HxPsPlotStyleData.h"
#include "kit/HxRxObject.h"
#include "kit/HxSharedPtr.h"
#include "kit/HxSmartPtr.h"

class HxDbStub;

// The drawing context of a vectorization: the database the drawables come from.
class HxGiContext : public HxRxObject
{
public:
  // The drawable a persistent id names, held open while the pointer lives; null when the
  // id names none. A context over no database of drawables opens none.
  virtual HxSharedPtr<const HxGiDrawable> openDrawable(HxDbStub* persistId) const;
  // The database the drawables come from; null for a context over none.
  virtual HxRxObject* database() const { return nullptr; }
};

// The context of a drawing database that also knows the database's materials.
class HxGiDefaultContext : public HxGiContext
{
public:
  // Fills the data of a material object of the database; false for an unknown id.
  virtual bool materialTraits(const HxDbStub* pMaterialId, HxGiMaterialTraitsData& data) const = 0;
  // How wide lines end and meet: 0 butt ends and mitred joins, 1 square ends and bevelled
  // joins, 2 round ends and joins (the default).
  enum LineStyle
  {
    kButtOrMiter = 0,
    kSquareOrBevel = 1,
    kRound = 2
  };
  // Whether drawing goes to a plotter-like output, through a plot generator.
  virtual bool isPlotGeneration() const { return false; }
  // How a plot picks the plot style of what it draws: none (drawing plots as it looks), by
  // the drawing's colour, or by a named style.
  enum PStyleType
  {
    kPsNone = 0,
    kPsByColor = 1,
    kPsByName = 2
  };
  virtual PStyleType plotStyleType() const { return kPsNone; }
  // The plot style of drawing in that colour: the data arrive holding the drawing's own
  // look, and a context with a style table changes what its table says.
  virtual void plotStyle(const HxCmEntityColor& /*color*/, HxPsPlotStyleData& /*data*/) const {}
  virtual int lineEndStyle() const { return kRound; }
  virtual int lineJoinStyle() const { return kRound; }
  // How much finer than the view's own deviation circles of a viewport object are
  // tessellated, in percent (100: as fine as anything else).
  virtual unsigned circleZoomPercent(std::uint64_t /*viewportObjectId*/) const { return 100; }
  // A host's filter of the drawables a vectorization meets, named by a non-zero id (0: no
  // filter). Its answer's bits say what to leave out: bit 0 keeps a drawable out of the
  // embedded 3D content of an export, to be drawn on the page instead.
  static constexpr uint32_t kKeepOutOf3d = 0x01;
  virtual uint32_t drawableFilterFunctionId() const { return 0; }
  // A mode the context's drawables may read while they draw: 0 unless a client sets it for
  // a pass (an exporter that rebuilds hatches as paths sets 1), and puts it back after.
  int mode() const { return m_mode; }
  void setMode(int mode) { m_mode = mode; }
  virtual uint32_t drawableFilterFunction(uint32_t /*functionId*/, const HxGiDrawable* /*pDrawable*/,
                                          uint32_t /*drawableFlags*/) const
  {
    return 0;
  }
  // Set by an exporter for its export: drawing goes to a file rather than a screen.
  void setExportOutput(bool on) { m_exportOutput = on; }
  bool isExportOutput() const { return m_exportOutput; }
  // The background the drawing's palette colours are shown on (red in the low byte).
  void setPaletteBackground(uint32_t color) { m_paletteBackground = color; }
  uint32_t paletteBackground() const { return m_paletteBackground; }
  // Whether the graphics system may cache what the context's drawables draw.
  void enableGsCache(bool on) { m_gsCache = on; }
  bool useGsCache() const { return m_gsCache; }

private:
  int m_mode = 0;
  bool m_exportOutput = false;
  uint32_t m_paletteBackground = 0xFFFFFF;
  bool m_gsCache = false;
};
