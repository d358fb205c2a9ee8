#pragma once

#include "lumiste/HxSkGsView.h"

#include <QString>

class QWidget;

// A view's cutting-plane settings: whether the planes are shown, whether and how the cut is
// filled. Built from the user's settings; each setter writes its key only when the value
// changes and saving is on (a dialog's working copy turns saving off).
class HxSkUISectioningOptions
{
public:
  HxSkUISectioningOptions();

  void setNeedSaveSettings(bool need) { m_bNeedSaveSettings = need; }
  void setShown(bool shown) { m_bShown = shown; }
  bool getShown() const { return m_bShown; }
  void setFilled(bool filled);
  bool getFilled() const { return m_bFilled; }
  // Colours pack red in bits 0 to 7, green 8 to 15, blue 16 to 23 and alpha 24 to 31.
  void setFillingColor(unsigned int color);
  unsigned int getFillingColor() const { return m_fillingColor; }
  void setFillingPatternEnabled(bool enabled);
  bool getFillingPatternEnabled() const { return m_bFillingPatternEnabled; }
  void setFillingPatternStyle(HxSkGsView::CuttingPlaneFillStyle style);
  HxSkGsView::CuttingPlaneFillStyle getFillingPatternStyle() const { return m_fillingPatternStyle; }
  void setFillingPatternColor(unsigned int color);
  unsigned int getFillingPatternColor() const { return m_fillingPatternColor; }

private:
  template <class T, class Stored>
  void store(T& field, T value, const char* key, Stored stored);

  bool m_bNeedSaveSettings = true;
  bool m_bShown = true;
  bool m_bFilled = true;
  unsigned int m_fillingColor = 0xFF0000FF;
  bool m_bFillingPatternEnabled = true;
  HxSkGsView::CuttingPlaneFillStyle m_fillingPatternStyle = HxSkGsView::kCheckerboard;
  unsigned int m_fillingPatternColor = 0x00FF0000;
};

// Hints of the cutting-plane tools that a stored non-zero flag under "settings/donshowdlgs/"
// keeps quiet (message 0 "CuttingPlaneFill", 1 "CollideHowTo", 2
// "CuttingPlaneFillGeometryCheck"; other numbers are always shown).
bool askSuppressibleQuestion(const QString& title, const QString& text, quint16 message, QWidget* parent);
void showSuppressibleInformation(const QString& title, const QString& text, quint16 message, QWidget* parent);
