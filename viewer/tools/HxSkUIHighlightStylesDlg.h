#pragma once

#include "lumiste/HxSkHighlightStyle.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkRGBColorDef.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

class HxSkUIBaseView;
class HxSkUIHighlightStylesPreview;
class QGroupBox;
class QLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// Takes every item out of the layout: child layouts are emptied and deleted, widgets deleted.
void clearLayout(QLayout* layout);

// Swallows wheel events, so that turning the wheel over the scrolling panel changes no value.
class WheelEventHandler : public QObject
{
  Q_OBJECT

public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// "Highlight styles": every style of the view's database, the selected one shown on the
// preview and edited there per entry. The view's database changes on Ok, which copies the
// edited styles back and creates the added ones, and on Remove, which takes the style away
// at once; Cancel leaves the edits and the added styles out.
class HxSkUIHighlightStylesDlg : public QDialog
{
  Q_OBJECT

public:
  HxSkUIHighlightStylesDlg(const HxSkHighlightStyleId& style, bool is3D, HxSkUIBaseView* view, QWidget* parent);
  ~HxSkUIHighlightStylesDlg() override;

  // After an accepted run: the chosen style of the view's database, or null.
  const HxSkHighlightStyleId& currentStyle() const { return m_currentStyleId; }
  HxSkUIHighlightStylesPreview* preview() const { return m_pPreview; }
  QListWidget* styleList() const { return m_pList; }

  void createControls();
  QGroupBox* createFaceStyleControls(const HxSkSmartPtr<HxSkHighlightStyle>& style, HxSkHighlightStyle::Entry entry);
  QGroupBox* createEdgeStyleControls(const HxSkSmartPtr<HxSkHighlightStyle>& style, HxSkHighlightStyle::Entry entry);
  void setStipple(bool stipple, short flag);
  bool applyChangesToApp();
  void updateAppView();

public slots:
  void accept() override;
  void changeHighlightStyle(QListWidgetItem* current, QListWidgetItem* previous);
  void addHighlightStyle();
  void removeHighlightStyle();
  void okBtnClicked();
  void onVisibilityChanged(int state);
  void onColorChanged(const HxSkRGBColorDef& color);
  void onTransparencyChanged(int value);
  void onEnableColor();
  void onEnableStipple();
  void onLineweightChanged(int value);
  void onEdgeModeChanged(int mode);
  void onTopOfDepthChanged(int state);

private:
  void addColorControls(QVBoxLayout* layout, int flag, const HxSkRGBColorDef& color, std::uint8_t transparency,
                        bool stippled, int blockStretch);
  void resetStyle();
  void switchDimension();
  // The style the preview shows, opened for writing, with the sender's flag; null when the
  // edit cannot apply.
  HxSkSmartPtr<HxSkHighlightStyle> editedStyle(int& flag, bool needsWidget) const;
  void edited();
  HxSkDatabaseId viewDatabase() const;

  HxSkUIBaseView* m_pView;
  HxSkHighlightStyleId m_initialStyleId;
  HxSkHighlightStyleId m_currentStyleId;
  HxSkUIHighlightStylesPreview* m_pPreview;
  QPushButton* m_pSwitch;
  QListWidget* m_pList;
  QTabWidget* m_pTabs = nullptr;
  QVBoxLayout* m_pControlsLayout;
  QPushButton* m_pRemove;
  QPushButton* m_pReset;
  QMap<int, QList<QWidget*>> m_stippleDependents;
};
