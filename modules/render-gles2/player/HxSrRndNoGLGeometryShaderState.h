#pragma once

#include <cstdint>

class HxSrRndNoGLBaseShaderState;

// The one optional geometry shader of the reader's programs and who holds it: the lineweight
// path widens lines with it, the stippling and overhang path and the layered shadow pass may
// hold it too. It edits the option word of the base shader state: "geometryShader" while
// anybody holds it, and the input primitive options.
class HxSrRndNoGLGeometryShaderState
{
public:
  enum Flags : std::uint32_t
  {
    kUsageLineweight = 0x1,
    kUsageStippling = 0x2,
    kChecked = 0x4,
    kSupported = 0x8,
    kDepthOffsetAllowed = 0x10,
    kFragDepth = 0x20,
    kHeldByLineweight = 0x40,
    kHeldByStippling = 0x80,
    kHeldByShadows = 0x100,
    kPointsInput = 0x200,
    kTrianglesInput = 0x400,
    kAdjacencyInput = 0x800,
  };
  static constexpr std::uint32_t kHolders = kHeldByLineweight | kHeldByStippling | kHeldByShadows;
  static constexpr std::uint32_t kPrimitives = kPointsInput | kTrianglesInput | kAdjacencyInput;

  std::uint32_t flags() const { return m_flags; }
  // The device's "GeometryShaderUsage" (bit 0 lineweight, bit 1 stippling and overhang), kept
  // only where the context has geometry shaders.
  // On a desktop context the programs with a geometry stage are built as desktop GLSL.
  void setUsage(std::uint32_t usage, bool contextHasGeometryShaders, bool desktop);
  bool desktop() const { return m_desktop; }
  // Whether programs with a geometry stage build here; asked once, then remembered.
  bool supported(HxSrRndNoGLBaseShaderState& base);
  // Builds the default program with a geometry stage to see whether it builds; the options and
  // the program in use are given back (the program marked for exchange).
  bool checkShaderSupport(HxSrRndNoGLBaseShaderState& base) const;

  // The device's "LineweightDepthOffset": shader-widened lines are pulled toward the viewer by
  // their radius, so that a thick line on a face is not half buried in it.
  void allowDepthOffset(bool on) { m_flags = on ? m_flags | kDepthOffsetAllowed : m_flags & ~kDepthOffsetAllowed; }
  void hold(std::uint32_t holder) { m_flags |= holder & kHolders; }
  void release(std::uint32_t holder) { m_flags &= ~(holder & kHolders); }
  bool heldByOthers(std::uint32_t holder) const { return (m_flags & kHolders & ~holder) != 0; }

  void enableGeometryShader(HxSrRndNoGLBaseShaderState& base, bool exchange);
  void disableGeometryShader(HxSrRndNoGLBaseShaderState& base, bool exchange);
  // `primitives`: one of the input bits, or 0 for lines.
  void switchGeometryPrimitive(HxSrRndNoGLBaseShaderState& base, std::uint32_t primitives, bool exchange);

private:
  std::uint32_t m_flags = 0;
  bool m_desktop = false;
};
