// What the three schema modules share, run against the one linked into this
// binary (HFN_TEST_SCHEMA_NAMESPACE names its namespace): the access checks of
// the typed accessors, of the select wrappers they hand out and of the access
// by name; SETs written through wrappers; enumeration setters; whole puts of
// plain values into a SET of selects; property writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include HFN_TEST_SCHEMA_CLASS_TABLE
#include HFN_TEST_SCHEMA_ENTITIES
#include "AccessChecks.h"
#include "IfcPropertySupport.h"
#include "LateBoundWalk.h"
#include "PropertyWalk.h"
#include "SchemaModelFixture.h"
#include "UnsetValues.h"
#include "ge/HxGeExtents3d.h"
#include "gi/HxGiDrawable.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxSpfHeader.h"
#include "sdai/HxSpfWriter.h"

namespace {
using namespace HFN_TEST_SCHEMA_NAMESPACE;

using AccessChecks::kNone;
using AccessChecks::kRead;
using AccessChecks::kWrite;
using AccessChecks::Refusal;
using AccessChecks::refusalOf;

// The wrapper class of a wrapper-array getter (a table row's cells are of
// another select type in IFC2X_FINAL).
template <class E, class W>
W wrapperOf(void (E::*)(HxArray<W>&) const);
using Cell = decltype(wrapperOf(&IfcTableRow::getRowCellsWrapperArray));

class SchemaShared : public SchemaModelTest
{
protected:
  // A select of the unit type that refers to the unit.
  static HxDAI::Select unitItem(IfcNamedUnit* unit)
  {
    HxDAI::Select item = IfcUnit::createEmptySelect();
    IfcUnit(item).setIfcNamedUnit(unit);
    return item;
  }

  static HxDAI::Select cellItem(double length)
  {
    HxDAI::Select item = Cell::createEmptySelect();
    Cell(item).setIfcLengthMeasure(length);
    return item;
  }

