/*
 * Turns local position, rotation and scale into world values by walking up the parents. The matrix
 * is cached per transform and checked against the local values and the parent's version, while
 * position(), rotation() and lossyScale() recurse afresh. An open TransformBatch lets a matrix
 * checked once in that batch be returned unchecked. The counters are plain globals without
 * locking, so use one thread.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <cstring>

namespace engine
{
namespace
{
// Shared by all transforms, so a new object at an old parent's address still shows a different
// version.
uint64_t lastWorldVersion = 0;
uint64_t lastBatch = 0;
uint64_t openBatch = 0; // 0: none open
int batchDepth = 0;

bool SameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }
} // namespace

TransformBatch::TransformBatch() : outer_(batchDepth++ == 0)
{
    if (outer_)
        openBatch = ++lastBatch;
}

TransformBatch::~TransformBatch()
{
    if (--batchDepth == 0)
        openBatch = 0;
}

const Matrix4x4& Transform::localToWorldMatrix() const
{
    // Outside a batch both ids can be 0, so the first test keeps that from passing as a hit.
    if (openBatch != 0 && cache_.batch == openBatch)
        return cache_.matrix;
    const Transform* parent = ParentTransform();
    // Besides giving the version, this call refreshes the parent's cached matrix, which the
    // product below reads directly.
    const uint64_t parentVersion = parent ? parent->worldVersion() : 0;
    // Bitwise comparison: cheap, and a value written back unchanged keeps the cache.
    if (cache_.version == 0 || parent != cache_.parent || parentVersion != cache_.parentVersion ||
        !SameBits(&localPosition, &cache_.position, sizeof(Vector3)) ||
        !SameBits(&localRotation, &cache_.rotation, sizeof(Quaternion)) ||
        !SameBits(&localScale, &cache_.scale, sizeof(Vector3)))
    {
        cache_.position = localPosition;
        cache_.rotation = localRotation;
        cache_.scale = localScale;
        cache_.parent = parent;
        cache_.parentVersion = parentVersion;
        Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
        cache_.matrix = parent ? parent->cache_.matrix * local : local;
        cache_.version = ++lastWorldVersion;
    }
    cache_.batch = openBatch;
    return cache_.matrix;
}

const Transform* Transform::ParentTransform() const
{
    auto* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

Vector3 Transform::position() const
{
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world)
{
    const Transform* parent = ParentTransform();
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const
{
    const Transform* parent = ParentTransform();
    return parent ? parent->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world)
{
    const Transform* parent = ParentTransform();
    localRotation = parent ? parent->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const
{
    const Transform* parent = ParentTransform();
    // Multiplies per axis and ignores rotation between levels.
    return parent ? Vector3::Scale(parent->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const
{
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    Vector3 scale = lossyScale();
    Vector3 unrotated = rotation().Inverse() * (world - position());
    // An axis scaled to 0 has no inverse and yields 0; with scale 2, an unrotated offset of 4
    // yields 2.
    auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safe(unrotated.x, scale.x), safe(unrotated.y, scale.y), safe(unrotated.z, scale.z)};
}

} // namespace engine
