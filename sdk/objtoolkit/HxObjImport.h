#pragma once

#include "objtoolkit/HxObjDb.h"
#include "kit/HxStreamBuf.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ObjKit {

// Caller's options of an OBJ import; must stay valid during the import.
struct HxObjImportOptions
{
  // Exchange the u and v directions of vp, surf and parm statements.
  bool swapUV = false;
};

// What a reference of a p, l or f statement that the reader could not use is.
enum HxObjReferenceProblem
{
  kRefMissing = 1,     // no index where one belongs: a statement without references, "/" or "1/"
  kRefNotANumber = 2,  // the reference is no whole number ("x", "1.5")
  kRefZero = 3,        // 0: the file's indices count from 1
  kRefBeforeFirst = 4, // a relative index that counts back past the first entry
};

// The part of a reference the problem is in.
enum HxObjReferencePart
{
  kRefVertex = 0,  // the statement is left out
  kRefTexture = 1, // the statement is kept without its texture points
  kRefNormal = 2   // the face is kept without its normals
};

// One statement whose references the reader could not use, and what it did with it.
struct HxObjBadReference
{
  unsigned line = 0;      // the physical line the statement starts on, from 1
  unsigned statement = 0; // kObjPoints, kObjPolyline or kObjFace
  unsigned part = kRefVertex;
  unsigned problem = kRefMissing;
  std::string word; // the reference as written (its first 40 bytes); empty for a statement without one
};

// Reads OBJ files into one document; every import adds to it.
class HxObjImport : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxObjImport);

  virtual HxResult importFile(const HxString& path, HxObjImportOptions* pOptions) = 0;
  virtual HxResult importFile(const HxSmartPtr<HxStreamBuf>& stream, HxObjImportOptions* pOptions) = 0;
  virtual HxSmartPtr<HxObjDb> getObjDb() = 0;
  // The file name of the first imported path, extension included.
  virtual HxString getDrawingName() const = 0;
  // The statements of the last import whose references could not be used, in file order: the
  // first kListedBadReferences of them, and how many there were in all.
  virtual const std::vector<HxObjBadReference>& getBadReferences() const = 0;
  virtual std::size_t getBadReferenceCount() const = 0;

  static constexpr std::size_t kListedBadReferences = 100;
};

typedef HxSmartPtr<HxObjImport> HxObjImportPtr;

} // namespace ObjKit
