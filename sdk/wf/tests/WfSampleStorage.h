#pragma once

#include "wf/HxWfStorage.h"

#include <vector>

// A small revision storage for tests: a drawing with the model layout and two paper
// layouts; "master" with three revisions and "feature", made from master's first revision,
// with three of its own. Each revision is one day newer than the one before, so the newest
// first order is c3 f3 c2 f2 f1 c1. The storage's local branch is master.
struct WfSampleStorage
{
  static constexpr HxDbHandle kModelSpace = 0x10;
  static constexpr HxDbHandle kLine = 0x100, kCircle = 0x101, kArc = 0x102, kText = 0x103;

  std::unique_ptr<HxWfStorage> storage;
  std::vector<HxWfDigest> master;  // oldest first
  std::vector<HxWfDigest> feature; // oldest first

  static HxWfCommitAnnotation annotation(const wchar_t* author, const wchar_t* message, short day)
  {
    HxWfCommitAnnotation made;
    made.author = author;
    made.message = message;
    made.date = HxTimeStamp(3, day, 2024, 10, 30, 0);
    return made;
  }

  static HxDbDatabase drawing()
  {
    HxDbDatabase db;
    db.setModelSpaceId(kModelSpace);
    db.setBlockTableRecord(kModelSpace, L"*Model_Space");
    db.setBlockTableRecord(0x11, L"*Paper_Space");
    db.setBlockTableRecord(0x12, L"*Paper_Space0");
    db.setLayout({0x20, L"Model", 0, kModelSpace});
    db.setLayout({0x21, L"Layout1", 1, 0x11});
    db.setLayout({0x22, L"Layout2", 2, 0x12});
    db.setActiveLayoutId(0x20);
    db.setEntity(line({0, 0, 0}, {10, 0, 0}));
    HxDbEntity circle = drawn(kCircle, HxDbEntity::kCircle, {{5, 5, 0}});
    circle.radius = 2;
    db.setEntity(circle);
    return db;
  }

  // The drawing with two viewports on Layout1, both showing the model space around (5, 6),
  // 10 units high: a rectangular one, the active one, and one cut to a triangle.
  static HxDbDatabase sheets()
  {
    HxDbDatabase db = drawing();
    HxDbViewport wide;
    wide.handle = 0x30;
    wide.layout = 0x21;
    wide.number = 2;
    wide.lowerLeft[0] = 100, wide.lowerLeft[1] = 200, wide.upperRight[0] = 400, wide.upperRight[1] = 500;
    wide.viewCenter[0] = 5, wide.viewCenter[1] = 6, wide.viewHeight = 10;
    wide.active = true;
    HxDbViewport clipped = wide;
    clipped.active = false;
    clipped.handle = 0x31;
    clipped.number = 3;
    clipped.lowerLeft[0] = 600, clipped.upperRight[0] = 900;
    clipped.contourCounts = {3};
    clipped.contourPoints = {600, 200, 900, 200, 600, 500};
    db.setViewport(wide);
    db.setViewport(clipped);
    return db;
  }

  // An entity of the model space.
  static HxDbEntity drawn(HxDbHandle handle, HxDbEntity::Kind kind, std::vector<HxDbPoint> points)
  {
    HxDbEntity entity;
    entity.handle = handle;
    entity.kind = kind;
    entity.owner = kModelSpace;
    entity.points = std::move(points);
    return entity;
  }
  static HxDbEntity line(const HxDbPoint& from, const HxDbPoint& to)
  {
    return drawn(kLine, HxDbEntity::kLine, {from, to});
  }

  explicit WfSampleStorage(const HxString& path) : storage(HxWfStorage::create(path))
  {
    HxDbDatabase db = drawing();
    master.push_back(storage->commit(db, annotation(L"ann", L"first drawing", 1), L"master"));
    storage->setReference(L"feature", master[0]);
    HxDbDatabase branch = db;
    const short featureDays[] = {2, 3, 5};
    for (short i = 0; i < 3; ++i) {
      branch.setEntity(drawn(0x200 + HxDbHandle(i), HxDbEntity::kPolyline, {{0, 0, 0}, {1, double(i + 1), 0}}));
      feature.push_back(storage->commit(branch, annotation(L"bob", L"feature work", featureDays[i]), L"feature"));
    }
    db = secondMaster(db);
    master.push_back(storage->commit(db, annotation(L"ann", L"second", 4), L"master"));
    db = thirdMaster(db);
    master.push_back(storage->commit(db, annotation(L"ann", L"third", 6), L"master"));
  }

  // The line moves and an arc comes.
  static HxDbDatabase secondMaster(HxDbDatabase db)
  {
    db.setEntity(line({0, 0, 0}, {20, 0, 0}));
    HxDbEntity arc = drawn(kArc, HxDbEntity::kArc, {{0, 0, 0}});
    arc.radius = 3;
    arc.endAngle = 1.5;
    db.setEntity(arc);
    return db;
  }
  // The circle goes and a text comes.
  static HxDbDatabase thirdMaster(HxDbDatabase db)
  {
    db.removeObject(kCircle);
    HxDbEntity text = drawn(kText, HxDbEntity::kText, {{1, 1, 0}});
    text.height = 0.5;
    text.text = L"hello";
    db.setEntity(text);
    return db;
  }
};