  static std::vector<HxDAIObjectId> unitIds(const IfcUnitAssignment& assignment)
  {
    HxArray<HxDAI::Select> items;
    assignment.getUnits(items);
    std::vector<HxDAIObjectId> ids;
    for (const HxDAI::Select& item : items)
      ids.push_back(item.getHandle());
    return ids;
  }
};

// Every accessor form, and every write through a wrapper an accessor handed
// out, against the three access modes: a wrapper write is refused exactly as
// a direct setter is.
TEST_F(SchemaShared, AccessorsAndTheirWrappersAnswerTheModelsAccessMode)
{
  HxSmartPtr<IfcDerivedUnit> derived = create<IfcDerivedUnit>();
  HxSmartPtr<IfcPropertySingleValue> property = create<IfcPropertySingleValue>();
  HxSmartPtr<IfcUnitAssignment> assignment = create<IfcUnitAssignment>();
  HxSmartPtr<IfcUnitAssignment> other = create<IfcUnitAssignment>();
  HxSmartPtr<IfcSIUnit> metre = create<IfcSIUnit>();
  HxSmartPtr<IfcTableRow> row = create<IfcTableRow>();
  HxSmartPtr<IfcCircle> circle = create<IfcCircle>();
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  HxSmartPtr<IfcOpeningElement> opening = create<IfcOpeningElement>();
  assignment->units().add(unitItem(metre.get()));
  other->units().add(unitItem(metre.get()));
  row->rowCells().append(cellItem(1.0));
  IfcValue nominal = property->nominalValue();
  HxArray<IfcUnit> units;
  assignment->getUnitsWrapperArray(units);
  HxArray<Cell> cells;
  row->getRowCellsWrapperArray(cells);
  ASSERT_EQ(units.size(), 1u);
  ASSERT_EQ(cells.size(), 1u);

  HxArray<HxDAIObjectId> ids;
  HxArray<HxDAI::Select> selects;
  HxArray<IfcUnit> moreUnits;
  const std::vector<AccessChecks::Call> calls = {
      {"getUnitType", kRead, [&] { derived->getUnitType(); }},
      {"setUnitType", kWrite, [&] { derived->setUnitType(static_cast<IfcDerivedUnitEnum>(1)); }},
      {"getRadius", kRead, [&] { circle->getRadius(); }},
      {"setRadius", kWrite, [&] { circle->setRadius(2.0); }},
      {"getName", kRead, [&] { property->getName(); }},
      {"setName", kWrite, [&] { property->setName("width"); }},
      {"setGlobalId", kWrite, [&] { wall->setGlobalId(HxIfcGUID()); }},
      {"getOwnerHistory", kRead, [&] { wall->getOwnerHistory(); }},
      {"nominalValue", kRead, [&] { property->nominalValue(); }},
      {"units", kWrite, [&] { assignment->units(); }},
      {"getUnits", kRead, [&] { other->getUnits(selects); }},
      {"getUnitsWrapperArray", kRead, [&] { other->getUnitsWrapperArray(moreUnits); }},
      {"getInvVoidsElements", kRead, [&] { opening->getInvVoidsElements(); }},
      {"getInvIsDefinedBy", kNone, [&] { wall->getInvIsDefinedBy(ids); }},
      {"setIfcReal", kWrite, [&] { nominal.setIfcReal(4.5); }},
      {"setIfcNamedUnit", kWrite, [&] { units[0].setIfcNamedUnit(metre.get()); }},
      {"setIfcLengthMeasure", kWrite, [&] { cells[0].setIfcLengthMeasure(2.0); }},
  };
  AccessChecks::expectRefusalsInEveryMode(*model, calls, [&](unsigned int writeRefusal) {
    if (writeRefusal) {
      EXPECT_FALSE(nominal.select().exists()) << "a refused wrapper write leaves the select unset";
      double cell = 0;
      EXPECT_TRUE(cells[0].select().getDouble(cell));
      EXPECT_EQ(cell, 1.0) << "a refused wrapper write leaves the list item";
    }
  });
  double value = 0;
  EXPECT_TRUE(property->nominalValue().select().getDouble(value));
  EXPECT_EQ(value, 4.5);
}

// The late-bound operations by name refuse by mode before any name is looked
// at, and unset by name clears the attribute.
TEST_F(SchemaShared, OperationsByNameRefuseByModeWithTheOperationsName)
{
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  wall->setName("kept");
  const HxRxValue text("other");
  enum Mode
  {
    kNoAccess,
    kReadOnly,
    kReadWrite
  };
  const struct
  {
    const char* what;
    Mode mode;
    std::function<void()> call;
    unsigned code;
    const char* function;
  } cases[] = {
      {"get, inherited attribute", kNoAccess, [&] { wall->getAttr("name"); }, 190, "getAttr"},
      {"get, no such attribute", kNoAccess, [&] { wall->getAttr("nosuchname"); }, 190, "getAttr"},
      {"test", kNoAccess, [&] { wall->testAttr("name"); }, 190, "testAttr"},
      {"unset, no access", kNoAccess, [&] { wall->unsetAttr("name"); }, 180, "unsetAttr"},
      {"put, no access", kNoAccess, [&] { wall->putAttr("name", text); }, 180, "putAttr"},
      {"get, read-only", kReadOnly, [&] { wall->getAttr("name"); }, 0, ""},
      {"test, read-only", kReadOnly, [&] { wall->testAttr("name"); }, 0, ""},
      {"unset, read-only", kReadOnly, [&] { wall->unsetAttr("name"); }, 180, "unsetAttr"},
      {"unset of an inverse, read-only", kReadOnly, [&] { wall->unsetAttr("isdefinedby"); }, 180, "unsetAttr"},
      {"put, read-only", kReadOnly, [&] { wall->putAttr("name", text); }, 180, "putAttr"},
      {"unset of no attribute", kReadWrite, [&] { wall->unsetAttr("nosuchname"); }, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mode == kNoAccess)
      model->close();
    else if (c.mode == kReadOnly)
      model->openReadOnly();
    const long refs = model->numRefs();
    const Refusal refusal = refusalOf(c.call);
    EXPECT_EQ(refusal.code, c.code);
    EXPECT_EQ(refusal.function, c.function);
    EXPECT_EQ(model->numRefs(), refs);
    model->openReadWrite();
    EXPECT_STREQ(wall->getName().c_str(), "kept");
  }
  wall->unsetAttr("name");
  EXPECT_FALSE(wall->testAttr("name"));
  EXPECT_STREQ(wall->getName().c_str(), HxDAI::Consts::HxStringUnset);
}

// Every instantiable class checks a read by name, whatever its supertypes:
// none reads past a model that grants no access.
TEST_F(SchemaShared, EveryInstantiableClassChecksItsReadsByName)
{
  HxSmartPtr<HxDAI::InstanceFactory> factory = moduleObject().getInstanceFactory();
  std::vector<std::pair<const char*, HxSmartPtr<HxDAI::ApplicationInstance>>> instances;
  for (const auto& cls : entityClasses()) {
    if (cls.abstract)
      continue;
    HxSmartPtr<HxDAI::ApplicationInstance> instance = factory->createEntityInstance(cls.lowerName);
    ASSERT_TRUE(instance) << cls.name;
    model->appendEntityInstance(instance);
    instances.emplace_back(cls.name, instance);
  }
  model->close();
  for (const auto& entry : instances) {
    const Refusal refusal = refusalOf([&] { entry.second->getAttr("name"); });
    EXPECT_EQ(refusal.code, 190u) << entry.first;
    EXPECT_EQ(refusal.function, "getAttr") << entry.first;
  }
  model->openReadWrite();
  EXPECT_GT(instances.size(), 300u);
}

// A write through a wrapper over a SET item keeps the set a set: a value that
// another item holds is refused, any other is taken and the items sorted
// again, the wrapper following its item. A wrapper whose item is gone writes
// nothing.
TEST_F(SchemaShared, WritesThroughWrappersKeepASetASet)
{
  HxSmartPtr<IfcSIUnit> first = create<IfcSIUnit>();
  HxSmartPtr<IfcSIUnit> second = create<IfcSIUnit>();
  HxSmartPtr<IfcSIUnit> third = create<IfcSIUnit>();
  HxSmartPtr<IfcUnitAssignment> assignment = create<IfcUnitAssignment>();
  const HxDAIObjectId a(first->id()), b(second->id()), c(third->id());
  assignment->units().add(unitItem(second.get()));
  assignment->units().add(unitItem(third.get()));
  HxArray<IfcUnit> units;
  assignment->getUnitsWrapperArray(units);
  ASSERT_EQ(units.size(), 2u);
  HxArray<HxDAI::Select> before;
  assignment->getUnits(before);

  const Refusal duplicate = refusalOf([&] { units[0].setIfcNamedUnit(third.get()); });
  EXPECT_EQ(duplicate.code, 390u);
  EXPECT_EQ(duplicate.function, "setIfcNamedUnit");
  EXPECT_EQ(unitIds(*assignment), (std::vector<HxDAIObjectId>{b, c})) << "the refused write changed nothing";

  units[1].setIfcNamedUnit(first.get());
  EXPECT_EQ(unitIds(*assignment), (std::vector<HxDAIObjectId>{a, b})) << "sorted again";
  EXPECT_EQ(units[1].select().getHandle(), a) << "the wrapper follows its item";
  units[1].setIfcNamedUnit(third.get());
  EXPECT_EQ(unitIds(*assignment), (std::vector<HxDAIObjectId>{b, c}));
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].getHandle(), b) << "an earlier copy keeps its items";
  EXPECT_EQ(before[1].getHandle(), c);

  assignment->units().clear();
  const Refusal gone = refusalOf([&] { units[0].setIfcNamedUnit(first.get()); });
  EXPECT_EQ(gone.code, 460u);
  EXPECT_EQ(gone.function, "setIfcNamedUnit");
  EXPECT_FALSE(assignment->testAttr("units"));
}

