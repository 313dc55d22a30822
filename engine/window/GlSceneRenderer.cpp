/*
 * Turns the cameras, renderers and particle systems of the current RenderWorld into OpenGL draw
 * calls. Draw goes through the cameras by depth; DrawCamera sets viewport, clearing and light,
 * culls renderers and sorts them into batches, and ends with DrawParticles. MeshFor and TextureFor
 * keep GPU copies keyed by object address and stamped with frame_, which Purge later uses to free
 * idle ones. Batches hold raw pointers into the mesh cache, so Purge runs only after the cameras
 * are done. The GL context must be current throughout, constructor and destructor included.
 */
#include "engine/window/GlSceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/window/SdlLibrary.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>

namespace engine::window
{
namespace
{
constexpr const char* Channel = "window";

// The matrix arrives as four column vectors per instance, since a vertex attribute holds at most
// four floats; locations 3 to 10 must match SetInstanceAttributes.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv;
    vColor = iColor;
}
)";

// uLightDir points the way the light travels, hence the minus: a normal of (0, 1, 0) under light
// going (0, -1, 0) gives a diffuse of 1. Faces turned away are held at 0 and get the ambient part
// alone. The sum can pass 1 and is capped before output.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main()
{
    vec4 albedo = vColor;
    if (uUseTexture == 1)
        albedo *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    vec3 colour = albedo.rgb;
    if (uLit == 1)
    {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        colour = albedo.rgb * (uAmbient + uLightColor * diffuse);
    }
    fragColor = vec4(min(colour, vec3(1.0)), albedo.a);
}
)";

// Corners run from -0.5 to 0.5, so iPositionSize.w is the full width: size 2 reaches 1 unit to
// each side. Spreading along the camera's right and up turns the quad to the viewer.
constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main()
{
    vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    gl_Position = uViewProj * vec4(world, 1.0);
    vCorner = aCorner;
    vColor = iColor;
}
)";

// d is 0 at the centre and 1 at the middle of an edge; the quad's corners, at about 1.41, are
// discarded, which leaves a disc. Alpha falls with the square: at d = 0.5 it is 0.75 of the
// particle's.
constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main()
{
    float d = length(vCorner) * 2.0;
    if (d > 1.0)
        discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - d * d));
}
)";

void Store(float* out, const Matrix4x4& m)
{
    std::copy(std::begin(m.m), std::end(m.m), out);
}

// Normals go through the cofactor matrix (the inverse transpose times the determinant); the shader
// normalises, so the determinant's size does not matter, only its sign.
void StoreNormalMatrix(float* out, const Matrix4x4& m)
{
    const Vector3 c0 = m.GetColumn3(0), c1 = m.GetColumn3(1), c2 = m.GetColumn3(2);
    Vector3 n0 = Vector3::Cross(c1, c2), n1 = Vector3::Cross(c2, c0), n2 = Vector3::Cross(c0, c1);
    // c0 . (c1 x c2) is the determinant. With x scaled by -1 the cross products come out as (1, 0,
    // 0), (0, -1, 0) and (0, 0, -1), all reversed; negating them gives (-1, 0, 0), (0, 1, 0) and
    // (0, 0, 1), so a mirrored model is not lit from the wrong side.
    if (Vector3::Dot(c0, n0) < 0)
    {
        n0 = -n0;
        n1 = -n1;
        n2 = -n2;
    }
    const float values[9] = {n0.x, n0.y, n0.z, n1.x, n1.y, n1.z, n2.x, n2.y, n2.z};
    std::copy(std::begin(values), std::end(values), out);
}

// Describes the 29 floats of one Instance to the bound VAO: matrix at float 0, normal matrix at
// 16, colour at 25, so byte offsets 0, 64 and 100 with a stride of 116. glVertexAttribPointer
// records the buffer bound to GL_ARRAY_BUFFER at the time of the call, so instanceBuffer_ must be
// bound first.
void SetInstanceAttributes(size_t offset)
{
    const auto stride = static_cast<GLsizei>(sizeof(float) * 29);
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + sizeof(float) * 4 * static_cast<size_t>(i)));
    for (int i = 0; i < 3; ++i)
        glVertexAttribPointer(
            7 + i, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(offset + sizeof(float) * (16 + 3 * static_cast<size_t>(i))));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + sizeof(float) * 25));
}
} // namespace

