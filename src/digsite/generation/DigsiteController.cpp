#include "digsite/generation/DigsiteController.h"

#include "balance/GameBalanceManager.h"
#include "digsite/IDigsiteCollectionSource.h"
#include "digsite/collectables/DiggingCollectableConfig.h"
#include "digsite/collectables/DiggingCollectableController.h"
#include "digsite/generation/DigContentTemplates.h"
#include "digsite/generation/DiggingBlock.h"
#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/ServiceContainer.h"
#include "screens/SceneLoader.h"
#include "tutorial-gate/ITutorialService.h"

namespace Cretavale::Digsite
{

using engine::GameObject;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "digsite";

void EnsureTemplates(const std::shared_ptr<const DigContent>& content)
{
    static std::weak_ptr<const DigContent> registered;
    if (registered.lock() == content && engine::Prefabs::Has(DigTemplates::Collectable))
        return;
    RegisterDigContentTemplates(content);
    registered = content;
}
} // namespace

void DigsiteController::SetExpeditionData(Expedition::ExpeditionData data)
{
    visit_ = std::move(data);
}

BlockSlot* DigsiteController::Slot(Vector3Int cell)
{
    if (!generator_ || !generator_->InBounds(cell))
        return nullptr;
    return &generator_->Slot(cell);
}

void DigsiteController::Awake()
{
    if (!visitSource)
        return;
    engine::Task<void> setup = SetupAtEndOfFrame();
    if (ServiceLocator::ServiceContainer::Current())
        SceneLoader::AddLoadTask(std::move(setup));
}

engine::Task<void> DigsiteController::SetupAtEndOfFrame()
{
    co_await engine::EndOfFrame();
    std::optional<Expedition::ExpeditionData> visit = visitSource();
    if (!visit)
    {
        Fail("there is no visit record");
        co_return;
    }
    SetExpeditionData(std::move(*visit));
    Setup();
}

bool DigsiteController::Setup()
{
    try
    {
        amberSource_ = FindAmberSource();
        collectionSource_ = FindCollectionSource();
        auto tutorial = GameServices::GetService<ITutorialService>();
        diagonal = DigsiteGenerator::Diagonal;
        rotation = engine::Quaternion::AngleAxis(135, engine::Vector3::Up());
        if (!content)
            content = DigContent::Shipped();
        EnsureTemplates(content);
        if (!origin)
            origin = &gameObject();

        DigsiteGenerationSettings settings;
        settings.visit = visit_;
        if (auto record = GameBalanceManager::GetDigsite(visit_.expeditionId))
            settings.propStats = record->propStats;
        else
            settings.propStats = GameBalanceManager::GetDefaultPropStats(visit_.expeditionId);
        settings.propStats = content->WithSurfaceWeights(std::move(settings.propStats));
        settings.content = content;
        settings.origin = origin->transform().position();
        settings.blockSide = blockSide;
#if CRETAVALE_DEV_BUILD
        settings.debugForceAmberAppearance = debugForceAmberAppearance;
#endif
        DigsiteGenerationServices services;
        if (seed)
        {
            ownRandom_ = std::make_unique<engine::Random>(*seed);
            services.random = ownRandom_.get();
        }
        else
            services.random = &engine::Random::Shared();
        services.amber = amberSource_.get();
        services.collections = collectionSource_.get();
        services.tutorial = tutorial.get();

        ClearScene();
        generator_ = std::make_unique<DigsiteGenerator>(std::move(settings), services);
        generator_->GenerateDigsite();
        BuildScene();
        OnCountersChanged.Invoke();
        return true;
    }
    catch (const std::exception& error)
    {
        Fail(error.what());
        return false;
    }
}

void DigsiteController::Fail(const std::string& reason)
{
    engine::Log::Error("[DigsiteController] The digsite could not be set up: " + reason, Channel);
    ClearScene();
    generator_.reset();
    if (onSetupFailed)
        onSetupFailed(reason);
    else
        SceneLoader::LoadScene(SceneLoader::HomeScene);
}

