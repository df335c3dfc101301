/*
 * Draws lists of meshes, ribbons and particles with OpenGL, at a High or a Low quality chosen in
 * Init. A frame runs BeginFrame, Draw for each view, then EndFrame; BeginFrame picks the window or
 * an offscreen target, and EndFrame copies that target to the window. Draw sets the camera and
 * light matrices, sorts the instances into batches in one shared buffer, and has the shadow,
 * opaque and blended passes read from it before ribbons and particles go on top. AdaptRenderScale
 * feeds measured times back into the resolution of later frames.
 */
#include "app/window/gl_renderer.h"

#include "app/window/shaders.h"
#include "platform/log.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace app {

using platform::mat4;
using platform::vec2;
using platform::vec3;
using platform::vec4;

namespace {

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into it.
void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

void SetMat4(GLint loc, const mat4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(GLint loc, vec3 v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
void SetVec4(GLint loc, vec4 v) {
    glUniform4f(loc, v.x, v.y, v.z, v.w);
}

}  // namespace

GlRenderer::~GlRenderer() {
    Shutdown();
}

// Looks for known names anywhere in the lowercased string, so "llvmpipe (LLVM 15.0.6, 256 bits)"
// matches whatever follows the name. An empty string matches none and counts as hardware.
bool IsSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software",
                             "lavapipe", "microsoft basic render", "warp"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

Quality ResolveQuality(Quality wanted, std::string_view renderer) {
    // An explicit choice wins over what the renderer string suggests.
    if (wanted != Quality::Auto) return wanted;
    return IsSoftwareRenderer(renderer) ? Quality::Low : Quality::High;
}

// A software rasteriser allocates and frees its vertex buffers on every draw call. By default
// glibc hands the top of the heap back to the system each time and the next draw faults the
// pages in again: a large part of a crowded frame went to the kernel. Freed memory is kept
// for reuse instead (up to what the busiest frame used).
void GlRenderer::KeepFreedHeap() {
#ifdef __GLIBC__
    // These settings hold for the whole process, not just for the driver: the heap keeps up to 512
    // MiB free at its top before trimming, and grows with 64 MiB to spare.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
#endif
}

bool GlRenderer::Init(Quality wanted, int windowSamples) {
    // Releasing first lets Init run again, for instance with another quality, without leaking the
    // earlier GL objects.
    Shutdown();
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    quality_ = ResolveQuality(wanted, name ? name : "");
    const bool low = quality_ == Quality::Low;
    if (IsSoftwareRenderer(name ? name : "")) KeepFreedHeap();
    // Low lowers the 3D resolution while frames run over budget (the UI stays sharp).
    renderScale_ = 1;
    // A fresh Init also undoes a scale fixed by SetRenderScale: Low adapts again, High never does.
    adaptive_ = low;
    adaptSum_ = 0;
    adaptFrames_ = 0;
    shadowMapSize_ = low ? kLowShadowMapSize : kHighShadowMapSize;
    samples_ = 0;
    // An own multisampled target is needed only if the window has no multisampling. The count is
    // capped by the driver's limit, and a single sample counts as none.
    if (!low && windowSamples == 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples_ = std::min(kHighSamples, static_cast<int>(most));
        if (samples_ < 2) samples_ = 0;
    }
    const std::string defines = low ? "#define LW_LOW 1\n" : "#define LW_LOW 0\n";
    // High has one lit program for every pattern. Low compiles the pattern number into the source,
    // one program for each, so the choice is made at compile time. lit_ gets -1 and patternLit_[k]
    // gets k.
    auto buildLit = [&](GlProgram& program, int kind) {
        if (!low) return program.Build("lit", shaders::kLitVertex, shaders::kLitFragment, defines);
        const std::string kindDefine = defines + "#define LW_KIND " + std::to_string(kind) + "\n";
        return program.Build("lit", shaders::kLowLitVertex, shaders::kLowLitFragment, kindDefine);
    };
    bool built = buildLit(lit_, -1);
    // At High the loop does not run. At Low it stops at the first program that fails, and the test
    // below then cleans up.
    for (int k = 0; low && built && k < kPatternCount; ++k) built = buildLit(patternLit_[k], k);
    if (!built ||
        !shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, defines) ||
        !particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment,
                         defines) ||
        !ribbon_.Build("ribbon", shaders::kRibbonVertex, shaders::kRibbonFragment, defines)) {
        Shutdown();
        return false;
    }
    glGenBuffers(1, &instanceVbo_);
    // Mesh 0 has no geometry: it is skipped here and again in UploadInstances, so its slot stays
    // empty.
    for (int m = 1; m < kMeshCount; ++m) {
        const Mesh mesh = static_cast<Mesh>(m);
        roundingRadius_[m] = RoundingRadius(mesh);
        // The first index of meshes_ is the detail: 0 is Coarse at Low and Fine at High, 1 is
        // Small and 2 is Tiny. Sets 1 and 2 stay empty at High, so nothing may ask for them there.
        UploadMesh(meshes_[0][m], BuildMesh(mesh, low ? MeshDetail::Coarse : MeshDetail::Fine));
        // Low draws curves only a few pixels round with the Small and Tiny shapes.
        if (!low) continue;
        UploadMesh(meshes_[1][m], BuildMesh(mesh, MeshDetail::Small));
        UploadMesh(meshes_[2][m], BuildMesh(mesh, MeshDetail::Tiny));
    }

