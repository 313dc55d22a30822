/*
 * Keeps the record of open popups by address and wakes whoever waits for one. A finished load
 * passes through SetupModalTransform, closes the popup already open at that address, opens the new
 * one and ends in Record; a failed load ends in MarkFailed. Both wake the waiters, which then look
 * again at the recorded popups and the failed addresses. Entries leave when their popup raises
 * Closed, or in a sweep after a scene load if it was destroyed without closing.
 */
#include "screens/ModalService.h"

#include "screens/SceneLoader.h"

namespace Cretavale
{

std::shared_ptr<ModalService> ModalService::Create()
{
    std::shared_ptr<ModalService> service(new ModalService());
    service->UpdateMainCanvasRef();
    // The handler holds a raw pointer because a shared one would let the service's own
    // subscription keep it alive. The subscription is a member, so it ends with the service.
    ModalService* raw = service.get();
    service->sceneLoadedSubscription =
        SceneLoader::OnSceneLoaded().Subscribe([raw](const std::string& scene) { raw->OnSceneLoaded(scene); });
    return service;
}

// The waiters' sources go with the service: its instance waits end cancelled.
ModalService::~ModalService() = default;

engine::Task<void> ModalService::WhenRecorded(std::string addressableName)
{
    // The first wait for an address creates its list; each waiter gets a source of its own.
    auto& sources = recordWaiters[addressableName];
    sources.emplace_back();
    return sources.back().GetTask();
}

void ModalService::WakeWaiters(const std::string& addressableName)
{
    auto it = recordWaiters.find(addressableName);
    if (it == recordWaiters.end())
        return;
    // The list is detached before any source completes, so a waiter that resumes and waits again
    // on this address starts a new list instead of changing the one being walked.
    auto sources = std::move(it->second);
    recordWaiters.erase(it);
    for (auto& source : sources)
        source.TrySetResult();
}

void ModalService::MarkFailed(const std::string& addressableName)
{
    engine::Log::Error("The popup \"" + addressableName + "\" could not be loaded", "ui");
    // Must precede the wake-up: GetModalInstance checks this set when it resumes and would
    // otherwise wait again. The next load of the address clears the mark.
    failedAddresses.insert(addressableName);
    WakeWaiters(addressableName);
}

void ModalService::UpdateMainCanvasRef()
{
    mainCanvasTransform = engine::Handle<engine::GameObject>(engine::GameObject::FindWithTag(MainCanvasTag));
}

void ModalService::OnSceneLoaded(const std::string&)
{
    UpdateMainCanvasRef();
    DropGoneModals();
}

void ModalService::DropGoneModals()
{
    for (auto it = openedModals.begin(); it != openedModals.end();)
        it = it->second.modal.Get() ? std::next(it) : openedModals.erase(it);
}

Modal* ModalService::OpenModalAt(const std::string& addressableName) const
{
    auto it = openedModals.find(addressableName);
    // An entry can outlive its popup, so a found address may still give null.
    return it == openedModals.end() ? nullptr : it->second.modal.Get();
}

void ModalService::SetupModalTransform(engine::GameObject& modalGO, engine::GameObject* parentOverride)
{
    engine::GameObject* parent = parentOverride ? parentOverride : mainCanvasTransform.Get();
    if (!parent)
    {
        // A scene switch may have happened since the last look-up.
        UpdateMainCanvasRef();
        parent = mainCanvasTransform.Get();
    }
    if (parent)
        modalGO.SetParent(parent);
    else
        engine::Log::Warning("No object tagged \"MainCanvas\" in the scene: the popup \"" + modalGO.name() +
                                 "\" opens on its own",
                             "ui");
    auto& transform = modalGO.transform();
    // Set after parenting, so the values are relative to the new parent.
    transform.localPosition = {0, 0, -20};
    transform.localScale = {1, 1, 1};
    transform.localRotation = engine::Quaternion::Identity();
    if (!modalGO.activeInHierarchy())
        modalGO.SetActive(true);
}

void ModalService::Record(const std::string& addressableName, Modal& modal)
{
    Modal* closing = &modal;
    auto& entry = openedModals[addressableName];
    entry.modal = engine::Handle<Modal>(&modal);
    // Reopening gives a new number: after A gets 1 and B gets 2, a reopened A gets 3, and
    // TryCloseModal reaches B first.
    entry.order = ++recorded;
    // Goes with the entry, or with the service.
    entry.closed =
        modal.Closed.Subscribe([this, closing](const std::string& address) { OnModalClose(address, closing); });
    // Last, because woken waiters look the popup up in openedModals.
    WakeWaiters(addressableName);
}

void ModalService::OnModalClose(const std::string& addressableName, const Modal* closing)
{
    // Only its own entry: a popup closed twice must not drop the one that replaced it.
    auto it = openedModals.find(addressableName);
    // An entry whose popup is already gone is dropped whichever popup is closing.
    if (it != openedModals.end() && (it->second.modal.Get() == closing || !it->second.modal.Get()))
        openedModals.erase(it);
}

void ModalService::ReleaseFailedInstance(engine::GameObject* instance, const std::string& addressableName,
                                         const std::string& kind)
{
    engine::Log::Error("The popup \"" + addressableName + "\" is not a " + kind, "ui");
    engine::Addressables::ReleaseInstance(instance);
}

} // namespace Cretavale
