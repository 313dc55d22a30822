#pragma once

#include "engine/assets/Addressables.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/log/Log.h"
#include "screens/Modal.h"
#include "screens/ScreenBlockerManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace QuillGames::OfferBundles
{
class IBundle;
}

namespace Cretavale
{

// Opens popups from their asset address onto the main canvas, at most one per address: a second request for
// an open address replaces the first. There is no queue; popups of different addresses stack in the order their
// loads finish.
class ModalService
{
public:
    static constexpr const char* MainCanvasTag = "MainCanvas";

    static std::shared_ptr<ModalService> Create();
    ~ModalService();
    ModalService(const ModalService&) = delete;
    // GetModalInstance is bound to it: it ends (cancelled) with the service.
    const engine::LifePtr& Life() const { return life_.Life(); }
    ModalService& operator=(const ModalService&) = delete;

    // Instantiates the popup at `addressableName` and opens it with the parameters. While it loads the screen
    // blocker is up when `blockScreenWhileOpening`; an address that is ready at once opens within the call.
    template <class T>
    void LoadAndOpenModal(const std::string& addressableName, bool blockScreenWhileOpening,
                          std::function<void()> mainCallback, std::function<void()> secondaryCallback,
                          engine::GameObject* parentOverride, Modal::Parameters modalParams);

    // The popup recorded under the address as T, once there is one (checked now, then once per frame); null
    // when it is another kind, has gone, or the address failed to load.
    template <class T> engine::Task<T*> GetModalInstance(std::string addressableName);

    // The show operations of the generic popups, the settings, the legacy privacy popup, the rate-us popup and the
    // bundle offer (defined with their popups).
    void ShowWarningModal(const std::string& bodyText, std::function<void()> pressCallback);
    void ShowConfirmationModal(std::function<void()> posCallback, std::function<void()> negCallback,
                               const std::string& bodyText, const std::string& posBtnText,
                               const std::string& negBtnText);
    // A character's lines shown one after another; `callback` runs after the last (DialogueModal).
    void ShowDialogueModal(const std::string& characterName, std::vector<std::string> bodyTexts,
                           std::function<void()> callback);
    void ShowSettingsModal();
    void ShowGDPR(std::function<void()> onAgreed, std::function<void()> onRefused);
    void ShowRateUsModal(const std::string& location);
    // The offer of a bundle; `confirmCallback` runs once the bundle has been taken.
    void ShowBundleModal(std::shared_ptr<QuillGames::OfferBundles::IBundle> bundle,
                         std::function<void()> confirmCallback);

    // The progression track (a level-up when `isLevelUp`); after `msDelay` ms with the screen blocked, when above 0.
    // Returns at once.
    void ShowProgressionTrackModal(bool isLevelUp, int msDelay);

    // Closes the first recorded popup of kind T. Fails when popups are open but none is a T.
    template <class T> void TryCloseModal();

    // The open popup under the address, when it is still there.
    Modal* OpenModalAt(const std::string& addressableName) const;
    size_t OpenCount() const { return openedModals.size(); }

private:
    ModalService() = default;
    void UpdateMainCanvasRef();
    void OnSceneLoaded(const std::string&);
    void OnModalClose(const std::string& addressableName, const Modal* closing);
    void SetupModalTransform(engine::GameObject& modalGO, engine::GameObject* parentOverride);
    void Record(const std::string& addressableName, Modal& modal);
    // Popups destroyed with their scene without closing leave entries behind; they are dropped here.
    void DropGoneModals();
    engine::Task<void> WhenRecorded(std::string addressableName);
    void MarkFailed(const std::string& addressableName);
    void WakeWaiters(const std::string& addressableName);
    static void ReleaseFailedInstance(engine::GameObject* instance, const std::string& addressableName,
                                      const std::string& kind);

    struct OpenedModal
    {
        engine::Handle<Modal> modal;
        engine::Subscription closed;
        uint64_t order = 0; // when it was recorded: the map's order for TryCloseModal
    };

