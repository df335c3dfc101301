#pragma once
// GLSL sources of the renderer's programs, in the dialect of the target's GL (gl.h).
namespace app::shaders {

/// The version line of that dialect, for code that compiles shaders of its own (ImGui).
extern const char* const kVersionLine;

/// Lit, flat-coloured, instanced meshes with procedural patterns, shadows and fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// Depth-only pass of the same instances from the key light.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// Camera-facing particle quads, instanced.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// Ribbons (lines), unlit with a scrolling pattern.
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;

}  // namespace app::shaders