// A LIST item written through its wrapper changes the list only: an array an
// earlier getter filled keeps the items as they were.
TEST_F(SchemaShared, WritesThroughListWrappersLeaveEarlierCopiesAlone)
{
  HxSmartPtr<IfcTableRow> row = create<IfcTableRow>();
  row->rowCells().append(cellItem(1.0));
  row->rowCells().append(cellItem(2.0));
  HxArray<Cell> cells;
  row->getRowCellsWrapperArray(cells);
  HxArray<HxDAI::Select> copy;
  row->getRowCells(copy);
  cells[0].setIfcLengthMeasure(5.0);
  cells[0].setIfcLengthMeasure(6.0);
  HxArray<HxDAI::Select> after;
  row->getRowCells(after);
  double value = 0;
  ASSERT_EQ(after.size(), 2u);
  EXPECT_TRUE(after[0].getDouble(value));
  EXPECT_EQ(value, 6.0);
  EXPECT_TRUE(copy[0].getDouble(value));
  EXPECT_EQ(value, 1.0);
}

// Plain numbers put or inserted by position, or added and put through the list's
// iterator, are bound to the list's select type: none is dropped, each reads back in its
// place, and a member read by position is the member itself.
TEST_F(SchemaShared, PlainValuesGoIntoATypedListBoundToItsType)
{
  using Edit = std::function<void(HxDAI::Aggr&)>;
  const auto ordered = [](HxDAI::Aggr& list) { return list.instance()->orderedLogic(); };
  struct Case
  {
    const char* name;
    Edit edit;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"put by position",
       [&](HxDAI::Aggr& list) {
         ordered(list)->putHxRxValueByIndex(0, HxRxValue(1.5));
         ordered(list)->putHxRxValueByIndex(1, HxRxValue(2.5));
         ordered(list)->putHxRxValueByIndex(0, HxRxValue(0.5));
       },
       {0.5, 2.5}},
      {"inserted by position",
       [&](HxDAI::Aggr& list) {
         ordered(list)->insertHxRxValueByIndex(0, HxRxValue(1.5));
         ordered(list)->insertHxRxValueByIndex(1, HxRxValue(2.5));
         ordered(list)->insertHxRxValueByIndex(0, HxRxValue(3.5));
       },
       {1.5, 3.5, 2.5}},
      {"through the iterator",
       [&](HxDAI::Aggr& list) {
         HxSharedPtr<HxDAI::Iterator> it = list.createIterator();
         it->addAfterCurrentMember(HxRxValue(1.5));
         ASSERT_TRUE(it->next());
         it->addAfterCurrentMember(HxRxValue(3.5));
         ASSERT_TRUE(it->next());
         it->addBeforeCurrentMember(HxRxValue(2.5));
         it->putCurrentMember(HxRxValue(4.5));
         EXPECT_FALSE(it->next()) << "the member put was still the last one";
       },
       {1.5, 2.5, 4.5}},
  };
  const HxDAI::SelectType* cellType = Cell::createEmptySelect().getSchemaType();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxSmartPtr<IfcTableRow> row = create<IfcTableRow>();
    HxDAI::Aggr& list = row->rowCells();
    ASSERT_TRUE(list.createEmpty());
    c.edit(list);
    HxArray<HxDAI::Select> items;
    row->getRowCells(items);
    std::vector<double> values;
    for (const HxDAI::Select& item : items) {
      EXPECT_EQ(item.getSchemaType(), cellType);
      double value = 0;
      EXPECT_TRUE(item.getDouble(value));
      values.push_back(value);
    }
    EXPECT_EQ(values, c.expected);
  }

  HxSmartPtr<IfcTableRow> row = create<IfcTableRow>();
  row->rowCells().append(cellItem(1.0));
  const HxRxValue member = ordered(row->rowCells())->getHxRxValueByIndex(0);
  HxDAI::Select* const* inPlace = rxvalue_cast<HxDAI::Select*>(&member);
  ASSERT_TRUE(inPlace && *inPlace);
  ASSERT_TRUE((*inPlace)->setDouble(7.0));
  HxArray<HxDAI::Select> items;
  row->getRowCells(items);
  double value = 0;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].getDouble(value));
  EXPECT_EQ(value, 7.0);
}

