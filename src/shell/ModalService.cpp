/*
 * Ties a service's lifetime to one subscription: Create subscribes it to
 * SceneLoader::OnSceneLoaded and the destructor unsubscribes, so scene loads reach it only in
 * between.
 */
#include "shell/ModalService.h"

#include "shell/SceneLoader.h"

namespace Cretavale
{

std::shared_ptr<ModalService> ModalService::Create()
{
    std::shared_ptr<ModalService> service(new ModalService());
    service->UpdateMainCanvasRef();
    ModalService* raw = service.get();
    service->sceneLoadedSubscription =
        SceneLoader::OnSceneLoaded.Subscribe([raw](const std::string& scene) { raw->OnSceneLoaded(scene); });
    return service;
}

ModalService::~ModalService()
{
    // The subscribed lambda holds a raw pointer to this object, so the subscription must end with
    // it.
    SceneLoader::OnSceneLoaded.Unsubscribe(sceneLoadedSubscription);
}

void ModalService::UpdateMainCanvasRef() {}

void ModalService::OnSceneLoaded(const std::string&)
{
    UpdateMainCanvasRef();
}

} // namespace Cretavale
