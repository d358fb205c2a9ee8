#pragma once
// The device's visual styles by id, and the stack of styles pushed while metafiles play.
// A style pushed on another inherits the properties it leaves unset, so the manager keeps
// one computed result (resolved style, render mode, render settings) per combination met,
// and drops the results derived from a style when it changes.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "persistence/HxSrVisVisualStyle.h"
#include "srvis/HxSrVisSelectionStyle.h"
#include "state/HxSrRndRenderSettings.h"
#include "state/HxSrRndRenderStateManager.h"

class HxSrRndVisualStyleManager {
 public:
  static constexpr uint64_t kDefaultStyle = ~uint64_t(0);

  // The computed data of one style in one context.
  struct Vdata {
    HxSrVisVisualStyle style;
    HxSrVisRenderMode renderMode;
    HxSrRndRenderSettings::Ptr settings = std::make_shared<HxSrRndRenderSettings>(0, kRSReactorsCall);
    HxSrRndRenderSettings::TransitionPtr transition;
  };

  HxSrRndVisualStyleManager() = default;
  HxSrRndVisualStyleManager(const HxSrRndVisualStyleManager&) = delete;
  HxSrRndVisualStyleManager& operator=(const HxSrRndVisualStyleManager&) = delete;
  ~HxSrRndVisualStyleManager();

  // False when the id is registered already.
  bool addVisualStyle(uint64_t id, const HxSrVisVisualStyle& style);
  // Copies the properties the given style marks modified; false for an unknown id.
  bool modifyVisualStyle(uint64_t id, const HxSrVisVisualStyle& style);
  bool deleteVisualStyle(uint64_t id);
  void clear();

  // Pushes the style of the id, or the default style for an unknown id. With neither
  // registered the current style is pushed again, so pushes and pops stay paired and no
  // empty style is made up. True unless the default style (or nothing new) was pushed.
  bool pushVisualStyle(uint64_t id);
  void popVisualStyle();
  const Vdata* currentVisualStyle();
  const Vdata* getVisualStyle(uint64_t id);
  size_t stackDepth() const { return m_stack.size(); }

  // The styles by id, as saved.
  std::vector<std::pair<uint64_t, const HxSrVisVisualStyle*>> styles() const;
  // A style as loaded: replaces whatever the id held.
  void replaceVisualStyle(uint64_t id, const HxSrVisVisualStyle& style);
  size_t numContexts(uint64_t id) const;

  static void computeVdata(Vdata& data);
  static void computeRenderMode(const HxSrVisVisualStyle& style, HxSrVisRenderMode& mode, bool adjust);
  static void enableMultipassStencilBuffer(HxSrRndRenderSettings& settings);

  // The extra passes of a style, chained to the main settings when they are built here. A
  // colour property is a style colour (kind in the top byte) or absent (null).
  static HxSrRndRenderSettings::Ptr attachSilhouettesPass(HxSrRndRenderSettings& main, HxSrRndRenderSettings::Ptr pass,
                                                          bool halo, const HxSrVisVisualStyleProperty* color,
                                                          int32_t width, double opacity, bool last);
  static HxSrRndRenderSettings::Ptr attachHiddenLinesPass(HxSrRndRenderSettings& main, HxSrRndRenderSettings::Ptr pass,
                                                          bool overHidden, const HxSrVisVisualStyleProperty* color,
                                                          int32_t linePattern);
  static HxSrRndRenderSettings::Ptr attachIntersectionsPass(HxSrRndRenderSettings& main,
                                                            HxSrRndRenderSettings::Ptr pass,
                                                            const HxSrVisVisualStyleProperty* color,
                                                            int32_t linePattern);
  // Settings that draw with a highlighting style on top of the settings in force.
  static HxSrRndRenderSettings::Ptr computeHighlightingStyleSettings(const HxSrRndRenderSettings& current,
                                                                     const HxSrVisSelectionStyle::SubStyle& style,
                                                                     uint32_t passFlags);

 private:
  struct Node {
    bool complete = false;  // root: every property set; context: shares the root's data
    Node* below = nullptr;
    Node* root = nullptr;
    std::map<uint64_t, std::unique_ptr<Node>> pushed;
    std::shared_ptr<Vdata> data;
    std::vector<Node*> contexts;  // root only
    uint64_t id = 0;
    HxSrVisVisualStyle style;
  };
  // Node hooks: a root's complete flag and data; the data of any node, made once and
  // dropped; a node's data and every result derived from it dropped; a node's pushed nodes
  // and, for a root, its context nodes erased.
  void onLvInit(Node& root);
  void onVdataInit(Node& node);
  void onVdataErase(Node& node);
  void onLvUpdate(Node& node);
  void onLvErase(Node& node);
  void resetStackIfHolds(const Node* node);

  std::map<uint64_t, std::unique_ptr<Node>> m_roots;
  std::vector<Node*> m_stack;
};
