#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "sdk/consent/IConsentPlatform.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace engine
{
class GameObject;
}

namespace sdk
{

// The desktop's consent platform. It keeps the player's answer in "consent_platform.json" in the data folder
// and asks with a form drawn over the game in the window: a title, a text, and agree and refuse buttons. A run
// without a window cannot ask; it gives the answer its options name, and without one dismisses the form with
// an error, so the game starts without personalised ads and the player is asked at the next start that can
// show the form. Forms are shown on the main thread; make it with std::make_shared (its buttons hold it weakly).
class LocalConsentPlatform final : public IConsentPlatform, public std::enable_shared_from_this<LocalConsentPlatform>
{
public:
    static constexpr const char* FileName = "consent_platform.json";
    static constexpr const char* FormObjectName = "ConsentForm";
    static constexpr int FormSortingOrder = 32000;
    static constexpr int NoDisplayErrorCode = 1;

    struct Options
    {
        bool formAvailable = true;
        // What a run without a window answers (true agrees); none dismisses the form with an error.
        std::optional<bool> headlessAnswer;
    };

    LocalConsentPlatform(std::filesystem::path dataFolder, Options options);
    ~LocalConsentPlatform() override;

    void RequestConsentInfoUpdate(ConsentRequestParameters parameters, ConsentCallback onUpdated) override;
    bool IsConsentFormAvailable() const override;
    bool CanRequestAds() const override;
    void LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed) override;
    void ShowPrivacyOptionsForm(ConsentCallback onDismissed) override;
    void Reset() override;

    // The form while it shows.
    engine::GameObject* OpenForm() const { return form_.Get(); }
    // The press of one of its buttons.
    void AnswerForm(bool agree);

private:
    void Show(ConsentCallback onDismissed);
    void Load();
    void Store() const;
    void Finish(std::optional<ConsentFormError> error);

    std::filesystem::path file_;
    Options options_;
    mutable std::mutex mutex_;
    bool answered_ = false;
    bool canRequestAds_ = false;
    std::vector<ConsentCallback> waiting_;
    engine::Handle<engine::GameObject> form_;
};

} // namespace sdk