GlSceneRenderer::GlSceneRenderer(std::string assetsRoot) : assetsRoot_(std::move(assetsRoot))
{
    // Padding in Instance would shift the attributes after it, as the offsets are counted in
    // floats.
    static_assert(sizeof(Instance) == sizeof(float) * 29);
    program_ = LinkProgram(kVertex, kFragment, "lit");
    try
    {
        particleProgram_ = LinkProgram(kParticleVertex, kParticleFragment, "particles");
    }
    catch (...)
    {
        // A constructor that throws gets no destructor call, so the first program is deleted here.
        glDeleteProgram(program_);
        throw;
    }
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uLightDir_ = glGetUniformLocation(program_, "uLightDir");
    uLightColor_ = glGetUniformLocation(program_, "uLightColor");
    uAmbient_ = glGetUniformLocation(program_, "uAmbient");
    uLit_ = glGetUniformLocation(program_, "uLit");
    uUseTexture_ = glGetUniformLocation(program_, "uUseTexture");
    uTexture_ = glGetUniformLocation(program_, "uTexture");
    pViewProj_ = glGetUniformLocation(particleProgram_, "uViewProj");
    pRight_ = glGetUniformLocation(particleProgram_, "uRight");
    pUp_ = glGetUniformLocation(particleProgram_, "uUp");
    glGenBuffers(1, &instanceBuffer_);

    // Particles: one quad, instanced.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 8, nullptr);
    // A divisor of 1 moves to the next particle once per instance, while the corner at location 0
    // advances per vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 8,
                          reinterpret_cast<const void*>(sizeof(float) * 4));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

GlSceneRenderer::~GlSceneRenderer()
{
    for (auto& [key, mesh] : meshes_)
    {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    for (auto& [key, texture] : textures_)
        glDeleteTextures(1, &texture.id);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &particleQuad_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteProgram(program_);
    glDeleteProgram(particleProgram_);
}

// Returns the mesh's GPU copy, uploading it when it is new or changed, or null when there is
// nothing to draw. The pointer stays good until Purge erases the entry, because unordered_map does
// not move its elements when it grows.
GlSceneRenderer::GpuMesh* GlSceneRenderer::MeshFor(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh || mesh->vertices.empty() || mesh->triangles.empty())
        return nullptr;
    GpuMesh& gpu = meshes_[mesh.get()];
    // A different mesh at a recycled address, or a changed one, is uploaded again.
    const bool same = gpu.vao != 0 && !gpu.source.expired() && gpu.source.lock() == mesh &&
                      gpu.version == mesh->version && gpu.vertexCount == mesh->vertices.size();
    gpu.lastUsed = frame_;
    if (same)
        return &gpu;
    // Checked before upload, since an index past the vertex list would make the GPU read outside
    // the buffer. warned_ lets each mesh name through once, so the log is not filled on every
    // frame.
    if (!mesh->IsValid())
    {
        if (warned_.insert("mesh:" + mesh->name).second)
            Log::Warning("Mesh \"" + mesh->name + "\" has triangles naming missing vertices; it is not drawn", Channel);
        return nullptr;
    }
    if (gpu.vao == 0)
    {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * 8);
    for (size_t i = 0; i < mesh->vertices.size(); ++i)
    {
        const Vector3 p = mesh->vertices[i];
        // Short lists are filled in: a vertex without a normal gets up and one without texture
        // coordinates gets a default Vector2, so the stride stays at eight floats.
        const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::Up();
        const Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The element buffer binding is part of the VAO's state, so it must be made while gpu.vao is
    // bound; DrawBatch then binds only the VAO.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles.size() * sizeof(int32_t)),
                 mesh->triangles.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(float) * 8);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 3));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 6));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint location = 3; location <= 10; ++location)
    {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    SetInstanceAttributes(0);
    glBindVertexArray(0);
    gpu.source = mesh;
    gpu.version = mesh->version;
    gpu.vertexCount = mesh->vertices.size();
    gpu.indexCount = static_cast<GLsizei>(mesh->triangles.size());
    return &gpu;
}

