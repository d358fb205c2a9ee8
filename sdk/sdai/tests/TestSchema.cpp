/*
 * Parses one EXPRESS text a single time and backs its entities with classes that read and write
 * themselves through an SPF filer. Each inFields or outFields handles TRoot's attributes first and
 * then its own in schema order, so the two sequences must stay in step. The factory maps a
 * lower-case entity name to a new object, whose constructor looks its entity up in the shared
 * schema.
 */
#include "TestSchema.h"

#include <cstring>

#include "sdai/HxDAIConsts.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAITypes.h"

namespace SdaiTest {

// Being a raw literal, the text keeps the backslash in SELF\TPoint.Y without doubling it.
// Enumeration items count from zero in the order given: ALPHA 0, BETA 1, GAMMA 2.
const char* const kSchemaText = R"(
SCHEMA TESTSCHEMA;
TYPE TLabel = STRING; END_TYPE;
TYPE TLength = REAL; END_TYPE;
TYPE TCount = INTEGER; END_TYPE;
TYPE TKind = ENUMERATION OF (ALPHA, BETA, GAMMA); END_TYPE;
TYPE TIndex = LIST [2:?] OF TCount; END_TYPE;
TYPE TValue = SELECT (TLabel, TLength, TCount, TIndex, TPoint); END_TYPE;
ENTITY TRoot ABSTRACT SUPERTYPE OF (ONEOF (TPoint, TNode, TLink));
  GlobalId : STRING(22) FIXED;
  Name : OPTIONAL TLabel;
END_ENTITY;
ENTITY TPoint SUBTYPE OF (TRoot);
  X : TLength;
  Y : TLength;
  Flag : BOOLEAN;
  Weights : OPTIONAL LIST [1:?] OF REAL;
INVERSE
  UsedBy : SET [0:?] OF TNode FOR Target;
END_ENTITY;
ENTITY TFixedPoint SUBTYPE OF (TPoint);
DERIVE
  SELF\TPoint.Y : TLength := 0.0;
END_ENTITY;
ENTITY TNode SUBTYPE OF (TRoot);
  Kind : TKind;
  Target : OPTIONAL TPoint;
  Value : OPTIONAL TValue;
  Count : INTEGER;
  Known : LOGICAL;
  Data : OPTIONAL BINARY;
INVERSE
  LinkedFrom : TLink FOR Next;
END_ENTITY;
ENTITY TLink SUBTYPE OF (TRoot);
  Next : OPTIONAL TNode;
END_ENTITY;
END_SCHEMA;
)";

// The static is filled on the first call and kept to the end of the program, so types looked up in
// different tests can be compared by address.
const HxSmartPtr<HxDAI::Schema>& testSchema() {
  static const HxSmartPtr<HxDAI::Schema> schema = SchemaRT::loadSchema(kSchemaText);
  return schema;
}

// m_entity is a plain pointer that holds no reference; it relies on testSchema() keeping the
// schema alive.
TestEntity::TestEntity(const char* lowerName) : m_entity(testSchema()->find(lowerName).get()) {}

const HxDAI::Entity* TestEntity::getInstanceType() const { return m_entity; }

TRoot::TRoot(const char* lowerName) : TestEntity(lowerName), name(HxDAI::Consts::HxStringUnset) {
  std::strcpy(globalId, HxDAI::Consts::HxStringUnset);
}

HxResult TRoot::inFields(HxDAI::HxSpfFilerBase* filer) {
  HxDAI::checkWriteAccess(this, "inFields");
  // The width 22 is that of STRING(22); globalId has a 23rd byte for the terminator. In the calls
  // with two flags, the first is true just for OPTIONAL attributes, and the last is false just for
  // GlobalId, which opens the record.
  filer->rdLimitedString(globalId, 22, false, false);
  filer->rdHxAnsiString(name, true, true);
  return kOk;
}

HxResult TRoot::outFields(HxDAI::HxSpfFilerBase* filer) const {
  HxDAI::checkReadAccess(this, "outFields");
  filer->wrLimitedString(globalId, 22, false, false);
  filer->wrHxAnsiString(name, true, true);
  return kOk;
}

TPoint::TPoint(const char* lowerName)
    : TRoot(lowerName), x(HxDAI::Consts::HxNan), y(HxDAI::Consts::HxNan) {}

HxResult TPoint::inFields(HxDAI::HxSpfFilerBase* filer) {
  TRoot::inFields(filer);
  return readOwn(filer, false);
}

HxResult TPoint::outFields(HxDAI::HxSpfFilerBase* filer) const {
  TRoot::outFields(filer);
  return writeOwn(filer, false);
}

