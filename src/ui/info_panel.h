#pragma once
// The scene's information panel: one of a list of authored label and description texts with
// two level lines, the level reached and the next one. The card collection opens entry 1 when
// its shop level rises.
#include "platform/core.h"

#include <string>
#include <vector>

namespace platform {
class TextLabel;
}

class InfoPanel : public platform::Behaviour {
public:
    struct Info {
        std::string label;
        std::string description;
    };

    /// Set when the object is created.
    bool started = false;
    static inline platform::Ref<InfoPanel> Instance;
    /// Entry 1 is the card shop level entry.
    std::vector<Info> infos;
    platform::Ref<platform::SceneObject> panel;
    platform::Ref<platform::TextLabel> labelText;
    platform::Ref<platform::TextLabel> descriptionText;
    platform::Ref<platform::TextLabel> levelFromText;
    platform::Ref<platform::TextLabel> levelToText;

    bool ByPassTutorialLimitation() const { return byPassTutorialLimitation_; }
    void SetByPassTutorialLimitation(bool value) { byPassTutorialLimitation_ = value; }

    /// The cached panel, or the scene's (inactive ones included) when the cache is empty.
    static InfoPanel* GetInstance();

    void Awake() override { started = true; }

    /// Shows entry `i` with "Level {from}" and "Level {to}"; an index outside `infos` is logged
    /// and shows nothing.
    void ShowPanel(int i, int from, int to);
    /// Hides the panel (bound to a tutorial event).
    void OnTutorialStarted();
    /// Hides the panel (its own close control).
    void Close();

private:
    bool byPassTutorialLimitation_ = false;
};
