#pragma once
// The preference keys that game classes address directly, with the value read when a key is
// absent. Every other key is built by SaveLoadManager.
class PrefKeys {
public:
    /// The level number (int), raised by the level-complete sequence.
    static constexpr const char* GameLevel = "GameLevel";
    static constexpr int GameLevelAbsent = 1;
    /// Prefix of "BoxUnlockPanel" + level number (int, always 1; never read).
    static constexpr const char* BoxUnlockPanel = "BoxUnlockPanel";
    /// Non-zero once the first-level guide has been shown (int).
    static constexpr const char* TutorialActive = "TutorialActive";
    static constexpr int TutorialActiveAbsent = 0;
};
