/*
 * Keeps each scene's name and builder in a map keyed by build index, and forwards the static scene
 * calls to the current Engine, which must exist by then.
 */
#include "platform/scene_manager.h"

#include "platform/engine.h"

namespace platform {

void SceneList::Register(int buildIndex, std::string name, Builder build) {
    // A second registration under the same index replaces the first.
    scenes_[buildIndex] = Entry{std::move(name), std::move(build)};
}

const std::string& SceneList::NameOf(int buildIndex) const {
    static const std::string none;
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? none : it->second.name;
}

const SceneList::Builder* SceneList::BuilderOf(int buildIndex) const {
    // The pointer leads into the map entry, so registering that index again changes what it points
    // to.
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? nullptr : &it->second.build;
}

void SceneManager::LoadScene(int buildIndex) {
    Engine::current().RequestSceneLoad(buildIndex);
}
Scene& SceneManager::GetActiveScene() {
    return Engine::current().scene();
}
int SceneManager::sceneCountInBuildSettings() {
    return Engine::current().sceneList().count();
}

}  // namespace platform
