// HxSkGsView: how the cuts of the cutting planes are filled.
#include "lumiste/HxSkGsView.h"

#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

// The colour is filled in even when the result is false, because the record keeps it while filling
// is off.
bool HxSkGsView::getSectionFilling(std::uint32_t& color) const
{
  color = record().sectionFillColor;
  return record().sectionFilled;
}

void HxSkGsView::setSectionFilling(bool filled, std::uint32_t color)
{
  assertWriteEnabled();
  record().sectionFilled = filled;
  record().sectionFillColor = color;
}

bool HxSkGsView::getSectionFillPattern(CuttingPlaneFillStyle& style, std::uint32_t& color) const
{
  style = CuttingPlaneFillStyle(record().sectionPatternStyle);
  color = record().sectionPatternColor;
  return record().sectionPatternEnabled;
}

// The style must lie between kSolid and kVerticalBars even when enabled is false. It is checked
// before the three writes, so a refused call changes none of them.
void HxSkGsView::setSectionFillPattern(bool enabled, CuttingPlaneFillStyle style, std::uint32_t color)
{
  assertWriteEnabled();
  if (style < kSolid || style > kVerticalBars)
    fail(eHxSkInvalidInput);
  record().sectionPatternEnabled = enabled;
  record().sectionPatternStyle = style;
  record().sectionPatternColor = color;
}
