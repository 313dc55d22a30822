#pragma once

#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"

#include <cstdint>

namespace engine
{

class GameObject;

// Position, rotation and scale relative to the parent object.
class Transform
{
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }

    // Local to world through every parent (scale, then rotation, then position at each level). Kept until a
    // local value or a parent changes; the check walks the parents, unless a TransformBatch is open.
    const Matrix4x4& localToWorldMatrix() const;
    // Changes (to a value never used before) whenever localToWorldMatrix does: caches of world-space data
    // compare it instead of the matrix.
    uint64_t worldVersion() const
    {
        localToWorldMatrix();
        return cache_.version;
    }

private:
    friend class TransformBatch;
    struct WorldCache
    {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        const Transform* parent = nullptr;
        uint64_t parentVersion = 0;
        uint64_t version = 0; // 0: never computed
        uint64_t batch = 0;
        Matrix4x4 matrix;
    };

    const Transform* ParentTransform() const;
    GameObject& owner_;
    mutable WorldCache cache_;
};

// While one is open, no transform changes (a raycast, a draw), so each transform checks its world matrix
// once instead of once per use. Nested batches join the outer one.
class TransformBatch
{
public:
    TransformBatch();
    ~TransformBatch();
    TransformBatch(const TransformBatch&) = delete;
    TransformBatch& operator=(const TransformBatch&) = delete;

private:
    bool outer_;
};

} // namespace engine
