#include "pxm/OwnProperties.h"

std::size_t OwnProperties::size() const
{
  if (const auto* many = std::get_if<std::vector<PropertyInfo>>(&m_list))
    return many->size();
  return std::holds_alternative<PropertyInfo>(m_list) ? 1 : 0;
}

std::size_t OwnProperties::capacity() const
{
  if (const auto* many = std::get_if<std::vector<PropertyInfo>>(&m_list))
    return many->capacity();
  return size();
}

const PropertyInfo* OwnProperties::data() const
{
  if (const auto* many = std::get_if<std::vector<PropertyInfo>>(&m_list))
    return many->data();
  return std::get_if<PropertyInfo>(&m_list);
}

void OwnProperties::push_back(PropertyInfo property)
{
  if (auto* many = std::get_if<std::vector<PropertyInfo>>(&m_list)) {
    many->push_back(std::move(property));
    return;
  }
  auto* one = std::get_if<PropertyInfo>(&m_list);
  if (!one) {
    m_list = std::move(property);
    return;
  }
  std::vector<PropertyInfo> many;
  many.reserve(2);
  many.push_back(std::move(*one));
  many.push_back(std::move(property));
  m_list = std::move(many);
}

void OwnProperties::shrink_to_fit()
{
  if (auto* many = std::get_if<std::vector<PropertyInfo>>(&m_list))
    many->shrink_to_fit();
}
