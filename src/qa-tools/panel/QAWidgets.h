#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "qa-tools/panel/QAToolsInfos.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui
{
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace QuillGames::QATools
{

// The refresh of one label widget while it runs: finds the label's "Text" and "Background" children once,
// then, while the object is active, asks the label's text, waits for it a frame at a time, shows it and fits the
// background to it; then waits the label's refresh time (real time, so a stopped game clock does not stop it).
engine::Routine PropertyDrawUpdate(std::shared_ptr<QAToolsLabelInfo> info, engine::GameObject* labelObject);

// Runs a label's refresh for as long as its object lives.
class QAToolsLabelWidget : public engine::Behaviour
{
public:
    std::shared_ptr<QAToolsLabelInfo> info;

protected:
    void Start() override;
};

// A credit's balance with -1000..+1000 steps; the balance refreshes every `UpdateFrequency` seconds.
class CreditsButton : public engine::Behaviour
{
public:
    static constexpr std::array<double, 4> Steps{1, 10, 100, 1000};

    std::array<engine::ui::Button*, 4> minusButton{};
    std::array<engine::ui::Button*, 4> plusButton{};
    engine::ui::Text* creditNameText = nullptr;
    engine::ui::Text* valueText = nullptr;
    std::shared_ptr<QAToolsCreditsButtonInfo> info;
    std::string creditId;

    void Setup(std::shared_ptr<QAToolsCreditsButtonInfo> creditsInfo);
    void UpdateTextValue(double value);

protected:
    void Start() override;

private:
    engine::Routine Refresh();
};

// A row of the shortcut list: the key and what it does.
class KeyboardShortcut : public engine::Behaviour
{
public:
    engine::ui::Text* keyValue = nullptr;
    engine::ui::Text* functionName = nullptr;
    void Setup(engine::KeyCode key, const std::string& function);
};

// A floating button that a drag moves: a press followed by a release within 20 pixels is a click; once the
// pointer is further than that from the press it carries the button, and the release keeps the button on the
// screen.
class DraggableButton : public engine::Behaviour,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IDragHandler
{
public:
    static constexpr float DragThreshold = 20;

    bool clicked = false;
    bool dragging = false;
    engine::Vector2 clickPosition{};
    engine::Vector2 buttonClickPosition{};
    engine::Event<> OnClick;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    engine::Vector2 pointer_{};
};

// Three presses in screen corners within `timeWindow` seconds flip the active state of `objectsToToggle`
// (hides and shows the QA button). Touches arrive as mouse presses.
class TripleTouchDisable : public engine::Behaviour
{
public:
    float firstTouchTimeStamp = 0;
    int touchCount = 0;
    float cornerTolerance = 0.1f;
    float timeWindow = 0.5f;
    std::vector<engine::GameObject*> objectsToToggle;

    // One press at a screen point at a real time; what Update does with each new mouse press.
    void Press(engine::Vector2 point, float now);

protected:
    void Update() override;
};

// Marks objects that belong to the QA tools: the bug report hides them while it takes its screenshot.
class DebugComponent : public engine::Behaviour
{
};

} // namespace QuillGames::QATools
