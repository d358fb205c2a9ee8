#pragma once

#include "lumiste/HxSkObjectIds.h"

#include <QGLWidget>
#include <QStringList>

class HxSkUIBaseView;

// The live picture of the highlight styles dialog: a scene database of its own with a blue
// sphere and a red box, the box shown highlighted with the style being edited. The dialog
// edits the styles inside this database; the names of the styles previewed after a change
// tell it which ones to copy back. Nothing is built before the first paint.
class HxSkUIHighlightStylesPreview : public QGLWidget
{
  Q_OBJECT

public:
  HxSkUIHighlightStylesPreview(HxSkUIBaseView* view, QWidget* parent);
  ~HxSkUIHighlightStylesPreview() override;

  const HxSkDatabaseId& database() const { return m_database; }
  const HxSkHighlightStyleId& highlightStyle() const { return m_highlightStyle; }
  const QStringList& styleNames() const { return m_styleNames; }
  bool is2DMode() const { return m_b2DMode; }
  bool isInitialized() const { return m_bInitialized; }
  const HxSkGsViewId& view() const { return m_view; }
  const HxSkEntityId& box() const { return m_box; }

  // A null id is ignored; the device, once there, shows the style at once.
  void setHighlightStyle(const HxSkHighlightStyleId& style);
  // Repaints; with changed, the shown style's name joins the names to copy back.
  void updatePreview(bool changed);
  // Shows the "2dWireframe" or the "Shaded" visual style; nothing changes without the view
  // or the style.
  void set2DMode(bool twoD);
  // Builds the scene, the device and its view.
  void initialize();
  // The device draws on the widget's native window; Qt paints nothing of its own there.
  QPaintEngine* paintEngine() const override { return nullptr; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The first paint builds the scene and the device, whether or not a GL context is there
  // to draw it; every paint then draws through the device.
  void paintEvent(QPaintEvent* event) override;
  void paintGL() override;

private:
  void highlightBox();

  HxSkDatabaseId m_database;
  HxSkModelId m_model;
  HxSkGsDeviceId m_device;
  HxSkGsViewId m_view;
  HxSkHighlightStyleId m_highlightStyle;
  QStringList m_styleNames;
  bool m_bInitialized = false;
  HxSkEntityId m_sphere;
  HxSkEntityId m_box;
  bool m_b2DMode = false;
};

// Whether a style draws edges the geometry does not have: isolines or contours, visible, in
// one of its 3D entries.
bool isHighlightStyleNeedNotExistingEdges(const HxSkHighlightStyleId& style);
// Whether switching from one style to the other needs the view regenerated.
bool isNeedRegen(const HxSkHighlightStyleId& oldStyle, const HxSkHighlightStyleId& newStyle);
