// The grid page: the grid's axes and counts, its minor grid and how it is drawn.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "lumiste/HxSkGridData.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

#include <cstdint>
#include <limits>

namespace {

using Properties = HxSkUILumisteObjectProperties;

// The grid's placement as one read: its axes, counts and type are written together.
struct GridPlacement
{
  HxGePoint3d origin, first, second;
  std::int32_t firstCount = 0, secondCount = 0, type = 0;

  // Takes a whole copy of the six values. The copy does not follow later changes of the grid, so
  // it has to be made from the open grid just before writeTo, or newer values would be overwritten
  // by old ones.
  explicit GridPlacement(const HxSkGridData& grid)
  {
    grid.getParams(origin, first, second, firstCount, secondCount, type);
  }
  void writeTo(HxSkGridData& grid) const { grid.setParams(origin, first, second, firstCount, secondCount, type); }
};

// The minor grid's parameters, written together as well.
struct MinorGrid
{
  bool enabled = false;
  HxSkColorDef color;
  // The initial values are placeholders that the constructor's read replaces.
  std::int32_t xDivisions = 1, yDivisions = 1;

  explicit MinorGrid(const HxSkGridData& grid) { grid.getMinorGrid(enabled, color, xDivisions, yDivisions); }
  void writeTo(HxSkGridData& grid) const { grid.setMinorGrid(enabled, color, xDivisions, yDivisions); }
};

// Changes one value of a group read as a whole; writes the group only when that value differs.
template <class Group, class Value>
bool changeIn(HxSkGridData& grid, Value Group::*member, const Value& value)
{
  // The group is read afresh so that its other values go back unchanged. Changing firstCount from
  // 10 to 12 reads the six values of the placement, replaces one and writes the six again; asking
  // for 10 returns false before the write. Value is deduced from the member and from the argument,
  // so both need exactly the same type.
  Group group(grid);
  if (group.*member == value)
    return false;
  group.*member = value;
  group.writeTo(grid);
  return true;
}

// The same read, compare and write as changeIn, but points are compared with isEqualTo and the new
// one comes from the button's three coordinates.
bool movePoint(HxSkGridData& grid, HxGePoint3d GridPlacement::*member, const HxSkQPushButton* button)
{
  GridPlacement placement(grid);
  const HxGePoint3d point = button->getPoint();
  if (point.isEqualTo(placement.*member))
    return false;
  placement.*member = point;
  placement.writeTo(grid);
  return true;
}

// Kept as double for the range check in acceptedSender; a double holds both ends of the 32-bit
// range exactly.
constexpr double kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();

} // namespace

void HxSkUILumisteObjectProperties::fillGridInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                 HxSkSmartPtr<HxSkGridData> grid)
{
  if (!grid)
    return;
  // One read supplies the six rows below, so they show the same state of the grid.
  const GridPlacement placement(*grid);
  connectApply(addToTree(tree, parent, QStringLiteral("Origin"), placement.origin), &Properties::gridOrigin);
  connectApply(addToTree(tree, parent, QStringLiteral("First point"), placement.first), &Properties::gridFirstPoint);
  connectApply(addToTree(tree, parent, QStringLiteral("Second point"), placement.second), &Properties::gridSecondPoint);
  connectApply(addToTree(tree, parent, tr("First count:"), QStringLiteral("%1").arg(placement.firstCount)),
               &Properties::gridFirstCount);
  connectApply(addToTree(tree, parent, tr("Second count:"), QStringLiteral("%1").arg(placement.secondCount)),
               &Properties::gridSecondCount);
  // The position in the list is the value stored: gridType writes the index as the type, so
  // "Quadratic" is 0 and "Radial" is 1.
  modeRow(tree, parent, tr("Type:"), {QStringLiteral("Quadratic"), QStringLiteral("Radial")}, placement.type,
          &Properties::gridType);

  const MinorGrid minor(*grid);
  QTreeWidgetItem* minorItem = createChild(tree, parent, QStringLiteral("Minor grid parameters"), false, true);
  connect(addToTree(tree, minorItem, tr("Is enabled:"), minor.enabled), &QCheckBox::stateChanged, this,
          &Properties::gridMinorGridEnabled);
  QTreeWidgetItem* colorItem =
      createChild(tree, minorItem, QStringLiteral("Color"), minor.color.getType() == HxSkColorDef::kDefault, true);
  connect(addToTreeColorCb(tree, colorItem, minor.color, false),
          qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this, &Properties::gridMinorColor);
  connectApply(addToTree(tree, minorItem, tr("X divide:"), QStringLiteral("%1").arg(minor.xDivisions)),
               &Properties::gridMinorXDiv);
  connectApply(addToTree(tree, minorItem, tr("Y divide:"), QStringLiteral("%1").arg(minor.yDivisions)),
               &Properties::gridMinorYDiv);

  QTreeWidgetItem* misc = createMiscNode(tree, parent);
  // As with the type, the index is the stored value, here compared and set by gridStyle.
  modeRow(tree, misc, tr("Style:"), {QStringLiteral("kLines"), QStringLiteral("kCrosses")}, grid->getStyle(),
          &Properties::gridStyle);
  connectApply(addToTree(tree, misc, tr("Crosses size:"), QStringLiteral("%1").arg(grid->getCrossSize())),
               &Properties::gridCrossSize);
  numberRow(tree, misc, tr("Min area of cell:"), grid->getMinCellArea(), &Properties::gridMinArea);
}

