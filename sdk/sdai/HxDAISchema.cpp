/*
 * Looks up a schema's named types by lower-case key and keeps the defaults and slot hooks for
 * inverse aggregates. loadSchema() parses the text into a syntax tree, lets SchemaBuilder make a
 * Schema of it and returns that in a counting pointer. The schema deletes itself when its count
 * runs out.
 */
#include "sdai/HxDAISchema.h"

#include <cctype>

#include "sdai/express/ExpressParser.h"
#include "sdai/express/SchemaBuilder.h"
#include "sdai/express/SchemaTypeDictionary.h"

namespace HxDAI {

Schema::Schema()
{
  // The dictionary counts its references on the schema: attach without one.
  m_types.attach(new SchemaTypeDictionary(this));
}

Schema::~Schema()
{
  // Detached first: a release by the smart pointer would count on the schema that is already being
  // destroyed.
  delete static_cast<SchemaTypeDictionary*>(m_types.detach());
}

HxSmartPtr<Entity> Schema::find(HxAnsiString lowerName) const
{
  // The cast turns a named type that is no entity into an empty result.
  return HxSmartPtr<Entity>(dynamic_cast<const Entity*>(findType(lowerName.c_str())));
}

const NamedType* Schema::findType(const char* lowerName) const
{
  if (!lowerName)
    return nullptr;
  auto it = m_byName.find(lowerName);
  return it == m_byName.end() ? nullptr : it->second;
}

void Schema::setInverseAggrDefault(AggrType kind, Aggr::AggrInstance* defaultInstance)
{
  // Any kind other than kBag lands in the SET default.
  if (kind == kBag)
    m_bagDefault = defaultInstance;
  else
    m_setDefault = defaultInstance;
}

Aggr::AggrInstance* Schema::inverseAggrDefault(AggrType kind) const noexcept
{
  return kind == kBag ? m_bagDefault : m_setDefault;
}

void Schema::setInverseAggrSlot(AggrType kind, const InverseAggrSlot* slot)
{
  (kind == kBag ? m_bagSlot : m_setSlot) = slot;
}

const Schema::InverseAggrSlot* Schema::inverseAggrSlot(AggrType kind) const noexcept
{
  return kind == kBag ? m_bagSlot : m_setSlot;
}

void Schema::addRef()
{
  m_refs.fetch_add(1);
}

void Schema::release()
{
  // fetch_sub() answers the count before the subtraction, so 1 means the last reference went.
  if (m_refs.fetch_sub(1) == 1)
    delete this;
}

long Schema::numRefs() const
{
  return m_refs.load();
}

} // namespace HxDAI

namespace SchemaRT {

HxSmartPtr<HxDAI::Schema> loadSchema(const char* text)
{
  const HxDAI::ExpressSchemaAst ast = HxDAI::ExpressParser::parse(text);
  return HxSmartPtr<HxDAI::Schema>(HxDAI::SchemaBuilder::build(ast));
}

} // namespace SchemaRT
