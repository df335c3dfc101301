#pragma once
// A headless world with one overlay canvas at one canvas unit per pixel, so that pixel
// (x, y) is canvas point (x - W/2, y - H/2), and pointer helpers that go through the engine.
#include "platform/core.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace ui_test {

using namespace platform;

inline EngineConfig ScreenConfig(int w, int h) {
    EngineConfig c;
    c.screenWidth = w;
    c.screenHeight = h;
    return c;
}

class UIWorld {
public:
    static constexpr int kW = 1000, kH = 2000;

    explicit UIWorld(int sortingOrder = 0) : world(ScreenConfig(kW, kH)) {
        canvas = &MakeCanvas("Canvas", sortingOrder);
    }

    Scene& scene() { return world.scene(); }
    UISystem& ui() { return world.engine().ui(); }

    /// An overlay canvas at scale 1.
    Canvas& MakeCanvas(std::string name, int sortingOrder) {
        Canvas& c = CreateUICanvas(scene(), std::move(name), sortingOrder);
        auto* scaler = c.sceneObject().GetComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        c.Refresh();
        return c;
    }

    /// An image of `size` whose centre is at pixel `centre` under `parent` (the canvas if
    /// none); the parent must be centred on the canvas for the pixel to be right.
    Image& Box(std::string name, vec2 centre, vec2 size, Transform* parent = nullptr) {
        Transform& p = parent ? *parent : canvas->transform();
        Image& image = CreateUIImage(scene(), std::move(name), p, size);
        image.rectTransform()->SetAnchoredPosition(centre - vec2(kW, kH) * 0.5f);
        return image;
    }

    Button& MakeButton(std::string name, vec2 centre, vec2 size, int* clicks) {
        Button& b = CreateUIButton(scene(), std::move(name), canvas->transform(), size, "OK");
        b.sceneObject().rectTransform()->SetAnchoredPosition(centre - vec2(kW, kH) * 0.5f);
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Pointer, one frame per call.
    void Move(vec2 p) {
        world.input().SetPointerPosition(p);
        world.Step();
    }
    void Down(vec2 p) {
        world.input().SetPointerPosition(p);
        world.input().PressPointer(0);
        world.Step();
    }
    void Up(vec2 p) {
        world.input().SetPointerPosition(p);
        world.input().ReleasePointer(0);
        world.Step();
    }
    void Tap(vec2 p) {
        Down(p);
        Up(p);
    }
    /// Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(vec2 from, vec2 to, int steps = 10) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (float(i) / steps));
        Up(to);
    }

    testing_support::TestWorld world;
    Canvas* canvas = nullptr;
};

inline void ExpectRect(const Rect& r, Rect want, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, want.x, eps);
    EXPECT_NEAR(r.y, want.y, eps);
    EXPECT_NEAR(r.width, want.width, eps);
    EXPECT_NEAR(r.height, want.height, eps);
}

}  // namespace ui_test
