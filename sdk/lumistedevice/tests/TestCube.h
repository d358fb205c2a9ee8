#pragma once

#include "lumiste/HxSkLumiste.h"

// Appends the entity "cube" to the model or block: a red unit cube shell with a corner at the origin.
inline HxSkEntityId appendRedUnitCube(HxSkEntityContainer& model)
{
  HxSkEntityId cube = model.appendEntity(L"cube");
  auto c = cube.openObject(HxSk::kForWrite);
  c->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                 {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4, 4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7});
  c->setColor(HxSkColorDef(255, 0, 0));
  return cube;
}

// Appends the entity "wall": a blue square in the plane y = 3, wider than a view of the cube
// from the front, behind the cube.
inline HxSkEntityId appendBlueWallBehind(HxSkEntityContainer& model)
{
  HxSkEntityId wall = model.appendEntity(L"wall");
  auto w = wall.openObject(HxSk::kForWrite);
  w->appendMesh(2, 2, {{-5, 3, -5}, {6, 3, -5}, {-5, 3, 6}, {6, 3, 6}});
  w->setColor(HxSkColorDef(0, 0, 255));
  return wall;
}
