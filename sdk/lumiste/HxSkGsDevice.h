#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkObject.h"

#include <chrono>
#include <functional>
#include <vector>

namespace lumiste {
struct DeviceRecord;
}

struct HxSkDCRect;

// What draws a device's views: the GS device module registers one while it is loaded.
class HxSkGsDeviceDriver
{
public:
  virtual ~HxSkGsDeviceDriver() = default;
  // Marks the whole output of the device for drawing.
  virtual void invalidate(const HxSkGsDeviceId& device) = 0;
  // Draws what is marked; the rectangle, when given, receives the area drawn.
  virtual void update(const HxSkGsDeviceId& device, HxSkDCRect* updatedRect) = 0;
  // The same, where the first drawing of a large model may come in steps: an update shows
  // what it drew first and leaves the rest to the next. A driver that draws at once draws all.
  virtual void updateInSteps(const HxSkGsDeviceId& device, HxSkDCRect* updatedRect) { update(device, updatedRect); }
  // Builds the next step of a drawing in steps without drawing a frame. A driver that draws
  // at once has no step to build.
  virtual void buildNextStep(const HxSkGsDeviceId& device) {}
  // Draws the next slice of a frame, of about `time`, into the output's buffers without
  // showing it; answers true once the frame is whole there. `startFrame` readies the buffers
  // for a frame's first slice. A driver that draws at once draws the whole frame.
  virtual bool drawFrameSlice(const HxSkGsDeviceId& device, std::chrono::nanoseconds time,
                              const std::function<void()>& startFrame)
  {
    if (startFrame)
      startFrame();
    update(device, nullptr);
    return true;
  }
  // Whether the last update left something to draw for the next one.
  virtual bool hasMoreToDraw(const HxSkGsDeviceId& device) const { return false; }
  // What the device's drawing left out of the picture and why, a line each (an insert tree
  // past what one picture draws, a material map that cannot be decoded); empty when nothing.
  virtual HxString drawingNotes(const HxSkGsDeviceId& device) const { return HxString(); }
  // Drops what the device's drawing holds, with the GL context it drew into current.
  virtual void release(const HxSkGsDeviceId& device) {}
  // The top-level entity drawn at a device point of the view, picked on the GPU from what the
  // last update drew. False when the driver has no answer: the view then picks by itself.
  virtual bool pickEntity(const HxSkGsDeviceId& device, const HxSkGsViewId& view, double x, double y,
                          std::uint64_t& entity)
  {
    return false;
  }
};

// The registered driver; null while no GS device module is loaded.
HxSkGsDeviceDriver* hxSkGsDeviceDriver();
void hxSkSetGsDeviceDriver(HxSkGsDeviceDriver* driver);

// A GS device: the views that show the database's models and the device's options.
class HxSkGsDevice : public HxSkObject
{
public:
  // Options by code. Codes 0 to 11 apply to every device kind, 12 to 38 to the OpenGL kinds.
  enum Options
  {
    DoubleBufferEnabled = 0,        // bool
    BlocksCache = 1,                // bool
    EnableMultithread = 2,          // bool
    MaxRegenThreads = 3,            // int16
    EnableSoftwareHLR = 4,          // bool
    DiscardBackFaces = 5,           // bool
    UseTTFCache = 6,                // bool
    UseDynamicSubEntHlt = 7,        // bool
    ForcePartialUpdate = 8,         // bool
    ClearScreen = 9,                // bool
    RegenCoef = 10,                 // double
    UseLutPalette = 11,             // int32
    UseVisualStyles = 12,           // bool
    UseOverlayBuffers = 13,         // bool
    AlternativeHlt = 14,            // uint32
    AlternativeHltColor = 15,       // uint32 colour word
    UseSceneGraph = 16,             // bool
    UseCompositeMetafiles = 17,     // bool
    GeometryShaderUsage = 18,       // uint32
    CreateGLContext = 19,           // bool
    BlendingMode = 20,              // uint32
    DelaySceneGraphProc = 21,       // bool
    AntiAliasLevel = 22,            // double
    AntiAliasLevelExt = 23,         // double
    ShadowsRenderMode = 24,         // uint32
    VsmShadowsAmount = 25,          // double
    ShadowMapSoftnessOverride = 26, // uint32
    ShadowMapSizeOverride = 27,     // uint32
    FXAAEnable = 28,                // bool
    FXAAQuality = 29,               // uint32
    FXAA2dEnable = 30,              // bool
    SSAOEnable = 31,                // bool
    SSAOLoops = 32,                 // uint32
    SSAORadius = 33,                // double
    SSAOPower = 34,                 // double
    SSAOBlurRadius = 35,            // uint32
    UseGPUSelection = 36,           // bool
    SceneGraphCachesMode = 37,      // uint32
    SSAODynamicRadius = 38          // bool
  };