// The common way to write a grid. Pass false for needsNumbers when the edit takes nothing from the
// button, as with lists, check boxes and colours; such edits leave the button parameter unnamed.
// The edit returns whether it changed the grid.
void HxSkUILumisteObjectProperties::editGrid(const std::function<bool(HxSkGridData&, const HxSkQPushButton*)>& edit,
                                             bool needsNumbers)
{
  editGeometryAs<HxSkGridData>(&HxSkGeometryDataId::openAsGrid, edit, needsNumbers);
}

void HxSkUILumisteObjectProperties::editGridInteger(const std::function<bool(HxSkGridData&, std::int32_t)>& edit)
{
  // The button is checked here as a whole number within 32 bits, which makes the cast below
  // lossless. That is why editGrid is told not to ask for numbers again and its own button is
  // ignored.
  if (HxSkQPushButton* button = acceptedSender(true, kIntMin, kIntMax))
    editGrid([&](HxSkGridData& grid, const HxSkQPushButton*) { return edit(grid, std::int32_t(button->getInt())); },
             false);
}

void HxSkUILumisteObjectProperties::gridOrigin()
{
  editGrid([](HxSkGridData& g, const HxSkQPushButton* b) { return movePoint(g, &GridPlacement::origin, b); });
}

void HxSkUILumisteObjectProperties::gridFirstPoint()
{
  editGrid([](HxSkGridData& g, const HxSkQPushButton* b) { return movePoint(g, &GridPlacement::first, b); });
}

void HxSkUILumisteObjectProperties::gridSecondPoint()
{
  editGrid([](HxSkGridData& g, const HxSkQPushButton* b) { return movePoint(g, &GridPlacement::second, b); });
}

void HxSkUILumisteObjectProperties::gridFirstCount()
{
  editGridInteger([](HxSkGridData& g, std::int32_t n) { return changeIn(g, &GridPlacement::firstCount, n); });
}

void HxSkUILumisteObjectProperties::gridSecondCount()
{
  editGridInteger([](HxSkGridData& g, std::int32_t n) { return changeIn(g, &GridPlacement::secondCount, n); });
}

void HxSkUILumisteObjectProperties::gridType(int index)
{
  // The value comes from the list and not from a number button, hence the false.
  editGrid([index](HxSkGridData& g, const HxSkQPushButton*) { return changeIn(g, &GridPlacement::type, index); },
           false);
}

void HxSkUILumisteObjectProperties::gridMinorGridEnabled(int state)
{
  editGrid(
      [state](HxSkGridData& g, const HxSkQPushButton*) {
        // The colour and the divisions are read along with the flag and written back as they were,
        // since the setter takes the four together. There is no comparison, because the slot runs
        // when the state of the box has changed.
        MinorGrid minor(g);
        minor.enabled = state == Qt::Checked;
        minor.writeTo(g);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::gridMinorColor(const HxSkColorDef& color)
{
  // An equal colour ends in changeIn without a write, and the rest of the minor grid is kept.
  editGrid([&color](HxSkGridData& g, const HxSkQPushButton*) { return changeIn(g, &MinorGrid::color, color); }, false);
}

void HxSkUILumisteObjectProperties::gridMinorXDiv()
{
  editGridInteger([](HxSkGridData& g, std::int32_t n) { return changeIn(g, &MinorGrid::xDivisions, n); });
}

void HxSkUILumisteObjectProperties::gridMinorYDiv()
{
  editGridInteger([](HxSkGridData& g, std::int32_t n) { return changeIn(g, &MinorGrid::yDivisions, n); });
}

void HxSkUILumisteObjectProperties::gridStyle(int index)
{
  editGrid(
      [index](HxSkGridData& g, const HxSkQPushButton*) {
        // The style has its own getter and setter, so no group has to be read and written back
        // around it.
        if (g.getStyle() == index)
          return false;
        g.setStyle(index);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::gridCrossSize()
{
  // The size is likewise set by itself; the lambda sees a number that editGridInteger has already
  // checked against the 32-bit range.
  editGridInteger([](HxSkGridData& g, std::int32_t size) {
    if (g.getCrossSize() == size)
      return false;
    g.setCrossSize(size);
    return true;
  });
}

void HxSkUILumisteObjectProperties::gridMinArea()
{
  // The area may be a fraction, so it is read from the button with getValue and does not pass
  // through editGridInteger.
  editGrid([](HxSkGridData& g, const HxSkQPushButton* b) {
    if (g.getMinCellArea() == b->getValue())
      return false;
    g.setMinCellArea(b->getValue());
    return true;
  });
}
