#pragma once
// The renderer's GLSL programs. The sources carry no version line: GlProgram puts kGlslHeader
// (the version and, for OpenGL ES, the default precisions) and the program's defines in front,
// so the GLSL 3.30 and the ES 3.00 dialects differ in that one place (LOOTWAVE_GLES).
namespace app::shaders {

/// The version line alone (for Dear ImGui's OpenGL backend).
extern const char* const kGlslVersion;
/// The version line and the default precisions, each line ending in a newline.
extern const char* const kGlslHeader;

/// Lit, flat-coloured, instanced meshes with procedural patterns, shadows and fog, shaded
/// per pixel with a soft shadow (high quality).
extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// The same look for low quality: lit per vertex, one shadow tap, one pattern per program
/// (LW_KIND: the SurfacePattern, or -1 for the one each instance names).
extern const char* const kLowLitVertex;
extern const char* const kLowLitFragment;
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