  HxSkGsDevice(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxSkGsDeviceId getId() const;
  HxString getName() const;
  void setName(const HxString& name);

  // Option access. A get writes the current value and answers eHxSkOk; a code that is not
  // an option answers eHxSkUnknownOption and one of another type eHxSkWrongOptionType, and
  // both leave the variable as it was. A set keeps the value until it is set again.
  HxSkResult getOption(int code, bool& value) const;
  HxSkResult getOption(int code, std::int16_t& value) const;
  HxSkResult getOption(int code, std::int32_t& value) const;
  HxSkResult getOption(int code, std::uint32_t& value) const;
  HxSkResult getOption(int code, double& value) const;
  HxSkResult setOption(int code, bool value);
  HxSkResult setOption(int code, std::int16_t value);
  HxSkResult setOption(int code, std::int32_t value);
  HxSkResult setOption(int code, std::uint32_t value);
  HxSkResult setOption(int code, double value);

  // The colour that a colour index (HxSkColorDef::kIndexed) shows on this device. Index 7
  // follows the background: white on a dark one, black on a light one.
  HxSkRGBColor getPaletteColor(std::uint8_t index) const;

  // The logical palette: the packed colours (red | green << 8 | blue << 16) of the colour
  // indexes, 256 of them unless a shorter palette was set. Setting answers eHxSkInvalidInput
  // for no colours or more than 256 and then keeps the palette.
  std::vector<std::uint32_t> getLogicalPalette() const;
  HxSkResult setLogicalPalette(const std::uint32_t* colors, std::uint32_t count);

  // Lineweight display by kind: kLineWeightPoints (0 off, 1 on), kLineCapStyle (0 butt,
  // 1 square, 2 round, 3 diamond, 4 as the object says), kLineJoinStyle (0 miter, 1 bevel,
  // 2 round, 3 diamond, 5 as the object says). Another kind raises eHxSkInvalidInput.
  enum LineWeightConfig
  {
    kLineWeightPoints = 0,
    kLineCapStyle = 1,
    kLineJoinStyle = 2
  };
  std::uint8_t getLineWeightConfiguration(int kind) const;
  void setLineWeightConfiguration(int kind, std::uint8_t value);

  // Active devices are the ones exports offer as chosen; a new device is active.
  bool isActive() const;
  void setActive(bool active);

  // The kind of renderer the device draws for: 0 OpenGLES2 (the kind a new device has),
  // 1 OpenGL, 2 Bitmap, 3 DirectX, 4 GDI, 5 a custom one.
  int getDeviceKind() const;
  void setDeviceKind(int kind);

  // Smoothing of lines (2D anti-aliasing); not a numbered option.
  bool getLineSmoothing() const;
  void setLineSmoothing(bool enabled);

  // Background colour word (red | green << 8 | blue << 16).
  std::uint32_t getBackgroundColor() const;
  void setBackgroundColor(std::uint32_t color);

  // The style highlighted objects are shown with; null when none is set.
  HxSkHighlightStyleId getHighlightStyle() const;
  // A null id leaves the device without a style; a style of another database raises
  // HxSkError(eHxSkInvalidObjectId).
  void setHighlightStyle(const HxSkHighlightStyleId& style);
  // The styles a view's highlights choose from by index: the device's own style first (the
  // database's "Default" when none is set), then the styles added after it. Setting the
  // list makes its first element the device's style; every style must be of this database.
  std::vector<HxSkHighlightStyleId> getHighlightStyles() const;
  void setHighlightStyles(const std::vector<HxSkHighlightStyleId>& styles);

  // Drawing through the registered driver; without one nothing is drawn.
  void invalidate();
  void update(HxSkDCRect* updatedRect = nullptr);
  // An interactive view's drawing: a large model's first picture shows before the whole is
  // drawn, and the next updates draw the rest while hasMoreToDraw answers true.
  void updateInSteps(HxSkDCRect* updatedRect = nullptr);
  // Builds the next step of what updateInSteps left, in a fraction of a second, without
  // drawing a frame: a view builds the rest of a large model so, handling its user's events
  // between the steps, and draws once hasMoreToDraw answers false. A device that goes
  // meanwhile leaves the rest unbuilt.
  void buildNextStep();
  // Once the steps are built, the whole model's frame can be drawn in slices of about `time`
  // each, into the buffers of the GL context current now, not shown: the caller handles its
  // user's events between the slices and shows the frame once this answers true (the next
  // slice then starts a frame anew). Each slice walks the whole frame and draws its own part
  // of the frame's draws, in their order: the frame is the one update draws. A frame whose
  // view changed meanwhile starts again, as does one another update drew over. `startFrame`
  // clears the buffers for a frame's first slice.
  bool drawFrameSlice(std::chrono::nanoseconds time, const std::function<void()>& startFrame = {});
  bool hasMoreToDraw() const;
  // What the last drawings left out of the picture and why, a line each; empty when nothing.
  HxString getDrawingNotes() const;

  HxSkGsViewId createView(const HxString& name = HxString());
  std::vector<HxSkGsViewId> getViews() const;
  // The active view; a new device's first view becomes active.
  HxSkGsViewId getActiveView() const;
  // The view must belong to this device, else HxSkError(eHxSkInvalidObjectId).
  void setActiveView(const HxSkGsViewId& view);
  void removeView(const HxSkGsViewId& view);

private:
  lumiste::DeviceRecord& record() const;
  lumiste::UserDataList* userDataList() const override;
  template <class T>
  HxSkResult get(int code, T& value) const;
  template <class T>
  HxSkResult set(int code, T value);
};
