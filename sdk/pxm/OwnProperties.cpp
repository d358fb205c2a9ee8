/*
 * Holds a node's properties in one of three states: none, a lone property split into a pooled
 * shape and its own value, or a plain list. push_back moves from the first towards the last and
 * does not return, while data() presents each state as one contiguous array.
 */
#include "pxm/OwnProperties.h"

#include "pxm/ModelTreePool.h"

#include <utility>

std::size_t OwnProperties::size() const
{
  if (const auto* many = std::get_if<std::vector<PropertyInfo>>(&m_list))
    return many->size();
  return std::holds_alternative<Shared>(m_list) ? 1 : 0;
}

std::size_t OwnProperties::capacity() const
{
  if (const auto* many = std::get_if<std::vector<PropertyInfo>>(&m_list))
    return many->capacity();
  return size();
}

PropertyInfo OwnProperties::at(std::size_t index) const
{
  PropertyInfo single;
  // The index must be below size(); with no properties the array is null.
  return data(single)[index];
}

const PropertyInfo* OwnProperties::data(PropertyInfo& single) const
{
  if (const auto* many = std::get_if<std::vector<PropertyInfo>>(&m_list))
    return many->data();
  const auto* one = std::get_if<Shared>(&m_list);
  if (!one)
    return nullptr;
  single = *one->shape;
  single.value = one->value;
  return &single;
}

void OwnProperties::push_back(PropertyInfo property, ModelTreePool* pool)
{
  // Just the first property can be split; a second one turns the pair into a list.
  if (std::holds_alternative<std::monostate>(m_list) && pool && property.children.empty()) {
    HxRxPropertyVariant value = std::move(property.value);
    property.value = HxRxPropertyVariant();
    m_list = Shared{pool->shape(std::move(property)), std::move(value)};
    return;
  }
  if (std::holds_alternative<Shared>(m_list)) {
    std::vector<PropertyInfo> many;
    many.reserve(2);
    // Rebuilt before m_list is reassigned, as at() reads the shared part that the assignment
    // destroys.
    many.push_back(at(0));
    m_list = std::move(many);
  } else if (std::holds_alternative<std::monostate>(m_list)) {
    m_list = std::vector<PropertyInfo>();
  }
  std::get<std::vector<PropertyInfo>>(m_list).push_back(std::move(property));
}

void OwnProperties::shrink_to_fit()
{
  if (auto* many = std::get_if<std::vector<PropertyInfo>>(&m_list))
    many->shrink_to_fit();
}
