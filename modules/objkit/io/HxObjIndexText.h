#pragma once

#include <cstddef>

namespace ObjKit {

// The index words of OBJ statements. Free-form statements read theirs as atol reads them,
// as the format's reference readers do; p, l and f statements read theirs strictly, so that a
// reference that names nothing is told from one that names an entry. A reference is v, v/t,
// v//n or v/t/n: its vertex field, a texture field after a first slash and a normal field after
// a second; whatever follows a third slash is ignored.
namespace HxObjIndexText {

// One field of an index word, read as atol reads it (blanks, a sign, digits, anything after
// them ignored, out-of-range values held at the limits of long).
struct LooseField
{
  long value = 0;
  bool fromEnd = false; // the field starts with '-'
};

// Reads the field at p up to the next '/' or the end of the word; p moves there.
LooseField readLoose(const char*& p);
// A negative index counts back from the end of the pool as it stands now.
unsigned resolveLoose(const LooseField& field, std::size_t poolLength);

// The parts of a free-form control point v, v/t, v//n or v/t/n. A part is present when text
// follows its slash; an empty texture part between two slashes reads as index 0.
struct LooseTriple
{
  LooseField vertex;
  LooseField texture;
  LooseField normal;
  bool hasTexture = false;
  bool hasNormal = false;
};
LooseTriple readLooseTriple(const char* word);

// What an index field of a p, l or f reference names: a pool index, or the problem (an
// HxObjReferenceProblem) that keeps it from naming one. Relative indices are resolved against
// the pool's length as it stands, its placeholder included; an index past 32 bits is held at
// the largest, which names no entry.
struct Index
{
  unsigned index = 0;
  unsigned problem = 0;
};

// Reads the field at p, up to the next '/' or the end of the word, strictly: an optional sign
// and digits; p moves to that '/' or end.
Index readIndex(const char*& p, std::size_t poolLength);

} // namespace HxObjIndexText
} // namespace ObjKit
