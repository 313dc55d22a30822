#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Cretavale
{

// The base of every popup opened through the modal service. Each kind reads its own parameters in OpenModal.
class Modal : public engine::Behaviour
{
public:
    using Parameters = std::vector<std::any>;

    engine::Event<const std::string&> Closed;
    std::function<void()> callback1;
    std::function<void()> callback2;
    std::string addressableName;
    int32_t cameraLockKey = 0;

    virtual void OpenModal(const Parameters& parameters) = 0;
    // Kinds that override it do their own work first, then call this.
    virtual void ClosePopup();

    void SetupAndOpen(std::string address, std::function<void()> mainCallback, std::function<void()> secondaryCallback,
                      Parameters parameters);
    // They run the callbacks; they do not close the modal.
    void ConfirmCallback1();
    void ConfirmCallback2();
    void ToggleCameraLock(bool value);
};

} // namespace Cretavale