// An item bound to another select type: put by position it is kept, as the STEP reader
// appends what it read; added by position it is refused, and so is a whole array with it.
TEST_F(SchemaShared, ATypedListKeepsAForeignItemPutByPositionAndRefusesItAdded)
{
  HxDAI::Select foreign = IfcUnit::createEmptySelect();
  ASSERT_NE(foreign.getSchemaType(), Cell::createEmptySelect().getSchemaType());
  HxSmartPtr<IfcTableRow> row = create<IfcTableRow>();
  HxDAI::Aggr& list = row->rowCells();
  ASSERT_TRUE(list.createEmpty());
  using Cells = std::remove_reference_t<decltype(row->rowCells())>;
  auto& cells = HxDAI::instanceOf<Cells::ListTypedInstance>(list);
  cells.putByIndex(0, cellItem(1.0));
  cells.putByIndex(1, foreign);
  cells.addByIndex(1, foreign);
  HxArray<HxDAI::Select> items;
  row->getRowCells(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].getSchemaType(), foreign.getSchemaType());

  HxArray<HxDAI::Select> mixed;
  mixed.append(cellItem(2.0));
  mixed.append(foreign);
  cells.setArray(mixed);
  row->getRowCells(items);
  EXPECT_EQ(items.size(), 2u) << "the list keeps its items";
}

