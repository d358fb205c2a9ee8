#pragma once

#include <QString>
#include <gtest/gtest.h>

// Every viewer test runs with its own settings store and an application object.
// The store lives in a temporary configuration folder made once per test process
// (ctest starts one process per test) and is emptied before each test.
class ViewerTest : public ::testing::Test
{
protected:
  void SetUp() override;

  static QString testDataPath(const QString& name);
};

#include <QAbstractButton>
#include <QMessageBox>
#include <QList>
#include <QWidget>

// The first child button of root with exactly this text, or null.
template <class Button = QAbstractButton>
Button* findButton(QWidget* root, const QString& text)
{
  for (Button* b : root->findChildren<Button*>())
    if (b->text() == text)
      return b;
  return nullptr;
}

// Closes the next modal dialog or message box that opens and keeps its text.
class ModalCloser
{
public:
  // Accepts by default; rejects when accept is false.
  explicit ModalCloser(bool accept = true);
  // Answers message boxes with this button, as a user's click would.
  explicit ModalCloser(QMessageBox::StandardButton answer);
  ~ModalCloser();
  QStringList texts() const { return m_texts; }

private:
  void poll();
  bool m_accept;
  QMessageBox::StandardButton m_answer = QMessageBox::NoButton;
  QStringList m_texts;
  class QTimer* m_timer;
};

#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkObjectIds.h"

#include <memory>

class HxSkEntityContainer;
class HxSkUIBaseView;

// Appends an entity holding an axis-aligned cube shell from (lo, lo, lo) to (hi, hi, hi).
HxSkEntityId appendCubeShell(HxSkEntityContainer& model, const wchar_t* name, double lo, double hi);

// A view of the database with the default option sets, its device set up.
std::unique_ptr<HxSkUIBaseView> makeSetUpView(const HxSkDatabaseId& database);

// Stands in for the GS device module while it lives and counts how often the drawn scene
// of a device is dropped to be built again.
class ReleaseCountingDriver : public HxSkGsDeviceDriver
{
public:
  ReleaseCountingDriver() : m_previous(hxSkGsDeviceDriver()) { hxSkSetGsDeviceDriver(this); }
  ~ReleaseCountingDriver() override { hxSkSetGsDeviceDriver(m_previous); }
  void invalidate(const HxSkGsDeviceId&) override {}
  void update(const HxSkGsDeviceId&, HxSkDCRect*) override {}
  void release(const HxSkGsDeviceId&) override { ++releases; }
  int releases = 0;

private:
  HxSkGsDeviceDriver* m_previous;
};

class QTreeWidgetItem;

// The first child of the item whose text starts with this text; null when there is none or
// no item.
QTreeWidgetItem* childStartingWith(QTreeWidgetItem* item, const QString& text);

// The selection rectangle's entity ("$SELECTION_ENTITY") in the overlay the view's selection
// draws it in; null while no rectangle is drawn.
HxSkEntityId selectionRectangleOf(const HxSkUIBaseView& view);
