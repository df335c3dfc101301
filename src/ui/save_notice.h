#pragma once
// The notice that tells the player while progress cannot be saved.
#include "platform/core.h"

#include <string>

namespace platform {
class TextLabel;
struct SaveProblem;
}  // namespace platform

/// Shows `banner` for as long as the preference store's last commit failed (a full disk, a
/// folder that turned read-only) and hides it once saving works again. The game goes on
/// meanwhile; what the player does is kept in memory and saved when writing works.
class SaveNotice : public platform::Behaviour {
public:
    platform::Ref<platform::SceneObject> banner;
    platform::Ref<platform::TextLabel> text;

    void Start() override;
    void Update() override;

    /// The words for a problem.
    static std::string MessageFor(const platform::SaveProblem& problem);

private:
    void Show(const platform::SaveProblem* problem);
    bool shown_ = false;
};