TEST_F(SchemaShared, EnumerationSettersRefuseAValueOutsideTheirType)
{
  HxSmartPtr<IfcDerivedUnit> unit = create<IfcDerivedUnit>();
  const auto valid = static_cast<IfcDerivedUnitEnum>(2);
  unit->setUnitType(valid);
  for (int value : {9999, -2}) {
    const Refusal refusal = refusalOf([&] { unit->setUnitType(static_cast<IfcDerivedUnitEnum>(value)); });
    EXPECT_EQ(refusal.code, 440u) << value;
    EXPECT_EQ(refusal.function, "setUnitType");
    EXPECT_EQ(unit->getUnitType(), valid);
  }
}

// A whole put of an array of plain values into a SET of selects: all taken
// through selects of the set's type, or none; an empty array is declined.
TEST_F(SchemaShared, PlainValuesGoIntoASetOfSelectsWholeOrNotAtAll)
{
  HxSmartPtr<IfcSIUnit> first = create<IfcSIUnit>();
  HxSmartPtr<IfcSIUnit> second = create<IfcSIUnit>();
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  const HxDAIObjectId a(first->id()), b(second->id()), notAUnit(wall->id());
  const std::vector<HxDAIObjectId> nil, filled{a};
  const struct
  {
    const char* what;
    std::vector<HxDAIObjectId> before;
    HxRxValue value;
    bool taken;
    std::vector<HxDAIObjectId> after;
  } cases[] = {
      {"no ids into a nil set", nil, HxRxValue(HxArray<HxDAIObjectId>()), false, nil},
      {"no ids into a filled set", filled, HxRxValue(HxArray<HxDAIObjectId>()), false, filled},
      {"no integers", filled, HxRxValue(HxArray<int>()), false, filled},
      {"no reals", filled, HxRxValue(HxArray<double>()), false, filled},
      {"no texts", filled, HxRxValue(HxArray<HxAnsiString>()), false, filled},
      {"two units into a nil set", nil, HxRxValue(HxArray<HxDAIObjectId>{b, a}), true, {a, b}},
      {"the same unit twice", filled, HxRxValue(HxArray<HxDAIObjectId>{b, b}), true, {b}},
      {"a refused second of three", filled, HxRxValue(HxArray<HxDAIObjectId>{b, notAUnit, a}), false, filled},
      {"a single id", filled, HxRxValue(b), false, filled},
      {"integers, which no unit takes", filled, HxRxValue(HxArray<int>{1, 2}), false, filled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HxSmartPtr<IfcUnitAssignment> assignment = create<IfcUnitAssignment>();
    for (const HxDAIObjectId& id : c.before)
      assignment->units().add(unitItem(dynamic_cast<IfcNamedUnit*>(id.instance())));
    EXPECT_EQ(assignment->putAttr("units", c.value), c.taken);
    EXPECT_EQ(assignment->testAttr("units"), !c.after.empty()) << "a nil set stays nil";
    EXPECT_EQ(unitIds(*assignment), c.after);
    HxArray<HxDAI::Select> items;
    assignment->getUnits(items);
    for (const HxDAI::Select& item : items)
      EXPECT_EQ(item.getSchemaType(), IfcUnitTypeProvider::SchemaType());
  }
}

// The reflection properties' typing of an enumeration read: a value it
// cannot make an item of is reported, not passed on as typed.
TEST_F(SchemaShared, AnEnumerationReadIsTypedOrReportedAsInvalid)
{
  const HxDAI::EnumerationType* type = IfcDerivedUnitEnumTypeProvider::SchemaType();
  ASSERT_NE(type, nullptr);
  HxSmartPtr<IfcDerivedUnit> unit = create<IfcDerivedUnit>();
  unit->setUnitType(static_cast<IfcDerivedUnitEnum>(1));
  HxRxValue read = unit->getAttr("unittype");
  EXPECT_EQ(HxIfcSchema::typeEnumeration(type, read), kOk);
  const HxDAI::Enum* item = rxvalue_cast<HxDAI::Enum>(&read);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getIntValue(), 1);

  for (HxRxValue value : {HxRxValue(), HxRxValue(2.5)}) {
    EXPECT_EQ(HxIfcSchema::typeEnumeration(type, value), kInvalidInput);
    EXPECT_FALSE(rxvalue_cast<HxDAI::Enum>(&value));
  }
}