HxResult TPoint::readOwn(HxDAI::HxSpfFilerBase* filer, bool deriveY) {
  filer->rdDouble(x, false, true);
  // A derived Y has a place in the record but no number, so y is left untouched: HxNan after
  // construction.
  if (deriveY)
    filer->rdDerive(true);
  else
    filer->rdDouble(y, false, true);
  filer->rdBoolean(flag, false, true);
  // A LIST OF REAL, read item by item the way the aggregate readers do.
  if (!filer->skipUntil(','))
    throw HxDAI::HxSpfError("',' missing before Weights");
  // Clearing first keeps a second read from appending to old items. weightsSet then tells $
  // (false) from an empty list () (true), since both leave the vector empty.
  weights.clear();
  weightsSet = false;
  if (filer->readHelper()->skipUntilRet('$'))
    return kOk;
  if (!filer->skipUntil('('))
    throw HxDAI::HxSpfError("'(' missing for Weights");
  weightsSet = true;
  if (filer->readHelper()->skipUntilRet(')'))
    return kOk;
  double item = 0;
  // For (0.5,0.25) the first pass reads 0.5 with comma false, finds no ')' and goes round again;
  // the second expects the comma, reads 0.25 and returns at ')'.
  for (bool comma = false;; comma = true) {
    if (filer->rdPrimitive(item, comma) != kOk)
      throw HxDAI::HxSpfError("a REAL item expected in Weights");
    weights.push_back(item);
    if (filer->readHelper()->skipUntilRet(')'))
      return kOk;
  }
}

HxResult TPoint::writeOwn(HxDAI::HxSpfFilerBase* filer, bool deriveY) const {
  filer->wrDouble(x, false, true);
  if (deriveY)
    filer->wrDerive(true);
  else
    filer->wrDouble(y, false, true);
  filer->wrBoolean(flag, false, true);
  filer->wrChar(',');
  // The flag decides, not the vector's size: a list that is set but empty is written as ().
  if (!weightsSet)
    return filer->wrChar('$');
  filer->wrChar('(');
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (i)
      filer->wrChar(',');
    filer->wrPrimitive(weights[i]);
  }
  return filer->wrChar(')');
}

HxResult TFixedPoint::inFields(HxDAI::HxSpfFilerBase* filer) {
  // Goes to TRoot directly, because TPoint::inFields would read Y as a number.
  TRoot::inFields(filer);
  return readOwn(filer, true);
}

HxResult TFixedPoint::outFields(HxDAI::HxSpfFilerBase* filer) const {
  TRoot::outFields(filer);
  return writeOwn(filer, true);
}

TNode::TNode()
    : TRoot("tnode"),
      kind(dynamic_cast<const HxDAI::EnumerationType*>(testSchema()->findType("tkind"))),
      value(dynamic_cast<const HxDAI::SelectType*>(testSchema()->findType("tvalue"))),
      count(HxDAI::Consts::HxIntUnset),
      data(HxDAI::Consts::HxStringUnset) {}

HxResult TNode::inFields(HxDAI::HxSpfFilerBase* filer) {
  TRoot::inFields(filer);
  kind.setTextValue(filer->rdEnumerationToStr(false, true));
  filer->rdReference(target, true);
  filer->rdSelect(value, true, true);
  filer->rdInt(count, false, true);
  filer->rdLogical(known, false, true);
  filer->rdHxAnsiString(data, true, true);
  return kOk;
}

HxResult TNode::outFields(HxDAI::HxSpfFilerBase* filer) const {
  TRoot::outFields(filer);
  filer->wrEnumerationStr(kind.getTextValue(), false, true);
  filer->wrReference(target, true);
  filer->wrSelect(value, true, true);
  filer->wrInt(count, false, true);
  filer->wrLogical(known, false, true);
  filer->wrHxAnsiString(data, true, true);
  return kOk;
}

HxSmartPtr<HxDAI::ApplicationInstance> TestFactory::createEntityInstance(const char* lowerName) const {
  if (!lowerName)
    return HxSmartPtr<HxDAI::ApplicationInstance>();
  const std::string name = lowerName;
  if (name == "tpoint")
    return HxRxObjectImpl<TPoint>::createObject();
  if (name == "tfixedpoint")
    return HxRxObjectImpl<TFixedPoint>::createObject();
  if (name == "tnode")
    return HxRxObjectImpl<TNode>::createObject();
  // The abstract troot, tlink and names not in lower case all end here with a null pointer.
  return HxSmartPtr<HxDAI::ApplicationInstance>();
}

HxSmartPtr<HxDAI::ApplicationInstance> TestFactory::createEntityInstance(const HxDAI::Entity* entity) const {
  return entity ? createEntityInstance(entity->lowerName().c_str()) : HxSmartPtr<HxDAI::ApplicationInstance>();
}

}  // namespace SdaiTest
