/*
 * Runs a popup from opening to release, with the camera locked in between if the scene has a
 * camera lock.
 */
#include "screens/Modal.h"

#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "screens/SceneCameraLock.h"

namespace Cretavale
{

void Modal::SetupAndOpen(std::string address, std::function<void()> mainCallback,
                         std::function<void()> secondaryCallback, Parameters parameters)
{
    // Stored before OpenModal, so a kind can already use the callbacks and the address while it
    // sets itself up. The parameters live only until SetupAndOpen returns, so a kind must copy
    // what it keeps.
    callback1 = std::move(mainCallback);
    callback2 = std::move(secondaryCallback);
    addressableName = std::move(address);
    OpenModal(parameters);
    ToggleCameraLock(true);
}

void Modal::ClosePopup()
{
    callback1 = nullptr;
    callback2 = nullptr;
    gameObject().SetActive(false);
    engine::Addressables::ReleaseInstance(&gameObject());
    Closed.Invoke(addressableName);
    ToggleCameraLock(false);
}

void Modal::ConfirmCallback1()
{
    if (callback1)
        callback1();
}

void Modal::ConfirmCallback2()
{
    if (callback2)
        callback2();
}

// The key from LockCamera is what releases that same lock, so each lock needs its unlock before
// another lock overwrites the key.
void Modal::ToggleCameraLock(bool value)
{
    auto* camera = SceneCameraLock::Current();
    if (!camera)
        return;
    if (value)
        cameraLockKey = camera->LockCamera();
    else
        camera->UnlockCamera(cameraLockKey);
}

} // namespace Cretavale
