#pragma once

#include "ge/HxGePoint3d.h"
#include "lineweights/HxSrRndNoGLLineweightGeometry.h"

#include <array>
#include <cstdint>
#include <vector>

// The lineweight and line-style state of the GL rendition while it plays a viewport: the
// lineweight in pixels (from metafile records or a render-state override), the line style in
// effect, and the coefficient that turns pixels into drawing units.
class HxSrRndNoGLLwdState
{
public:
  // A lineweight as metafiles give it: type 0 an enumeration value (hundredths of a
  // millimetre), 1 a scaled double, 2 pixels, 3 drawing units.
  struct Setting
  {
    std::uint8_t type = 2;
    std::int64_t integer = 0;
    double real = 0.0;
  };
  // The viewport's lineweight table and line-style word (bytes: round points, end, join, round flag).
  struct Viewport
  {
    std::vector<std::uint8_t> pixelTable;
    double scale = 1.0;
    std::uint32_t lineStyle = 0x01020201;
  };
  // Where the coefficient comes from: the camera's transform from drawing units to pixels.
  class CameraSource
  {
  public:
    virtual ~CameraSource() = default;
    virtual bool perspective() const = 0;
    // Screen x projection x view x inverse metafile transform, row-major.
    virtual std::array<double, 16> lineweightXform() const = 0;
  };

  enum Flags : std::uint32_t
  {
    kThick = 1u << 0,
    kOptimization1 = 1u << 1,
    kOptimization2 = 1u << 2,
    kPointSprites = 1u << 3,
    kWideLines = 1u << 4,
    kPixelSetting = 1u << 5,
    kCoefficientCurrent = 1u << 6,
    kCoefficientSaved = 1u << 7,
  };
  static constexpr std::uint32_t kLoadedMark = 1u << 25;

  // The viewport index of each lineweight enumeration value.
  static const std::array<std::uint8_t, 256>& lineweightToIndexOpt();

  void beginViewport(const Viewport* viewport, const CameraSource* camera);
  bool processLineweight(const Setting& setting, bool override);
  void processLinestyle(bool useDefault, unsigned end, unsigned join, bool override);
  int lineweightConfiguration(std::uint8_t* style);
  // Whether thick points are drawn round: the viewport asks for round points, or the
  // lineweight was given in pixels.
  bool roundPoints() const;
  double computeLineweightCft(const double* point = nullptr);
  int pixelsOf(const Setting& setting);

  std::uint32_t m_lwdFlags = kOptimization1 | kOptimization2;
  int m_lineweight = -1;
  int m_metafileLineweight = 0;
  int m_overrideLineweight = 0;
  int m_maxPointSize = 1;
  int m_maxLineWidth = 1;
  double m_lineweightCft = 0.0;
  std::array<double, 16> m_lineweightXform{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  std::uint32_t m_defaultStyle = 0, m_lineStyle = 0, m_metafileStyle = 0, m_overrideStyle = 0;
  // Thick geometry waiting for its draw: packed records of plain segment ends and points, the
  // styled polyline with the per-vertex records of its points (also the planar scratch of the
  // draws), and the indices of shader-widened segments.
  std::vector<float> m_extPoints;
  std::vector<HxGePoint3d> m_linePoints;
  std::vector<float> m_lineVertexData;
  std::vector<std::uint16_t> m_lwdIndices;
  // The half circles of round caps, per point count.
  HxSrRndNoGLLineweightGeometry::CircleTables m_lwdCircles;

  // The viewport's line style becomes the one in force when none has been loaded yet.
  void loadDefaultStyle();
  // The viewport's line-style word (bytes: round points, end, join, round flag).
  std::uint32_t viewportLineStyle() const;

private:
  const Viewport* m_viewport = nullptr;
  const CameraSource* m_camera = nullptr;
};