    engine::Handle<engine::GameObject> mainCanvasTransform;
    std::map<std::string, OpenedModal> openedModals;
    uint64_t recorded = 0;
    // Addresses whose last load failed: their instance waits end with nothing instead of waiting for ever.
    std::set<std::string> failedAddresses;
    std::map<std::string, std::vector<engine::CompletionSource<void>>> recordWaiters;
    engine::Subscription sceneLoadedSubscription;
    engine::LifeOwner life_; // last: instance waits and load arrivals end before the members go
};

template <class T>
void ModalService::LoadAndOpenModal(const std::string& addressableName, bool blockScreenWhileOpening,
                                    std::function<void()> mainCallback, std::function<void()> secondaryCallback,
                                    engine::GameObject* parentOverride, Modal::Parameters modalParams)
{
    failedAddresses.erase(addressableName);
    engine::Handle<engine::GameObject> parent(parentOverride);
    auto setup = [this, addressableName, mainCallback = std::move(mainCallback),
                  secondaryCallback = std::move(secondaryCallback), parent,
                  modalParams = std::move(modalParams)](engine::GameObject* modalGO) mutable
    {
        SetupModalTransform(*modalGO, parent.Get());
        if (Modal* previous = OpenModalAt(addressableName))
            previous->ClosePopup();
        T* modal = modalGO->GetComponent<T>();
        if (!modal)
        {
            ReleaseFailedInstance(modalGO, addressableName, engine::FullTypeName<T>());
            MarkFailed(addressableName);
            return;
        }
        modal->SetupAndOpen(addressableName, std::move(mainCallback), std::move(secondaryCallback),
                            std::move(modalParams));
        Record(addressableName, *modal);
    };

    // The instance, or the failure, either at once or when the load completes.
    auto arrive = [this, addressableName,
                   setup = std::move(setup)](const engine::Addressables::Handle<engine::GameObject>& handle) mutable
    {
        if (handle.Status() == engine::AsyncOperationStatus::Succeeded && handle.Result())
            setup(handle.Result().get());
        else
            MarkFailed(addressableName);
    };

    auto handle = engine::Addressables::InstantiateAsync(addressableName);
    if (handle.IsDone())
    {
        arrive(handle);
        return;
    }
    if (blockScreenWhileOpening)
        ScreenBlockerManager::Instance()->ActivateScreenBlocker(nullptr, nullptr);
    handle.OnCompleted(
        [serviceLife = Life(), blockScreenWhileOpening,
         arrive = std::move(arrive)](engine::Addressables::Handle<engine::GameObject> done) mutable
        {
            if (!serviceLife->alive)
                return;
            if (blockScreenWhileOpening && ScreenBlockerManager::HasInstance())
                ScreenBlockerManager::Instance()->DeactivateScreenBlocker();
            arrive(done);
        });
}

template <class T> engine::Task<T*> ModalService::GetModalInstance(std::string addressableName)
{
    for (;;)
    {
        if (auto it = openedModals.find(addressableName); it != openedModals.end())
            co_return dynamic_cast<T*>(it->second.modal.Get());
        if (failedAddresses.count(addressableName))
            co_return nullptr;
        // Woken in the frame the popup is recorded (or its load fails).
        co_await WhenRecorded(addressableName);
    }
}

template <class T> void ModalService::TryCloseModal()
{
    DropGoneModals();
    if (openedModals.empty())
        return;
    // The first in the order the popups were recorded, not by address.
    T* first = nullptr;
    uint64_t firstOrder = 0;
    for (auto& [address, entry] : openedModals)
    {
        T* modal = dynamic_cast<T*>(entry.modal.Get());
        if (modal && (!first || entry.order < firstOrder))
        {
            first = modal;
            firstOrder = entry.order;
        }
    }
    if (!first)
        throw std::logic_error("Sequence contains no matching element");
    first->ClosePopup();
}

} // namespace Cretavale
