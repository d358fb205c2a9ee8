#pragma once

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint2d.h"
#include "gi/HxGiDrawable.h"
#include "gi/HxGiGeometrySimplifier.h"
#include "gi/HxGiLineweightOverride.h"
#include "gi/HxGiPerspectivePreprocessor.h"
#include "gi/HxGiSubEntityTraitsData.h"
#include "gi/HxPsPlotStyleData.h"

#include <memory>
#include <vector>

class HxGiDefaultContext;
class HxGiExtCalc;
class HxGsBaseContext;
class HxGsBaseModel;
class HxGsEntityNode;
struct HxGsGeomPortion;

// Turns what drawables draw into calls on a destination sink: the world draw, the
// geometry and the traits of one vectorization. Geometry reaches the sink transformed by
// the eye-to-output transform (identity: world coordinates).
class HxGsBaseVectorizer : public HxGiWorldDraw, public HxGiGeometry, public HxGiSubEntityTraits
{
public:
  // Where the vectorizer's output goes.
  class Output
  {
  public:
    void setDestGeometry(HxGiGeometrySimplifier& sink) { m_pSink = &sink; }
    HxGiGeometrySimplifier* destGeometry() const { return m_pSink; }

  private:
    HxGiGeometrySimplifier* m_pSink = nullptr;
  };

  HxGsBaseVectorizer();
  ~HxGsBaseVectorizer() override;

  virtual void beginViewVectorization();
  virtual void endViewVectorization();
  // Called when the traits changed before the next primitive goes out.
  virtual void onTraitsModified();
  // A value copy of the traits in force.
  HxGiSubEntityTraitsData effectiveTraits() const;
  // Whether what the drawable in hand draws now can show on the output: not while the
  // traits in force make it wholly transparent.
  bool effectivelyVisible() const { return m_transparency != 0; }
  // The plot style of the traits in force, as the drawing context's style table gives it;
  // the drawing's own look (its colour and lineweight, the context's line styles) when the
  // context plots by no style.
  HxPsPlotStyleData effectivePlotStyle() const { return plotStyleOf(m_color); }
  // The plot style of drawing in that colour with the other traits in force.
  HxPsPlotStyleData plotStyleOf(const HxCmEntityColor& color) const;
  void draw(const HxGiDrawable* pDrawable) override;

