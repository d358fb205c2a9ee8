#pragma once

#include "export/ShellAsImages.h"
#include "gi/HxGiGeometrySimplifier.h"
#include "gs/HxGsBaseVectorizer.h"

namespace SX_PDF_2D_EXPORT {

// Takes the place of an output's destination for as long as it lives and keeps the raster
// image that reaches it (the last one, when several do) in an image record; every other
// primitive is dropped. It gives the output its destination back when it goes.
class RasterGeometry : public HxGiGeometrySimplifier
{
public:
  RasterGeometry(ImageData& imageData, HxGsBaseVectorizer::Output& output);
  ~RasterGeometry() override;
  RasterGeometry(const RasterGeometry&) = delete;
  RasterGeometry& operator=(const RasterGeometry&) = delete;

  // The image as the record keeps it: by the top-left corner of its grid, rows going down.
  // Images arrive placed by the lower-left corner of their bottom row, rows going up.
  void rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                       const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                       bool transparency, double brightness, double contrast, double fade) override;
  void polylineOut(int, const HxGePoint3d*) override {}
  void shellProc(int, const HxGePoint3d*, int, const int*, const HxGiEdgeData*, const HxGiFaceData*,
                 const HxGiVertexData*) override
  {}

private:
  ImageData* m_pImageData;
  HxGsBaseVectorizer::Output* m_pOutput;
  HxGiGeometrySimplifier* m_pPrevGeometry;
};

} // namespace SX_PDF_2D_EXPORT
