// Default answers of the 3D export's drawable and layer extensions.
#include "module/PdfExportGiDrawablePE.h"

#include "kit/HxRxObjectImpl.h"

namespace SX_PDF_2D_EXPORT {

namespace {
// Both drawableToPRC overloads return this, so a subclass that overrides one of them still answers
// it from the other.
constexpr uint32_t kNotDone = 3;

HxCmEntityColor noColor()
{
  // The method sits in the top byte of the colour word, so it is shifted up by 24 and the three
  // lower bytes stay zero. The cast comes first to keep the shift unsigned, since a method value
  // with its high bit set would not fit a signed int.
  return HxCmEntityColor(uint32_t(HxCmEntityColor::kNone) << 24);
}
} // namespace

HX_CONS_DEFINE_MEMBERS(PdfExportGiDrawablePE, HxRxObject)
HX_CONS_DEFINE_MEMBERS(PdfExportLayerPE, HxRxObject)

uint32_t PdfExportGiDrawablePE::drawableToPRC(const HxGiDrawable*, const PDF2PRCExportParams&, HxRxObject*) const
{
  return kNotDone;
}

uint32_t PdfExportGiDrawablePE::drawableToPRC(const HxGiDrawable*, const PDF2PRCExportParams&, HxRxObject*, HxRxObject*,
                                              HxRxObject*, bool) const
{
  return kNotDone;
}

HxCmEntityColor PdfExportGiDrawablePE::getColor(const HxGiDrawable*) const
{
  return noColor();
}

HxRxObjectPtr PdfExportGiDrawablePE::getMaterial(const HxGiDrawable*) const
{
  return HxRxObjectPtr();
}

HxCmTransparency PdfExportGiDrawablePE::getTransparency(const HxGiDrawable*) const
{
  return HxCmTransparency(255);
}

HxCmEntityColor PdfExportLayerPE::getColor(const HxRxObject*) const
{
  return noColor();
}

HxRxObjectPtr PdfExportLayerPE::getMaterial(const HxRxObject*) const
{
  return HxRxObjectPtr();
}

HxCmTransparency PdfExportLayerPE::getTransparency(const HxRxObject*) const
{
  return HxCmTransparency(255);
}

} // namespace SX_PDF_2D_EXPORT
