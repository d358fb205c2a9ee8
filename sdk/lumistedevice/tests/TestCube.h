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
