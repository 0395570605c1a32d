#pragma once
// The display surface and the design resolution. Show-all: the design area is scaled
// uniformly to fit the frame, with bars where the aspect ratios differ.
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

enum class ResolutionPolicy { ShowAll, ExactFit, NoBorder };

class View : public Ref {
public:
    explicit View(Size frameSize) : frame_(frameSize), design_(frameSize) {}
    virtual const char* kind() const { return "memory"; }

    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    const Size& getFrameSize() const { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }
    // With show-all the visible area is the whole design area at origin (0, 0).
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // The design area inside the frame: scale and letterbox offset, in frame pixels.
    float getScale() const;
    Vec2 getViewportOrigin() const;
    // Frame pixel (y down) to design point (y up).
    Vec2 frameToDesign(Vec2 pixel) const;

private:
    Size frame_, design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
};

}  // namespace engine
