/*
 * Drives the frameless title strip and the progress dialog that carries one, using synthetic mouse
 * and key events. The strip takes over its parent dialog's frame: it closes the dialog by
 * rejecting it and moves it on a left drag. The progress dialog appears after a delay, and its
 * cancel button, close button and Escape all end in the same rejected signal.
 */
#include "ViewerTestSupport.h"

#include "view/HxSkUIMovableTitle.h"
#include "view/HxSkUIProgressDialog.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using MovableTitleTest = ViewerTest;

// Builds the local position from the global one at the moment of sending, so it stays right after
// the dialog has moved. For a move, button is NoButton, and held alone tells which buttons are
// down. sendEvent() delivers at once, so the result can be checked on the next line.
void sendMouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
{
  QMouseEvent event(type, target->mapFromGlobal(global), global, button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

TEST_F(MovableTitleTest, BuildsTheStripOnItsDialog)
{
  QDialog dialog;
  HxSkUIMovableTitle strip("Loading", &dialog, true);
  EXPECT_EQ(strip.minimumHeight(), 30);
  EXPECT_EQ(strip.maximumHeight(), 30);
  EXPECT_EQ(strip.objectName(), "MovableTitleWidget");
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
  // Going frameless must not replace the window type: the masked bits still have to say Dialog.
  EXPECT_EQ(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_EQ(dialog.styleSheet(), "QDialog { border: 1px solid; } ");
  auto* title = strip.findChild<QLabel*>("MovableTitleLabel");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Loading");
  EXPECT_EQ(strip.layout()->contentsMargins(), QMargins(15, 0, 15, 0));
  auto* close = strip.findChild<QPushButton*>("MovableTitleCloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->size(), QSize(25, 25));
  dialog.show();
  close->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());

  QDialog plain;
  HxSkUIMovableTitle noClose("Plain", &plain, false);
  EXPECT_EQ(noClose.findChild<QPushButton*>(), nullptr);

  // Without a parent the widget stays bare.
  HxSkUIMovableTitle orphan("Orphan", nullptr, true);
  EXPECT_EQ(orphan.layout(), nullptr);
  EXPECT_TRUE(orphan.children().isEmpty());
  // The fixed height of 30 is not applied either; the maximum is still Qt's default.
  EXPECT_EQ(orphan.maximumHeight(), QWIDGETSIZE_MAX);
}

TEST_F(MovableTitleTest, OnlyALeftDragMovesTheDialog)
{
  QDialog dialog;
  HxSkUIMovableTitle strip("Drag me", &dialog, false);
  dialog.move(100, 100);
  dialog.show();
  // Read after show(), since the window system may place the dialog elsewhere than asked.
  const QPoint start = dialog.frameGeometry().topLeft();
  const QPoint grip = start + QPoint(20, 10);

  sendMouse(&strip, QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
  sendMouse(&strip, QEvent::MouseMove, grip + QPoint(30, 30), Qt::NoButton, Qt::RightButton);
  EXPECT_EQ(dialog.frameGeometry().topLeft(), start);

  sendMouse(&strip, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
  // With the right button held too, the move is ignored, but the left press stays in force: the
  // next move needs no new press.
  sendMouse(&strip, QEvent::MouseMove, grip + QPoint(40, 25), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(dialog.frameGeometry().topLeft(), start);
  sendMouse(&strip, QEvent::MouseMove, grip + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
  // The dialog keeps its distance to the pointer. From a start of (100,100) the grip is (120,110);
  // the pointer goes to (160,135), so the corner lands on (140,125).
  EXPECT_EQ(dialog.pos(), start + QPoint(40, 25));
}

using ProgressDialogTest = ViewerTest;

TEST_F(ProgressDialogTest, CancelCloseAndEscapeRejectAndShowingWaits)
{
  HxSkUIProgressDialog dialog("Loading", nullptr);
  QSignalSpy rejected(&dialog, &QDialog::rejected);
  dialog.setRange(0, 0);
  dialog.showAfter(50);
  // showAfter() returns at once; the dialog can appear only when the event loop runs, which
  // qWaitFor() below sees to.
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isVisible(); }, 2000));
  dialog.cancelButton()->click();
  // Rejecting hides the dialog, so it is shown again before the next way of closing it is tried.
  dialog.show();
  dialog.findChild<QPushButton*>("MovableTitleCloseButton")->click();
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(rejected.count(), 3);
  EXPECT_FALSE(dialog.isModal());
  // Keys that accept the dialog before it, pressed as it shows, do not cancel the work: no
  // button takes the keyboard, and none is the default.
  dialog.show();
  // Makes the dialog the active window, so that the keys below meet it as they would in use.
  QApplication::setActiveWindow(&dialog);
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
    EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
  }
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    // With no button taking focus there may be no focus widget, and the key then goes to the
    // dialog itself. QDialog answers Return and Enter by clicking its default button, so the count
    // staying at 3 shows that none was found.
    QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, key);
    EXPECT_EQ(rejected.count(), 3) << key;
    EXPECT_TRUE(dialog.isVisible()) << key;
  }
}

} // namespace
