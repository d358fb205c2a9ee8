#pragma once

#include "view/draggers/HxSkUIBaseMeasureObject.h"

#include <QString>

#include <cstdint>

// The distance of a measurement, shown above the middle of its segment on a box that stands
// out from the view's background, in black or white, whichever reads better on the box.
class HxSkUIMeasureText : public HxSkUIBaseMeasureObject
{
public:
  // The shared text style goes with the text; the database may have gone before it.
  ~HxSkUIMeasureText() override;

  void update(const HxSkGsViewId& view) override;
  void init(const HxSkModelId& model, const HxSkGsViewId& view, HxSkUISnapOptions* options) override;
  void setPoints(const HxGePoint3d* first, const HxGePoint3d* second) override;

  // The distance as shown: three decimals, then the model's length unit when it has one.
  const QString& text() const { return m_text; }
  const HxGePoint3d& position() const { return m_position; }

  // The grey of the box on a background (packed, red in the low byte), and of the text on it.
  static std::uint8_t boxShadeOn(std::uint32_t background);
  static std::uint8_t textShadeOn(std::uint8_t box);
  // Relative luminance (0 black, 1 white) of a packed colour, and the contrast ratio of two.
  static double luminance(std::uint32_t packed);
  static double contrast(double luminanceA, double luminanceB);
  const HxSkGeometryDataId& boxId() const { return m_boxId; }
  const HxSkGeometryDataId& textId() const { return m_geometryId; }

private:
  void fitBox(const HxSkGsViewId& view);
  void faceTheScreen(const HxSkGsViewId& view, double size);
  void chooseShades(const HxSkGsViewId& view);
  static std::uint8_t greyAgainst(double luminance, std::uint32_t first, std::uint32_t second);

  HxSkDatabaseId m_databaseId;
  HxSkTextStyleId m_textStyleId;
  HxSkGeometryDataId m_boxId;
  QString m_text;
  QString m_unit; // the symbol of the database's length unit, or empty
  HxGePoint3d m_position;
  int m_boxShade = -1; // the grey the box was given, none yet
};
