#pragma once
// Diagnostic overlays of a scene graph: the frame rate, a block of statistics, and the
// boxes of a spatial tree. Each is an auxiliary render of a metafile written on the fly:
// in no root and not in the drawing order, given back with its release function.

#include <cstdint>
#include <string>
#include <vector>

#include "ge/HxGeExtents3d.h"
#include "geometry/HxSrVisMetafileBuilder.h"

class HxSrRndSgRoot;
class HxSrRndSgSceneGraph;
class HxSrVisFont;
class HxSrVisMetafileWriter;
struct HxSrRndSgRender;

struct HxSrRndSgFontVisualSettings
{
  uint32_t textColor = 0xffffffff; // bytes from the lowest: red, green, blue, alpha
  uint32_t backgroundColor = 0;    // drawn only when its alpha is not 0
};

struct HxSrRndSgTreeVisualSettings
{
  uint32_t nodeColorFrom = 0xff808080, nodeColorTo = 0xffffffff;
  uint32_t renderColorFrom = 0xff008000, renderColorTo = 0xff00ff00;
  uint32_t unionColorFrom = 0xff800000, unionColorTo = 0xffff0000;
  bool m_drawNodes = true, m_drawRenders = true, m_drawUnions = true;

  // Reorders the bytes of all six colours: new byte i is the old byte bi (from the lowest).
  void remapColorScheme(int b0, int b1, int b2, int b3);
};

// Writes one overlay metafile for a scene graph and turns it into an auxiliary render.
class HxSrRndSgAuxRenderBuilder
{
public:
  explicit HxSrRndSgAuxRenderBuilder(HxSrRndSgSceneGraph* graph);
  ~HxSrRndSgAuxRenderBuilder();
  HxSrRndSgAuxRenderBuilder(const HxSrRndSgAuxRenderBuilder&) = delete;
  HxSrRndSgAuxRenderBuilder& operator=(const HxSrRndSgAuxRenderBuilder&) = delete;

  HxSrVisMetafileBuilder& builder() { return *m_builder; }
  // The screen width of the scene graph's camera (0 without one).
  int64_t screenWidth() const;
  HxSrRndSgRender* makeRender();

private:
  HxSrRndSgSceneGraph* m_graph;
  HxSrVisMetafileWriter* m_writer = nullptr;
  HxSmartPtr<HxSrVisMetafileBuilder> m_builder;
  const HxSrVisCamera* m_camera = nullptr;
};

HxSrRndSgRender* sgBuildFPSVisualization(HxSrRndSgSceneGraph* graph, const HxSrRndSgFontVisualSettings& font);
void sgReleaseFPSVisualization(HxSrRndSgSceneGraph* graph, HxSrRndSgRender* render);
HxSrRndSgRender* sgBuildStatisticsVisualization(HxSrRndSgSceneGraph* graph, const HxSrRndSgFontVisualSettings& font);
void sgReleaseStatisticsVisualization(HxSrRndSgSceneGraph* graph, HxSrRndSgRender* render);
HxSrRndSgRender* sgBuildTreeStructureVisualization(HxSrRndSgRoot* root, const HxSrRndSgTreeVisualSettings& settings);
void sgReleaseTreeStructureVisualization(HxSrRndSgRoot* root, HxSrRndSgRender* render);

namespace hxSrRndSgDiagnostics {
// "%.2f fps" of the last frame time (0 for a time within 1e-10 of 0).
std::string fpsText(double frameSeconds);
// The twenty lines of the statistics block.
std::vector<std::string> statisticsLines(HxSrRndSgSceneGraph* graph);
// Each byte of the colour from `from` towards `to` by level of levels, truncated.
uint32_t levelColor(uint32_t from, uint32_t to, uint32_t level, uint32_t levels);
// Draws the box's edges as separate segments: 24 points for a box, 8 for a flat one, 2
// for a segment; one point for a point.
void drawExtents(HxSrVisMetafileBuilder& builder, const HxGeExtents3d& box);
} // namespace hxSrRndSgDiagnostics
