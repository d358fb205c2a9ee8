#pragma once

#include <QPoint>
#include <QWidget>

class QMouseEvent;

// The title strip of a frameless dialog: the white logo, the title and optionally a close
// button (which rejects the dialog). Dragging the strip with the left button moves the
// dialog, which has no window frame to drag.
class HxSkUIMovableTitle : public QWidget
{
public:
  HxSkUIMovableTitle(const QString& title, QWidget* parent, bool withCloseButton);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void build(const QString& title, bool withCloseButton);

  static constexpr int kHeight = 30;
  static constexpr int kIconSize = 15;

  QPoint m_dragOffset{0, 0};
  QWidget* m_parent = nullptr;
};
