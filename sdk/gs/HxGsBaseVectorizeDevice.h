#pragma once

#include "gi/HxGiContext.h"
#include "gs/HxGsDCRect.h"
#include "gs/HxGsUpdateManager.h"
#include "gs/HxGsViewImpl.h"
#include "kit/HxRxDictionary.h"

#include <memory>
#include <mutex>
#include <vector>

class HxGsBaseModule;

// A device that holds views and vectorizes them on update.
class HxGsBaseVectorizeDevice : public HxRxObject
{
public:
  HxGsBaseVectorizeDevice() : m_properties(hxrxCreateRxDictionary()) {}
  ~HxGsBaseVectorizeDevice() override;

  // The device's settings by name, as its clients set them; a device class offers the ones
  // it acts on and a plain device none.
  HxRxDictionary& properties() const { return *m_properties; }

  void setModule(HxGsBaseModule* pModule) { m_pModule = pModule; }
  HxGsBaseModule* module() const { return m_pModule; }
  // A new view from the device's module, not yet added.
  virtual HxGsViewImplPtr createView();
  void addView(const HxGsViewImplPtr& pView);
  int numViews() const { return static_cast<int>(m_views.size()); }
  HxGsViewImpl* viewAt(int index) const;
  void onSize(const HxGsDCRect& rect) { m_outputRect = rect; }
  const HxGsDCRect& outputRect() const { return m_outputRect; }
  // Vectorizes every view (the rectangle limits nothing here).
  virtual void update(HxGsDCRect* pUpdatedRect = nullptr);
  void setUserGiContext(HxGiDefaultContext* pContext) { m_pContext = pContext; }
  HxGiDefaultContext* userGiContext() const { return m_pContext.get(); }
  // The colours of palette indices (red in the low byte), not owned; null when unset.
  void setLogicalPalette(const uint32_t* pPalette, int numColors)
  {
    m_pPalette = pPalette;
    m_numColors = pPalette ? numColors : 0;
  }
  const uint32_t* getLogicalPalette(int& numColors) const
  {
    numColors = m_numColors;
    return m_pPalette;
  }

  // Two words of switches that a device's clients and its views agree on; the device only
  // keeps them. The bits of each word are its clients' to name.
  enum FlagWord
  {
    kFirstFlags = 0,
    kSecondFlags = 1
  };
  void setFlags(FlagWord word, uint32_t bits, bool on)
  {
    m_flags[word] = on ? m_flags[word] | bits : m_flags[word] & ~bits;
  }
  uint32_t flags(FlagWord word = kFirstFlags) const { return m_flags[word]; }
  bool isFlagSet(FlagWord word, uint32_t bits) const { return (m_flags[word] & bits) == bits; }

  // The device's update manager, made when asked for with `createIfNotExist` and kept for
  // the device's life; null while it has none.
  HxGsUpdateManager* getUpdateManager(bool createIfNotExist = false);

private:
  HxGsBaseModule* m_pModule = nullptr;
  HxRxDictionaryPtr m_properties;
  std::vector<HxGsViewImplPtr> m_views;
  HxGsDCRect m_outputRect;
  HxSmartPtr<HxGiDefaultContext> m_pContext;
  const uint32_t* m_pPalette = nullptr;
  int m_numColors = 0;
  uint32_t m_flags[2] = {0, 0};
  std::unique_ptr<HxGsUpdateManager> m_pUpdateManager;
  std::mutex m_updateManagerMutex;
};

typedef HxSmartPtr<HxGsBaseVectorizeDevice> HxGsBaseVectorizeDevicePtr;