  Output& output() { return m_output; }
  HxGeMatrix3d getEyeToWorldTransform() const { return m_eyeToWorld; }
  // Where the drawable in hand is placed in the world: drawables here draw in world
  // coordinates, blocks placing theirs themselves.
  HxGeMatrix3d modelToWorldTransform() const { return HxGeMatrix3d(); }
  void setEyeToOutputTransform(const HxGeMatrix3d& xform) { m_eyeToOutput = xform; }
  const HxGeMatrix3d& eyeToOutputTransform() const { return m_eyeToOutput; }
  // A perspective projection after the output transform: a point at depth z (towards the
  // eye, which sits `eyeDistance` from the target) moves towards `centre` by d / (d - z),
  // its depth as well, so that depths still interpolate linearly across a face. 0 is a
  // parallel projection. Curves are then drawn as polylines, being no longer what they were.
  void setPerspective(double eyeDistance, const HxGePoint2d& centre)
  {
    m_pPerspective->setPerspective(eyeDistance, centre);
  }
  bool isPerspective() const { return m_pPerspective->isPerspective(); }
  // The stage that projects in perspective what the vectorizer hands on.
  HxGiPerspectivePreprocessor& perspectivePreprocessor() const { return *m_pPerspective; }
  HxGePoint3d toPerspective(const HxGePoint3d& point) const;
  // How much the perspective enlarges what lies at the point (1 in parallel).
  double perspectiveScale(const HxGePoint3d& point) const;
  // The graphics-system model whose nodes cache what this vectorizer draws; none by default.
  void setGsModel(HxGsBaseModel* pModel) { m_pGsModel = pModel; }
  HxGsBaseModel* gsModel() const { return m_pGsModel; }
  // Plays the metafile a node cached into the context's destination; 1 when it played one,
  // 0 for no portion or a portion without a metafile.
  virtual int playNestedMetafile(const HxGsGeomPortion* pPortion, HxGsBaseContext& context, HxGsEntityNode* pNode);
  void setDrawContext(HxGiDefaultContext* pContext) { m_pContext = pContext; }
  HxGiDefaultContext* drawContext() const { return m_pContext; }
  // The drawing context's drawable filter; 0 when there is none.
  uint32_t drawableFilterFunctionId() const;
  // Switches that the views and sinks of a vectorization agree on; the vectorizer keeps
  // them. 0x02: the sink works in output coordinates with the vectorizer's drawing context
  // and deviation.
  static constexpr uint32_t kSinkInOutputCoordinates = 0x02;
  // 0x20: curves go out as polylines rather than as curves.
  static constexpr uint32_t kTessellateCurves = 0x20;
  void setDrawContextFlags(uint32_t flags, bool on)
  {
    m_drawContextFlags = on ? m_drawContextFlags | flags : m_drawContextFlags & ~flags;
  }
  uint32_t drawContextFlags() const { return m_drawContextFlags; }
  // Whether linetypes are laid along circles and along complex curves as a whole, rather
  // than along the segments they are broken down into.
  void setAnalyticLinetypingCircles(bool on) { m_analyticLinetypingCircles = on; }
  bool isAnalyticLinetypingCircles() const { return m_analyticLinetypingCircles; }
  void setAnalyticLinetypingComplexCurves(bool on) { m_analyticLinetypingComplexCurves = on; }
  bool isAnalyticLinetypingComplexCurves() const { return m_analyticLinetypingComplexCurves; }

  // An extents-only pass: what drawables draw reaches no destination and only widens the
  // vectorizer's extents, in output coordinates. Switching it on starts empty extents.
  void setUpdateExtentsOnly(bool on);
  bool updateExtentsOnly() const { return m_pExtents != nullptr; }
  // Widens the extents of an extents-only pass by a box already in output coordinates.
  void setExtents(const HxGeExtents3d& extents);
  // What the pass has met so far; empty outside one.
  HxGeExtents3d extents() const;

  // What the output of the drawable in hand depends on besides the drawable: bits its
  // vectorization sets, cleared as each root drawable starts (64 circle deviation, 128 curve or
  // boundary deviation, 1024 other deviations, 0x8000 linetype generation, 0x80000 extents
  // given whole). A cache can tell from them when a recording no longer serves.
  uint32_t viewDependencyFlags() const { return m_viewDependencyFlags; }
  void setViewDependencyFlags(uint32_t flags) { m_viewDependencyFlags = flags; }
  void addViewDependencyFlags(uint32_t flags) { m_viewDependencyFlags |= flags; }
  // How linetypes are laid: bit 1 along circles as a whole, bit 2 along complex curves as
  // a whole; 0 along the segments drawn.
  static constexpr uint32_t kLinetypeCircles = 0x1;
  static constexpr uint32_t kLinetypeComplexCurves = 0x2;
  virtual uint32_t linetypeGenerationCriteria() const;

  HxGiGeometry& geometry() override { return *this; }
  HxGiSubEntityTraits& subEntityTraits() override { return *this; }