    // Shadow map: a depth texture compared in the sampler (hardware 2 × 2 filtering).
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize_, shadowMapSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, the sampler returns how far a depth passes the test instead of the
    // stored depth. The linear filter then blends pass and fail results, which softens the
    // shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // This framebuffer has depth only. Without switching off the colour draw and read buffers it
    // could be reported incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        platform::Log::Error("renderer: the shadow framebuffer is incomplete");
        Shutdown();
        return false;
    }

    // Particles: one corner quad, per-instance position/size, colour, rotation/softness.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleCornerVbo_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    // glVertexAttribPointer records the buffer bound at that moment, so attribute 0 stays tied to
    // the corners while attributes 1 to 3 read the particle buffer bound further down.
    glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Ten floats make 40 bytes: position and size at byte 0, colour at 16, rotation and softness
    // at 32. ParticlePass writes its staging data in the same order and repeats these offsets.
    const GLsizei pstride = 10 * sizeof(float);  // position, size, colour, rotation, softness
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride, Offset(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride, Offset(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, pstride, Offset(8 * sizeof(float)));
    // A divisor of 1 moves these attributes on once per particle, so all six corner vertices share
    // one particle's values.
    for (GLuint a = 1; a <= 3; ++a) glVertexAttribDivisor(a, 1);

    // Ribbons: position, uv and colour per vertex, strips built on the CPU each frame.
    glGenVertexArrays(1, &ribbonVao_);
    glGenBuffers(1, &ribbonVbo_);
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    // Nine floats make 36 bytes: position at 0, uv at 12, colour at 20. RibbonPass appends its
    // vertices in this order.
    const GLsizei rstride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, rstride, Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, rstride, Offset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, rstride, Offset(5 * sizeof(float)));
    glBindVertexArray(0);

    // GL keeps an error until it is read, so this one check covers the calls above. An error still
    // pending from before Init would fail it too.
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_) {
        platform::Log::Error("renderer: GL error while setting up");
        Shutdown();
        return false;
    }
    platform::Log::Info("renderer: {} quality ({}x multisampling{}, {} shadow map)",
                        QualityName(quality_), samples_ > 0 ? samples_ : windowSamples,
                        samples_ > 0 ? " in its own target" : "", shadowMapSize_);
    return ready_;
}

void GlRenderer::ReleaseTarget() {
    if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_), targetFbo_ = 0;
    if (targetColor_) glDeleteRenderbuffers(1, &targetColor_), targetColor_ = 0;
    if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_), targetDepth_ = 0;
    // A zero size matches no real frame, so the next BeginFrame that wants a target builds a new
    // one.
    targetWidth_ = targetHeight_ = 0;
    targetBound_ = false;
}

