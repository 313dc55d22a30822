#pragma once

#include "engine/core/Behaviour.h"

namespace engine
{
class GameObject;
}

namespace Cretavale
{

// The museum's survey button: shown, checked at once and then every 3 seconds, while the device is online and
// a survey is open for the player's language; never before the guided onboarding is over. Pressing it asks for
// confirmation; confirming opens the survey page in the web-view panel.
class SurveyHudButton : public engine::Behaviour
{
public:
    static constexpr double CheckIntervalSeconds = 3.0;

    engine::GameObject* surveyButton = nullptr;
    engine::GameObject* surveyPanel = nullptr;
    engine::GameObject* webviewPanel = nullptr;

    void OnSurveyButtonClicked();
    void OnCancelSurveyClicked();
    void OnConfirmSurveyClicked();
    void ShowSurveyWebview();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine CheckSurveyButton();
    bool ShouldShowButton() const;
};

// The survey's button, confirmation panel and web-view panel on a screen's canvas.
void AddSurveyHud(engine::GameObject& canvas);
// A fresh web-view panel content (controller and wrapper) under `panel`.
engine::GameObject* BuildSurveyWebView(engine::GameObject& panel);

} // namespace Cretavale