  void polyline(int count, const HxGePoint3d* points) override;
  void shell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
             const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData, const HxGiVertexData* pVertexData) override;
  void nurbs(const HxGeNurbCurve3d& curve) override;
  void rasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                   const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary) override;
  void rasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                   const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary, bool transparency,
                   double brightness, double contrast, double fade) override;
  void ellipArc(const HxGePoint3d& center, const HxGeVector3d& majorAxis, const HxGeVector3d& minorAxis,
                double startAngle, double endAngle) override;
  // Content that draws itself does so through this vectorizer when its class has a
  // self-drawing extension (HxGiSelfGiDrawablePE), at the pixels its box covers on the
  // output; other such content is left out.
  void ownerDrawDc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                   const HxGiSelfGdiDrawable* pDrawable, bool dcAligned, bool allowClipping) override;
  void text(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up, const HxString& text,
            const HxGiTextStyle& style) override;
  // Overrides a drawable pushes hold for what it draws next, the innermost one; they end
  // with the root drawable that pushed them at the latest, and with the view's vectorization.
  // A push or pop counts as a traits change. Popping with none pushed does nothing.
  void pushLineweightOverride(const HxGiLineweightOverride& lineweightOverride) override;
  void popLineweightOverride() override;
  bool hasLineweightOverride() const { return !m_lineweightOverrides.empty(); }
  // The override in force; null when there is none.
  const HxGiLineweightOverride* currentLineweightOverride() const
  {
    return m_lineweightOverrides.empty() ? nullptr : &m_lineweightOverrides.back();
  }

  void setMaterial(HxDbStub* pMaterialId) override;
  HxDbStub* material() const override { return m_pMaterial; }
  void setTrueColor(const HxCmEntityColor& color) override { m_color = color; }
  HxCmEntityColor trueColor() const override { return m_color; }
  void setFillType(FillType fillType) override;
  FillType fillType() const override { return m_fillType; }
  void setDrawFlags(uint32_t drawFlags) override;
  uint32_t drawFlags() const override { return m_drawFlags; }
  void setLayer(const HxString& layer) override { m_layer = layer; }
  HxString layer() const override { return m_layer; }
  void setLineWeight(double weight) override { m_lineWeight = weight; }
  double lineWeight() const override { return m_lineWeight; }
  void setHyperlink(const HxString& uri, const HxString& subLocation = HxString()) override
  {
    m_hyperlink = uri;
    m_hyperlinkSubLocation = subLocation;
  }
  HxString hyperlink() const override { return m_hyperlink; }
  HxString hyperlinkSubLocation() const override { return m_hyperlinkSubLocation; }
  void setSecondaryColor(const HxCmEntityColor& color) override { m_secondaryColor = color; }
  HxCmEntityColor secondaryColor() const override { return m_secondaryColor; }
  void setTransparency(uint8_t alpha) override { m_transparency = alpha; }
  uint8_t transparency() const override { return m_transparency; }

private:
  HxGiGeometrySimplifier* sink();
  // World points in output coordinates (the input itself when the transform is the identity).
  const HxGePoint3d* toOutput(int count, const HxGePoint3d* points);

  // Where a curve goes as a polyline: in perspective, and when asked to.
  bool tessellatesCurves() const { return isPerspective() || (m_drawContextFlags & kTessellateCurves); }

  Output m_output;
  std::unique_ptr<HxGiExtCalc> m_pExtents;
  uint32_t m_viewDependencyFlags = 0;
  int m_drawDepth = 0;
  HxGeMatrix3d m_eyeToWorld;
  HxGeMatrix3d m_eyeToOutput;
  HxGiPerspectivePreprocessorPtr m_pPerspective;
  HxGiDefaultContext* m_pContext = nullptr;
  HxGsBaseModel* m_pGsModel = nullptr;
  uint32_t m_drawContextFlags = 0;
  bool m_analyticLinetypingCircles = false;
  bool m_analyticLinetypingComplexCurves = false;
  HxDbStub* m_pMaterial = nullptr;
  HxCmEntityColor m_color;
  FillType m_fillType = kHxFillAlways;
  uint32_t m_drawFlags = 0;
  HxString m_layer;
  double m_lineWeight = 0.0;
  HxString m_hyperlink;
  HxString m_hyperlinkSubLocation;
  HxCmEntityColor m_secondaryColor{std::uint32_t(HxCmEntityColor::kNone) << 24};
  uint8_t m_transparency = 255;
  bool m_traitsChanged = false;
  std::vector<HxGiLineweightOverride> m_lineweightOverrides;
  std::vector<HxGePoint3d> m_transformed;
};
