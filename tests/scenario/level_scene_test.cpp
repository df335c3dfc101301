// The level scene builds and wakes cleanly.
#include "content/game.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(LevelScene, BuildsAndWakesWithoutErrors) {
    testing_support::TestWorld world;
    content::RegisterGame(world.engine());
    world.engine().LoadSceneNow(content::kLevelSceneIndex);
    // Runs on past loading, so that problems in the first seconds of play are caught too.
    world.StepSeconds(3);
    // Warnings fail the test as well, each with its own text.
    for (const LogLine& line : world.log().lines())
        if (line.level != LogLevel::Info) ADD_FAILURE() << line.text;
}

}  // namespace
