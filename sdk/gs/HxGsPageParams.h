#pragma once

// A page's paper and margins: width, height, then left, right, top and bottom margins,
// in whatever unit the holder uses (millimetres, points or device units).
class HxGsPageParams
{
public:
  HxGsPageParams() = default;
  HxGsPageParams(double width, double height, double left = 0.0, double right = 0.0, double top = 0.0,
                 double bottom = 0.0)
    : m_width(width), m_height(height), m_left(left), m_right(right), m_top(top), m_bottom(bottom)
  {
  }

  double getPaperWidth() const { return m_width; }
  double getPaperHeight() const { return m_height; }
  double getLeftMargin() const { return m_left; }
  double getRightMargin() const { return m_right; }
  double getTopMargin() const { return m_top; }
  double getBottomMargin() const { return m_bottom; }
  void set(double width, double height, double left, double right, double top, double bottom)
  {
    *this = HxGsPageParams(width, height, left, right, top, bottom);
  }
  // Multiplies all six values.
  void scale(double factor) { set(m_width * factor, m_height * factor, m_left * factor, m_right * factor, m_top * factor, m_bottom * factor); }

private:
  double m_width = 210.0;
  double m_height = 297.0;
  double m_left = 0.0;
  double m_right = 0.0;
  double m_top = 0.0;
  double m_bottom = 0.0;
};
