#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ge/HxGePoint2d.h"
#include "gi/HxFont.h"

// A compiled stroke font ("AutoCAD-86 shapes" file): each character a program of pen
// moves. Characters are drawn as strokes in shape units, the font's height above the base
// line being `above()` units.
class HxGiShapeFont : public HxFont
{
public:
  // The font of the file; null when it is refused as a named file (HxNamedFile) or is not a
  // compiled shape font, and `problem`, when given, then says why.
  static std::shared_ptr<HxGiShapeFont> load(const std::string& path, std::string* problem = nullptr);
  // The same from the file's bytes.
  static std::shared_ptr<HxGiShapeFont> fromBytes(const std::string& bytes);

  double above() const { return m_above; }
  double below() const { return m_below; }
  bool hasShape(uint32_t code) const { return m_shapes.count(code) != 0; }

  // The strokes of a character (each a polyline drawn with the pen down) and where the
  // pen stops: the advance to the next character. False when the font lacks it.
  bool drawCharacter(uint32_t code, std::vector<std::vector<HxGePoint2d>>& strokes, HxGePoint2d& advance) const;

  // What drawing characters in sequence leaves behind: the pen's scale (x and y) after the
  // last one. A character that scales the pen without scaling it back leaves it scaled.
  struct SequenceHandle
  {
    HxGePoint2d lastScale{1.0, 1.0};
  };
  static std::shared_ptr<SequenceHandle> createSequenceHandle() { return std::make_shared<SequenceHandle>(); }
  // drawCharacter, recording the pen's scale at the end in the handle.
  bool drawCharacterImp(uint32_t code, std::vector<std::vector<HxGePoint2d>>& strokes, HxGePoint2d& advance,
                        SequenceHandle& handle) const;
  static HxGePoint2d getLastScale(const SequenceHandle& handle) { return handle.lastScale; }

  bool isShxFont() const override { return true; }
  // The advance of drawCharacter in text heights (one height is `above()` units).
  bool advance(uint32_t code, HxGePoint2d& advance) const override;
  double sizeMetric() const override { return m_above; }

private:
  struct Pen;
  void run(uint32_t code, Pen& pen, int depth) const;

  std::map<uint32_t, std::string> m_shapes; // the program bytes, name left out
  double m_above = 1.0;
  double m_below = 0.0;
};
