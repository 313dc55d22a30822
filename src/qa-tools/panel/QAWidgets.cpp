#include "qa-tools/panel/QAWidgets.h"

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace QuillGames::QATools
{
namespace
{
constexpr const char* Channel = "qa-tools";

float Distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

int LineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string NumberText(double value)
{
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return fmt::format("{}", static_cast<long long>(value));
    return fmt::format("{}", value);
}
} // namespace

engine::Routine PropertyDrawUpdate(std::shared_ptr<QAToolsLabelInfo> info, engine::GameObject* labelObject)
{
    engine::ui::Text* text = nullptr;
    engine::ui::Image* background = nullptr;
    if (auto* child = labelObject->Find("Text"))
        text = child->GetComponent<engine::ui::Text>();
    if (auto* child = labelObject->Find("Background"))
        background = child->GetComponent<engine::ui::Image>();
    while (true)
    {
        if (labelObject->activeInHierarchy())
        {
            auto value = info->GetValue();
            while (!value.IsCompleted())
                co_await engine::NextFrame();
            if (value.IsCompletedSuccessfully())
            {
                std::string shown = value.Result();
                if (text)
                {
                    text->SetText(shown);
                    const float height = static_cast<float>(LineCount(text->PlainText()) * text->fontSize()) * 1.25f;
                    text->rectTransform()->sizeDelta = engine::Vector2{text->rectTransform()->sizeDelta.x, height};
                    if (background)
                        background->rectTransform()->sizeDelta =
                            engine::Vector2{text->rectTransform()->sizeDelta.x, height + 20};
                    if (auto* row = labelObject->GetComponent<engine::ui::RectTransform>())
                        row->sizeDelta = engine::Vector2{row->sizeDelta.x, height + 20};
                }
                info->OnUpdateInvoked.Invoke(shown);
            }
            else if (value.IsFaulted())
            {
                try
                {
                    std::rethrow_exception(value.Exception());
                }
                catch (const std::exception& error)
                {
                    engine::Log::Error(
                        fmt::format("QA label {} failed: {}", info->MethodInfo().name, error.what()), Channel);
                }
            }
        }
        co_await engine::RealDelay(info->UpdateFrequency);
    }
}

void QAToolsLabelWidget::Start()
{
    if (info)
        StartRoutine(PropertyDrawUpdate(info, &gameObject()));
}

void CreditsButton::Setup(std::shared_ptr<QAToolsCreditsButtonInfo> creditsInfo)
{
    info = std::move(creditsInfo);
    creditId = info->CreditId;
    if (creditNameText)
        creditNameText->SetText(creditId);
    for (size_t i = 0; i < Steps.size(); ++i)
    {
        const double step = Steps[i];
        if (minusButton[i])
            minusButton[i]->onClick.AddListener([this, step] { UpdateTextValue(info->Invoke(creditId, -step)); });
        if (plusButton[i])
            plusButton[i]->onClick.AddListener([this, step] { UpdateTextValue(info->Invoke(creditId, step)); });
    }
}

void CreditsButton::UpdateTextValue(double value)
{
    if (valueText)
        valueText->SetText(NumberText(value));
}

void CreditsButton::Start()
{
    if (info)
        StartRoutine(Refresh());
}

engine::Routine CreditsButton::Refresh()
{
    while (true)
    {
        if (gameObject().activeInHierarchy())
            UpdateTextValue(info->GetValue());
        co_await engine::RealDelay(info->UpdateFrequency);
    }
}

void KeyboardShortcut::Setup(engine::KeyCode key, const std::string& function)
{
    if (keyValue)
        keyValue->SetText(KeyName(key));
    if (functionName)
        functionName->SetText(function);
}

void DraggableButton::OnPointerDown(engine::ui::PointerEventData& eventData)
{
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    clicked = true;
    dragging = false;
    clickPosition = eventData.position;
    pointer_ = eventData.position;
    buttonClickPosition = rect ? rect->position() : engine::Vector2{};
}

void DraggableButton::OnDrag(engine::ui::PointerEventData& eventData) { pointer_ = eventData.position; }

void DraggableButton::Update()
{
    if (!clicked)
        return;
    if (!dragging && Distance(pointer_, clickPosition) > DragThreshold)
        dragging = true;
    if (dragging)
        if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>())
            rect->SetPosition(buttonClickPosition + (pointer_ - clickPosition));
}

void DraggableButton::OnPointerUp(engine::ui::PointerEventData& eventData)
{
    if (!clicked)
        return;
    pointer_ = eventData.position;
    const bool moved = Distance(pointer_, clickPosition) > DragThreshold;
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>())
    {
        engine::Vector2 position = moved ? buttonClickPosition + (pointer_ - clickPosition) : rect->position();
        const auto screenRect = rect->GetScreenRect();
        const float halfWidth = screenRect.width / 2;
        const float halfHeight = screenRect.height / 2;
        const auto width = static_cast<float>(engine::ui::Screen::width());
        const auto height = static_cast<float>(engine::ui::Screen::height());
        position.x = std::clamp(position.x, halfWidth, std::max(halfWidth, width - halfWidth));
        position.y = std::clamp(position.y, halfHeight, std::max(halfHeight, height - halfHeight));
        rect->SetPosition(position);
    }
    clicked = false;
    dragging = false;
    if (!moved)
        OnClick.Invoke();
}

void DraggableButton::OnDisable()
{
    clicked = false;
    dragging = false;
}

void TripleTouchDisable::Press(engine::Vector2 point, float now)
{
    const auto width = static_cast<float>(engine::ui::Screen::width());
    const auto height = static_cast<float>(engine::ui::Screen::height());
    const bool cornerX = point.x <= cornerTolerance * width || point.x >= (1 - cornerTolerance) * width;
    const bool cornerY = point.y <= cornerTolerance * height || point.y >= (1 - cornerTolerance) * height;
    if (!cornerX || !cornerY)
        return;
    if (touchCount == 0 || now - firstTouchTimeStamp > timeWindow)
    {
        touchCount = 1;
        firstTouchTimeStamp = now;
        return;
    }
    if (++touchCount < 3)
        return;
    for (auto* object : objectsToToggle)
        if (object)
            object->SetActive(!object->activeSelf());
    touchCount = 0;
    firstTouchTimeStamp = 0;
}

void TripleTouchDisable::Update()
{
    if (engine::Input::GetMouseButtonDown(0))
        Press(engine::Input::mousePosition(), static_cast<float>(engine::Time::realtimeSinceStartup()));
}

} // namespace QuillGames::QATools
