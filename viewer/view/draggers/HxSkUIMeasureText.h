#pragma once

#include "view/draggers/HxSkUIBaseMeasureObject.h"

#include <QString>

// The distance of a measurement, shown above the middle of its segment on a light box.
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

private:
  void fitBox(const HxSkGsViewId& view);
  void faceTheScreen(const HxSkGsViewId& view, double size);

  HxSkDatabaseId m_databaseId;
  HxSkTextStyleId m_textStyleId;
  HxSkGeometryDataId m_boxId;
  QString m_text;
  QString m_unit; // the symbol of the database's length unit, or empty
  HxGePoint3d m_position;
};
