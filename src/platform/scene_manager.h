#pragma once
// The build-indexed scene list and deferred scene loads.
#include <functional>
#include <map>
#include <string>

namespace platform {

class Scene;

/// The scenes of the build, by build index. A builder creates the scene's objects (dormant)
/// and wires them; the engine then wakes them.
class SceneList {
public:
    using Builder = std::function<void(Scene& scene)>;
    void Register(int buildIndex, std::string name, Builder build);
    bool Has(int buildIndex) const { return scenes_.count(buildIndex) > 0; }
    const std::string& NameOf(int buildIndex) const;
    const Builder* BuilderOf(int buildIndex) const;
    int count() const { return static_cast<int>(scenes_.size()); }

private:
    struct Entry {
        std::string name;
        Builder build;
    };
    std::map<int, Entry> scenes_;
};

/// Game-side access to scenes.
class SceneManager {
public:
    /// Loads the scene at the end of this frame: the old scene is torn down first.
    static void LoadScene(int buildIndex);
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
};

}  // namespace platform