void GlRenderer::BeginFrame(int width, int height, vec4 clear) {
    targetBound_ = false;
    frameDrawCalls_ = 0;
    frameVertices_ = 0;
    // The count towards the next flush starts over with the frame.
    unflushedTriangles_ = 0;
    frameWidth_ = width;
    frameHeight_ = height;
    // Full size unless a scaled target gets bound below; the passes and ScaledSide multiply by
    // this value.
    drawScale_ = 1;
    // High multisamples in its own target; Low draws into a target of its own only while the
    // resolution is scaled down, else straight into the window.
    const bool wantTarget =
        ready_ && width > 0 && height > 0 && (samples_ > 0 || renderScale_ < 0.999f);
    if (wantTarget) {
        // The target is always allocated at the full window size, and a lowered scale draws into
        // its lower left corner. At 0.75 a 1280 × 720 frame uses 960 × 540 of it, so a change of
        // scale needs no new storage; only a resize does.
        if (width != targetWidth_ || height != targetHeight_) {
            ReleaseTarget();
            glGenFramebuffers(1, &targetFbo_);
            glGenRenderbuffers(1, &targetColor_);
            glGenRenderbuffers(1, &targetDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                             height);
            glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      targetColor_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      targetDepth_);
            const bool complete =
                glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (complete) {
                targetWidth_ = width;
                targetHeight_ = height;
            } else {
                // Drawn straight into the window, at full size, from now on.
                platform::Log::Warning(
                    "renderer: no offscreen target ({}x multisampling); "
                    "drawing straight into the window",
                    samples_);
                // Clearing the sample count and the scale keeps wantTarget false on later frames,
                // so the failed setup is not tried again each time. Calling SetRenderScale with a
                // lower value would ask for a target once more.
                ReleaseTarget();
                samples_ = 0;
                renderScale_ = 1;
                adaptive_ = false;
            }
        }
        // The handle is zero only after the failure above; a target kept from an earlier frame is
        // bound here as well.
        if (targetFbo_) {
            glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
            targetBound_ = true;
            // GL cannot resolve samples and stretch in one blit, so a multisampled target is
            // always drawn at full size.
            drawScale_ = samples_ > 0 ? 1 : renderScale_;
        }
    }
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::EndFrame() {
    if (!targetBound_) return;
    const GLint w = ScaledSide(frameWidth_), h = ScaledSide(frameHeight_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // This copy resolves the samples or stretches the drawn corner over the whole window. Only
    // colour is copied. Stretching needs the linear filter to look smooth; at equal size nearest
    // copies pixel for pixel.
    glBlitFramebuffer(0, 0, w, h, 0, 0, frameWidth_, frameHeight_, GL_COLOR_BUFFER_BIT,
                      drawScale_ < 1 ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetBound_ = false;
}

GLint GlRenderer::ScaledSide(int pixels) const {
    // Rounds to the nearest pixel, so 801 at 0.75 gives 601, and never falls to 0, which would
    // leave the blit without a source.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * drawScale_)));
}

void GlRenderer::SetRenderScale(float scale) {
    // A scale set by hand is kept within limits and ends the adapting until the next Init. It
    // takes effect at the next BeginFrame, which copies it into drawScale_.
    renderScale_ = std::clamp(scale, kMinRenderScale, 1.f);
    adaptive_ = false;
}

void GlRenderer::AdaptRenderScale(double drawMs) {
    if (!adaptive_) return;
    adaptSum_ += drawMs;
    // Judging the mean of kAdaptFrames frames keeps one slow frame from changing the resolution.
    if (++adaptFrames_ < kAdaptFrames) return;
    const double mean = adaptSum_ / adaptFrames_;
    adaptSum_ = 0;
    adaptFrames_ = 0;
    // The gap between the two limits stops the scale from swinging back and forth: a mean of 1.1
    // budgets steps down, 0.5 steps up and 0.8 changes nothing. The limits at both ends hold the
    // scale between kMinRenderScale and 1.
    if (mean > kDrawBudgetMs)
        renderScale_ = std::max(kMinRenderScale, renderScale_ - kRenderScaleStep);
    else if (mean < kDrawBudgetMs * 0.6)
        renderScale_ = std::min(1.f, renderScale_ + kRenderScaleStep);
}

// Writes new handles over whatever the slot holds, so the slot must be empty; Init makes sure of
// that by calling Shutdown first.
void GlRenderer::UploadMesh(GpuMesh& gpu, const MeshData& data) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex), data.vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding belongs to the bound vertex array, so the draw calls later need to
    // bind only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
    // Attributes 3 to 12 carry the instance data, one step per instance. They are only enabled
    // here; BindInstances has to point them at a range before each draw.
    for (GLuint a = 3; a <= 12; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // Indices drive the draw call and the triangle count, vertices only the frame's statistics.
    gpu.indexCount = static_cast<GLsizei>(data.indices.size());
    gpu.vertexCount = static_cast<GLsizei>(data.vertices.size());
}

// Each handle is tested before it is deleted and zeroed afterwards, so this also works after an
// Init that stopped halfway and when called twice. The GL context has to be current if anything
// was built.
void GlRenderer::Shutdown() {
    lit_.Release();
    for (GlProgram& p : patternLit_) p.Release();
    shadow_.Release();
    particle_.Release();
    ribbon_.Release();
    for (auto& set : meshes_)
        for (GpuMesh& m : set) {
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.ebo) glDeleteBuffers(1, &m.ebo);
            m = {};
        }
    // The list holds pointers to the members, so zeroing through them resets the members
    // themselves.
    auto buffers = {&instanceVbo_, &particleCornerVbo_, &particleVbo_, &ribbonVbo_};
    for (GLuint* b : buffers)
        if (*b) glDeleteBuffers(1, b), *b = 0;
    auto arrays = {&particleVao_, &ribbonVao_};
    for (GLuint* a : arrays)
        if (*a) glDeleteVertexArrays(1, a), *a = 0;
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_), shadowFbo_ = 0;
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_), shadowTexture_ = 0;
    ReleaseTarget();
    // The next instance buffer is a new object without storage; a capacity of 0 makes
    // UploadInstances allocate it.
    instanceCapacity_ = 0;
    ready_ = false;
}

