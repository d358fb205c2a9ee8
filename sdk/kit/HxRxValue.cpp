#include "kit/HxRxValue.h"

#include <cstdint>

#include "kit/HxAlloc.h"

namespace {

// Blocks keep 16-byte alignment: the size word sits in the second half of a
// 16-byte prefix, directly before the block.
const size_t kBlockPrefix = 16;

uint64_t& sizeWord(void* block)
{
  return *reinterpret_cast<uint64_t*>(static_cast<unsigned char*>(block) - sizeof(uint64_t));
}

} // namespace

HxRxValue::HxRxValue(const void*, const char* text) : m_type(&HxRxValueType::Desc<const char*>::value())
{
  std::memset(m_storage, 0, kInlineSize);
  std::memcpy(m_storage, &text, sizeof(text));
}

HxRxValue::HxRxValue(const wchar_t* text) : HxRxValue(HxString(text)) {}

HxRxValue::~HxRxValue()
{
  destroyValue();
}

void HxRxValue::destroyValue()
{
  if (const HxRxValueHooks* hooks = m_type->valueHooks())
    hooks->destroy(valuePtr());
  if (isBlock())
    deallocate(blockAddress());
}

HxRxValue& HxRxValue::operator=(const HxRxValue& source)
{
  if (&source == this)
    return *this;
  const HxRxValueHooks* hooks = source.m_type->valueHooks();
  unsigned int size = source.m_type->valueSize();
  if (m_type == source.m_type) {
    if (size <= kInlineSize) {
      if (hooks)
        hooks->copyAssign(m_storage, source.m_storage);
      else
        std::memcpy(m_storage, source.m_storage, kInlineSize);
      return *this;
    }
    void* block = blockAddress();
    bool kept = blockSize(block) == size;
    if (!kept)
      blockAddress() = block = reallocate(size, block);
    if (!hooks)
      std::memcpy(block, source.blockAddress(), size);
    else if (kept)
      hooks->copyAssign(block, source.blockAddress());
    else
      hooks->copyConstruct(block, source.blockAddress());
    return *this;
  }
  // Different types: the old value ends once, then the new one is constructed.
  if (const HxRxValueHooks* oldHooks = m_type->valueHooks())
    oldHooks->destroy(valuePtr());
  bool oldBlock = isBlock();
  bool newBlock = size > kInlineSize;
  if (oldBlock && !newBlock)
    deallocate(blockAddress());
  m_type = source.m_type;
  init(source, oldBlock && newBlock);
  return *this;
}

void HxRxValue::init(const HxRxValue& source, bool blockPresent)
{
  const HxRxValueHooks* hooks = m_type->valueHooks();
  unsigned int size = m_type->valueSize();
  if (size <= kInlineSize) {
    if (!hooks) {
      std::memcpy(m_storage, source.m_storage, kInlineSize);
      return;
    }
    try {
      hooks->copyConstruct(m_storage, source.m_storage);
    } catch (...) {
      becomeEmpty();
      throw;
    }
    return;
  }
  void* block = nullptr;
  if (blockPresent) {
    block = blockAddress();
    if (blockSize(block) != size)
      block = reallocate(size, block);
  } else {
    block = allocate(size);
  }
  blockAddress() = block;
  if (!hooks) {
    std::memcpy(block, source.blockAddress(), size);
    return;
  }
  try {
    hooks->copyConstruct(block, source.blockAddress());
  } catch (...) {
    // A copy that fails leaves an empty value behind, holding nothing.
    deallocate(block);
    becomeEmpty();
    throw;
  }
}

void HxRxValue::becomeEmpty()
{
  m_type = &HxRxValueType::Desc<void>::value();
  std::memset(m_storage, 0, kInlineSize);
}

bool HxRxValue::convertInto(const HxRxValueType& targetType, HxRxValue& destination) const
{
  bool converted = m_type->convertTo(targetType, *this, destination);
  if (!converted)
    converted = targetType.convertFrom(*this, destination);
  return converted && destination.m_type == &targetType;
}

bool HxRxValue::operator==(const HxRxValue& other) const
{
  return m_type == other.m_type && m_type->isEqualTo(valuePtr(), other.valuePtr());
}

HxString HxRxValue::toString() const
{
  return m_type->toString(valuePtr());
}

void* HxRxValue::allocate(size_t size)
{
  auto* raw = static_cast<unsigned char*>(hxrxAllocOrThrow(size + kBlockPrefix));
  void* block = raw + kBlockPrefix;
  sizeWord(block) = size;
  return block;
}

void* HxRxValue::reallocate(size_t size, void* block)
{
  if (!block)
    return allocate(size);
  unsigned char* raw = static_cast<unsigned char*>(block) - kBlockPrefix;
  size_t oldSize = size_t(sizeWord(block));
  raw = static_cast<unsigned char*>(hxrxRealloc(raw, size + kBlockPrefix, oldSize + kBlockPrefix));
  if (!raw)
    throw std::bad_alloc();
  block = raw + kBlockPrefix;
  sizeWord(block) = size;
  return block;
}

void HxRxValue::deallocate(void* block)
{
  if (block)
    hxrxFree(static_cast<unsigned char*>(block) - kBlockPrefix);
}

size_t HxRxValue::blockSize(const void* block)
{
  return block ? size_t(sizeWord(const_cast<void*>(block))) : 0;
}
