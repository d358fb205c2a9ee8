#pragma once

#include <QFrame>
#include <QString>

// A frame the properties panel shows in place of its pages: it builds its controls on
// request and names itself by the caption the palette shows as its title.
class HxSkUIPaletteFrame : public QFrame
{
  Q_OBJECT

public:
  explicit HxSkUIPaletteFrame(QWidget* parent) : QFrame(parent) {}

  virtual void initDialog() = 0;
  virtual QString getCaption() = 0;
};
