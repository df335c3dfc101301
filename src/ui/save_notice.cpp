/*
 * Polls the preference store each frame and switches the banner when a save problem appears or
 * goes away.
 */
#include "ui/save_notice.h"

#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text_label.h"

using namespace platform;

std::string SaveNotice::MessageFor(const SaveProblem& problem) {
    if (problem.diskFull)
        return "The disk is full: progress cannot be saved. Free some space and it is saved "
               "again by itself.";
    return "Progress cannot be saved right now. The game keeps trying.";
}

void SaveNotice::Start() {
    // Runs even without a problem: Update acts only on a change, so a banner left active in the
    // scene would otherwise stay up.
    Show(Prefs::Store().saveProblem() ? &*Prefs::Store().saveProblem() : nullptr);
}

void SaveNotice::Update() {
    const std::optional<SaveProblem>& problem = Prefs::Store().saveProblem();
    // Compares presence only, which leaves label and banner untouched on unchanged frames.
    if (problem.has_value() != shown_) Show(problem ? &*problem : nullptr);
}

void SaveNotice::Show(const SaveProblem* problem) {
    shown_ = problem != nullptr;
    if (problem && text) text->SetText(MessageFor(*problem));
    if (banner) banner->SetActive(shown_);
}
