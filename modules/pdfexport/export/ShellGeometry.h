#pragma once

#include "gi/HxGiGeometrySimplifier.h"
#include "gs/HxGsBaseVectorizer.h"

#include <memory>

namespace SX_PDF_2D_EXPORT {

class RecHatchAsBitmap;

// Takes the place of a vectorizer output's destination while a hatch shell is drawn in a
// cache pass: the first shell that reaches it, transformed as the output hands it on,
// becomes a hatch-as-picture record; later shells and every other primitive are dropped.
// It gives the output its destination back when it goes.
class ShellGeometry : public HxGiGeometrySimplifier
{
public:
  explicit ShellGeometry(HxGsBaseVectorizer::Output& sourceOutput);
  ~ShellGeometry() override;
  ShellGeometry(const ShellGeometry&) = delete;
  ShellGeometry& operator=(const ShellGeometry&) = delete;

  void shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                 const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                 const HxGiVertexData* pVertexData) override;
  void polylineOut(int, const HxGePoint3d*) override {}
  void nurbsProc(const HxGeNurbCurve3d&) override {}
  void ellipArcProc(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, double, double) override {}
  void textProc(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxString&,
                const HxGiTextStyle&) override
  {}
  void rasterImageProc(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxGiRasterImage*,
                       const HxGePoint2d*, unsigned, bool, double, double, double) override
  {}

  // Where the output went before, and goes again afterwards.
  HxGiGeometrySimplifier* m_pMetafilerInput;
  HxGsBaseVectorizer::Output* m_pSourceOutput;
  // The record made from the first shell, until someone takes it.
  std::unique_ptr<RecHatchAsBitmap> m_pRecord;
};

} // namespace SX_PDF_2D_EXPORT
