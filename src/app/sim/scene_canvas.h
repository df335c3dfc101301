#pragma once
// The canvas of one kind of scene as the bot's views find it: notices when the scene shown is
// another one than at the last look (a reload can reuse the same address, so a dead canvas
// counts as another scene too), so that a view finds its objects again only then.
#include "platform/core.h"

#include <cstdint>

namespace app::sim {

class SceneCanvas {
public:
    enum class Look {
        Absent,  // no scene of that kind is shown, or it has no canvas
        Same,    // the scene and canvas of the last look
        Fresh,   // another scene of that kind: find everything again
    };

    /// Looks at the engine's scene; `buildIndex` is the kind of scene the view reads.
    Look Check(platform::Engine& engine, int buildIndex) {
        if (!engine.hasScene() || engine.scene().buildIndex() != buildIndex) {
            scene_ = nullptr;
            canvas_ = nullptr;
            return Look::Absent;
        }
        platform::Scene& scene = engine.scene();
        if (&scene == scene_ && canvas_) return Look::Same;
        scene_ = &scene;
        canvas_ = scene.Find("Canvas");
        if (!canvas_) return Look::Absent;
        ++serial_;
        return Look::Fresh;
    }

    platform::Scene& scene() const { return *scene_; }
    platform::SceneObject* canvas() const { return canvas_.get(); }
    /// Grows by one each time a newly loaded scene of that kind is found.
    uint64_t serial() const { return serial_; }

private:
    platform::Scene* scene_ = nullptr;
    platform::Ref<platform::SceneObject> canvas_;
    uint64_t serial_ = 0;
};

}  // namespace app::sim