// Fills one buffer with the frame's opaque instances, grouped into batches, followed by the
// blended ones in list order. It depends on both matrices of the current view, so Draw sets those
// first.
void GlRenderer::UploadInstances(const DrawData& list, const ViewSetup& view) {
    const bool low = quality_ == Quality::Low;
    // Sizes in the pixels drawn: at a lowered 3D resolution more shapes count as small.
    const float viewportHeight = view.viewport.w * drawScale_;
    // Low: each mesh's instances split by the size of their curves on screen (the Small and
    // Tiny shapes for the small ones), by handedness (a mirroring model turns the winding, and
    // low culls back faces) and by pattern (each has a program of its own).
    auto detailOf = [&](Mesh mesh, const InstanceData& d) {
        // The result is the first index into meshes_: 0 for Coarse, 1 for Small, 2 for Tiny. The
        // subtraction relies on the enum listing them in that order.
        const float pixels = ProjectedRadius(viewProjection_, viewportHeight, d.model,
                                             roundingRadius_[static_cast<int>(mesh)]);
        return static_cast<int>(LowMeshDetail(pixels)) - static_cast<int>(MeshDetail::Coarse);
    };
    auto bucketOf = [&](Mesh mesh, const InstanceData& d) {
        if (!low) return 0;
        // An odd number of negative axis scales makes the determinant negative: scaling by (-1, 1,
        // 1) gives -1, while (-1, -1, 1) gives 1 and keeps the winding.
        const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0;
        // Packs three values into one number. With three details, pattern 2, detail 2 and mirrored
        // give (2 * 3 + 2) * 2 + 1 = 17. High puts everything into bucket 0.
        return (PatternOf(d) * kDetails + detailOf(mesh, d)) * 2 + (mirrored ? 1 : 0);
    };
    staging_.clear();
    batches_.clear();
    for (int m = 1; m < kMeshCount; ++m) {
        const Mesh mesh = static_cast<Mesh>(m);
        const auto& v = list.instances(mesh);
        if (v.empty()) continue;
        // The list keeps its casters at the front, so an index below this count marks a caster.
        const size_t casting = list.castingCount(mesh);
        for (auto& b : buckets_) b.clear();
        std::array<size_t, kBuckets> bucketCasting{};
        // Casters stay in front within every bucket (the shadow pass draws only them); Low
        // counts the smallest of them among the rest.
        const float bound = platform::MeshLocalRadius(mesh);
        instanceBucket_.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            const int b = bucketOf(mesh, v[i]);
            const bool casts =
                i < casting && (!low || CastsAtLow(lightViewProjection_, shadowMapSize_,
                                                   v[i].model, bound));
            // The bucket is kept for the second pass, where ~b marks an instance that casts
            // nothing. The complement is negative even for bucket 0 (~0 is -1), which a plain
            // minus sign would not manage.
            instanceBucket_.push_back(casts ? b : ~b);
            if (casts) {
                buckets_[b].push_back(v[i]);
                ++bucketCasting[b];
            }
        }
        // Adding the others only after all casters is what puts the casters first in each bucket.
        for (size_t i = 0; i < v.size(); ++i)
            if (instanceBucket_[i] < 0) buckets_[~instanceBucket_[i]].push_back(v[i]);
        for (int b = 0; b < kBuckets; ++b) {
            if (buckets_[b].empty()) continue;
            // Unpacks the bucket number again: 17 gives detail 8 % 3 = 2, mirrored 1 and pattern
            // 17 / 6 = 2. The batch starts where staging_ ends at this moment, so it has to be
            // recorded before the insert below.
            batches_.push_back({mesh, (b / 2) % kDetails, (b & 1) != 0, b / (kDetails * 2),
                                staging_.size(),
                                static_cast<GLsizei>(buckets_[b].size()),
                                static_cast<GLsizei>(bucketCasting[b])});
            staging_.insert(staging_.end(), buckets_[b].begin(), buckets_[b].end());
        }
    }
    // Blended runs count from the start of their own list; DrawBlended adds this offset to find
    // them in the shared buffer.
    firstBlended_ = staging_.size();
    const auto& blended = list.blendedInstances();
    staging_.insert(staging_.end(), blended.begin(), blended.end());
    // A blended run keeps its order, so it takes the finest detail any of it needs.
    runDetail_.clear();
    for (const BlendedRun& run : list.blendedRuns()) {
        // Starts at the coarsest set and takes the smallest index found, since a lower index means
        // a finer shape. The loop ends early at 0, as nothing finer exists. High always uses set
        // 0.
        int detail = low ? kDetails - 1 : 0;
        for (uint32_t i = run.first; detail > 0 && i < run.first + run.count; ++i)
            detail = std::min(detail, detailOf(run.mesh, blended[i]));
        runDetail_.push_back(detail);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = staging_.size() * sizeof(InstanceData);
    if (staging_.size() > instanceCapacity_) {
        // Doubling leaves room to grow: 100 instances reserve 200, so new storage is needed only
        // once a list passes 200.
        instanceCapacity_ = staging_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_ * sizeof(InstanceData), nullptr,
                     GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());
}

