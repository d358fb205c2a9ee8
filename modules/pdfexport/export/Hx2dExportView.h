#pragma once

#include <cstdint>
#include <vector>

#include "ge/HxGeMatrix3d.h"
#include "gi/HxGiConveyorConnector.h"
#include "gi/HxGiGeometryMetafile.h"
#include "gi/HxGiHLRemover.h"
#include "gi/HxGiMetafiler.h"
#include "gi/HxGiOrthoClipperEx.h"
#include "gi/HxGiPerspectivePreprocessor.h"
#include "gi/HxGiXYProjector.h"
#include "gi/HxGiXform.h"
#include "gs/HxGsBaseVectorizeViewMT.h"

namespace SX_PDF_2D_EXPORT {

class Hx2dExportGeometry;

// The view of a 2D export device. What it vectorizes runs down its conveyor: the viewport
// clipper, the hidden-line remover and the projector onto the page, with a perspective
// clipper, preprocessor and transform in front for perspective views; a metafiler takes the
// conveyor's input while a metafile is recorded, and recorded metafiles are played back
// through the metafile transform, under a stack of pushed transforms.
class Hx2dExportView : public HxGsBaseVectorizeViewMT
{
public:
  static constexpr uint32_t kDependentViewport = 0x08;
  static constexpr uint32_t kSearchableTextOnly = 0x10;

  Hx2dExportView();
  ~Hx2dExportView() override;

  // Rewires the conveyor when the projection changes between parallel and perspective.
  void setView(const HxGePoint3d& position, const HxGePoint3d& target, const HxGeVector3d& upVector, double fieldWidth,
               double fieldHeight, Projection projection = kParallel) override;
  // A view less than one device unit wide or high is not vectorized.
  void update() override;
  // One vectorizer unless the device vectorizes multithreaded: then as many as the device's
  // property "MaxRegenThreads" says, else as many as the drawing's host services give for
  // regeneration, at least one. A view that removes hidden lines keeps one, since a line
  // is hidden by faces of any drawable.
  int numVectorizers() const override;
  // Content that draws itself, in 2D optimized mode only: it is handed the rectangle that
  // bounds its parallelogram on the output, and a picture size of that many device units,
  // at most 48 Mi pixels.
  void ownerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                   const HxGiSelfGdiDrawable* pDrawable, bool dcAligned, bool allowClipping) override;
  // The picture size of an owner-drawn item of that many device units, shrunk in steps
  // until it holds at most 48 Mi pixels; false when a size does not fit 64 bits.
  static bool ownerDrawPictureSize(double width, double height, int64_t& pixelsX, int64_t& pixelsY);
  void onTraitsModified() override;
  void beginViewVectorization() override;
  // Flushes the hidden-line output first.
  void endViewVectorization() override;
  // Sets up the conveyor for the view's viewport: clip boundary and depths, hidden lines.
  virtual void loadViewport();
  // A hidden-line view on a device that removes hidden lines keeps its regeneration; every
  // other view is regenerated for output.
  virtual void adjustRenderMode();

  // A rendered viewport leaves only its text, invisible, for searching: a flag of its
  // client view information, which it is initialised with again.
  void setExportSearchableTextOnly();
  bool exportSearchableTextOnly() const { return (clientViewInfo().viewportFlags & kSearchableTextOnly) != 0; }
  // Whether a picture spanned by u and v needs more than an axis-aligned placement.
  static bool isTransparency(const HxGeVector3d& u, const HxGeVector3d& v);

  // The geometry at the end of the conveyor, which trait changes are passed to.
  void setGeometry(Hx2dExportGeometry* pGeometry) { m_pExportGeometry = pGeometry; }
  Hx2dExportGeometry* exportGeometry() const { return m_pExportGeometry; }
  // Where the conveyor ends.
  void setConveyorDestination(HxGiConveyorGeometry& destination);
  // Where the vectorizer's own primitives enter the conveyor: a connector whose output is
  // rewired to the chain in force.
  HxGiConveyorGeometry& conveyorInput() const { return *m_pConnector; }
  // The first stage the vectorizer's primitives reach behind the connector.
  HxGiConveyorGeometry& firstStage() const { return m_pConnector->output().destGeometry(); }

  HxGiOrthoClipperEx& mainClipper() const { return *m_pMainClipper; }
  HxGiHLRemover& hlrRemover() const { return *m_pHlrRemover; }
  HxGiXYProjector& projector() const { return *m_pProjector; }
  HxGiXform& metafileXform() const { return *m_pMetafileXform; }
  HxGiMetafiler& metafiler() const { return *m_pMetafiler; }
  HxGiOrthoClipperEx& perspectiveClipper() const { return *m_pPerspectiveClipper; }
  HxGiPerspectivePreprocessor& perspectiveStage() const { return *m_pPerspectivePreprocessor; }
  HxGiXform& perspectiveXform() const { return *m_pPerspectiveXform; }

