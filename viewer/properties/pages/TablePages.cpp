// The pages of the database's tables: linetypes with their elements and text styles.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "app/HxSkUIColorComboBox.h"
#include "app/StringConversion.h"
#include "kit/HxError.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkTextStyle.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <cmath>

void HxSkUILumisteObjectProperties::textRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                            const QString& text)
{
  tree->setItemWidget(createChild(tree, parent, label, false, true), 1, createLineEdit(text, true));
}

void HxSkUILumisteObjectProperties::connectApply(QWidget* row, void (HxSkUILumisteObjectProperties::*slot)())
{
  if (auto* button = qobject_cast<HxSkQPushButton*>(row))
    connect(button, &QPushButton::clicked, this, slot);
}

HxSkQPushButton* HxSkUILumisteObjectProperties::numberRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                          const QString& label, double value, void (HxSkUILumisteObjectProperties::*slot)())
{
  QWidget* row = addToTree(tree, parent, label, PropertyText::number(value));
  connectApply(row, slot);
  return qobject_cast<HxSkQPushButton*>(row);
}

void HxSkUILumisteObjectProperties::fillLinetypeInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  const HxSkSmartPtr<HxSkLinetype> linetype = m_linetypeId.openObject();
  if (!linetype)
    return;
  emit enableObjectNativePropertiesSg(false);
  textRow(tree, parent, tr("Name:"), toQString(linetype->getName()));
  textRow(tree, parent, tr("Decription:"), toQString(linetype->getDescription()));
  QTreeWidgetItem* elements = createChild(tree, parent, tr("Elements"), false, true);
  const std::vector<double> pattern = linetype->getPattern();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A negative length is a space, any other a dash (0 a dot).
    QTreeWidgetItem* element = createChild(tree, elements, QStringLiteral("Element_%1").arg(i), false, true);
    textRow(tree, element, tr("Type:"), pattern[i] < 0 ? QStringLiteral("Space") : QStringLiteral("Dash"));
    if (HxSkQPushButton* size = numberRow(tree, element, tr("Size:"), std::fabs(pattern[i]),
                                          &HxSkUILumisteObjectProperties::linetypeElSize))
      size->setProperty("index", unsigned(i));
  }
}

void HxSkUILumisteObjectProperties::linetypeElSize()
{
  HxSkQPushButton* button = acceptedSender(false, 0);
  if (m_linetypeId.isNull() || !button)
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkLinetype> linetype = m_linetypeId.openObject(HxSk::kForWrite);
    std::vector<double> pattern = linetype->getPattern();
    const unsigned index = button->property("index").toUInt();
    if (index >= pattern.size())
      throw HxError_InvalidIndex();
    const double size = pattern[index] < 0 ? -button->getValue() : button->getValue();
    if (pattern[index] == size)
      return;
    pattern[index] = size;
    linetype->setPattern(pattern);
    linetype.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::fillTextStyleInfo(QTreeWidget* tree)
{
  const HxSkSmartPtr<HxSkTextStyle> style = m_textStyleId.openObject();
  if (!style)
    return;
  emit enableObjectNativePropertiesSg(false);
  textRow(tree, nullptr, tr("Filename:"), toQString(style->getFontName()));
  numberRow(tree, nullptr, tr("Text size:"), style->getTextSize(), &HxSkUILumisteObjectProperties::txtStyleSize);
}

void HxSkUILumisteObjectProperties::txtStyleSize()
{
  if (HxSkQPushButton* button = acceptedSender())
    writeChanged(m_textStyleId, &HxSkTextStyle::getTextSize, &HxSkTextStyle::setTextSize, button->getValue());
}