// Whether a shape is big enough in the shadow map to be worth drawing at Low. The map's side
// length takes the place of the viewport height, so the radius comes out in texels.
bool CastsAtLow(const mat4& lightViewProjection, int shadowMapSize, const mat4& model,
                float meshRadius) {
    // The light's projection is orthographic: the same size everywhere in the map.
    return ProjectedRadius(lightViewProjection, static_cast<float>(shadowMapSize), model,
                           meshRadius) >= GlRenderer::kLowCasterTexels;
}

// The limits themselves belong to the finer shape: exactly kTinyMeshPixels gives Small. An
// infinite radius, from a shape at or behind the eye, gives Coarse.
MeshDetail LowMeshDetail(float pixels) {
    if (pixels < GlRenderer::kTinyMeshPixels) return MeshDetail::Tiny;
    if (pixels < GlRenderer::kSmallMeshPixels) return MeshDetail::Small;
    return MeshDetail::Coarse;
}

// Estimates a radius on screen in pixels from the depth of the model's origin alone. With
// meshRadius 0.5, a model scale of 2, yScale 1.5, w 10 and a height of 800, it is 0.5 * 2 * 1.5 /
// 10 * 400 = 60.
float ProjectedRadius(const mat4& viewProjection, float viewportHeight, const mat4& model,
                      float meshRadius) {
    const vec3 centre(model[3]);
    // This is the clip w of the centre, the fourth row of the matrix times the point; glm indexes
    // the column first. In a perspective view it grows with distance, in an orthographic one it
    // stays 1.
    const float w = viewProjection[0][3] * centre.x + viewProjection[1][3] * centre.y +
                    viewProjection[2][3] * centre.z + viewProjection[3][3];
    if (w <= 1e-4f) return std::numeric_limits<float>::infinity();  // at or behind the eye
    // The largest axis scale counts, so a shape stretched along one axis is not taken for a small
    // one.
    const float scale = std::max(
        {glm::length(vec3(model[0])), glm::length(vec3(model[1])), glm::length(vec3(model[2]))});
    // The projection's vertical scale: the length of the clip y row (the view is rigid).
    const float yScale =
        glm::length(vec3(viewProjection[0][1], viewProjection[1][1], viewProjection[2][1]));
    return meshRadius * scale * yScale / w * viewportHeight * 0.5f;
}

// GL 3.3 has no base instance: the per-instance attributes are pointed at the batch's range.
void GlRenderer::BindInstances(size_t first) {
    // Changes the vertex array that is bound, so the mesh's array must be bound before this call.
    // The ten attributes assume that InstanceData starts with ten vec4 values in shader order.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = first * sizeof(InstanceData);
    const GLsizei stride = sizeof(InstanceData);
    for (GLuint c = 0; c < 10; ++c)  // model (4 columns), then six vec4 fields
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + c * sizeof(vec4)));
}

// Builds an orthographic view along the light that covers a square of side 2r around the shadow
// centre. A radiusScale below 1 is ignored, so a view can widen the covered area but not shrink
// it.
mat4 GlRenderer::LightMatrix(const LightSetup& light, float radiusScale) const {
    const float r = std::max(light.shadowRadius * std::max(radiusScale, 1.f), 0.1f);
    vec3 dir = platform::Normalized(light.direction);
    // A direction too short to normalise falls back to light from straight above.
    if (glm::length(dir) < 0.5f) dir = vec3(0, -1, 0);
    // An up vector parallel to the view direction would leave lookAt without a sideways axis, so
    // light close to vertical uses z instead.
    vec3 up = std::abs(dir.y) > 0.99f ? vec3(0, 0, 1) : vec3(0, 1, 0);
    // The eye stands 2r before the centre and the depth range below is 4r long, so casters are
    // caught up to 2r on either side of the centre.
    mat4 view = glm::lookAtLH(light.shadowCenter - dir * (2 * r), light.shadowCenter, up);
    // Snap the centre to whole shadow-map texels so edges do not crawl as the focus moves.
    const float texel = 2 * r / static_cast<float>(shadowMapSize_);
    vec4 c = view * vec4(light.shadowCenter, 1);
    vec2 snap = vec2(std::floor(c.x / texel) * texel, std::floor(c.y / texel) * texel) - vec2(c);
    mat4 proj = glm::orthoLH_NO(-r + snap.x, r + snap.x, -r + snap.y, r + snap.y, 0.f, 4 * r);
    return proj * view;
}

