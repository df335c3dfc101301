#pragma once
// The GL API the front end draws with: OpenGL 3.3 core through libepoxy on the desktop, or
// OpenGL ES 3.0 (WebGL 2 in the browser) when LOOTWAVE_GLES is set. Both dialects share every
// call the renderer makes; the shaders' version line and precision follow the same switch.
#if LOOTWAVE_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