// Returns the GL texture, or 0, which DrawBatch takes as plain colour. Pixels held by the texture
// win over its file; the file is read only when there are none.
GLuint GlSceneRenderer::TextureFor(const std::shared_ptr<Texture2D>& texture)
{
    if (!texture)
        return 0;
    GpuTexture& gpu = textures_[texture.get()];
    gpu.lastUsed = frame_;
    if (gpu.id != 0 && gpu.source.lock() == texture && gpu.version == texture->version)
        return gpu.id;
    int width = texture->width, height = texture->height;
    std::vector<uint32_t> pixels = texture->pixels;
    if (pixels.empty() && !texture->file.empty())
    {
        std::string path = (std::filesystem::path(assetsRoot_) / texture->file).string();
        SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
        // On a little-endian machine ABGR8888 lies in memory as bytes R, G, B, A, the order
        // glTexImage2D is told to expect.
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (loaded)
            SDL_FreeSurface(loaded);
        if (rgba)
        {
            width = rgba->w;
            height = rgba->h;
            pixels.resize(static_cast<size_t>(width * height));
            // SDL may pad its rows, so they are copied one at a time by pitch into tightly packed
            // rows.
            for (int y = 0; y < height; ++y)
                std::memcpy(&pixels[static_cast<size_t>(y * width)],
                            static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                            static_cast<size_t>(width) * 4);
            SDL_FreeSurface(rgba);
        }
        else if (warned_.insert("texture:" + path).second)
            Log::Warning("Texture " + path + " cannot be read (" + SDL_GetError() + "); its material shows plain",
                         Channel);
    }
    // Also catches an unread file, whose pixels are still empty. The width test is needed because
    // 0 x 0 would match an empty list.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) || width <= 0)
        return 0;
    if (gpu.id == 0)
        glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows from the top, as stored: the shader flips v for the mesh's bottom-up texture coordinates.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const GLint filter = texture->filterMode == Texture2D::Filter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->wrapMode == Texture2D::Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // The default minification filter uses mipmaps; without any, the texture would be incomplete,
    // so a plain filter must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.source = texture;
    gpu.version = texture->version;
    return gpu.id;
}