void GlRenderer::ShadowPass(const DrawData& list) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    // This clear works only while depth writes are on and the scissor is off; the other passes and
    // the clear in Draw leave both that way.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so that a lit surface does not shade
    // itself through rounding.
    glPolygonOffset(1.5f, 2.f);
    shadow_.Use();
    SetMat4(shadow_.Uniform("uLightViewProjection"), lightViewProjection_);
    // With castersOnly, DrawOpaque binds no program of its own and draws with the shadow program
    // bound above.
    DrawOpaque(true);
    DrawBlended(list, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Only the framebuffer is put back; the viewport still has the shadow map's size until the
    // clear in Draw sets it.
    glBindFramebuffer(GL_FRAMEBUFFER, targetBound_ ? targetFbo_ : 0);
}

// Draws the batches of UploadInstances for the shadow pass or the lit pass. At High it uses the
// program the caller left bound, which SetLitUniforms makes lit_; at Low the lit pass switches to
// the program of each batch's pattern.
void GlRenderer::DrawOpaque(bool castersOnly) {
    const bool low = quality_ == Quality::Low;
    int bound = -1;
    for (const Batch& b : batches_) {
        // Casters come first in a batch, so the shadow pass simply draws a shorter run from the
        // same start.
        const GLsizei n = castersOnly ? b.casting : b.count;
        if (!n) continue;
        if (low && !castersOnly && b.pattern != bound) {
            patternLit_[b.pattern].Use();
            bound = b.pattern;
        }
        const GpuMesh& gm = meshes_[b.detail][static_cast<int>(b.mesh)];
        // Low culls the back faces of closed shapes (about half of their triangles); open
        // ones (the plane, the quad) show both sides, as every shape does at high.
        const bool cull = low && !castersOnly && b.mesh != Mesh::Plane && b.mesh != Mesh::Quad;
        if (cull) {
            glEnable(GL_CULL_FACE);
            // Mirroring turns counter-clockwise triangles clockwise; without the switch the
            // visible side would be culled.
            glFrontFace(b.mirrored ? GL_CW : GL_CCW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(gm.vao);
        BindInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, n);
        Count(gm, n);
    }
    // Later passes expect no culling and the default winding.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// Draws the runs in list order, because the result of blending depends on it. The caller binds the
// program and, for the lit pass, turns blending on. runs[r] belongs with runDetail_[r], so the
// list must be the one given to UploadInstances.
void GlRenderer::DrawBlended(const DrawData& list, bool shadowPass) {
    const auto& runs = list.blendedRuns();
    for (size_t r = 0; r < runs.size(); ++r) {
        const BlendedRun& run = runs[r];
        if (shadowPass && run.blend == SurfaceBlend::Additive) continue;  // glows cast nothing
        if (!shadowPass)
            glBlendFunc(GL_SRC_ALPHA,
                        run.blend == SurfaceBlend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        const GpuMesh& gm = meshes_[runDetail_[r]][static_cast<int>(run.mesh)];
        glBindVertexArray(gm.vao);
        BindInstances(firstBlended_ + run.first);
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.count));
        Count(gm, static_cast<GLsizei>(run.count));
    }
}

void GlRenderer::SetLitUniforms(const DrawData& list, const ViewSetup& view) {
    const LightSetup& l = list.light;
    // Every lit program this frame uses gets the same values (Low: one per pattern in use).
    std::array<bool, kPatternCount> used{};
    for (const Batch& b : batches_) used[b.pattern] = true;
    for (int k = -1; k < kPatternCount; ++k) {
        // lit_ (k = -1) is always set, as the blended meshes use it at both qualities. The pattern
        // programs exist only at Low, and those without a batch this time are left out.
        if (k >= 0 && (quality_ != Quality::Low || !used[k])) continue;
        const GlProgram& p = k < 0 ? lit_ : patternLit_[k];
        p.Use();
        // Uniform values belong to the program object, so setting them on one program does nothing
        // for the others.
        SetMat4(p.Uniform("uViewProjection"), viewProjection_);
        SetMat4(p.Uniform("uLightViewProjection"), lightViewProjection_);
        SetVec3(p.Uniform("uLightDirection"), platform::Normalized(l.direction));
        SetVec3(p.Uniform("uLightColor"), l.color * l.intensity);
        SetVec3(p.Uniform("uSkyColor"), l.skyColor);
        SetVec3(p.Uniform("uGroundColor"), l.groundColor);
        glUniform1f(p.Uniform("uAmbient"), l.ambient);
        glUniform1f(p.Uniform("uShadowStrength"), std::clamp(l.shadowStrength, 0.f, 1.f));
        SetVec3(p.Uniform("uEye"), view.eye);
        SetVec3(p.Uniform("uFogColor"), l.fogColor);
        glUniform2f(p.Uniform("uFog"), l.fogStart, l.fogEnd);
        glUniform1f(p.Uniform("uShadowTexel"), 1.f / static_cast<float>(shadowMapSize_));
        // The sampler reads texture unit 0, where the shadow map is bound after the loop.
        glUniform1i(p.Uniform("uShadowMap"), 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Back faces are shaded too (the normal flips): scaled-flat planes and open quads stay
    // visible from both sides, and a negative scale cannot make a mesh vanish.
    glDisable(GL_CULL_FACE);
}

void GlRenderer::RibbonPass(const DrawData& list, const ViewSetup& view) {
    // Leaves before touching any GL state, so nothing has to be put back.
    if (list.ribbonCount() == 0) return;
    ribbon_.Use();
    SetMat4(ribbon_.Uniform("uViewProjection"), viewProjection_);
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (size_t i = 0; i < list.ribbonCount(); ++i) {
        const Ribbon& r = list.ribbon(i);
        const auto& pts = r.points;
        if (pts.size() < 2) continue;
        float length = 0;
        for (size_t p = 1; p < pts.size(); ++p)
            length += glm::length(pts[p].position - pts[p - 1].position);
        // A ribbon whose points all coincide has no direction, and u / length would divide by
        // zero.
        if (length <= 1e-6f) continue;
        // Two vertices per point, spread across the direction of travel, facing the eye or
        // the given normal; u runs along the length, v across.
        ribbonStaging_.clear();
        float u = 0;
        for (size_t p = 0; p < pts.size(); ++p) {
            // The direction at a point runs from its neighbour before to its neighbour after,
            // which smooths the bends. An end point takes its own place for the missing neighbour.
            vec3 a = pts[p > 0 ? p - 1 : 0].position;
            vec3 b = pts[p + 1 < pts.size() ? p + 1 : p].position;
            vec3 tangent = platform::Normalized(b - a);
            vec3 normal = r.faceEye ? platform::Normalized(view.eye - pts[p].position)
                                    : platform::Normalized(r.faceNormal);
            vec3 side = platform::Normalized(glm::cross(tangent, normal));
            // When the ribbon runs straight along the normal, the cross product vanishes; a fixed
            // axis keeps the strip from collapsing to nothing.
            if (glm::length(side) < 0.5f) side = vec3(1, 0, 0);
            if (p > 0) u += glm::length(pts[p].position - pts[p - 1].position);
            // Tiled ribbons count u in world units, so the pattern keeps its size on a longer
            // ribbon. Others stretch it from 0 to 1: segments of 1 and 3 give 0, 0.25, 1 instead
            // of 0, 1, 4.
            const float uu = r.tile ? u : u / length;
            const vec4 c = pts[p].color;
            for (int k = 0; k < 2; ++k) {
                // width is the full width, half of it to each side of the point.
                vec3 q = pts[p].position + side * ((k == 0 ? -0.5f : 0.5f) * pts[p].width);
                ribbonStaging_.insert(
                    ribbonStaging_.end(),
                    {q.x, q.y, q.z, uu, static_cast<float>(k), c.r, c.g, c.b, c.a});
            }
        }
        glBlendFunc(GL_SRC_ALPHA, r.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        // Each ribbon replaces the buffer's whole content, so the draw below starts at vertex 0.
        glBufferData(GL_ARRAY_BUFFER, ribbonStaging_.size() * sizeof(float), ribbonStaging_.data(),
                     GL_STREAM_DRAW);
        SetVec4(ribbon_.Uniform("uPatternColor"), r.patternColor);
        glUniform1i(ribbon_.Uniform("uPattern"), static_cast<int>(r.pattern));
        SetVec4(ribbon_.Uniform("uTexture"), vec4(r.textureScale, r.textureOffset));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(ribbonStaging_.size() / 9));
        Count(static_cast<GLsizei>(ribbonStaging_.size() / 9), 1);
    }
    // Later clears need depth writes on, since glClear obeys the depth mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::ParticlePass(const DrawData& list, const ViewSetup& view) {
    if (list.particles.empty()) return;
    // Blended dots first, then the additive ones (sparks brighten what is behind them).
    particleStaging_.clear();
    size_t blendedCount = 0;
    // Two walks over the list split the particles by blend mode and keep their order within each
    // half. blendedCount marks where the additive half starts.
    for (int additive = 0; additive < 2; ++additive)
        for (const ParticleQuad& p : list.particles) {
            if (p.additive != (additive == 1)) continue;
            particleStaging_.insert(particleStaging_.end(),
                                    {p.position.x, p.position.y, p.position.z, p.size, p.color.r,
                                     p.color.g, p.color.b, p.color.a, p.rotation, p.softness});
            if (!additive) ++blendedCount;
        }
    particle_.Use();
    SetMat4(particle_.Uniform("uViewProjection"), viewProjection_);
    const mat4& v = view.view;
    // The rows of the view's rotation are the camera's right and up axes in world space, which
    // lets the shader turn each quad towards the camera.
    SetVec3(particle_.Uniform("uCameraRight"), vec3(v[0][0], v[1][0], v[2][0]));
    SetVec3(particle_.Uniform("uCameraUp"), vec3(v[0][1], v[1][1], v[2][1]));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, particleStaging_.size() * sizeof(float), particleStaging_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const size_t total = list.particles.size();
    const GLsizei pstride = 10 * sizeof(float);
    for (int additive = 0; additive < 2; ++additive) {
        size_t first = additive ? blendedCount : 0;
        size_t count = additive ? total - blendedCount : blendedCount;
        if (!count) continue;
        for (GLuint a = 1; a <= 3; ++a) {
            // Indexed by attribute, so entry 0 is only a filler. With first = 3, the colour of
            // attribute 2 starts at (30 + 4) * 4 = 136 bytes.
            const size_t fieldOffset[] = {0, 0, 4, 8};
            glVertexAttribPointer(a, a == 3 ? 2 : 4, GL_FLOAT, GL_FALSE, pstride,
                                  Offset((first * 10 + fieldOffset[a]) * sizeof(float)));
        }
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
        Count(6, static_cast<GLsizei>(count));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::Count(GLsizei vertices, GLsizei instances) {
    // drawCalls_ starts over with each Draw, the frame counters only in BeginFrame, so those add
    // up over all views and include the shadow pass.
    ++drawCalls_;
    ++frameDrawCalls_;
    frameVertices_ += static_cast<size_t>(vertices) * static_cast<size_t>(instances);
}

void GlRenderer::Count(const GpuMesh& mesh, GLsizei instances) {
    Count(mesh.vertexCount, instances);
    if (quality_ != Quality::Low) return;
    unflushedTriangles_ += static_cast<size_t>(mesh.indexCount / 3) * static_cast<size_t>(instances);
    if (unflushedTriangles_ < kFlushTriangles) return;
    // At Low the queued work is handed to the driver in portions, so it can start while the rest
    // of the frame is still being issued. glFlush does not wait for it to finish.
    glFlush();
    unflushedTriangles_ = 0;
}

// Draws one view into the framebuffer BeginFrame chose. The order matters: matrices first, then
// the instances sorted by them, then the shadow map the lit programs read, and only then the view
// itself, with see-through things last.
void GlRenderer::Draw(const DrawData& list, const ViewSetup& view, float shadowScale) {
    drawCalls_ = 0;
    // The view's pixels, in the target's (scaled) resolution.
    auto scaled = [this](float v) { return static_cast<GLint>(std::lround(v * drawScale_)); };
    const GLint x = scaled(view.viewport.x), y = scaled(view.viewport.y);
    // Both edges are rounded and then subtracted, so neighbouring views meet without a gap. At
    // 0.75 a view from 101 to 201 covers 76 to 151, and one starting at 201 begins at 151.
    const GLsizei w = scaled(view.viewport.x + view.viewport.z) - x,
                  h = scaled(view.viewport.y + view.viewport.w) - y;
    auto clear = [&] {
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        // glClear ignores the viewport; the scissor keeps it inside this view when several share
        // the frame.
        glScissor(x, y, w, h);
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1);
        GLbitfield bits = (view.clearColorBuffer ? GL_COLOR_BUFFER_BIT : 0) |
                          (view.clearDepth || !ready_ ? GL_DEPTH_BUFFER_BIT : 0);
        if (bits) glClear(bits);
        // A scissor left on would also cut the shadow map's clear and the copy in EndFrame.
        glDisable(GL_SCISSOR_TEST);
    };
    // Without a working renderer the view still shows its background colour, if it asks for one.
    if (!ready_ || w <= 0 || h <= 0) {
        clear();
        return;
    }
    viewProjection_ = view.projection * view.view;
    lightViewProjection_ = LightMatrix(list.light, shadowScale);
    UploadInstances(list, view);
    ShadowPass(list);
    // This comes after the shadow pass because it also sets the viewport back from the shadow map
    // to this view.
    clear();
    SetLitUniforms(list, view);
    DrawOpaque();
    // Blended meshes (fading pieces, glows) test depth but do not write it.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // At Low the opaque pass may have left a pattern's program bound, while the blended runs mix
    // patterns and need lit_.
    lit_.Use();
    DrawBlended(list, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    RibbonPass(list, view);
    ParticlePass(list, view);
    glBindVertexArray(0);
    // Depth testing goes off again so that whatever is painted on top of the view is not hidden by
    // its depth.
    glDisable(GL_DEPTH_TEST);
}

}  // namespace app
