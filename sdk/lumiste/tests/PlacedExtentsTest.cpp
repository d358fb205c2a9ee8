// The box of a placed block is the box of what it draws placed: rotated, unevenly scaled,
// mirrored and nested inserts of lines, circles, arcs and texts, in every box the scene gives.
#include "SdkSession.h"
#include "ProcessCpuTime.h"

#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkTextData.h"

#include <cmath>
#include <functional>

namespace {

using Database = HxSkSmartPtr<HxSkDatabase>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

struct Placing
{
  double rotation = 0.0; // degrees
  HxGeScale3d scale{1, 1, 1};
  HxGePoint3d position{0, 0, 0};
};

// An insert of the block into the container, placed so.
HxSkEntityId place(const HxSkSmartPtr<HxSkEntityContainer>& container, const HxSkBlockId& block, const Placing& p)
{
  const HxSkEntityId insert = container->appendInsert(block);
  auto open = insert.openObjectAsInsert(HxSk::kForWrite);
  open->setScaleFactors(p.scale);
  open->setRotation(p.rotation * kDegree);
  open->setPosition(p.position);
  return insert;
}

// A block of one entity whose geometry `fill` appends.
HxSkBlockId blockOf(const Database& database, const char* name, const std::function<void(HxSkEntity&)>& fill)
{
  const HxSkBlockId block = database->createBlock(hx(name));
  fill(*block.openObject(HxSk::kForWrite)->appendEntity(hx(name)).openObject(HxSk::kForWrite));
  return block;
}

void diagonal(HxSkEntity& e)
{
  e.appendPolyline({{0, 0, 0}, {1, 1, 0}});
}

void unitCircle(HxSkEntity& e)
{
  e.appendCircle({0, 0, 0}, 1.0, {0, 0, 1});
}

void upperHalfCircle(HxSkEntity& e)
{
  e.appendCircleArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
}

HxSkGeometryDataId label(HxSkEntity& e, double rotation)
{
  const HxSkGeometryDataId text = e.appendText(hx("Label"), {0, 0, 0}, 1.0);
  text.openAsText(HxSk::kForWrite)->setRotation(rotation * kDegree);
  return text;
}

struct BoxCase
{
  const char* what;
  // Fills the model with what it places; answers the box of what that draws.
  std::function<HxGeExtents3d(const Database&, const HxSkSmartPtr<HxSkModel>&)> build;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
  *os << c.what;
}

HxGeExtents3d box(double x0, double y0, double x1, double y1)
{
  return HxGeExtents3d(HxGePoint3d(x0, y0, 0), HxGePoint3d(x1, y1, 0));
}

const BoxCase kCases[] = {
    // (0, 0)-(1, 1) turned 45 degrees stands on x = 0; its block's box turned reaches x +-0.707.
    {"a diagonal line at 45 degrees",
     [](const Database& db, const HxSkSmartPtr<HxSkModel>& model) {
       place(model, blockOf(db, "Diagonal", diagonal), {45});
       return box(0, 0, 0, std::sqrt(2.0));
     }},
    // Scaled -1 in x, then turned: (1, 1) goes to (-1, 1), then to (-1.414, 0).
    {"a mirrored line",
     [](const Database& db, const HxSkSmartPtr<HxSkModel>& model) {
       place(model, blockOf(db, "Diagonal", diagonal), {45, HxGeScale3d(-1, 1, 1), {5, 2, 0}});
       return box(5 - std::sqrt(2.0), 2, 5, 2);
     }},
    // The unit circle scaled 3 by 1 and turned 30 degrees is an ellipse reaching sqrt(9 cos^2
    // 30 + sin^2 30) = sqrt(7) in x and sqrt(3) in y (its box's corners turned reach 3.10 in x).
    {"a circle under an uneven scale and a rotation",
     [](const Database& db, const HxSkSmartPtr<HxSkModel>& model) {
       place(model, blockOf(db, "Circle", unitCircle), {30, HxGeScale3d(3, 1, 1)});
       return box(-std::sqrt(7.0), -std::sqrt(3.0), std::sqrt(7.0), std::sqrt(3.0));
     }},
    // The upper half circle scaled 2 by 0.5 and turned 30 degrees: x = sqrt(3) cos t - sin t / 4,
    // y = cos t + sqrt(3) sin t / 4 for t from 0 to pi.
    {"an arc under an uneven scale and a rotation",
     [](const Database& db, const HxSkSmartPtr<HxSkModel>& model) {
       place(model, blockOf(db, "Arc", upperHalfCircle), {30, HxGeScale3d(2, 0.5, 1)});
       return box(-std::sqrt(3.0625), -1.0, std::sqrt(3.0), std::sqrt(1.1875));
     }},
    // Each level turns the line 45 degrees more: (1, 1) lands at (-1, 1).
    {"nested inserts",
     [](const Database& db, const HxSkSmartPtr<HxSkModel>& model) {
       const HxSkBlockId inner = blockOf(db, "Inner", diagonal);
       const HxSkBlockId outer = db->createBlock(hx("Outer"));
       place(outer.openObject(HxSk::kForWrite), inner, {45});
       place(model, outer, {45});
       return box(-1, 0, 0, 1);
     }},
    // The uneven scale one level down, the rotation one up: the same ellipse.
    {"a circle scaled in one block and turned in the next",
     [](const Database& db, const HxSkSmartPtr<HxSkModel>& model) {
       const HxSkBlockId inner = blockOf(db, "Inner", unitCircle);
       const HxSkBlockId outer = db->createBlock(hx("Outer"));
       place(outer.openObject(HxSk::kForWrite), inner, {0, HxGeScale3d(3, 1, 1)});
       place(model, outer, {30, HxGeScale3d(1, 1, 1), {10, 0, 0}});
       return box(10 - std::sqrt(7.0), -std::sqrt(3.0), 10 + std::sqrt(7.0), std::sqrt(3.0));
     }},
    // A text turned 45 degrees in its block, placed turned back: the box of the text upright.
    {"a text turned back by its insert",
     [](const Database& db, const HxSkSmartPtr<HxSkModel>& model) {
       place(model, blockOf(db, "Label", [](HxSkEntity& e) { label(e, 45); }), {-45});
       const HxSkEntityId upright = db->createBlock(hx("Upright")).openObject(HxSk::kForWrite)->appendEntity();
       return label(*upright.openObject(HxSk::kForWrite), 0).openObject()->getExtents();
     }},
    // A geometry that places a block draws what the block holds.
    {"a sub-insert",
     [](const Database& db, const HxSkSmartPtr<HxSkModel>& model) {
       model->appendEntity(hx("holder"))
           .openObject(HxSk::kForWrite)
           ->appendSubInsert(blockOf(db, "Diagonal", diagonal));
       return box(0, 0, 1, 1);
     }},
};

using PlacedExtentsCost = SdkSession;

class PlacedExtents : public SdkSession, public ::testing::WithParamInterface<BoxCase>
{};

bool near(const HxGeExtents3d& a, const HxGeExtents3d& b)
{
  return a.isValidExtents() && a.minPoint().distanceTo(b.minPoint()) < 1e-9 &&
         a.maxPoint().distanceTo(b.maxPoint()) < 1e-9;
}

std::string text(const HxGeExtents3d& e)
{
  const HxGePoint3d& a = e.minPoint();
  const HxGePoint3d& b = e.maxPoint();
  return std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(a.z) + " .. " + std::to_string(b.x) +
         " " + std::to_string(b.y) + " " + std::to_string(b.z);
}

} // namespace

