#pragma once

#include "engine/core/Math.h"
#include "engine/window/GlUtil.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine
{
class Camera;
class Renderer;
struct Mesh;
struct Texture2D;
} // namespace engine

namespace engine::window
{

// Draws the 3D scene through OpenGL 3.3: every enabled camera in depth order into its rectangle, clearing as
// it says; renderers whose layer the camera shows and that lie in its view, lit by the ambient light and one
// directional light, depth-tested. Renderers that share a mesh and texture go in one instanced draw (the
// colour and matrix ride along per instance); see-through ones are drawn after, far to near. Particles are
// round sprites facing the camera. Meshes and textures are uploaded on first use and again when their
// version changes; ones no longer used go after a while.
class GlSceneRenderer
{
public:
    explicit GlSceneRenderer(std::string assetsRoot);
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    void Draw(const GlViewport& area);

    struct Stats
    {
        int cameras = 0;
        int drawCalls = 0;
        int instances = 0;
        int culled = 0;
        int particles = 0;
    };
    const Stats& LastStats() const { return stats_; }
    size_t CachedMeshCount() const { return meshes_.size(); }

private:
    struct GpuMesh
    {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        size_t vertexCount = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        int64_t lastUsed = 0;
    };
    struct GpuTexture
    {
        std::weak_ptr<Texture2D> source;
        uint64_t version = 0;
        GLuint id = 0;
        int64_t lastUsed = 0;
    };
    struct Instance
    {
        float model[16];
        float normal[9];
        float color[4];
    };
    struct Batch
    {
        GpuMesh* mesh = nullptr;
        GLuint texture = 0;
        bool lit = true;
        std::vector<Instance> instances;
    };

    void DrawCamera(const Camera& camera, const GlViewport& area);
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    GLuint TextureFor(const std::shared_ptr<Texture2D>& texture);
    void DrawBatch(Batch& batch);
    void DrawParticles(const Camera& camera);
    void Purge();

    std::string assetsRoot_;
    GLuint program_ = 0, particleProgram_ = 0;
    GLuint instanceBuffer_ = 0, particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    GLint uViewProj_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uLit_ = -1, uUseTexture_ = -1,
          uTexture_ = -1;
    GLint pViewProj_ = -1, pRight_ = -1, pUp_ = -1;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
    std::unordered_set<std::string> warned_;
    std::vector<Batch> batches_;
    std::unordered_map<uint64_t, size_t> batchIndex_;
    std::vector<float> particleData_;
    Stats stats_;
    int64_t frame_ = 0;
};

} // namespace engine::window