// Draws one frame into area and leaves depth test, culling, scissor and VAO switched off for
// whatever draws next. Stats cover this call alone.
void GlSceneRenderer::Draw(const GlViewport& area)
{
    ++frame_;
    stats_ = {};
    auto cameras = RenderWorld::Current().CamerasByDepth();
    if (!cameras.empty())
    {
        TransformBatch batch; // nothing moves while the frame is drawn
        for (Camera* camera : cameras)
            DrawCamera(*camera, area);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // Purge comes after the cameras because batches_ points into meshes_. Pointers left in
    // batches_ afterwards are not followed: DrawCamera sets mesh again before a slot is drawn.
    if (frame_ % 300 == 0)
        Purge();
}

void GlSceneRenderer::DrawCamera(const Camera& camera, const GlViewport& area)
{
    ++stats_.cameras;
    // The camera's rectangle of the logical screen, in drawable pixels (GL counts rows from the bottom, as
    // the logical screen does).
    const Rect r = camera.pixelRect();
    const int x = area.x + static_cast<int>(std::lround(r.x * area.scale));
    const int y = area.y + static_cast<int>(std::lround(r.y * area.scale));
    const int w = static_cast<int>(std::lround(r.width * area.scale));
    const int h = static_cast<int>(std::lround(r.height * area.scale));
    if (w <= 0 || h <= 0)
        return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so without it one camera's clear would
    // wipe the whole drawable.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // The depth mask also governs clearing: with writes off, the depth clear would do nothing.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags)
    {
    case Camera::ClearFlags::Skybox:
    case Camera::ClearFlags::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::Nothing:
        break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // faces are clockwise as the viewer sees them
    glDisable(GL_BLEND);

    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vector3 eye = camera.gameObject().transform().position();
    RenderWorld& world = RenderWorld::Current();
    // Without a sun the light is black, which leaves the ambient term alone; the direction is then
    // just a unit vector to fill the uniform.
    Vector3 lightDir{0, -1, 0};
    Color lightColor = Color::Black();
    if (const Light* sun = world.Sun())
    {
        lightDir = sun->gameObject().transform().forward().Normalized();
        lightColor = {sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1};
    }
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    glUniform3f(uLightDir_, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(uLightColor_, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(uAmbient_, world.ambientLight.r, world.ambientLight.g, world.ambientLight.b);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);

    // Opaque renderers gathered into batches by mesh, texture and lighting; see-through ones one by one.
    for (Batch& batch : batches_)
        batch.instances.clear();
    // Batch slots are kept between cameras so their vectors hold on to their memory. Numbering
    // restarts at 0, so after the loop the first batchIndex_.size() slots are the ones to draw.
    batchIndex_.clear();
    std::vector<std::pair<float, Batch>> transparent;
    const LayerMask mask(camera.cullingMask);
    const Camera::Frustum frustum = Camera::FrustumOf(viewProj);
    const Mesh* lastMesh = nullptr;
    GpuMesh* lastGpu = nullptr;
    uint64_t lastKey = 0;
    Batch* lastBatch = nullptr;
    for (Renderer* renderer : world.renderers.items())
    {
        const Material& material = renderer->DrawMaterial();
        if (material.shader == Material::Shader::Invisible || material.color.a <= 0 ||
            !mask.Contains(renderer->gameObject().layer()))
            continue;
        const std::shared_ptr<Mesh>& mesh = renderer->RenderMesh();
        if (!mesh)
            continue;
        const Matrix4x4& model = renderer->DrawTransform().localToWorldMatrix();
        // The culling test comes before MeshFor, so a renderer out of view neither uploads its
        // mesh nor renews its lastUsed.
        const Bounds bounds = TransformBounds(mesh->bounds, model);
        if (!frustum.Overlaps(bounds))
        {
            ++stats_.culled;
            continue;
        }
        // Renderers in a row mostly share a mesh: the last one's upload is checked without a lookup.
        GpuMesh* gpu =
            mesh.get() == lastMesh && lastGpu->version == mesh->version && lastGpu->vertexCount == mesh->vertices.size()
                ? lastGpu
                : MeshFor(mesh);
        if (!gpu)
            continue;
        lastMesh = mesh.get();
        lastGpu = gpu;
        const GLuint texture = material.mainTexture ? TextureFor(material.mainTexture) : 0;
        const bool lit = material.shader == Material::Shader::Lit;
        Instance instance;
        Store(instance.model, model);
        StoreNormalMatrix(instance.normal, model);
        instance.color[0] = material.color.r;
        instance.color[1] = material.color.g;
        instance.color[2] = material.color.b;
        instance.color[3] = material.color.a;
        if (material.IsTransparent())
        {
            // The squared distance sorts the same as the real one: centres 3 and 5 units away give
            // 9 and 25, and the 25 is drawn first.
            const Vector3 d = bounds.center - eye;
            Batch single{gpu, texture, lit, {instance}};
            transparent.emplace_back(Vector3::Dot(d, d), std::move(single));
            continue;
        }
        const uint64_t key = reinterpret_cast<uintptr_t>(gpu) * 31 + texture * 2 + (lit ? 1 : 0);
        if (!lastBatch || key != lastKey)
        {
            // A new key gets the next number, so with two keys known it takes slot 2. Growing
            // batches_ can move its elements, so lastBatch is taken again right after and no older
            // pointer is used.
            auto [it, added] = batchIndex_.try_emplace(key, batchIndex_.size());
            if (added && it->second >= batches_.size())
                batches_.emplace_back();
            lastBatch = &batches_[it->second];
            lastKey = key;
            lastBatch->mesh = gpu;
            lastBatch->texture = texture;
            lastBatch->lit = lit;
        }
        lastBatch->instances.push_back(instance);
    }
    for (size_t i = 0; i < batchIndex_.size(); ++i)
        DrawBatch(batches_[i]);

    if (!transparent.empty())
    {
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        glEnable(GL_BLEND);
        // Alpha is blended with its own factors so the target stays opaque: 0.5 over 1 gives 0.5 +
        // 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces stay hidden behind opaque ones but do not write depth, so they
        // cannot cut away others drawn after them.
        glDepthMask(GL_FALSE);
        for (auto& [distance, batch] : transparent)
            DrawBatch(batch);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawParticles(camera);
}

// Issues one instanced draw. It relies on DrawCamera having put program_ in use and made texture
// unit 0 active.
void GlSceneRenderer::DrawBatch(Batch& batch)
{
    if (batch.instances.empty() || !batch.mesh)
        return;
    glUniform1i(uLit_, batch.lit ? 1 : 0);
    glUniform1i(uUseTexture_, batch.texture ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glBindVertexArray(batch.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store each draw, so the driver never waits for the previous draw to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(Instance)),
                 batch.instances.data(), GL_STREAM_DRAW);
    SetInstanceAttributes(0);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(batch.instances.size());
}

// Gathers the particles of all systems the camera shows into one instanced draw. It runs last in
// DrawCamera, with depth testing still on, so opaque surfaces hide them.
void GlSceneRenderer::DrawParticles(const Camera& camera)
{
    particleData_.clear();
    const LayerMask mask(camera.cullingMask);
    for (ParticleSystem* system : RenderWorld::Current().particleSystems.items())
    {
        if (!mask.Contains(system->gameObject().layer()))
            continue;
        for (const auto& p : system->particles())
        {
            // With fadeOut, age 0.5 of a lifetime of 2 leaves an alpha factor of 0.75; the clamp
            // holds it at 0 for a particle past its lifetime.
            const float fade = system->fadeOut ? std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            particleData_.insert(particleData_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r,
                                                       p.color.g, p.color.b, p.color.a * fade});
        }
    }
    if (particleData_.empty())
        return;
    const Transform& view = camera.gameObject().transform();
    const Vector3 right = view.right(), up = view.up();
    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(pViewProj_, 1, GL_FALSE, viewProj.m);
    glUniform3f(pRight_, right.x, right.y, right.z);
    glUniform3f(pUp_, up.x, up.y, up.z);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)), particleData_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Seen from the camera the quad's corners run counter-clockwise, which DrawCamera's
    // glFrontFace(GL_CW) counts as the back, so culling would remove it. DrawCamera turns culling
    // on again for the next camera.
    glDisable(GL_CULL_FACE);
    const auto count = static_cast<GLsizei>(particleData_.size() / 8);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    stats_.particles += count;
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
}

// Runs on every 300th Draw, so an entry can outlive the 600-frame limit: one last used in frame
// 100 is 500 old at frame 600 and goes at 900.
void GlSceneRenderer::Purge()
{
    // Meshes and textures gone from the game, or unused for a while, free their GPU copies.
    for (auto it = meshes_.begin(); it != meshes_.end();)
    {
        // expired() is also true for an entry that never got a source, so a mesh that never passed
        // IsValid is dropped here too.
        if (it->second.source.expired() || frame_ - it->second.lastUsed > 600)
        {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        }
        else
            ++it;
    }
    for (auto it = textures_.begin(); it != textures_.end();)
    {
        if (it->second.source.expired() || frame_ - it->second.lastUsed > 600)
        {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        }
        else
            ++it;
    }
}

} // namespace engine::window
