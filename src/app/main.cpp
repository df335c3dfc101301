// lootwave: the desktop game when a display is present, otherwise the headless bot.
#include "platform/core.h"

#include <cstdio>

int main(int argc, char** argv) {
    platform::Engine engine;
    std::printf("lootwave: nothing to play yet\n");
    return 0;
}
