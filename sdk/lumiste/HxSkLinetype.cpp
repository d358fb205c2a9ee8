/*
 * Gives access to one linetype's record, which holds the pattern twice: as signed dash lengths and
 * as detailed elements. The two must describe the same pattern, so setPattern derives the elements
 * from the dashes and setElements derives the dashes from the elements. A change to either list
 * alone would make getPattern and getElements disagree.
 */
#include "lumiste/HxSkLinetype.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

#include <cmath>

using namespace lumiste;

HxSkLinetype::HxSkLinetype(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : HxSkObject(std::move(db), handle, mode)
{}

LinetypeRecord& HxSkLinetype::record() const
{
  return requireRecord(data().store.linetypes, handle());
}

HxString HxSkLinetype::getName() const
{
  return toHx(record().name);
}
HxString HxSkLinetype::getDescription() const
{
  return toHx(record().description);
}
std::vector<double> HxSkLinetype::getPattern() const
{
  return record().dashes;
}

double HxSkLinetype::getPatternLength() const
{
  // Gaps are stored as negative numbers, hence the absolute values: 0.5, -0.25, 0, -0.25 gives
  // 1.0. An empty pattern gives 0.
  double length = 0.0;
  for (double d : record().dashes)
    length += std::fabs(d);
  return length;
}

void HxSkLinetype::setName(const HxString& name)
{
  assertWriteEnabled();
  renameUnique(data().store.linetypes, handle(), toWide(name));
}

void HxSkLinetype::setDescription(const HxString& description)
{
  assertWriteEnabled();
  record().description = toWide(description);
}

void HxSkLinetype::setPattern(const std::vector<double>& dashes)
{
  assertWriteEnabled();
  // All values are tested before the first write, so a bad one late in the list leaves the old
  // pattern whole.
  for (double d : dashes)
    if (!std::isfinite(d))
      fail(eHxSkInvalidInput);
  record().dashes = dashes;
  // Replaces the earlier elements entirely, including any shapes, texts or styles set through
  // setElements.
  record().elements = LinetypeRecord::elementsOf(dashes);
}

std::vector<HxSkLinetypeElementPtr> HxSkLinetype::getElements() const
{
  std::vector<HxSkLinetypeElementPtr> elements;
  for (const LinetypeRecord::Element& e : record().elements) {
    auto element = std::make_shared<HxSkLinetypeElement>(HxSkLinetypeElement::Type(e.type), e.size);
    element->setOffset(HxGeVector2d(e.offsetX, e.offsetY));
    element->setRotation(e.rotation);
    element->setScale(e.scale);
    // A null handle stands for no text style and is given out as a null id.
    element->setStyle(e.style == kNullHandle ? HxSkTextStyleId() : makeId<HxSkTextStyleId>(e.style));
    element->setUcsOriented(e.ucsOriented);
    element->setUpright(e.upright);
    element->setText(toHx(e.text));
    element->setSourceNumber(std::uint16_t(e.sourceNumber));
    elements.push_back(element);
  }
  return elements;
}

void HxSkLinetype::setElements(const std::vector<HxSkLinetypeElementPtr>& elements)
{
  assertWriteEnabled();
  // Both lists are built locally first, since a bad element or a refused style can raise an error
  // halfway through the loop.
  std::vector<LinetypeRecord::Element> records;
  std::vector<double> dashes;
  for (const HxSkLinetypeElementPtr& element : elements) {
    // The null pointer test must stay first, as the others dereference the element. The negated
    // size comparison also refuses NaN.
    if (!element || element->getType() > HxSkLinetypeElement::kText || !(element->getSize() >= 0.0) ||
        !std::isfinite(element->getSize()) || !std::isfinite(element->getRotation()) ||
        !std::isfinite(element->getScale()))
      fail(eHxSkInvalidInput);
    LinetypeRecord::Element e;
    e.type = std::uint8_t(element->getType());
    e.size = element->getSize();
    e.offsetX = element->getOffset().x;
    e.offsetY = element->getOffset().y;
    e.rotation = element->getRotation();
    e.scale = element->getScale();
    // The link is made against this database's text style table, which is where a style of another
    // database is refused.
    e.style = tableLink(element->getStyle(), data(), data().store.textStyles);
    e.ucsOriented = element->getUcsOriented();
    e.upright = element->getUpright();
    e.text = toWide(element->getText());
    e.sourceNumber = element->getSourceNumber();
    records.push_back(e);
    const bool dash = element->getType() == HxSkLinetypeElement::kDash;
    const bool dot =
        element->getType() == HxSkLinetypeElement::kDot || element->getType() == HxSkLinetypeElement::kUndefined;
    // The sign carries the kind of element. A dash of 0.5, a space of 0.25, a dot and a space of
    // 0.25 become 0.5, -0.25, 0, -0.25. An undefined element counts as a dot, and a dot gives 0
    // whatever its size, though the element record keeps that size.
    dashes.push_back(dot ? 0.0 : dash ? e.size : -e.size);
  }
  // Nothing can be refused any more at this point, so both views of the pattern change together.
  record().elements = std::move(records);
  record().dashes = std::move(dashes);
}

bool HxSkLinetype::getScaledToFit() const
{
  return record().scaledToFit;
}

void HxSkLinetype::setScaledToFit(bool scaled)
{
  assertWriteEnabled();
  record().scaledToFit = scaled;
}

lumiste::UserDataList* HxSkLinetype::userDataList() const
{
  return &record().userData;
}