// Every entity and construction unit holds its own copies of the unset
// constants, each already built when the module's first test runs: REALs bit
// for bit, the null instance id, the three LOGICAL texts and the 0xFF text.
TEST(SchemaSharedUnits, EveryUnitHoldsItsOwnUnsetConstantsFromTheStart)
{
  ASSERT_FALSE(units().empty());
  const HxIfcSchema::UnitConstants* previous = nullptr;
  for (const UnitInfo& unit : units()) {
    SCOPED_TRACE(unit.name);
    const HxIfcSchema::UnitConstants& c = *unit.constants;
    EXPECT_NE(&c, previous) << "a unit shares another's copy";
    previous = &c;
    EXPECT_TRUE(isUnset(c.nan));
    std::uint32_t floatBits;
    std::memcpy(&floatBits, &c.nanf, sizeof floatBits);
    EXPECT_EQ(floatBits, 0x7ff00001u);
    EXPECT_TRUE(c.handleUnset.isNull());
    EXPECT_STREQ(c.stringF.c_str(), "F");
    EXPECT_STREQ(c.stringT.c_str(), "T");
    EXPECT_STREQ(c.stringU.c_str(), "U");
    EXPECT_TRUE(isUnset(c.ansiStringUnset));
  }
}

// An instance made while the schema was not bound yet binds its enumeration
// member on the first set once the schema is there.
TEST(SchemaSharedBinding, AnEnumerationMadeBeforeBindingIsBoundWhenSet)
{
  moduleObject().initApp();
  ASSERT_EQ(IfcDerivedUnitEnumTypeProvider::SchemaType(), nullptr) << "the schema is bound already";
  HxSmartPtr<HxDAI::ApplicationInstance> made =
      moduleObject().getInstanceFactory()->createEntityInstance("ifcderivedunit");
  auto* unit = dynamic_cast<IfcDerivedUnit*>(made.get());
  ASSERT_TRUE(unit);
  ASSERT_TRUE(moduleObject().getSchemaDef());

  unit->setUnitType(static_cast<IfcDerivedUnitEnum>(3));
  EXPECT_EQ(unit->getUnitType(), static_cast<IfcDerivedUnitEnum>(3));
  EXPECT_TRUE(unit->testAttr("unittype"));
  const HxRxValue read = unit->getAttr("unittype");
  HxDAI::Enum* const* item = rxvalue_cast<HxDAI::Enum*>(&read);
  ASSERT_TRUE(item);
  EXPECT_EQ((*item)->getSchemaType(), IfcDerivedUnitEnumTypeProvider::SchemaType());
  made = nullptr;
  moduleObject().uninitApp();
}

using SchemaSharedProperties = PropertyWalk::PropertiesTest;

