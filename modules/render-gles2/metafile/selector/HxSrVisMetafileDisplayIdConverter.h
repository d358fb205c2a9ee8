/*
 * Translates between metafile ids, display ids and container pointers, with one virtual method for
 * each direction. The selector resolves nested metafiles through the interface and starts out with
 * the shared direct converter. In the direct form both kinds of id are the same number, so
 * converting between them changes nothing.
 */
#pragma once
// Resolves the 64-bit ids that records carry to metafile containers. The direct form
// takes an id for the container's address.

#include <cstdint>

class HxSrVisMetafileContainer;

class HxSrVisMetafileDisplayIdConverter {
 public:
  virtual uint64_t metafileIdToDisplayId(uint64_t id) = 0;
  virtual HxSrVisMetafileContainer* metafileIdToMetafilePtr(uint64_t id) = 0;
  virtual uint64_t displayIdToMetafileId(uint64_t id) = 0;
  virtual HxSrVisMetafileContainer* displayIdToMetafilePtr(uint64_t id) = 0;
  virtual uint64_t metafilePtrToMetafileId(const HxSrVisMetafileContainer* c) = 0;
  virtual uint64_t metafilePtrToDisplayId(const HxSrVisMetafileContainer* c) = 0;

 protected:
  // Protected, so a converter cannot be deleted through the interface; its owner must destroy it
  // by its own type.
  ~HxSrVisMetafileDisplayIdConverter() = default;
};

class HxSrVisMetafileDisplayIdConverter_direct : public HxSrVisMetafileDisplayIdConverter {
 public:
  static HxSrVisMetafileDisplayIdConverter_direct& instance();
  uint64_t metafileIdToDisplayId(uint64_t id) override { return id; }
  HxSrVisMetafileContainer* metafileIdToMetafilePtr(uint64_t id) override { return asPtr(id); }
  uint64_t displayIdToMetafileId(uint64_t id) override { return id; }
  HxSrVisMetafileContainer* displayIdToMetafilePtr(uint64_t id) override { return asPtr(id); }
  uint64_t metafilePtrToMetafileId(const HxSrVisMetafileContainer* c) override { return asId(c); }
  uint64_t metafilePtrToDisplayId(const HxSrVisMetafileContainer* c) override { return asId(c); }

 private:
  // Nothing is looked up or checked: the id must be the address of a live container. Id 0 gives a
  // null pointer, which callers have to test for.
  static HxSrVisMetafileContainer* asPtr(uint64_t id) {
    return reinterpret_cast<HxSrVisMetafileContainer*>(static_cast<uintptr_t>(id));
  }
  static uint64_t asId(const HxSrVisMetafileContainer* c) { return reinterpret_cast<uintptr_t>(c); }
};
