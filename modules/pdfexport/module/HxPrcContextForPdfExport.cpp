// Default answers of the 3D context: nothing goes to 3D; extents measured by drawing.
#include "module/HxPrcContextForPdfExport.h"

#include "gi/HxGiGeometrySimplifier.h"
#include "gi/HxGiRasterImage.h"
#include "gs/HxGsBaseVectorizer.h"

namespace SX_PDF_2D_EXPORT
{
namespace
{
// Draws a drawable only to see where its points land.
class ExtentsCollector : public HxGsBaseVectorizer, public HxGiGeometrySimplifier
{
public:
  HxGeExtents3d m_extents;

  void polylineOut(int count, const HxGePoint3d* points) override
  {
    for (int i = 0; i < count; ++i)
      m_extents.addPoint(points[i]);
  }
  void textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                const HxString& text, const HxGiTextStyle& style) override
  {
    m_extents.addPoint(position);
    m_extents.addPoint(position + up * style.height + direction * (style.height * style.widthFactor * text.getLength()));
  }
  void rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                       const HxGiRasterImage* pImage, const HxGePoint2d*, unsigned, bool, double, double,
                       double) override
  {
    if (!pImage)
      return;
    m_extents.addPoint(origin);
    m_extents.addPoint(origin + u * pImage->pixelWidth() + v * pImage->pixelHeight());
  }
};
} // namespace

bool HxPrcContextForPdfExport::shouldExportAsPRC(const HxGiDrawable*, uint32_t&) const
{
  return false;
}

void HxPrcContextForPdfExport::getExtents(const HxGiDrawable* pDrawable, const HxGeMatrix3d& viewAxes,
                                          HxGeExtents3d& extents) const
{
  ExtentsCollector collector;
  HxGeMatrix3d toView;
  if (!viewAxes.inverse(toView, 1e-12))
    return;
  collector.setEyeToOutputTransform(toView);
  collector.output().setDestinationGeometry(collector);
  collector.draw(pDrawable);
  extents = collector.m_extents;
}

} // namespace SX_PDF_2D_EXPORT
