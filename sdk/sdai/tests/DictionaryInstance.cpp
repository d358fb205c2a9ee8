/*
 * Reads and writes an entity's record with nothing but the schema dictionary to go by. inFields
 * walks the record attributes, resolves each domain to its final type and picks the matching filer
 * call, leaving one FieldValue per attribute in record order. outFields replays those values by
 * their stored kind and does not consult the schema again. Values directly in the record use the
 * filer's field calls, while items inside an aggregate use its primitive calls, and aggregates
 * recurse to any depth.
 */
#include "DictionaryInstance.h"

#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAITypes.h"

namespace SdaiTest {

namespace {

using HxDAI::HxSpfError;
using HxDAI::HxSpfFilerBase;

const HxDAI::SimpleType* simpleOf(const HxDAI::BaseType* type) {
  return dynamic_cast<const HxDAI::SimpleType*>(type);
}

// Declared ahead because readAggregate and readItem call each other for nested aggregates.
void readItem(HxSpfFilerBase& filer, const HxDAI::BaseType* type, bool comma, FieldValue& value);

void readAggregate(HxSpfFilerBase& filer, const HxDAI::AggregationType& type, bool comma, FieldValue& value) {
  // The other readers pass the comma flag on to the filer; an aggregate is opened by hand here, so
  // its leading comma has to be consumed first.
  if (comma && !filer.skipUntil(','))
    throw HxSpfError("',' missing before an aggregate");
  // The value keeps the kUnset it was created with, and writeValue turns that back into '$'.
  if (filer.readHelper()->skipUntilRet('$'))
    return;
  if (!filer.skipUntil('('))
    throw HxSpfError("'(' missing for an aggregate");
  // Set before the test for ')', so that "()" is kept as a list without items and stays distinct
  // from '$'.
  value.kind = FieldValue::kList;
  if (filer.readHelper()->skipUntilRet(')'))
    return;
  // The closing parenthesis is tried after each item. For "(1,2)" the first pass reads 1 without a
  // comma, finds no ')', and the second pass reads ",2" and then returns.
  for (bool itemComma = false;; itemComma = true) {
    value.items.emplace_back();
    readItem(filer, type.elementType(), itemComma, value.items.back());
    if (filer.readHelper()->skipUntilRet(')'))
      return;
  }
}

void readItem(HxSpfFilerBase& filer, const HxDAI::BaseType* type, bool comma, FieldValue& value) {
  // The branch is chosen by the end of the defined-type chain, so a named measure that rests on
  // REAL is read as a real.
  const HxDAI::BaseType* final = type->finalType();
  HxResult result = kOk;
  if (const auto* aggregate = dynamic_cast<const HxDAI::AggregationType*>(final)) {
    readAggregate(filer, *aggregate, comma, value);
    return;
  }
  if (const auto* enumeration = dynamic_cast<const HxDAI::EnumerationType*>(final)) {
    value.kind = FieldValue::kEnum;
    value.enumeration = HxDAI::Enum(enumeration);
    result = filer.rdPrimitive(value.enumeration, comma);
  } else if (const auto* select = dynamic_cast<const HxDAI::SelectType*>(final)) {
    value.kind = FieldValue::kSelect;
    value.select = HxDAI::Select(select);
    result = filer.rdPrimitive(value.select, comma);
  } else if (dynamic_cast<const HxDAI::Entity*>(final)) {
    value.kind = FieldValue::kReference;
    result = filer.rdPrimitive(value.reference, comma);
  } else if (const auto* simple = simpleOf(final)) {
    switch (simple->kind()) {
      case HxDAI::SimpleKind::kInteger: value.kind = FieldValue::kInt; result = filer.rdPrimitive(value.integer, comma); break;
      case HxDAI::SimpleKind::kReal:
      case HxDAI::SimpleKind::kNumber: value.kind = FieldValue::kReal; result = filer.rdPrimitive(value.real, comma); break;
      case HxDAI::SimpleKind::kString:
      case HxDAI::SimpleKind::kBinary: value.kind = FieldValue::kString; result = filer.rdPrimitive(value.string, comma); break;
      default: throw HxSpfError("no aggregates of BOOLEAN or LOGICAL in this test");
    }
  }
  // The primitive calls report failure by result code; throwing here gives a bad item the same
  // path as a missing parenthesis.
  if (result != kOk)
    throw HxSpfError("an aggregate item cannot be read");
}

// Differs from readItem in that most calls also receive the attribute's OPTIONAL flag. Aggregates
// and references take no such flag: an aggregate accepts '$' whether or not the attribute is
// optional.
void readField(HxSpfFilerBase& filer, const HxDAI::Attribute& attribute, bool comma, FieldValue& value) {
  const HxDAI::BaseType* final = attribute.domain()->finalType();
  const bool optional = attribute.isOptional();
  if (const auto* aggregate = dynamic_cast<const HxDAI::AggregationType*>(final)) {
    readAggregate(filer, *aggregate, comma, value);
  } else if (const auto* enumeration = dynamic_cast<const HxDAI::EnumerationType*>(final)) {
    value.kind = FieldValue::kEnum;
    value.enumeration = HxDAI::Enum(enumeration);
    value.enumeration.setTextValue(filer.rdEnumerationToStr(optional, comma));
  } else if (const auto* select = dynamic_cast<const HxDAI::SelectType*>(final)) {
    value.kind = FieldValue::kSelect;
    value.select = HxDAI::Select(select);
    filer.rdSelect(value.select, optional, comma);
  } else if (dynamic_cast<const HxDAI::Entity*>(final)) {
    value.kind = FieldValue::kReference;
    filer.rdReference(value.reference, comma);
  } else if (const auto* simple = simpleOf(final)) {
    switch (simple->kind()) {
      case HxDAI::SimpleKind::kInteger: value.kind = FieldValue::kInt; filer.rdInt(value.integer, optional, comma); break;
      case HxDAI::SimpleKind::kReal:
      case HxDAI::SimpleKind::kNumber: value.kind = FieldValue::kReal; filer.rdDouble(value.real, optional, comma); break;
      case HxDAI::SimpleKind::kString:
      case HxDAI::SimpleKind::kBinary:
        value.kind = FieldValue::kString;
        filer.rdHxAnsiString(value.string, optional, comma);
        break;
      case HxDAI::SimpleKind::kBoolean: {
        // BOOLEAN and LOGICAL are kept in the integer member, and the kind records which of the
        // two enums writeValue must cast back to.
        HxDAI::Boolean flag = HxDAI::kBooleanUnset;
        filer.rdBoolean(flag, optional, comma);
        value.kind = FieldValue::kBoolean;
        value.integer = flag;
        break;
      }
      case HxDAI::SimpleKind::kLogical: {
        HxDAI::Logical flag = HxDAI::kLogicalUnset;
        filer.rdLogical(flag, optional, comma);
        value.kind = FieldValue::kLogical;
        value.integer = flag;
        break;
      }
    }
  }
}

// Puts the separating comma down exactly once. Aggregates, '$' and list items get it written here;
// other record fields hand it to the filer through fieldComma. A second field of kind kInt writes
// nothing here and passes true, while a second list item writes ',' here and passes false.
void writeValue(HxSpfFilerBase& filer, const FieldValue& value, bool comma, bool item) {
  if (comma && (item || value.kind == FieldValue::kList || value.kind == FieldValue::kUnset))
    filer.wrChar(',');
  const bool fieldComma = comma && !item && value.kind != FieldValue::kList && value.kind != FieldValue::kUnset;
  switch (value.kind) {
    case FieldValue::kUnset: filer.wrChar('$'); break;
    case FieldValue::kDerived: filer.wrDerive(fieldComma); break;
    case FieldValue::kInt: item ? filer.wrPrimitive(value.integer) : filer.wrInt(value.integer, true, fieldComma); break;
    case FieldValue::kReal: item ? filer.wrPrimitive(value.real) : filer.wrDouble(value.real, true, fieldComma); break;
    case FieldValue::kString:
      item ? filer.wrPrimitive(value.string) : filer.wrHxAnsiString(value.string, true, fieldComma);
      break;
    // These two have no item form, since readItem refuses BOOLEAN and LOGICAL inside an aggregate.
    case FieldValue::kBoolean: filer.wrBoolean(static_cast<HxDAI::Boolean>(value.integer), true, fieldComma); break;
    case FieldValue::kLogical: filer.wrLogical(static_cast<HxDAI::Logical>(value.integer), true, fieldComma); break;
    case FieldValue::kEnum:
      item ? filer.wrPrimitive(value.enumeration)
           : filer.wrEnumerationStr(value.enumeration.getTextValue(), true, fieldComma);
      break;
    case FieldValue::kReference:
      item ? filer.wrPrimitive(value.reference) : filer.wrReference(value.reference, fieldComma);
      break;
    case FieldValue::kSelect: item ? filer.wrPrimitive(value.select) : filer.wrSelect(value.select, true, fieldComma); break;
    case FieldValue::kList:
      filer.wrChar('(');
      for (std::size_t i = 0; i < value.items.size(); ++i)
        writeValue(filer, value.items[i], i > 0, true);
      filer.wrChar(')');
      break;
  }
}

}  // namespace

// Tells whether this entity or any of its supertypes redeclares the attribute as derived. The
// chain grows while it is walked, so the loop must go by index: appending may move the vector and
// would invalidate iterators. A supertype reached by two paths is merely looked at twice. The
// match is by pointer, so the argument must be the attribute object from the record itself.
bool DictionaryInstance::isDerivedHere(const HxDAI::Attribute* attribute) const {
  std::vector<const HxDAI::Entity*> chain{m_entity};
  for (std::size_t i = 0; i < chain.size(); ++i) {
    for (const HxDAI::Attribute* derived : chain[i]->derivedAttributes())
      if (derived->redeclaring() == attribute)
        return true;
    chain.insert(chain.end(), chain[i]->supertypes().begin(), chain[i]->supertypes().end());
  }
  return false;
}

HxResult DictionaryInstance::inFields(HxSpfFilerBase* filer) {
  const auto& attributes = m_entity->recordAttributes();
  // Starts from fresh kUnset values, so nothing from an earlier read survives, and sizes the
  // vector once so that field i belongs to record attribute i.
  m_fields.assign(attributes.size(), FieldValue());
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    // A derived attribute keeps its position in the record, so its mark must be read there or the
    // later fields would shift by one.
    if (isDerivedHere(attributes[i])) {
      filer->rdDerive(i > 0);
      m_fields[i].kind = FieldValue::kDerived;
    } else {
      readField(*filer, *attributes[i], i > 0, m_fields[i]);
    }
  }
  return kOk;
}

// Before inFields has run there are no fields, and nothing is written.
HxResult DictionaryInstance::outFields(HxSpfFilerBase* filer) const {
  for (std::size_t i = 0; i < m_fields.size(); ++i)
    writeValue(*filer, m_fields[i], i > 0, false);
  return kOk;
}

HxSmartPtr<HxDAI::ApplicationInstance> DictionaryFactory::createEntityInstance(const char* lowerName) const {
  HxSmartPtr<HxDAI::Entity> entity = m_schema->find(lowerName ? lowerName : "");
  return createEntityInstance(entity.get());
}

HxSmartPtr<HxDAI::ApplicationInstance> DictionaryFactory::createEntityInstance(const HxDAI::Entity* entity) const {
  // An unknown or abstract entity gives a null handle, not an exception, so the caller has to test
  // the result.
  if (!entity || entity->isAbstract())
    return HxSmartPtr<HxDAI::ApplicationInstance>();
  // The instance keeps a plain pointer to the entity, so the schema must outlive it.
  return HxRxObjectImpl<DictionaryInstance>::createObject(entity);
}

}  // namespace SdaiTest
