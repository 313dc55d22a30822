#pragma once

namespace engine::ui
{

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class RectTransform;

// The UI components of one object, gathered in one pass over its components.
struct UiNodeParts
{
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    RectMask2D* mask = nullptr;
    LayoutElement* element = nullptr;
};

} // namespace engine::ui