void DigsiteController::ClearScene()
{
    subscriptions_.clear();
    for (GameObject* object : built_)
        if (!object->IsDestroyed())
            GameObject::Destroy(object);
    built_.clear();
    createdCollectableControllerList_.clear();
    collectableBlocksDict_.clear();
}

void DigsiteController::BuildScene()
{
    for (BlockSlot& slot : generator_->Grid())
    {
        if (!slot.hasBlock)
            continue;
        GameObject* object = engine::Prefabs::Instantiate(DigTemplates::Block(slot.blockKind->id), origin);
        if (!object)
            throw std::runtime_error("the block template \"" + slot.blockKind->id + "\" is missing");
        object->transform().SetPosition(slot.position);
        object->transform().SetRotation(rotation);
        built_.push_back(object);
        auto* block = object->GetComponent<DiggingBlock>();
        block->cover = slot.cover ? DigTemplates::Cover(slot.cover->id) : std::string();
        block->prop = slot.prop ? DigTemplates::Prop(slot.prop->id) : std::string();
        slot.block = block;
        BlockSlot* slotPtr = &slot;
        subscriptions_.push_back(block->onBlockDestroyed.Subscribe(
            [slotPtr](DiggingBlock*)
            {
                slotPtr->hasBlock = false;
                slotPtr->block = nullptr;
            }));
        if (slot.isDefaultBlock)
            subscriptions_.push_back(block->onBlockDestroyed.Subscribe([this, slotPtr](DiggingBlock*)
                                                                       { OnBlockDestroyed.Invoke(slotPtr); }));
    }

    const auto& placed = generator_->Collectables();
    for (const PlacedCollectable& find : placed)
    {
        // The shape is made at its host's origin, so the host's placing puts its pivot on the anchor cell.
        GameObject* host = engine::Prefabs::Instantiate(DigTemplates::Collectable, origin);
        if (!host)
            throw std::runtime_error("the template of the finds' host is missing");
        built_.push_back(host);
        GameObject* shape = engine::Prefabs::Instantiate(DigTemplates::Shape(find.shape->id), host);
        if (!shape)
            throw std::runtime_error("the template of the find \"" + find.shape->id + "\" is missing");
        auto* controller = host->GetComponent<Collectables::DiggingCollectableController>();
        controller->SetConfig(shape);
        controller->SetPosition(generator_->CellPosition(find.anchor), find.anchor.y);
        if (auto* fossil = dynamic_cast<Collectables::DiggingFossilConfig*>(controller->CollectableConfig()))
            fossil->Init(find.fossil);
        subscriptions_.push_back(controller->OnCollectFinish.Subscribe([this] { OnCountersChanged.Invoke(); }));
        std::vector<BlockSlot*>& cells = collectableBlocksDict_[host];
        for (Vector3Int cell : find.cells)
        {
            BlockSlot& slot = generator_->Slot(cell);
            slot.collectableConfig = controller->CollectableConfig();
            slot.collectable = host;
            cells.push_back(&slot);
        }
        createdCollectableControllerList_.push_back(controller);
    }
}

std::shared_ptr<Inventory::CollectableData>
DigsiteController::UncoverFind(Collectables::DiggingCollectableController& find)
{
    if (!find.IsHidden())
        return nullptr;
    std::shared_ptr<Inventory::CollectableData> record;
    if (auto* config = find.CollectableConfig())
    {
        record = config->CreateCollectable(visit_.expeditionId);
        if (!record && config->Kind() == ShapeKind::CollectionItem && generator_ && generator_->CollectionItemTotal > 0)
        {
            --generator_->CollectionItemTotal;
            OnCountersChanged.Invoke();
        }
    }
    find.UncoverCollectable();
    return record;
}

} // namespace Cretavale::Digsite
