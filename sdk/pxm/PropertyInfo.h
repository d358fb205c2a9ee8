#pragma once

#include "pxm/HxRxPropertyVariant.h"

#include <initializer_list>
#include <memory>
#include <vector>

struct PropertyInfo;

// The child properties of a property, in order. Few properties have any: an empty list takes
// no more than a pointer, in each of the tens of thousands of properties of a large file's tree.
class PropertyChildren
{
public:
  PropertyChildren() = default;
  PropertyChildren(const PropertyChildren& other);
  PropertyChildren(PropertyChildren&&) noexcept = default;
  PropertyChildren& operator=(const PropertyChildren& other);
  PropertyChildren& operator=(PropertyChildren&&) noexcept = default;
  PropertyChildren& operator=(std::vector<PropertyInfo> children);
  PropertyChildren& operator=(std::initializer_list<PropertyInfo> children);
  ~PropertyChildren();

  bool empty() const { return !m_list || m_list->empty(); }
  std::size_t size() const;
  const PropertyInfo* begin() const;
  const PropertyInfo* end() const;
  void push_back(PropertyInfo child);

private:
  std::unique_ptr<std::vector<PropertyInfo>> m_list;
};

// One property of a model-tree node: its name, its shown name, the section it is listed
// under, the weight that orders it, its value, the symbol of the unit a number counts in
// (empty when it has none) and its child properties.
struct PropertyInfo
{
  HxString name;
  HxString localizedName;
  HxString sectionName;
  float weight = 0.0f;
  HxRxPropertyVariant value;
  HxString unit;
  PropertyChildren children;
};

inline PropertyChildren::PropertyChildren(const PropertyChildren& other)
    : m_list(other.empty() ? nullptr : std::make_unique<std::vector<PropertyInfo>>(*other.m_list))
{}

inline PropertyChildren& PropertyChildren::operator=(const PropertyChildren& other)
{
  if (this != &other)
    m_list = other.empty() ? nullptr : std::make_unique<std::vector<PropertyInfo>>(*other.m_list);
  return *this;
}

inline PropertyChildren& PropertyChildren::operator=(std::vector<PropertyInfo> children)
{
  m_list = children.empty() ? nullptr : std::make_unique<std::vector<PropertyInfo>>(std::move(children));
  return *this;
}

inline PropertyChildren& PropertyChildren::operator=(std::initializer_list<PropertyInfo> children)
{
  return *this = std::vector<PropertyInfo>(children);
}

inline PropertyChildren::~PropertyChildren() = default;

inline std::size_t PropertyChildren::size() const
{
  return m_list ? m_list->size() : 0;
}

inline const PropertyInfo* PropertyChildren::begin() const
{
  return m_list ? m_list->data() : nullptr;
}

inline const PropertyInfo* PropertyChildren::end() const
{
  return m_list ? m_list->data() + m_list->size() : nullptr;
}

inline void PropertyChildren::push_back(PropertyInfo child)
{
  if (!m_list)
    m_list = std::make_unique<std::vector<PropertyInfo>>();
  m_list->push_back(std::move(child));
}
