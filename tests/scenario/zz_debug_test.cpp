/*
 * Prints a trace of the fifth attempt of a headless game with seed 1; it has no expectations, so
 * its result is the output. The runner first plays four attempts and prints whether each was won.
 * The loop then steps the same world for 120 seconds of game time, showing the character and up to
 * five enemies about every five seconds. Log lines other than Info come last.
 */
#include "app/sim/headless_runner.h"
#include "content/game.h"
#include "enemies/enemy.h"
#include "level/game_manager.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/rigid_body.h"
#include "player/char_controller.h"
#include "support/test_world.h"
#include <gtest/gtest.h>
#include <cstdio>
using namespace platform;
TEST(Debug, Attempt5) {
    EngineConfig cfg; cfg.seed = 1;
    testing_support::TestWorld world(cfg);
    content::RegisterGame(world.engine());
    app::sim::HeadlessRunner runner(world.engine(), {});
    runner.LoadLevel();
    for (int i = 1; i <= 4; ++i) { auto r = runner.PlayAttempt(i); printf("%d %d\n", i, r.won); }
    // attempt 5 manually
    double t0 = Time::timeAsDouble();
    while (Time::timeAsDouble() - t0 < 120) {
        runner.Step();
        static double next = 0;
        if (Time::timeAsDouble() > next) {
            // Moved on before the null check, so a moment without a character or manager skips
            // that report instead of retrying every frame.
            next = Time::timeAsDouble() + 5;
            auto* c = CharController::charController.get();
            auto* g = GameManager::instance.get();
            if (!c || !g) continue;
            vec3 p = c->transform().position();
            printf("t=%.1f char (%.1f %.1f %.1f) life %.0f started %d enemies %zu\n", Time::timeAsDouble()-t0, p.x,p.y,p.z, c->life, g->levelStarted, g->enemyList.size());
            int k = 0;
            for (auto& e : g->enemyList) { if (!e || k++ > 4) continue; vec3 q = e->transform().position(); auto* a = e->GetComponent<NavAgent>(); 
              printf("   enemy (%.1f %.1f %.1f) agent %d onmesh %d rb %d\n", q.x,q.y,q.z, a && a->enabled(), a && a->isOnNavMesh(), e->GetComponent<RigidBody>() != nullptr); }
        }
    }
    for (auto& l : world.log().lines()) if (l.level != LogLevel::Info) printf("LOG %s\n", l.text.c_str());
}
