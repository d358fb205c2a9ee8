/*
 * Builds the box around its one entry and refuses focus, so no key press reaches it.
 */
#include "properties/HxSkUIReadOnlyComboBox.h"

HxSkUIReadOnlyComboBox::HxSkUIReadOnlyComboBox(const QString& text, QWidget* parent) : QComboBox(parent)
{
  addItem(text);
  setObjectName(QStringLiteral("ReadOnlyComboBox"));
  setStyleSheet(QStringLiteral("QComboBox{background: white;}"));
  setFocusPolicy(Qt::NoFocus);
}