  // Metafiles of the conveyor's primitives.
  HxGiGeometryMetafilePtr newGsMetafile() const;
  void beginMetafile(HxGiGeometryMetafile* pMetafile);
  void endMetafile(HxGiGeometryMetafile* pMetafile);
  void playMetafile(const HxGiGeometryMetafile* pMetafile);
  // Where played metafiles enter the conveyor: the metafile transform.
  HxGiConveyorGeometry& metafileInput() const { return *m_pMetafileXform; }
  // Whether drawables are recorded into metafiles and drawn by playing them.
  virtual bool useMetafileAsGeometry() const { return false; }
  bool playingMetafile() const { return m_playingMetafile; }
  // What the last recording left: the size it reports (handed to the device's update
  // manager), -1 when the device has no update manager, 0 for nothing recorded.
  int64_t recordedSize() const { return m_recordedSize; }
  // The transforms metafiles are played under; bit 0x02 of the flags leaves them alone.
  void pushMetafileTransform(const HxGeMatrix3d& matrix, uint32_t flags = 0);
  void popMetafileTransform(uint32_t flags = 0);
  HxGeMatrix3d metafileTransform() const { return getMetafileTransform(); }
  const HxGeMatrix3d& getMetafileTransform() const;
  // The pushed transforms, innermost last; each holds those below it.
  const std::vector<HxGeMatrix3d>& transformStack() const { return m_transformStack; }
  void setTransformForMetafileGeometry(const HxGeMatrix3d& matrix);
  HxGeMatrix3d getTransformForMetafileGeometry() const { return m_baseTransform; }
  HxGiConveyorOutput& outputForMetafileGeometry() { return m_pMetafileXform->output(); }
  // Whether a transform of the stack is the identity, within the default tolerance.
  static bool defIdentityCheckFull(const HxGeMatrix3d& matrix) { return matrix.isEqualTo(HxGeMatrix3d::kIdentity); }

protected:
  // A clone draws what the view draws: it takes over whether the view shows only its
  // searchable text.
  void initVectorizerClone(HxGsBaseVectorizeViewMT& clone) const override;
  // The device's flag that it removes hidden lines itself.
  bool deviceUsesHLR() const;
  // The device's flag that text drawn as geometry gets an invisible searchable copy.
  bool deviceWritesHiddenTextCopy() const;
  // The viewport within the device's output, grown by a device unit so that what lies on its
  // border stays whole.
  struct ClipBox
  {
    double minX, minY, maxX, maxY;
  };
  ClipBox grownViewportBox() const;
  // Marks a metafile being played for as long as it lives, also when the play throws.
  class PlayingMetafile
  {
  public:
    explicit PlayingMetafile(Hx2dExportView& view) : m_view(view), m_saved(view.m_playingMetafile)
    {
      view.m_playingMetafile = true;
    }
    ~PlayingMetafile() { m_view.m_playingMetafile = m_saved; }

  private:
    Hx2dExportView& m_view;
    bool m_saved;
  };

private:
  void unlinkAll();
  void wireParallel();
  void wirePerspective();
  // metafileXform takes the base transform, the top of the stack, or both.
  void updateMetafileXform();

  HxGiConveyorConnectorPtr m_pConnector;
  HxGiXformPtr m_pMetafileXform;
  HxGiOrthoClipperExPtr m_pMainClipper;
  HxGiHLRemoverPtr m_pHlrRemover;
  HxGiXYProjectorPtr m_pProjector;
  HxGiOrthoClipperExPtr m_pPerspectiveClipper;
  HxGiXformPtr m_pPerspectiveXform;
  HxGiPerspectivePreprocessorPtr m_pPerspectivePreprocessor;
  HxGiMetafilerPtr m_pMetafiler;
  std::vector<HxGeMatrix3d> m_transformStack;
  HxGeMatrix3d m_baseTransform;
  bool m_baseIsIdentity = true;
  bool m_stackChanged = true;
  Hx2dExportGeometry* m_pExportGeometry = nullptr;
  bool m_playingMetafile = false;
  int64_t m_recordedSize = 0;
  bool m_perspectiveWired = false;

protected:
  bool m_searchableTextOnly = false;
};

} // namespace SX_PDF_2D_EXPORT
