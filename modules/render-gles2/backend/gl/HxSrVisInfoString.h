#pragma once

// A reference to 8-bit text; here only its whole-word search is used, on GL extension lists.
class HxSrVisInfoString
{
public:
  explicit HxSrVisInfoString(const char* text) : m_text(text) {}

  // True when `name` occurs as a whole word: after the start or a space, before the end or a
  // space. False for a missing or empty text or name, and for a name that holds a space.
  bool checkExtension(const char* name) const;
  static bool checkExtensionExternal(const char* extensions, const char* name);

private:
  const char* m_text;
};
