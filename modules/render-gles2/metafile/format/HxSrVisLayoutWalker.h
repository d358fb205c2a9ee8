#pragma once
// Walks one record's layout string: applies the control codes (register loads, loops,
// conditional fields) and yields the data fields that are present, one at a time. The
// parser walks buffers with it; the stream loader walks filer values with it.

#include <cstdint>

class HxSrVisLayoutWalker {
 public:
  void begin(const char* layout);
  bool active() const { return m_layout != nullptr; }
  // Kind (1 to 20) of the next present field, or 0 when the layout has ended.
  int32_t nextField();
  // Hands over the bytes of the field just delivered (loads the register when asked).
  void fieldRead(int32_t kind, const uint8_t* bytes);
  void clear();

  // Kind of a two-character data code, or 0 when it names none.
  static int32_t dataKind(char first, char second);

 private:
  enum StateBit : uint16_t { kLoadPending = 1, kInvertDigit = 2, kLoopSkip = 4, kFieldSkip = 8 };
  void applyControl(char code);
  void setSkip(bool skip);

  const char* m_layout = nullptr;
  const char* m_loopMark = nullptr;
  uint32_t m_register = 0;
  uint16_t m_state = 0;
};
