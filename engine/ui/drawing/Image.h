#pragma once

#include "engine/ui/core/Graphic.h"
#include "engine/ui/drawing/Sprite.h"

#include <memory>
#include <vector>

namespace engine::ui
{

// A rectangle in a colour, or a sprite tinted by the colour. A Filled image shows only fillAmount of itself:
// from one side (horizontal, vertical) or as a sweep around its centre, a corner or an edge (radial). Sliced
// and Tiled images draw as Simple ones.
class Image : public Graphic
{
public:
    enum class Type
    {
        Simple,
        Sliced,
        Tiled,
        Filled
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial90,
        Radial180,
        Radial360
    };
    // fillOrigin values per method.
    enum class OriginHorizontal
    {
        Left,
        Right
    };
    enum class OriginVertical
    {
        Bottom,
        Top
    };
    enum class Origin90
    {
        BottomLeft,
        TopLeft,
        TopRight,
        BottomRight
    };
    enum class Origin180
    {
        Bottom,
        Left,
        Top,
        Right
    };
    enum class Origin360
    {
        Bottom,
        Right,
        Top,
        Left
    };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; not-a-number counts as 0.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }

    // Sizes the rectangle to the sprite's natural size (when it has one).
    void SetNativeSize();

    // The shown part as triangles in the rectangle's own space, with uv (0..1, origin top-left).
    std::vector<Vertex> FilledTriangles(const Rect& local) const;

    void Draw(const GraphicDraw& draw) const override;

private:
    Rect AspectRect(const Rect& local) const;

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

} // namespace engine::ui
