// Late-bound access of IfcSchema4x1 instances by attribute name and by
// attribute code: every explicit attribute of every sample instance read,
// tested and put back; the model access checks; the test rules; the put
// routes and the all-or-nothing aggregate puts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ifc4x1ClassTable.h"
#include "Ifc4x1Entities.h"
#include "LateBoundWalk.h"
#include "SchemaModelFixture.h"
#include "Ifc4x1Samples.h"
#include "sdai/HxDAIDaiException.h"
#include "sdai/HxDAIInstanceFactory.h"

// A handle to a list of lists under a type of its own, which the kit turns
// into the list's pointer: a value the put takes only through the kit's
// conversions.
struct RowsHandle
{
  // Borrowed, not owned: the list belongs to an entity instance, which has to outlive the handle
  // and each value made from it.
  HxDAI::List2d<HxDAI::List<int>>* rows;
};
HX_DECLARE_VALUE_TYPE(, RowsHandle);

namespace {
// Describes RowsHandle to the kit. Its one conversion, to a pointer to a list of lists of int, is
// the only way a put of such a value can reach the rows.
class RowsHandleType : public HxRxTypedValueType<RowsHandle>
{
public:
  RowsHandleType() : HxRxTypedValueType<RowsHandle>(L"RowsHandle") {}
  bool convertTo(const HxRxValueType& targetType, const HxRxValue& source, HxRxValue& destination) const override
  {
    // Descriptors are compared by address, which works because each type has a single descriptor
    // object. Any other target type is refused and the destination stays as it was.
    if (&targetType != &HxRxValueType::Desc<HxDAI::List2d<HxDAI::List<int>>*>::value())
      return false;
    // Only the pointer is copied here, so the destination refers to the same list as the handle.
    // Copying the rows is left to the put.
    destination = HxRxValue(static_cast<const RowsHandle*>(source.valuePtr())->rows);
    return true;
  }
};
} // namespace

const HxRxValueType& HxRxValueType::Desc<RowsHandle>::value()
{
  // Made on first use and kept until the process ends, so the reference handed out stays valid and
  // its address can stand for the type.
  static const RowsHandleType s_type;
  return s_type;
}

