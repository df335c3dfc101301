/*
 * Holds the renderer's GLSL as string constants, assembled at compile time by joining raw literals
 * with macros for the code that several programs share. A vertex and fragment source form a pair:
 * the out variables of one must match the in variables of the other in name and type, and in the
 * low-quality pair both must be built with the same LW_KIND. The attribute locations are fixed in
 * the text, so the vertex array setup has to follow them. LW_LOW must be defined ahead of any
 * source that contains the pattern code, which tests it with #if.
 */
#include "app/window/shaders.h"

namespace app::shaders {

#if defined(LOOTWAVE_GLES)
// The same version as the first line of kGlslHeader, and the two must change together; this one
// has no newline at its end.
const char* const kGlslVersion = "#version 300 es";
// ES gives fragment shaders no default float precision and sampler2DShadow none in either stage,
// so the declarations below would not compile without these lines. The version directive has to
// come before them, since nothing but comments and blank space may precede it.
const char* const kGlslHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
// Core profile 3.30 is enough for the explicit attribute locations that the vertex sources use.
const char* const kGlslVersion = "#version 330 core";
// Desktop GLSL needs no precision lines. The newline ends the directive, so that the defines or
// source that follow start on a line of their own.
const char* const kGlslHeader = "#version 330 core\n";
#endif

namespace {
// Shared by the lit and the ribbon programs: a pattern weight in [0, 1], anti-aliased by the
// screen-space rate of the pattern coordinate.
// (LW_LOW: a triangle wave with the same zero crossings and slope-matched edges, no sine.)
#define LW_PATTERN_GLSL                                                       \
    "float Half(float x) {\n"                                                 \
    "#if LW_LOW\n"                                                            \
    "    float w = max(fwidth(x), 1e-4) * 4.0;\n"                             \
    "    return smoothstep(-w, w, 4.0 * abs(fract(x + 0.75) - 0.5) - 1.0);\n" \
    "#else\n"                                                                 \
    "    float w = max(fwidth(x), 1e-4) * 6.2831853;\n"                       \
    "    return smoothstep(-w, w, sin(6.2831853 * x));\n"                     \
    "#endif\n"                                                                \
    "}\n"                                                                     \
    "float Pattern(vec2 uv, int kind) {\n"                                    \
    "    if (kind == 1) return Half(uv.x);\n"                                 \
    "    if (kind == 2) return Half(uv.x + abs(fract(uv.y) - 0.5));\n"        \
    "    if (kind == 3) {\n"                                                  \
    "        float a = Half(uv.x * 0.5), b = Half(uv.y * 0.5);\n"             \
    "        return a + b - 2.0 * a * b;\n"                                   \
    "    }\n"                                                                 \
    "    if (kind == 4) {\n"                                                  \
    "        float d = length(fract(uv) - 0.5);\n"                            \
    "        float w = max(fwidth(d), 1e-4);\n"                               \
    "        return 1.0 - smoothstep(0.3 - w, 0.3 + w, d);\n"                 \
    "    }\n"                                                                 \
    "    return 0.0;\n"                                                       \
    "}\n"

// Shared by the lit and the shadow programs: the per-instance attributes as
// GlRenderer::BindInstances points them at a range of InstanceData (the model matrix by
// columns, then its six vec4 fields), and the model matrix they make.
#define LW_INSTANCE_GLSL                            \
    "layout(location = 3) in vec4 iModel0;\n"       \
    "layout(location = 4) in vec4 iModel1;\n"       \
    "layout(location = 5) in vec4 iModel2;\n"       \
    "layout(location = 6) in vec4 iModel3;\n"       \
    "layout(location = 7) in vec4 iColor;\n"        \
    "layout(location = 8) in vec4 iPatternColor;\n" \
    "layout(location = 9) in vec4 iTexture;\n"      \
    "layout(location = 10) in vec4 iParams;\n"      \
    "layout(location = 11) in vec4 iEmission;\n"    \
    "layout(location = 12) in vec4 iFlash;\n"       \
    "mat4 InstanceModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }\n"

// Shared by the lit programs: the normal matrix as the cofactors of the model's 3 x 3 part,
// the inverse transpose up to a positive factor (the sign of the determinant is put back),
// without a matrix inverse per vertex.
#define LW_NORMAL_GLSL                                                                \
    "vec3 NormalToWorld(mat3 m, vec3 n) {\n"                                          \
    "    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));\n" \
    "    return cof * n * sign(dot(m[0], cof[0]));\n"                                 \
    "}\n"

// The mesh attributes and the two projections of the lit programs.
#define LW_LIT_INPUTS_GLSL                      \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 1) in vec3 aNormal;\n"   \
    "layout(location = 2) in vec2 aUv;\n"       \
    "uniform mat4 uViewProjection;\n"           \
    "uniform mat4 uLightViewProjection;\n"
}  // namespace

// Takes a mesh vertex to world space with the instance's matrix, then projects it once for the
// camera and once for the light. The normal is normalised after NormalToWorld because cofactors
// scale it: a uniform scale of 2 makes it 4 times as long. iTexture holds the UV scale in xy and
// the offset in zw, so aUv (0.5, 1) with (4, 2, 0, 0.5) gives (2, 2.5). Params, emission and flash
// are flat, as they are constant over an instance, and reach the fragment stage without
// interpolation.
const char* const kLitVertex = LW_INSTANCE_GLSL LW_LIT_INPUTS_GLSL R"(
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightClip;
out vec4 vColor;
out vec4 vPatternColor;
flat out vec4 vParams;
flat out vec3 vEmission;
flat out vec4 vFlash;
)" LW_NORMAL_GLSL R"(
void main() {
    mat4 model = InstanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(NormalToWorld(mat3(model), aNormal));
    vUv = aUv * iTexture.xy + iTexture.zw;
    vLightClip = uLightViewProjection * world;
    vColor = iColor;
    vPatternColor = iPatternColor;
    vParams = iParams;
    vEmission = iEmission.rgb;
    vFlash = iFlash;
    gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = LW_PATTERN_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightClip;
in vec4 vColor;
in vec4 vPatternColor;
flat in vec4 vParams;
flat in vec3 vEmission;
flat in vec4 vFlash;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform float uShadowStrength;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

float Shadow(vec3 n) {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - max(dot(n, -uLightDirection), 0.0);
    float bias = 0.0015 + 0.004 * slope;
    float lit = 0.0;
    // A 4 x 4 grid of hardware-filtered taps: soft edges, no banding.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            vec2 o = (vec2(x, y) - 1.5) * uShadowTexel * 1.25;
            lit += texture(uShadowMap, vec3(p.xy + o, p.z - bias));
        }
    return lit / 16.0;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    int kind = int(vParams.x + 0.5);
    vec3 albedo = mix(vColor.rgb, vPatternColor.rgb, Pattern(vUv, kind) * vPatternColor.a);
    vec3 color;
    if (vParams.y > 0.5) {
        color = albedo;
    } else {
        vec3 toLight = -uLightDirection;
        float wrap = max((dot(n, toLight) + 0.25) / 1.25, 0.0);
        float shadow = Shadow(n);
        float lit = mix(1.0 - uShadowStrength, 1.0, shadow);
        vec3 hemi = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
        vec3 v = normalize(uEye - vWorld);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.16;
        vec3 h = normalize(toLight + v);
        float gloss = clamp(vParams.w, 0.0, 1.0);
        float specular =
            pow(max(dot(n, h), 0.0), 8.0 + 120.0 * gloss) * (0.04 + 0.4 * gloss) * shadow;
        color = albedo * (hemi + uLightColor * wrap * lit);
        color += (specular + rim * lit) * uLightColor;
    }
    color += vEmission;
    color = mix(color, vFlash.rgb, clamp(vFlash.a, 0.0, 1.0));
    if (uFog.y > uFog.x) {
        float f = clamp((length(uEye - vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        color = mix(color, uFogColor, f * 0.85);
    }
    float alpha = vColor.a;
    // A soft contact shadow: opaque in the middle, gone at the rim.
    if (kind == 5) alpha *= 1.0 - smoothstep(0.3, 0.5, length(vUv - 0.5));
    fragColor = vec4(color, alpha);
}
)";

// Low quality does everything but the pattern and the shadow tap per vertex, and folds the
// hit flash and the fog into the colour terms there:
//   colour = albedo * (ambient + direct * lit) + rim * lit + add,
// where lit is what the shadow map lets through of the key light. A software rasteriser runs
// the fragment stage for every covered pixel but a shader's branches on all of them, so each
// pattern gets a program of its own (LW_KIND, -1: read from the instance), and the plain one
// (LW_KIND 0) multiplies the albedo in per vertex as well: one shadow tap and one multiply-add
// per pixel.
const char* const kLowLitVertex = LW_INSTANCE_GLSL LW_LIT_INPUTS_GLSL R"(
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
out vec3 vShadowCoord;  // the shadow map's coordinates and the biased depth to compare
#if LW_KIND == 0
out vec3 vBase;         // the colour where the key light does not reach
out vec4 vLitPart;      // rgb: what the key light adds where it does; a: alpha
#else
out vec2 vUv;
out vec4 vColor;
out vec4 vPatternColor;
out vec3 vAmbient;
out vec3 vDirect;
out vec3 vRim;
out vec3 vAdd;
#if LW_KIND < 0
flat out int vKind;
#endif
#endif
)" LW_NORMAL_GLSL R"(
void main() {
    mat4 model = InstanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 normal = normalize(NormalToWorld(mat3(model), aNormal));
    // Both sides of a face are lit: the side facing the eye counts.
    vec3 v = normalize(uEye - world.xyz);
    vec3 n = dot(normal, v) < 0.0 ? -normal : normal;
    float fog = uFog.y > uFog.x
                    ? clamp((length(uEye - world.xyz) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) *
                          0.85
                    : 0.0;
    float flash = clamp(iFlash.a, 0.0, 1.0);
    float keep = (1.0 - flash) * (1.0 - fog);  // what is left of the shaded colour
    vec3 ambient = vec3(1.0), direct = vec3(0.0), rim = vec3(0.0);
    if (iParams.y < 0.5) {
        ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
        direct = uLightColor * max((dot(n, -uLightDirection) + 0.25) / 1.25, 0.0);
        rim = uLightColor * (pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.16);
    }
    vec3 add = iEmission.rgb * keep + iFlash.rgb * (flash * (1.0 - fog)) + uFogColor * fog;
    vec3 light = (uLightViewProjection * world).xyz * 0.5 + 0.5;  // orthographic: w is 1
    float bias = 0.0015 + 0.004 * (1.0 - max(dot(n, -uLightDirection), 0.0));
    vShadowCoord = vec3(light.xy, light.z - bias * 2.0);
#if LW_KIND == 0
    vBase = iColor.rgb * ambient * keep + add;
    vLitPart = vec4((iColor.rgb * direct + rim) * keep, iColor.a);
#else
    vUv = aUv * iTexture.xy + iTexture.zw;
    vColor = iColor;
    vPatternColor = iPatternColor;
    vAmbient = ambient * keep;
    vDirect = direct * keep;
    vRim = rim * keep;
    vAdd = add;
#if LW_KIND < 0
    vKind = int(iParams.x + 0.5);
#endif
#endif
    gl_Position = uViewProjection * world;
}
)";

// Finishes what kLowLitVertex computed per vertex. vShadowCoord already carries its bias and is
// used as it comes, with points outside the map taken as lit. With uShadowStrength 0.4, a fully
// shadowed pixel gets lit = 0.6, so the key light is dimmed and not removed. For an LW_KIND above
// 0 the kind is a constant, which lets the GLSL compiler drop the branches of Pattern that do not
// apply; below 0 it comes from the flat vKind. Emission, flash and fog are already inside vAdd or
// vBase and must not be applied again.
const char* const kLowLitFragment = LW_PATTERN_GLSL R"(
in vec3 vShadowCoord;
#if LW_KIND == 0
in vec3 vBase;
in vec4 vLitPart;
#else
in vec2 vUv;
in vec4 vColor;
in vec4 vPatternColor;
in vec3 vAmbient;
in vec3 vDirect;
in vec3 vRim;
in vec3 vAdd;
#if LW_KIND < 0
flat in int vKind;
#endif
#endif
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

void main() {
    vec3 p = vShadowCoord;
    // One hardware-filtered tap (2 x 2 compares) of a smaller map.
    float shadow = p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0
                       ? 1.0
                       : texture(uShadowMap, p);
    float lit = mix(1.0 - uShadowStrength, 1.0, shadow);
#if LW_KIND == 0
    fragColor = vec4(vBase + vLitPart.rgb * lit, vLitPart.a);
#else
#if LW_KIND < 0
    int kind = vKind;
#else
    const int kind = LW_KIND;
#endif
    vec3 albedo = mix(vColor.rgb, vPatternColor.rgb, Pattern(vUv, kind) * vPatternColor.a);
    float alpha = vColor.a;
    // A soft contact shadow: opaque in the middle, gone at the rim.
    if (kind == 5) alpha *= 1.0 - smoothstep(0.3, 0.5, length(vUv - 0.5));
    fragColor = vec4(albedo * (vAmbient + vDirect * lit) + vRim * lit + vAdd, alpha);
#endif
}
)";

// An instance with iParams.z below 0.5 casts no shadow: its vertices all land on the same point
// outside the clip volume, so its triangles are clipped away. Casters and non-casters can
// therefore share one instance buffer and one draw. uLightViewProjection must be the matrix the
// lit programs get, or their depth comparison would look up the wrong place.
const char* const kShadowVertex = LW_INSTANCE_GLSL R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() {
    if (iParams.z < 0.5) { gl_Position = vec4(2.0, 2.0, 2.0, 1.0); return; }
    gl_Position = uLightViewProjection * InstanceModel() * vec4(aPosition, 1.0);
}
)";

// Depth is written by the fixed pipeline, so there is nothing to output. The stage still has to
// exist, because an ES 3.00 program does not link without a fragment shader.
const char* const kShadowFragment = "void main() {}\n";

// Turns the corner by iRotationSoftness.x radians in the camera's plane, then scales it by
// iPositionSize.w around the particle's centre. A corner at (0.5, 0) turned by a quarter circle
// becomes (0, 0.5) and so moves along uCameraUp. The two camera vectors must have unit length for
// the size to hold in world units. vCorner stays unrotated, and with corners at ±0.5 it runs from
// -1 to 1, so the fragment stage finds the edge of the disc at length 1.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec2 iRotationSoftness;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vSoftness;
void main() {
    float c = cos(iRotationSoftness.x), s = sin(iRotationSoftness.x);
    vec2 r = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    vec3 world = iPositionSize.xyz + (uCameraRight * r.x + uCameraUp * r.y) * iPositionSize.w;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    vSoftness = iRotationSoftness.y;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Softness turns a hard square into a soft disc. At 0 the mix ignores the disc and the quad is
// filled evenly; from 0.25 on the disc applies in full. Its fade starts at 0.8 of the radius for
// softness 0.25 and at 0.35 for softness 1. The extra 0.05 keeps the two smoothstep edges apart at
// softness 0, where equal edges would be undefined. Almost invisible pixels are discarded and so
// touch neither colour nor depth. The colour is not premultiplied by alpha.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vSoftness;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float round = 1.0 - smoothstep(1.0 - 0.6 * vSoftness - 0.05, 1.0, d);
    float a = mix(1.0, round, clamp(vSoftness * 4.0, 0.0, 1.0));
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Positions arrive in world space, so there is no model matrix. The UV is passed on unscaled
// because the fragment stage needs the original v to find the ribbon's edges.
const char* const kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The pattern uses the UV scaled and shifted by uTexture, while the edge fade uses the raw v, so
// scrolling or tiling the pattern leaves the edges in place. At v = 0.05 the distance from the
// middle is 0.45, halfway through the fade, and alpha is halved. Pattern and pattern colour are
// uniforms, so ribbons that differ in them need separate draws. Pattern 0, or a pattern colour
// with alpha 0, leaves the vertex colour as it is.
const char* const kRibbonFragment = LW_PATTERN_GLSL R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uPatternColor;
uniform int uPattern;
uniform vec4 uTexture;
out vec4 fragColor;
void main() {
    vec2 uv = vUv * uTexture.xy + uTexture.zw;
    float p = Pattern(uv, uPattern) * uPatternColor.a;
    vec3 c = mix(vColor.rgb, uPatternColor.rgb, p);
    // Soft edges across the ribbon.
    float edge = 1.0 - smoothstep(0.4, 0.5, abs(vUv.y - 0.5));
    fragColor = vec4(c, vColor.a * edge);
}
)";

}  // namespace app::shaders