TEST_P(PlacedExtents, EveryBoxIsTheBoxOfWhatIsDrawn)
{
  const HxSkDatabaseId db = newDatabase();
  const Database database = db.openObject(HxSk::kForWrite);
  const HxSkModelId model = database->createModel(hx("Model"));
  const HxGeExtents3d expected = GetParam().build(database, model.openObject(HxSk::kForWrite));
  const auto view =
      database->createGsDevice(L"Device").openObject(HxSk::kForWrite)->createView().openObject(HxSk::kForWrite);
  view->addModel(model);
  const std::vector<HxSkEntityId> entities = model.openObject()->getEntities();
  ASSERT_EQ(entities.size(), 1u);
  const HxSkSmartPtr<HxSkEntity> entity = entities[0].openObject();
  // The box moved on with the entity: placed again by a turn of 90 degrees and a move.
  const HxGeMatrix3d turn = HxGeMatrix3d::translation({0, 0, 4}) * HxGeMatrix3d::rotation(kPi / 2, {0, 0, 1});
  const HxGeExtents3d turned(turn.transformPoint(expected.minPoint()), turn.transformPoint(expected.maxPoint()));
  const struct
  {
    const char* where;
    HxGeExtents3d found, expected;
  } boxes[] = {
      {"the entity's", entity->getExtents(), expected},
      {"the model's", model.openObject()->getExtents(), expected},
      {"the database's", database->getExtents(), expected},
      {"the view's", view->getWorldExtents(), expected},
      {"the entity's placed", entity->getExtents(turn), turned},
  };
  for (const auto& b : boxes)
    EXPECT_TRUE(near(b.found, b.expected)) << b.where << ": " << text(b.found) << ", not " << text(b.expected);
  // The view's box seen from its eye is the box of the drawing there: an eye turned 30
  // degrees about +Z sees the box of what is drawn turned, not the box of its box.
  view->setView({0, 0, 10}, {0, 0, 0}, {std::sin(30 * kDegree), std::cos(30 * kDegree), 0}, 8.0, 8.0);
  HxGeBoundBlock3d eye;
  ASSERT_TRUE(view->getViewExtents(eye));
  HxGePoint3d low, high;
  eye.getMinMaxPoints(low, high);
  const HxGeExtents3d seen = entity->getExtents(view->worldToEyeMatrix());
  EXPECT_TRUE(near(HxGeExtents3d(low, high), seen)) << text(HxGeExtents3d(low, high)) << ", not " << text(seen);
}