TEST_F(SchemaSharedProperties, WritesOfEveryWritableKindAreSavedInTheirRecords)
{
  HxSmartPtr<IfcOwnerHistory> history = create<IfcOwnerHistory>();
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  HxSmartPtr<IfcCircle> circle = create<IfcCircle>();
  HxSmartPtr<IfcHalfSpaceSolid> halfSpace = create<IfcHalfSpaceSolid>();
  HxSmartPtr<IfcCompositeCurve> curve = create<IfcCompositeCurve>();
  HxSmartPtr<IfcActorRole> role = create<IfcActorRole>();
  const struct
  {
    const char* what;
    HxRxObject* object;
    const wchar_t* name;
    HxRxValue value;
    int field;
    std::string saved;
  } cases[] = {
      {"GUID", wall.get(), L"GlobalId", HxRxValue(HxIfcGUID("2O2Fr$t4X7Zf8NOew3FLOH")), 0, "'2O2Fr$t4X7Zf8NOew3FLOH'"},
      {"reference", wall.get(), L"OwnerHistory", HxRxValue(HxDAIObjectId(history->id())), 1,
       "#" + std::to_string(HxDAIObjectId(history->id()).handle())},
      {"wide text", wall.get(), L"Name", HxRxValue(HxString(L"Mauer \u00e4")), 2, "'Mauer \\X2\\00E4\\X0\\'"},
      {"real", circle.get(), L"Radius", HxRxValue(2.5), 1, "2.5"},
      {"integer", history.get(), L"CreationDate", HxRxValue(1500000000), 7, "1500000000"},
      {"boolean", halfSpace.get(), L"AgreementFlag", HxRxValue(HxDAI::kBooleanTrue), 1, ".T."},
      {"logical", curve.get(), L"SelfIntersect", HxRxValue(HxDAI::kLogicalUnknown), 1, ".U."},
      {"narrow text outside IfcRoot", role.get(), L"UserDefinedRole", HxRxValue(HxAnsiString("surveyor")), 1,
       "'surveyor'"},
      {"wide text outside IfcRoot", role.get(), L"Description", HxRxValue(HxString(L"lead")), 2, "'lead'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HxRxMemberPtr member = hxrxFindMember(c.object->isA(), HxString(c.name));
    ASSERT_TRUE(member);
    const auto& prop = dynamic_cast<const HxRxProperty&>(*member);
    EXPECT_EQ(prop.setValue(c.object, c.value), kOk);
    const auto records = LateBoundWalk::recordFields(HxDAI::HxSpfWriter().write(*model, HxDAI::HxSpfHeader()));
    const auto* entity = dynamic_cast<HxIfc::HxIfcEntity*>(c.object);
    const auto& fields = records.at(HxDAIObjectId(entity->id()).handle());
    EXPECT_EQ(fields.at(c.field), c.saved);
  }
  model->openReadOnly();
  const auto& radius = dynamic_cast<const HxRxProperty&>(*hxrxFindMember(IfcCircle::desc(), HxString(L"Radius")));
  EXPECT_EQ(refusalOf([&] { radius.setValue(circle.get(), HxRxValue(3.0)); }).code, 180u);
  EXPECT_EQ(circle->getRadius(), 2.5);
}
// A world draw that fails the test when anything asks it for geometry or traits.
class NoDrawingExpected : public HxGiWorldDraw
{
public:
  HxGiGeometry& geometry() override { throw std::logic_error("an entity asked for geometry"); }
  HxGiSubEntityTraits& subEntityTraits() override { throw std::logic_error("an entity asked for traits"); }
};

// An entity is a drawable of the graphics system: it keeps the cache node the graphics
// system hands it, draws nothing of its own and answers the drawable defaults.
TEST_F(SchemaShared, AnEntityIsADrawableThatKeepsItsCacheNodeAndDrawsNothing)
{
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  HxSmartPtr<IfcCircle> circle = create<IfcCircle>();
  const std::pair<const char*, const HxIfc::HxIfcEntity*> entities[] = {{"IfcWall", wall.get()},
                                                                        {"IfcCircle", circle.get()}};
  for (const auto& [name, entity] : entities) {
    SCOPED_TRACE(name);
    const HxGiDrawable& drawable = *entity;
    EXPECT_EQ(drawable.drawableType(), 0u);
    EXPECT_EQ(drawable.gsNode(), nullptr);
    EXPECT_EQ(drawable.subSetAttributes(nullptr), 0u);
    EXPECT_EQ(drawable.subViewportDrawLogicalFlags(nullptr), 0u);
    EXPECT_EQ(drawable.subRegenSupportFlags(), 0u);
    drawable.subViewportDraw(nullptr);
    NoDrawingExpected worldDraw;
    EXPECT_NO_THROW(drawable.worldDraw(&worldDraw));
    HxGeExtents3d extents(HxGePoint3d(1, 2, 3), HxGePoint3d(4, 5, 6));
    EXPECT_EQ(drawable.getGeomExtents(extents), kNotImplementedYet);
    EXPECT_EQ(extents.minPoint(), HxGePoint3d(1, 2, 3)) << "unknown extents leave the caller's as they were";
    EXPECT_TRUE(entity->isPersistent());
  }
  int wallNode = 0, circleNode = 0;
  HxGiDrawable& wallDrawable = *wall;
  wallDrawable.setGsNode(reinterpret_cast<HxGsCache*>(&wallNode));
  static_cast<HxGiDrawable&>(*circle).setGsNode(reinterpret_cast<HxGsCache*>(&circleNode));
  EXPECT_EQ(wallDrawable.gsNode(), reinterpret_cast<HxGsCache*>(&wallNode));
  EXPECT_EQ(static_cast<const HxGiDrawable&>(*circle).gsNode(), reinterpret_cast<HxGsCache*>(&circleNode));
  wallDrawable.setGsNode(nullptr);
  EXPECT_EQ(wallDrawable.gsNode(), nullptr) << "the graphics system takes its node back";
  EXPECT_EQ(static_cast<const HxGiDrawable&>(*circle).gsNode(), reinterpret_cast<HxGsCache*>(&circleNode));
  // The kit object and the drawable are one instance: its class is still the entity's.
  EXPECT_EQ(wall->isA(), IfcWall::desc());
}

} // namespace
