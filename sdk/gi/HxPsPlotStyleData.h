#pragma once

#include "gi/HxCmEntityColor.h"

// What a plot style makes of a drawable's look when it is plotted: the colour to plot in,
// the lineweight, and how wide lines end and meet (the drawing context's line styles:
// 0 butt or mitred, 1 square or bevelled, 2 round).
class HxPsPlotStyleData
{
public:
  const HxCmEntityColor& color() const { return m_color; }
  void setColor(const HxCmEntityColor& color) { m_color = color; }
  double lineweight() const { return m_lineweight; }
  void setLineweight(double lineweight) { m_lineweight = lineweight; }
  int endStyle() const { return m_endStyle; }
  void setEndStyle(int style) { m_endStyle = style; }
  int joinStyle() const { return m_joinStyle; }
  void setJoinStyle(int style) { m_joinStyle = style; }

private:
  HxCmEntityColor m_color;
  double m_lineweight = 0.0;
  int m_endStyle = 2;
  int m_joinStyle = 2;
};
