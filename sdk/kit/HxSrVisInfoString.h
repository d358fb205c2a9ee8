#pragma once

#include <atomic>
#include <cstdint>

#include "kit/HxKitExport.h"

// The kit's reference-counted 8-bit text: copies share one buffer, and setting a new text
// gives this string a buffer of its own, so the other copies keep theirs. It also answers
// whole-word searches, as GL extension lists need.
class HXKIT_EXPORT HxSrVisInfoString
{
public:
  HxSrVisInfoString() = default;
  explicit HxSrVisInfoString(const char* text) { doSetNewBuf(text); }
  HxSrVisInfoString(const HxSrVisInfoString& other);
  HxSrVisInfoString& operator=(const HxSrVisInfoString& other);
  ~HxSrVisInfoString() { releaseBuf(); }

  // Releases the current buffer and takes a new one holding a copy of `text`; a null or empty
  // text leaves the new buffer without text.
  void doSetNewBuf(const char* text);

  // The text, or "" when there is none.
  const char* c_str() const;
  bool isEmpty() const { return !m_buffer || !m_buffer->text; }

  // True when `name` occurs as a whole word: after the start or a space, before the end or a
  // space. False for a missing or empty text or name, and for a name that holds a space.
  bool checkExtension(const char* name) const;
  // The same search in a text that is not copied into an information string.
  static bool checkExtensionExternal(const char* extensions, const char* name);

private:
  struct Buffer
  {
    char* text;
    std::atomic<std::uint32_t> count;
  };

  void releaseBuf();

  Buffer* m_buffer = nullptr;
};