INSTANTIATE_TEST_SUITE_P(Inserts, PlacedExtents, ::testing::ValuesIn(kCases));

// A drawing of many inserts of one block boxes the block once for each rotation and scale it
// is placed at: 10,000 inserts of a ring of 20,000 points at one rotation and scale cost about
// one walk of the ring, where walking it for each insert takes seconds. A drawing of as many
// rotations as inserts is boxed within a bound of time (past which a block takes the placed
// corners of its own box), and its box still holds what it draws.
TEST_F(PlacedExtentsCost, ManyInsertsOfOneBlockAreBoxedOnceForEachPlacing)
{
  constexpr int kPoints = 20000, kInserts = 10000, kColumns = 100;
  const HxSkDatabaseId db = newDatabase();
  const Database database = db.openObject(HxSk::kForWrite);
  std::vector<HxGePoint3d> ring;
  for (int i = 0; i < kPoints; ++i)
    ring.emplace_back(std::cos(2 * kPi * i / kPoints), std::sin(2 * kPi * i / kPoints), 0.0);
  const HxSkBlockId block = blockOf(database, "Ring", [&](HxSkEntity& e) { e.appendPolyline(ring); });
  const auto boxOfInserts = [&](const std::function<double(int)>& rotation, double& seconds) {
    const HxSkModelId model = database->createModel(hx("Model"));
    {
      const HxSkSmartPtr<HxSkModel> open = model.openObject(HxSk::kForWrite);
      for (int i = 0; i < kInserts; ++i)
        place(open, block, {rotation(i), HxGeScale3d(2, 1, 1), {3.0 * (i % kColumns), 3.0 * (i / kColumns), 0}});
    }
    const double start = hfn::test::processCpuSeconds();
    const HxGeExtents3d extents = model.openObject()->getExtents();
    seconds = hfn::test::processCpuSeconds() - start;
    database->removeModel(model);
    return extents;
  };
  double oneRotation = 0.0, everyRotation = 0.0;
  // The ring scaled 2 by 1 and turned 30 degrees reaches sqrt(3.25) in x, sqrt(1.75) in y.
  const HxGeExtents3d same = boxOfInserts([](int) { return 30.0; }, oneRotation);
  const double far = 3.0 * (kColumns - 1);
  EXPECT_TRUE(same.minPoint().isEqualTo({-std::sqrt(3.25), -std::sqrt(1.75), 0}, HxGeTol(1e-6)));
  EXPECT_TRUE(same.maxPoint().isEqualTo({far + std::sqrt(3.25), far + std::sqrt(1.75), 0}, HxGeTol(1e-6)));
  EXPECT_LT(oneRotation, 0.5) << oneRotation << " s for 10,000 inserts at one rotation";
  const HxGeExtents3d every = boxOfInserts([](int i) { return i * 0.01; }, everyRotation);
  // Every ring reaches at least 1 from its insert's position, and its placed box at most
  // sqrt(5): the box holds what is drawn, and is never looser than the placed box of the box.
  EXPECT_LE(every.minPoint().x, -1.0);
  EXPECT_GE(every.minPoint().x, -std::sqrt(5.0) - 1e-9);
  EXPECT_GE(every.maxPoint().y, far + 1.0);
  EXPECT_LE(every.maxPoint().y, far + std::sqrt(5.0) + 1e-9);
  EXPECT_LT(everyRotation, 2.0) << everyRotation << " s for 10,000 inserts at 10,000 rotations";
  std::printf("10,000 inserts of a 20,000-point block boxed in %.3f s at one rotation, %.3f s at 10,000\n", oneRotation,
              everyRotation);
}
