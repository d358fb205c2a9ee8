#pragma once

// One stored import option with its getter and setter: get<Name>() and set<Name>(value).
#define HXSK_IMPORT_PARAM(Type, Name, Default)                                                   \
public:                                                                                          \
  Type get##Name() const { return m_##Name; }                                                    \
  void set##Name(const Type& value) { m_##Name = value; }                                        \
                                                                                                 \
private:                                                                                         \
  Type m_##Name = Default;
