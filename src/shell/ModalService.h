#pragma once

#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <string>

namespace Cretavale
{

class Modal;

// Opens popups from their asset address onto the main canvas, at most one per address.
class ModalService
{
public:
    static std::shared_ptr<ModalService> Create();
    ~ModalService();

    size_t OpenCount() const { return openedModals.size(); }

private:
    ModalService() = default;
    void UpdateMainCanvasRef();
    void OnSceneLoaded(const std::string&);

    std::map<std::string, Modal*> openedModals;
    engine::SubscriptionId sceneLoadedSubscription = 0;
};

} // namespace Cretavale
