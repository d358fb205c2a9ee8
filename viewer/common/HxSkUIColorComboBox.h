#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkObjectIds.h"

#include <QComboBox>

// The viewer's colour chooser: the default (empty) entry, "ByBlock" and "ByLayer", named
// colours, custom RGB colours as "r,g,b", indexed colours as their index, and
// "Select color..." with the colour dialog. The owner reads the current colour or
// listens to colorChanged.
class HxSkUIColorComboBox : public QComboBox
{
  Q_OBJECT

public:
  HxSkUIColorComboBox(const HxSkGsDeviceId& device, const HxSkColorDef& color, bool noInherited,
                      QWidget* parent = nullptr);
  HxSkUIColorComboBox(const HxSkGsDeviceId& device, const HxSkRGBColorDef& color, bool noInherited,
                      QWidget* parent = nullptr);

  const HxSkColorDef& currentColor() const { return m_color; }
  HxSkRGBColorDef currentRGBColor() const;

  // Makes the colour current and selects (or adds) its entry.
  void setColorToComboBox(const HxSkColorDef& color);
  void setReadOnly(bool readOnly);
  bool isReadOnly() const { return m_readOnly; }

  static const QString kSelectColorText;

signals:
  void colorChanged(const HxSkColorDef& color);
  void colorChanged(const HxSkRGBColorDef& color);

protected:
  void showPopup() override;
  void wheelEvent(QWheelEvent* event) override;

private:
  void fillEntries(bool noInherited);
  void addColorEntry(const QString& text, const QColor& swatch, const HxSkColorDef& color, int at = -1);
  void onActivated(int index);
  void pick(const HxSkColorDef& color);

  HxSkGsDeviceId m_device;
  HxSkColorDef m_color;
  bool m_rgbOnly = false;
  bool m_readOnly = false;
  int m_lastIndex = 0;
};

Q_DECLARE_METATYPE(HxSkColorDef)
Q_DECLARE_METATYPE(HxSkRGBColorDef)