namespace {
using namespace HxIfc4x1;

class Ifc4x1LateBound : public SchemaModelTest
{
protected:
  // Returns a function instead of an instance, so that a table can name a class and each run of a
  // case still gets a new, untouched instance. The function captures the fixture and must not
  // outlive it.
  template <class T>
  std::function<HxSmartPtr<HxIfc::HxIfcEntity>()> maker()
  {
    // The typed pointer is a temporary that lives to the end of this expression, so the base
    // pointer takes its own reference before the first one is dropped.
    return [this] { return HxSmartPtr<HxIfc::HxIfcEntity>(create<T>().get()); };
  }
};

// The rows of a list of lists, for comparing.
HxArray<HxArray<int>> rowsOf(const HxDAI::List2d<HxDAI::List<int>>& list)
{
  // Each row is copied out, so the result keeps its numbers when the list is changed later. Row
  // order and item order are kept, which lets a plain comparison with nested arrays work.
  HxArray<HxArray<int>> rows;
  for (std::uint32_t i = 0; i < list.rowCount(); ++i)
    rows.append(list.row(static_cast<std::int32_t>(i)).items());
  return rows;
}

// Runs once for each sample name. The parameter is a bare file name that the test joins to the
// samples directory, not a path.
class Ifc4x1LateBoundSamples : public Ifc4x1LateBound, public testing::WithParamInterface<std::string>
{};

TEST_P(Ifc4x1LateBoundSamples, EveryAttributeReadsTestsAndPutsBackAsTheTypedAccessorsHoldIt)
{
  LateBoundWalk::checkSample(entityClasses(), *model, *moduleObject().getInstanceFactory(),
                             std::string(HFN_SAMPLES_DIR) + "/ifc/" + GetParam());
}

TEST_F(Ifc4x1LateBound, AccessChecksRefuseByModeWithTheOperationsName)
{
  // The instances are made and named before the first change of mode, because the cases run with
  // the model closed or read-only.
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  wall->setName("kept");
  // IfcProject finds "name" only further up its chain, so this instance shows that the refusal
  // also comes when the lookup starts at a class without attributes of its own.
  HxSmartPtr<IfcProject> project = create<IfcProject>();
  // An instance with no explicit attribute: a put or unset by code finds nothing to change, and so
  // raises no access error even in a read-only model.
  HxSmartPtr<IfcVertex> vertex = create<IfcVertex>();
  const HxRxValue text("other");
  // The state the model is put into just before the call: closed for kNone, open for reading only
  // for kReadOnly.
  enum Mode
  {
    kNone,
    kReadOnly
  };
  // Reading by name from a closed model gives 190, while writing gives 180 in a closed and in a
  // read-only model alike. Reading by code is not checked at all, hence 0 with the model closed.
  // On the wall the mode is checked before the attribute is matched: unsetting code 3, which
  // belongs to no attribute, still gives 180.
  const struct
  {
    const char* what;
    Mode mode;
    std::function<void()> call;
    unsigned code; // 0: no exception
    // Compared only when an exception is expected. It must name the operation that was called,
    // whichever class in the chain raised the error.
    const char* function;
  } cases[] = {
      {"get by name", kNone, [&] { wall->getAttr("name"); }, 190, "getAttr"},
      {"get of no attribute", kNone, [&] { wall->getAttr("nosuchname"); }, 190, "getAttr"},
      {"get without own attributes", kNone, [&] { project->getAttr("name"); }, 190, "getAttr"},
      {"test by name", kNone, [&] { wall->testAttr("name"); }, 190, "testAttr"},
      {"test by name read-only", kReadOnly, [&] { wall->testAttr("name"); }, 0, ""},
      {"get by name read-only", kReadOnly, [&] { wall->getAttr("name"); }, 0, ""},
      {"unset by name", kReadOnly, [&] { wall->unsetAttr("name"); }, 180, "unsetAttr"},
      {"unset of an inverse", kReadOnly, [&] { wall->unsetAttr("isdecomposedby"); }, 180, "unsetAttr"},
      {"put by name", kReadOnly, [&] { wall->putAttr("name", text); }, 180, "putAttr"},
      {"put by name, no access", kNone, [&] { wall->putAttr("name", text); }, 180, "putAttr"},
      {"unset by code", kReadOnly, [&] { wall->unsetAttr(HxIfc::kAttrName); }, 180, "unsetAttr"},
      {"unset of a foreign code", kReadOnly, [&] { wall->unsetAttr(HxIfc::HxIfcAttribute(3)); }, 180, "unsetAttr"},
      {"put by code", kReadOnly, [&] { wall->putAttr(HxIfc::kAttrName, text); }, 180, "putAttr"},
      {"get by code", kNone, [&] { wall->getAttr(HxIfc::kAttrName); }, 0, ""},
      {"test by code", kNone, [&] { wall->testAttr(HxIfc::kAttrName); }, 0, ""},
      {"put by code, nothing explicit", kReadOnly, [&] { EXPECT_FALSE(vertex->putAttr(HxIfc::kAttrName, text)); }, 0,
       ""},
      {"unset by code, nothing explicit", kReadOnly, [&] { vertex->unsetAttr(HxIfc::kAttrName); }, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both calls start from a model open for read and write, because each pass reopens it at its
    // end.
    if (c.mode == kNone)
      model->close();
    else
      model->openReadOnly();
    // Counted after the change of mode and before the call, so that a check which takes a
    // reference to the model and then throws without giving it back shows up as a difference.
    const long refs = model->numRefs();
    if (c.code) {
      try {
        c.call();
        // Reached only if the call returned normally. An exception of another type is not caught
        // below and fails the test through the framework.
        ADD_FAILURE() << "no exception";
      } catch (const HxDAI::DaiException& e) {
        EXPECT_EQ(e.code(), c.code);
        EXPECT_STREQ(e.function(), c.function);
      }
    } else {
      EXPECT_NO_THROW(c.call());
    }
    EXPECT_EQ(model->numRefs(), refs);
    // Restores the mode the next case starts from. The name read afterwards shows that none of the
    // refused puts of "other" or refused unsets changed the wall.
    model->openReadWrite();
    EXPECT_STREQ(wall->getName().c_str(), "kept");
  }
}

// A null name is no attribute's name: it passes every level of the chain
// unmatched, to the end of a root chain, the IFC core's base or the SDAI
// instance base, and every operation by name answers as for an unknown name.
TEST_F(Ifc4x1LateBound, ANullNameMatchesNoAttribute)
{
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  wall->setName("kept");
  HxSmartPtr<IfcColourRgb> colour = create<IfcColourRgb>();
  colour->setRed(0.5);
  HxSmartPtr<IfcVertex> vertex = create<IfcVertex>();
  const struct
  {
    const char* what;
    HxIfc::HxIfcEntity* instance;
    // An attribute that was given a value beforehand and must still hold it after the unset by
    // null name. It is null where the instance has no such attribute to watch.
    const char* kept;
  } cases[] = {
      {"a chain that ends at a root", wall.get(), "name"},
      {"a chain that ends in the IFC core", colour.get(), "red"},
      {"a chain of inverse-only members", vertex.get(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cast fixes the overload that takes a name.
    EXPECT_TRUE(c.instance->getAttr(static_cast<const char*>(nullptr)).isEmpty());
    EXPECT_FALSE(c.instance->testAttr(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(c.instance->putAttr(static_cast<const char*>(nullptr), HxRxValue("other")));
    // Returns nothing, so its effect can only be judged by the attribute checked next.
    c.instance->unsetAttr(static_cast<const char*>(nullptr));
    if (c.kept) {
      EXPECT_TRUE(c.instance->testAttr(c.kept)) << "nothing was unset";
    }
  }
  EXPECT_EQ(wall->getName(), HxAnsiString("kept"));
}

TEST_F(Ifc4x1LateBound, TestRulesTellSetFromUnsetByNameAndByCode)
{
  HxSmartPtr<IfcOwnerHistory> history = create<IfcOwnerHistory>();
  // Two ids that are both non-null, one of a living instance and one of an instance erased below.
  // They show that the test of a reference looks at the target's state and not only for a null id.
  const HxDAIObjectId historyId(history->id());
  HxSmartPtr<IfcOwnerHistory> erased = create<IfcOwnerHistory>();
  const HxDAIObjectId erasedId(erased->id());
  // Asserted because the erased reference case would otherwise run on a living instance and prove
  // nothing.
  ASSERT_TRUE(model->eraseEntityInstance(erasedId));
  using Setup = std::function<HxSmartPtr<HxIfc::HxIfcEntity>()>;
  // Wraps a setter so that each case builds its own wall when it runs. The setter is captured by
  // value in the returned function, since the parameter is gone by then.
  auto wallWith = [&](std::function<void(IfcWall&)> set) -> Setup {
    return [this, set] {
      HxSmartPtr<IfcWall> wall = create<IfcWall>();
      set(*wall);
      return HxSmartPtr<HxIfc::HxIfcEntity>(wall.get());
    };
  };
  // Used for the reals: 0.0 and infinity count as values, a NaN does not.
  auto circleOf = [this](double radius) -> Setup {
    return [this, radius] {
      HxSmartPtr<IfcCircle> circle = create<IfcCircle>();
      circle->setRadius(radius);
      return HxSmartPtr<HxIfc::HxIfcEntity>(circle.get());
    };
  };
  auto contextOf = [this](int dimension) -> Setup {
    return [this, dimension] {
      HxSmartPtr<IfcGeometricRepresentationContext> context = create<IfcGeometricRepresentationContext>();
      context->setCoordinateSpaceDimension(dimension);
      return HxSmartPtr<HxIfc::HxIfcEntity>(context.get());
    };
  };
  auto boundOf = [this](HxDAI::Boolean orientation) -> Setup {
    return [this, orientation] {
      HxSmartPtr<IfcFaceBound> bound = create<IfcFaceBound>();
      bound->setOrientation(orientation);
      return HxSmartPtr<HxIfc::HxIfcEntity>(bound.get());
    };
  };
  // Keeps unset and unknown apart: unknown is a value of a logical, so testAttr answers true for
  // it. The curve also serves as the owner of a knots aggregate that nobody has filled.
  auto curveOf = [this](HxDAI::Logical closed) -> Setup {
    return [this, closed] {
      HxSmartPtr<IfcBSplineCurveWithKnots> curve = create<IfcBSplineCurveWithKnots>();
      curve->setClosedCurve(closed);
      return HxSmartPtr<HxIfc::HxIfcEntity>(curve.get());
    };
  };
  // A NaN made with a tag of its own. Its bits need not equal those of other NaNs, and testAttr
  // must still answer false for it.
  const double otherNan = std::nan("7");
  // Each kind has its own mark for unset, and values next to the mark count as set. A string of
  // the single byte 0xff is unset, but two such bytes or an empty string are values. The integer
  // 0x7fffffff is unset, but -1 is a value.
  const struct
  {
    const char* what;
    Setup setup;
    const char* name;
    HxIfc::HxIfcAttribute code;
    bool set;
  } cases[] = {
      {"empty string", wallWith([](IfcWall& w) { w.setName(""); }), "name", HxIfc::kAttrName, true},
      {"unset string", wallWith([](IfcWall& w) { w.setName("\xff"); }), "name", HxIfc::kAttrName, false},
      {"two unset bytes", wallWith([](IfcWall& w) { w.setName("\xff\xff"); }), "name", HxIfc::kAttrName, true},
      {"one character", wallWith([](IfcWall& w) { w.setName("a"); }), "name", HxIfc::kAttrName, true},
      {"unset GUID", wallWith([](IfcWall& w) { w.setGlobalId(HxIfcGUID("\xff")); }), "globalid", HxIfc::kAttrGlobalId,
       false},
      {"empty GUID", wallWith([](IfcWall& w) { w.setGlobalId(HxIfcGUID("")); }), "globalid", HxIfc::kAttrGlobalId,
       true},
      {"null reference", wallWith([](IfcWall& w) { w.setOwnerHistory(HxDAIObjectId()); }), "ownerhistory",
       HxIfc::kAttrOwnerHistory, false},
      {"erased reference", wallWith([&](IfcWall& w) { w.setOwnerHistory(erasedId); }), "ownerhistory",
       HxIfc::kAttrOwnerHistory, false},
      {"live reference", wallWith([&](IfcWall& w) { w.setOwnerHistory(historyId); }), "ownerhistory",
       HxIfc::kAttrOwnerHistory, true},
      {"unset enumeration", wallWith([](IfcWall&) {}), "predefinedtype", HxIfc::kAttrPredefinedType, false},
      {"enumeration", wallWith([](IfcWall& w) { w.setPredefinedType(kIfcWallTypeEnum_SHEAR); }), "predefinedtype",
       HxIfc::kAttrPredefinedType, true},
      {"other NaN", circleOf(otherNan), "radius", HxIfc::kAttrRadius, false},
      {"infinity", circleOf(std::numeric_limits<double>::infinity()), "radius", HxIfc::kAttrRadius, true},
      {"zero", circleOf(0.0), "radius", HxIfc::kAttrRadius, true},
      {"unset integer", contextOf(0x7fffffff), "coordinatespacedimension", HxIfc::kAttrCoordinateSpaceDimension, false},
      {"negative integer", contextOf(-1), "coordinatespacedimension", HxIfc::kAttrCoordinateSpaceDimension, true},
      {"unset boolean", boundOf(HxDAI::kBooleanUnset), "orientation", HxIfc::kAttrOrientation, false},
      {"false", boundOf(HxDAI::kBooleanFalse), "orientation", HxIfc::kAttrOrientation, true},
      {"unset logical", curveOf(HxDAI::kLogicalUnset), "closedcurve", HxIfc::kAttrClosedCurve, false},
      {"unknown", curveOf(HxDAI::kLogicalUnknown), "closedcurve", HxIfc::kAttrClosedCurve, true},
      {"unset aggregate", curveOf(HxDAI::kLogicalTrue), "knots", HxIfc::kAttrKnots, false},
      {"unset select", circleOf(1.0), "position", HxIfc::kAttrPosition, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built here and not in the table, so a case cannot see what an earlier one left behind.
    HxSmartPtr<HxIfc::HxIfcEntity> instance = c.setup();
    EXPECT_EQ(instance->testAttr(c.name), c.set);
    EXPECT_EQ(instance->testAttr(c.code), c.set);
    // Also run for the cases that were unset from the start, so unsetting twice has to be
    // harmless. Unsetting by name and testing by code shows that both routes reach the same
    // member.
    instance->unsetAttr(c.name);
    EXPECT_FALSE(instance->testAttr(c.code)) << "after the unset by name";
  }
  HxSmartPtr<IfcCartesianPoint> point = create<IfcCartesianPoint>();
  // Gives the point an aggregate with no items, which differs from having no aggregate: the first
  // tests as set, the second as unset. The unset that follows goes by code and the test by name,
  // the reverse of the loop above.
  point->coordinates().createEmpty();
  EXPECT_TRUE(point->testAttr("coordinates")) << "an empty aggregate holds a value";
  point->unsetAttr(HxIfc::kAttrCoordinates);
  EXPECT_FALSE(point->testAttr("coordinates"));
}

TEST_F(Ifc4x1LateBound, PutsTakeEachKindByItsRouteByNameAndByCode)
{
  HxSmartPtr<IfcSIUnit> unit = create<IfcSIUnit>();
  // Taken once and shared by all cases, since a reference put only needs the id of a living
  // instance.
  const HxDAIObjectId unitId(unit->id());
  HxSmartPtr<IfcDimensionalExponents> exponents = create<IfcDimensionalExponents>();
  const HxDAIObjectId exponentsId(exponents->id());
  HxSmartPtr<IfcCartesianPoint> source = create<IfcCartesianPoint>();
  // Two reals, so the case that puts this aggregate into another point expects 2 items there.
  source->coordinates().setArray(HxArray<double>{4.0, 5.0});
  using Instance = HxSmartPtr<HxIfc::HxIfcEntity>;
  // Gives the nested braces in the table a definite type, an array of arrays of int, before they
  // are turned into a value.
  auto rows = [](std::initializer_list<HxArray<int>> list) { return HxArray<HxArray<int>>(list); };
  // A value holds one exact pointer type, so each aggregate type used in the table is tried in
  // turn. A new case with another aggregate type needs a branch here, or its count comes back as
  // 99.
  auto itemCount = [](const HxRxValue& value) -> std::uint32_t {
    HxDAI::Aggr* aggregate = nullptr;
    if (const auto* list = rxvalue_cast<HxDAI::List<double>*>(&value))
      aggregate = *list;
    else if (const auto* set = rxvalue_cast<HxDAI::Set<HxDAIObjectId>*>(&value))
      aggregate = *set;
    else if (const auto* nested = rxvalue_cast<HxDAI::List2d<HxDAI::List<int>>*>(&value))
      aggregate = *nested;
    else if (const auto* doubles = rxvalue_cast<HxDAI::List2d<HxDAI::List<double>>*>(&value))
      aggregate = *doubles;
    else if (const auto* units = rxvalue_cast<HxDAI::Set<HxDAI::Select>*>(&value))
      aggregate = *units;
    // Nil is asked first so that an unset aggregate gives 99 while an empty one gives 0. The cases
    // with no rows and with no variant values depend on that difference.
    return aggregate && !aggregate->isNil() ? aggregate->getMemberCount() : 99;
  };
  // The counts show what the put did with the items. Two equal ids put into a set leave 1, the
  // real 1.0 and the integer 2 both become items of a list of reals and give 2, and a single real
  // is no aggregate and is refused.
  const struct
  {
    const char* what;
    std::function<Instance()> make;
    const char* name;
    HxIfc::HxIfcAttribute code;
    HxRxValue value;
    bool taken;
    std::uint32_t items; // 0 and up: the aggregate's items after the put
  } cases[] = {
      {"no rows", maker<IfcCartesianPointList3D>(), "coordlist", HxIfc::kAttrCoordList, HxArray<HxArray<double>>(),
       true, 0},
      {"three rows", maker<IfcTriangulatedFaceSet>(), "coordindex", HxIfc::kAttrCoordIndex,
       rows({{1, 2, 3}, {2, 3, 4}, {3, 4, 1}}), true, 3},
      {"rows of another item type", maker<IfcTriangulatedFaceSet>(), "coordindex", HxIfc::kAttrCoordIndex,
       HxArray<HxArray<double>>{{1.0}}, false, 99},
      {"array of items", maker<IfcCartesianPoint>(), "coordinates", HxIfc::kAttrCoordinates, HxArray<double>{1.0, 2.0},
       true, 2},
      {"no variant values", maker<IfcCartesianPoint>(), "coordinates", HxIfc::kAttrCoordinates, HxArray<HxRxValue>(),
       true, 0},
      {"variant values", maker<IfcCartesianPoint>(), "coordinates", HxIfc::kAttrCoordinates,
       HxArray<HxRxValue>{HxRxValue(1.0), HxRxValue(2)}, true, 2},
      {"a single real", maker<IfcCartesianPoint>(), "coordinates", HxIfc::kAttrCoordinates, HxRxValue(1.0), false, 99},
      {"another aggregate", maker<IfcCartesianPoint>(), "coordinates", HxIfc::kAttrCoordinates,
       HxRxValue(&source->coordinates()), true, 2},
      {"a repeated reference", maker<IfcRelAggregates>(), "relatedobjects", HxIfc::kAttrRelatedObjects,
       HxArray<HxDAIObjectId>{unitId, unitId}, true, 1},
      {"references into selects", maker<IfcUnitAssignment>(), "units", HxIfc::kAttrUnits,
       HxArray<HxDAIObjectId>{unitId}, true, 1},
      {"a redeclared attribute", maker<IfcSIUnit>(), "dimensions", HxIfc::kAttrDimensions, HxRxValue(exponentsId), true,
       99},
      {"through a supertype", maker<IfcGroup>(), "objecttype", HxIfc::kAttrObjectType, HxRxValue("grouped"), true, 99},
      {"a GUID", maker<IfcWall>(), "globalid", HxIfc::kAttrGlobalId, HxRxValue(HxIfcGUID("2O2Fr$t4X7Zf8NOew3FLOH")),
       true, 99},
      {"a boolean", maker<IfcFaceBound>(), "orientation", HxIfc::kAttrOrientation, HxRxValue(HxDAI::kBooleanTrue), true,
       99},
      {"a select from an id", maker<IfcLocalPlacement>(), "relativeplacement", HxIfc::kAttrRelativePlacement,
       HxRxValue(HxDAIObjectId(create<IfcAxis2Placement3D>()->id())), true, 99},
      {"an enumeration by its text", maker<IfcWall>(), "predefinedtype", HxIfc::kAttrPredefinedType,
       HxRxValue(HxAnsiString("SHEAR")), true, 99},
      {"an enumeration it lacks", maker<IfcWall>(), "predefinedtype", HxIfc::kAttrPredefinedType,
       HxRxValue(HxAnsiString("ROUND")), false, 99},
  };
  for (const auto& c : cases) {
    for (bool byName : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (byName ? " by name" : " by code"));
      // A new instance for each route, so that the run by code cannot pass on what the run by name
      // has stored.
      Instance instance = c.make();
      const bool taken = byName ? instance->putAttr(c.name, c.value) : instance->putAttr(c.code, c.value);
      EXPECT_EQ(taken, c.taken);
      // The instance is new, so after a refused put the attribute must still be unset, and after a
      // taken one it must hold a value.
      EXPECT_EQ(instance->testAttr(c.code), c.taken);
      // 99 stands for no count to compare: the attribute is not an aggregate, or the put was
      // refused.
      if (c.items != 99) {
        EXPECT_EQ(itemCount(instance->getAttr(c.name)), c.items);
      }
    }
  }
  // The code of a redeclared attribute reads empty; its name reads the
  // derived value; test and put reach the supertype's member.
  ASSERT_TRUE(unit->putAttr(HxIfc::kAttrDimensions, HxRxValue(exponentsId)));
  EXPECT_TRUE(unit->getAttr(HxIfc::kAttrDimensions).isEmpty());
  EXPECT_TRUE(unit->testAttr("dimensions"));
  // Names in another case, and codes of no attribute, reach the ends of the chain.
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  // Names match in lower case only. The wall refuses "PredefinedType" without an exception, and
  // the next line shows that nothing was stored under "predefinedtype".
  EXPECT_FALSE(wall->putAttr("PredefinedType", HxRxValue(HxAnsiString("SHEAR"))));
  EXPECT_FALSE(wall->testAttr("predefinedtype"));
  EXPECT_FALSE(wall->putAttr(HxIfc::HxIfcAttribute(3), HxRxValue(1.0)));
  EXPECT_TRUE(wall->getAttr(HxIfc::HxIfcAttribute(-1)).isEmpty());
  // An inverse attribute answers false to a test by code, although a get by the same code hands
  // out its set.
  EXPECT_FALSE(wall->testAttr(HxIfc::kAttrIsDecomposedBy));
  const HxRxValue inverse = wall->getAttr(HxIfc::kAttrIsDecomposedBy);
  EXPECT_TRUE(rxvalue_cast<HxDAI::Set<HxDAIObjectId>*>(&inverse));
}

TEST_F(Ifc4x1LateBound, InverseAttributesReadByCodeFromTheHolderMadeOnFirstUse)
{
  HxSmartPtr<IfcBuilding> building = create<IfcBuilding>();
  // Has to hold before the first read. Otherwise finding storage afterwards would not show that
  // the read made it.
  ASSERT_FALSE(building->dynamicAttributes().hasStorage());
  const HxRxValue first = building->getAttr(HxIfc::kAttrIsDecomposedBy);
  // Points into the value above, so that value has to stay alive as long as this pointer is used.
  const auto* set = rxvalue_cast<HxDAI::Set<HxDAIObjectId>*>(&first);
  ASSERT_TRUE(set && *set);
  EXPECT_TRUE(building->dynamicAttributes().hasStorage());
  const HxRxValue second = building->getAttr(HxIfc::kAttrIsDecomposedBy);
  // Compares the addresses of the two sets: the second read must return the set made by the first,
  // not a new one.
  EXPECT_EQ(*rxvalue_cast<HxDAI::Set<HxDAIObjectId>*>(&second), *set);

  HxSmartPtr<IfcMaterialLayer> layer = create<IfcMaterialLayer>();
  const HxRxValue single = layer->getAttr(HxIfc::kAttrToMaterialLayerSet);
  // A single-valued inverse comes as an id held in the value itself, not as a pointer to an
  // aggregate. With nothing referring to the layer, that id is null.
  ASSERT_TRUE(rxvalue_cast<HxDAIObjectId>(&single));
  EXPECT_TRUE(rxvalue_cast<HxDAIObjectId>(&single)->isNull());

  // Another aggregate of another item type is refused with the SDAI error.
  HxSmartPtr<IfcCartesianPoint> point = create<IfcCartesianPoint>();
  point->coordinates().setArray(HxArray<double>{1.0});
  HxSmartPtr<IfcIndexedColourMap> map = create<IfcIndexedColourMap>();
  try {
    // The cast makes the value carry a plain aggregate pointer that says nothing of its item type,
    // so the mismatch has to be found at run time. It is reported by an exception, unlike an array
    // with rows of the wrong item type, which makes the put answer false.
    map->putAttr("colourindex", HxRxValue(static_cast<HxDAI::Aggr*>(&point->coordinates())));
    ADD_FAILURE() << "a list of reals was taken as a list of integers";
  } catch (const HxDAI::DaiException& e) {
    EXPECT_EQ(e.code(), 380u);
  }
  EXPECT_FALSE(map->testAttr("colourindex"));
}

TEST_F(Ifc4x1LateBound, ARefusedAggregatePutAnswersFalseAndLeavesTheOldItemsWhole)
{
  HxSmartPtr<IfcSIUnit> unit = create<IfcSIUnit>();
  // A select of the type that units holds, filled with a living unit, so the first put succeeds
  // and leaves one item to protect.
  HxDAI::Select ownType(IfcUnitTypeProvider::SchemaType());
  ASSERT_TRUE(ownType.setHandle(HxDAIObjectId(unit->id())));
  // A select of another type, filled with the real 1.5. It is a good value in itself and is
  // refused only for the type it belongs to.
  HxDAI::Select foreign(IfcValueTypeProvider::SchemaType());
  ASSERT_TRUE(HxDAI::operator>>(HxRxValue(1.5), foreign));
  HxSmartPtr<IfcCartesianPoint> point = create<IfcCartesianPoint>();
  // Never given coordinates. A refused put must leave it unset and not with an empty aggregate, in
  // both passes.
  HxSmartPtr<IfcCartesianPoint> unsetPoint = create<IfcCartesianPoint>();
  HxSmartPtr<IfcMaterialLayerWithOffsets> layer = create<IfcMaterialLayerWithOffsets>();
  for (bool byName : {true, false}) {
    SCOPED_TRACE(byName ? "by name" : "by code");
    // One body for both routes, so the checks by name and by code cannot drift apart.
    auto put = [byName](HxIfc::HxIfcEntity& e, const char* name, HxIfc::HxIfcAttribute code, const HxRxValue& v) {
      return byName ? e.putAttr(name, v) : e.putAttr(code, v);
    };
    HxSmartPtr<IfcUnitAssignment> units = create<IfcUnitAssignment>();
    ASSERT_TRUE(put(*units, "units", HxIfc::kAttrUnits, HxArray<HxDAI::Select>{ownType}));
    EXPECT_FALSE(put(*units, "units", HxIfc::kAttrUnits, HxArray<HxDAI::Select>{foreign}));
    // Asserted because the next line reads item 0, which an emptied set would not have.
    ASSERT_EQ(units->units().items().size(), 1u);
    EXPECT_EQ(units->units().items()[0].getHandle(), HxDAIObjectId(unit->id()));

    point->coordinates().setArray(HxArray<double>{1.0, 2.0});
    // The first value fits a list of reals and the second, a null id, does not. Storing items one
    // by one would leave 3.0 behind, so the values have to be converted before the old items are
    // touched.
    const HxArray<HxRxValue> halfGood{HxRxValue(3.0), HxRxValue(HxDAIObjectId())};
    EXPECT_FALSE(put(*point, "coordinates", HxIfc::kAttrCoordinates, halfGood));
    EXPECT_EQ(point->coordinates().items(), (HxArray<double>{1.0, 2.0}));
    EXPECT_FALSE(put(*unsetPoint, "coordinates", HxIfc::kAttrCoordinates, halfGood));
    EXPECT_TRUE(unsetPoint->coordinates().isNil());

    // Set again in each pass, so that the check after the exception compares with known items.
    layer->offsetValues().setArray(HxArray<double>{0.5});
    try {
      // Three values are more than the bounds allow. This is answered with exception 1000 and not
      // with false, and the single 0.5 must survive it.
      put(*layer, "offsetvalues", HxIfc::kAttrOffsetValues, HxArray<double>{1.0, 2.0, 3.0});
      ADD_FAILURE() << "an array over its bounds was taken";
    } catch (const HxDAI::DaiException& e) {
      EXPECT_EQ(e.code(), 1000u);
    }
    EXPECT_EQ(layer->offsetValues().items(), (HxArray<double>{0.5}));
  }
}

// A list of lists put from another one: an unset or the same list leaves the
// rows as they were, a value of another type goes through the kit's
// conversions, and a taken list is copied, not shared.
TEST_F(Ifc4x1LateBound, AListOfListsPutFromAnotherKeepsTheRowsUnlessItHasRows)
{
  using Rows = HxDAI::List2d<HxDAI::List<int>>;
  // Its coordIndex is never put, so it stays unset and serves as the source that has no rows to
  // give.
  HxSmartPtr<IfcTriangulatedFaceSet> unsetSource = create<IfcTriangulatedFaceSet>();
  HxSmartPtr<IfcTriangulatedFaceSet> source = create<IfcTriangulatedFaceSet>();
  ASSERT_TRUE(source->putAttr(HxIfc::kAttrCoordIndex, HxArray<HxArray<int>>{{7, 8, 9}}));
  // Differs from the taken rows in the number of rows and in their contents, so comparing
  // afterwards tells plainly which list the target holds.
  const HxArray<HxArray<int>> kept{{1, 2, 3}, {3, 4, 1}};
  const HxArray<HxArray<int>> taken{{7, 8, 9}};
  const struct
  {
    const char* what;
    // A function of the target, because the case that puts a list into itself needs the address of
    // a list that exists only once the pass has made its instance.
    std::function<HxRxValue(Rows& target)> value;
    // True does not mean that the rows changed: an unset source and the list itself are both
    // answered with true and leave the old rows in place.
    bool answer;
    HxArray<HxArray<int>> rowsAfter;
  } cases[] = {
      {"an unset list", [&](Rows&) { return HxRxValue(&unsetSource->coordIndex()); }, true, kept},
      {"the list itself", [](Rows& target) { return HxRxValue(&target); }, true, kept},
      {"a list with rows", [&](Rows&) { return HxRxValue(&source->coordIndex()); }, true, taken},
      {"a handle the kit converts", [&](Rows&) { return HxRxValue(RowsHandle{&source->coordIndex()}); }, true, taken},
      {"a handle to an unset list", [&](Rows&) { return HxRxValue(RowsHandle{&unsetSource->coordIndex()}); }, true,
       kept},
      {"no list", [](Rows&) { return HxRxValue(static_cast<Rows*>(nullptr)); }, false, kept},
      {"a real", [](Rows&) { return HxRxValue(1.0); }, false, kept},
  };
  for (const auto& c : cases) {
    for (bool byName : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (byName ? " by name" : " by code"));
      HxSmartPtr<IfcTriangulatedFaceSet> target = create<IfcTriangulatedFaceSet>();
      ASSERT_TRUE(target->putAttr(HxIfc::kAttrCoordIndex, kept));
      // Made after the target has its rows, so the case of the list itself refers to a filled
      // list. Emptying the target before reading the source would lose those rows.
      const HxRxValue value = c.value(target->coordIndex());
      EXPECT_EQ(byName ? target->putAttr("coordindex", value) : target->putAttr(HxIfc::kAttrCoordIndex, value),
                c.answer);
      // Asserted before the rows are read, since a put from an unset list must not unset the
      // target.
      ASSERT_FALSE(target->coordIndex().isNil());
      EXPECT_EQ(rowsOf(target->coordIndex()), c.rowsAfter);
    }
  }
  // The rows taken are the target's own: changing the source leaves them.
  HxSmartPtr<IfcTriangulatedFaceSet> target = create<IfcTriangulatedFaceSet>();
  ASSERT_TRUE(target->putAttr(HxIfc::kAttrCoordIndex, HxRxValue(&source->coordIndex())));
  // Replaces the source's {7, 8, 9} after the target took it. A shared list would now show the two
  // new rows in the target too.
  ASSERT_TRUE(source->putAttr(HxIfc::kAttrCoordIndex, kept));
  EXPECT_EQ(rowsOf(target->coordIndex()), taken);
}

TEST_F(Ifc4x1LateBound, EveryClassReportsItsOwnCodeAndDefinition)
{
  for (const auto& cls : entityClasses()) {
    // Every table entry must give an instance here, abstract classes included, although the
    // factory refuses to create those by name.
    HxSmartPtr<HxIfc::HxIfcEntity> instance = cls.make();
    ASSERT_TRUE(instance) << cls.name;
    EXPECT_EQ(instance->type(), cls.code) << cls.name;
    EXPECT_TRUE(instance->isKindOf(cls.code)) << cls.name;
    // The table holds the address of the class's definition slot, so the slot is read at this
    // moment and not when the table was built.
    EXPECT_EQ(instance->getInstanceType(), *cls.entityDef) << cls.name;
  }
}

// Each name in the sample list becomes a test of its own; a sample added there is walked without
// further code.
INSTANTIATE_TEST_SUITE_P(All, Ifc4x1LateBoundSamples, testing::ValuesIn(kIfc4x1Samples));
} // namespace
