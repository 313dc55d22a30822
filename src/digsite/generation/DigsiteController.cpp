/*
 * Runs one visit to a digsite, from the visit record to the way out. Setup gathers services and
 * content, lets DigsiteGenerator fill a grid of slots, builds blocks and finds from that grid and
 * starts the digging. From then on control comes back through events: a broken block updates its
 * slot, the last block over a find uncovers it, and each uncovered find may end the visit. The
 * state_ field decides which calls still count, so energy running out, quitting and completion
 * cannot end a visit twice. The dictionary and the subscriptions point into the generator's grid
 * and must be cleared before the generator is replaced.
 */
#include "digsite/generation/DigsiteController.h"

#include "balance/ContentNames.h"
#include "balance/GameBalanceManager.h"
#include "digsite/IDigsiteCollectionSource.h"
#include "digsite/collectables/DiggingCollectableConfig.h"
#include "digsite/collectables/DiggingCollectableController.h"
#include "digsite/generation/DigContentTemplates.h"
#include "digsite/generation/DownloadedDigContent.h"
#include "digsite/generation/DiggingBlock.h"
#include "digsite/generation/EnergyManager.h"
#include "collection/collections/CollectionAnalytics.h"
#include "digsite/expedition/ExpeditionController.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/expedition/amber/AmberAnalytics.h"
#include "ads/policy/AdsManager.h"
#include "engine/core/EngineParts.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "lab/LabBoxService.h"
#include "lab/LabBoxes.h"
#include "lab/LabService.h"
#include "localization/ILocalization.h"
#include "localization/LocalizationUtils.h"
#include "screens/ModalService.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Cancellation.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/ServiceContainer.h"
#include "screens/SceneLoader.h"
#include "tutorial-gate/ITutorialService.h"

#include <cmath>

namespace Cretavale::Digsite
{

#if CRETAVALE_DEV_BUILD
namespace
{
// The next scripted visit's seed, kept per running engine.
struct ScriptedVisitSeeds
{
    std::optional<uint64_t> next;
};
std::optional<uint64_t>& VisitSeeds()
{
    return engine::Part<ScriptedVisitSeeds>().next;
}
} // namespace

void DigsiteController::SeedVisitsFrom(std::optional<uint64_t> first)
{
    // The visits that follow count up from this value: 100 gives 100, 101, 102. An empty value
    // returns them to the shared random source.
    VisitSeeds() = first;
}
#endif

using engine::GameObject;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "digsite";

std::string Localized(const char* key)
{
    auto localization = GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    // With no localization service or no text for the key, the key itself is shown.
    auto text = localization ? localization->Get(key) : std::nullopt;
    return text ? *text : std::string(key);
}

// The key of a visit's box: "Fossil_<dinosaur>", "Amber_<dinosaur>", "CollectionItem_<box>".
std::string BoxKey(const char* kind, int32_t id)
{
    // BoxKey("Fossil", 7) gives "Fossil_7". The prefix keeps a fossil and an amber of the same
    // dinosaur in separate boxes.
    return std::string(kind) + '_' + std::to_string(id);
}

struct DigSounds
{
    std::vector<std::shared_ptr<const engine::audio::AudioClip>> hit, destroy;
};

const DigSounds& Sounds()
{
    // Loaded at the first visit and kept for later ones. A clip that cannot be loaded is left out,
    // and a block whose list stays empty breaks in silence.
    static const DigSounds sounds = []
    {
        DigSounds loaded;
        for (const char* name : {"Audio/DigHit1", "Audio/DigHit2"})
            if (auto clip = engine::audio::Audio::LoadClip(name))
                loaded.hit.push_back(clip);
        if (auto clip = engine::audio::Audio::LoadClip("Audio/BlockBreak"))
            loaded.destroy.push_back(clip);
        return loaded;
    }();
    return sounds;
}

void EnsureTemplates(const std::shared_ptr<const DigContent>& content)
{
    static std::weak_ptr<const DigContent> registered;
    // The weak pointer lets old content be freed; once it is gone, lock gives null, which differs
    // from the new content, so the templates are registered again. Asking for one known template
    // also catches the case where Prefabs no longer holds them although the content is the same.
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
    // Null stands both for a cell outside the grid and for a call before the grid exists.
    if (!generator_ || !generator_->InBounds(cell))
        return nullptr;
    return &generator_->Slot(cell);
}

void DigsiteController::Awake()
{
    // Without a source nothing starts by itself; SetExpeditionData and then Setup have to be
    // called from outside.
    if (!visitSource)
        return;
    engine::Task<void> setup = SetupAtEndOfFrame();
    if (ServiceLocator::ServiceContainer::Current())
        SceneLoader::AddLoadTask(std::move(setup));
}

engine::Task<void> DigsiteController::SetupAtEndOfFrame()
{
    // The record is read only after the current frame has run to its end.
    co_await engine::EndOfFrame();
    std::optional<Expedition::ExpeditionData> visit = visitSource();
    if (!visit)
    {
        Fail("there is no visit record");
        co_return;
    }
    SetExpeditionData(std::move(*visit));
    // Content that was set beforehand wins over the download. Ids below ShippedDigsites skip this
    // step and get the shipped content in Setup.
    if (!content && visit_.expeditionId >= ContentNames::ShippedDigsites)
    {
        // A downloaded digsite digs with its pack's block kinds, props and bone shapes.
        std::string failure;
        try
        {
            content = co_await LoadDownloadedDigContent(visit_.expeditionId);
        }
        catch (const engine::OperationCanceled&)
        {
            // A cancelled load is no failure of the digsite, so it must not end up in Fail, which
            // would report an error and change the scene.
            throw;
        }
        catch (const std::exception& error)
        {
            failure = error.what();
        }
        // Covers both a load that threw and one that returned nothing; in the second case the
        // message ends without a reason.
        if (!content)
        {
            Fail("the content of digsite " + std::to_string(visit_.expeditionId) + " is not on the device: " + failure);
            co_return;
        }
    }
    Setup();
}

void DigsiteController::LoadScene(const std::string& scene)
{
    if (loadScene)
        loadScene(scene);
    else
        SceneLoader::LoadScene(scene);
}

bool DigsiteController::Setup()
{
    // One try spans everything from the services to the first counters, so an exception thrown
    // halfway, such as a missing template in BuildScene, leads to Fail, which removes what was
    // already built.
    try
    {
        // Kept in members because the generator is handed plain pointers to them.
        amberSource_ = FindAmberSource();
        collectionSource_ = FindCollectionSource();
        auto tutorial = GameServices::GetService<ITutorialService>();
        diagonal = DigsiteGenerator::Diagonal;
        // BuildScene turns every block by this same angle about the vertical axis.
        rotation = engine::Quaternion::AngleAxis(135, engine::Vector3::Up());
        if (!content)
            content = DigContent::Shipped();
        EnsureTemplates(content);
        if (!origin)
            origin = &gameObject();

        DigsiteGenerationSettings settings;
        settings.visit = visit_;
        // A digsite without a balance record uses the default prop weights for its id. Either way
        // the content then adjusts them for its own surface props.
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
#if CRETAVALE_DEV_BUILD
        // A seed set on this controller has priority. One taken from the counter is stored in
        // seed, so another Setup of the same controller repeats that visit.
        if (!seed && VisitSeeds())
            seed = (*VisitSeeds())++;
#endif
        if (seed)
        {
            // Owned by the controller, as the services hold only a pointer to it. Equal seeds give
            // the generator an equal sequence of random numbers.
            ownRandom_ = std::make_unique<engine::Random>(*seed);
            services.random = ownRandom_.get();
        }
        else
            services.random = &engine::Random::Shared();
        services.amber = amberSource_.get();
        services.collections = collectionSource_.get();
        services.tutorial = tutorial.get();

        // Has to come before the assignment below: the block handlers and the find dictionary hold
        // pointers to slots of the old generator's grid.
        ClearScene();
        generator_ = std::make_unique<DigsiteGenerator>(std::move(settings), services);
        generator_->GenerateDigsite();
        BuildScene();
        StartDigging();
        // StartDigging has just subscribed the handler that redraws the counters, so this call
        // shows the totals for the first time. Placed any earlier, it would not reach that
        // handler.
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
    // The scene goes before the generator, for the slot pointers its handlers hold. A failed visit
    // then leaves through the failure callback or, if there is none, to the home scene.
    ClearScene();
    generator_.reset();
    if (onSetupFailed)
        onSetupFailed(reason);
    else
        SceneLoader::LoadScene(SceneLoader::HomeScene);
}

void DigsiteController::ClearScene()
{
    // Handlers go first, so that nothing raised while the objects are destroyed can reach this
    // controller.
    subscriptions_.clear();
    energySubscriptions_.clear();
    endAfterAnimation_ = {};
    // Something else may have destroyed an object already; those are passed over.
    for (GameObject* object : built_)
        if (!object->IsDestroyed())
            GameObject::Destroy(object);
    built_.clear();
    createdCollectableControllerList_.clear();
    collectableBlocksDict_.clear();
}

void DigsiteController::BuildScene()
{
    // A manager that was assigned is preferred, then one found in the scene; only when both are
    // lacking is one added here.
    if (!energyManager)
        energyManager = engine::FindObjectOfType<EnergyManager>();
    if (!energyManager)
        energyManager = gameObject().AddComponent<EnergyManager>();
    auto* effects = gameObject().GetComponent<DigEffectPool>();
    if (!effects)
        effects = gameObject().AddComponent<DigEffectPool>();
    const DigSounds& sounds = Sounds();
    // The addresses of these slots are kept by handlers and by the find dictionary, so the grid
    // must not be resized while the visit runs.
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
        // Only names are passed here. The block instantiates its cover and prop in ShowSurface, so
        // they must be set before that runs.
        block->cover = slot.cover ? DigTemplates::Cover(slot.cover->id) : std::string();
        block->prop = slot.prop ? DigTemplates::Prop(slot.prop->id) : std::string();
        block->energyManager = energyManager;
        block->effects = effects;
        block->hitFX = DigTemplates::HitFx;
        block->destroyFX = DigTemplates::DestroyFx;
        block->grassDestroyFX = DigTemplates::GrassFx;
        block->hitSfx = sounds.hit;
        block->destroySfx = sounds.destroy;
        slot.block = block;
        BlockSlot* slotPtr = &slot;
        subscriptions_.push_back(block->onBlockDestroyed.Subscribe(
            [this, slotPtr](DiggingBlock*)
            {
                // The slot is emptied before the find is looked at, because
                // OnCollectableBlockDestroyed counts the cells that still have a block and this
                // one must no longer be among them.
                slotPtr->hasBlock = false;
                slotPtr->block = nullptr;
                if (slotPtr->hasCollectable)
                    OnCollectableBlockDestroyed(*slotPtr);
            }));
        // Only default blocks are passed on through the controller's own event; other kinds break
        // without raising it.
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
        // Bones alone need data from the generator. For amber and collection items the cast gives
        // null and nothing is handed over.
        if (auto* fossil = dynamic_cast<Collectables::DiggingFossilConfig*>(controller->CollectableConfig()))
            fossil->Init(find.fossil);
        subscriptions_.push_back(controller->OnCollectFinish.Subscribe([this] { OnCountersChanged.Invoke(); }));
        // Creates the list for this host. Each cell points to the host and the host's entry lists
        // its cells, so any broken block leads to all the others over the same find.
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
    // Null is returned for a find that was uncovered before and also for one that holds nothing,
    // so a caller who must tell them apart has to ask IsHidden first.
    if (!find.IsHidden())
        return nullptr;
    std::shared_ptr<Inventory::CollectableData> record;
    if (auto* config = find.CollectableConfig())
    {
        record = config->CreateCollectable(visit_.expeditionId);
        // An empty collection item lowers the total, so the counter does not wait for something
        // that cannot be found. With a total of 2 and one found, an empty one turns 1/2 into 1/1.
        // The test against 0 keeps the total from going negative.
        if (!record && config->Kind() == ShapeKind::CollectionItem && generator_ && generator_->CollectionItemTotal > 0)
        {
            --generator_->CollectionItemTotal;
            OnCountersChanged.Invoke();
        }
    }
    // Happens even without a record. Were an empty find to stay hidden, CheckDigsiteCompletion
    // would never see the dig as complete.
    find.UncoverCollectable();
    return record;
}

int32_t DigsiteController::ExpeditionCost() const
{
    return Expedition::ExpeditionConfig::OfVisit(visit_).expeditionCost();
}

void DigsiteController::StartDigging()
{
    // All of the visit's own state is reset here, so a second Setup on the same controller starts
    // from zero.
    model_ = {};
    model_.FossilTotal = generator_->FossilTotal;
    model_.AmberTotal = generator_->AmberTotal;
    model_.CollectionItemTotal = generator_->CollectionItemTotal;
    collectedBoxes_.clear();
    boxOrder_.clear();
    refreshedEnergy_ = false;
    refillSource_ = Expedition::EnergyRefillSource::NONE;
    hardCurrencySpentOnDigsite_ = 0;
    radarsUsed_ = 0;
    timeInDigsiteBeforeLastPause_ = 0;
    timeInDigsiteSinceLastUnpause_ = engine::Time::time();
    debugUncoveredAll_ = false;
    exited_ = false;
    // Set before the energy starts, since EnergyOver ignores any signal that arrives outside
    // Digging.
    state_ = VisitState::Digging;

    // A find that turns out empty (no eligible collection item) counts one less; the model follows the grid.
    subscriptions_.push_back(OnCountersChanged.Subscribe(
        [this]
        {
            if (generator_)
                model_.CollectionItemTotal = generator_->CollectionItemTotal;
            UpdateUI();
        }));
    energySubscriptions_.push_back(energyManager->OnEnergyOver.Subscribe([this] { EnergyOver(); }));
    energySubscriptions_.push_back(energyManager->OnEnergySpent.Subscribe(
        [this](int32_t current, int32_t start)
        {
            if (digsiteCanvas)
                digsiteCanvas->UpdateEnergyText(current, start);
        }));
    // Started after the subscriptions, so no signal from it is missed. The text is then written
    // once directly, without waiting for the first spend.
    energyManager->StartEnergy();
    if (digsiteCanvas)
        digsiteCanvas->UpdateEnergyText(energyManager->GetCurrentEnergy(), energyManager->GetStartEnergy());
    onVisitStarted.Invoke();
}

void DigsiteController::OnCollectableBlockDestroyed(BlockSlot& slot)
{
    GameObject* host = slot.collectable;
    auto found = collectableBlocksDict_.find(host);
    if (found == collectableBlocksDict_.end())
        return;
    // A find over three cells stays buried through the first two broken blocks; at the third no
    // cell has a block left and it is uncovered.
    for (const BlockSlot* cell : found->second)
        if (cell->hasBlock)
            return;
    // A copy, because uncovering runs outside handlers, and the loop afterwards must not depend on
    // the dictionary being unchanged.
    std::vector<BlockSlot*> cells = found->second;
    UncoverCollectable(slot);
    for (BlockSlot* cell : cells)
        cell->hasCollectable = false;
}

void DigsiteController::UncoverCollectable(BlockSlot& slot)
{
    auto* find = slot.collectable ? slot.collectable->GetComponent<Collectables::DiggingCollectableController>()
                                  : nullptr;
    // A find is uncovered once at most, and not at all after the visit has ended.
    if (!find || !find->IsHidden() || state_ == VisitState::Ended)
        return;
    std::shared_ptr<Inventory::CollectableData> record = UncoverFind(*find);
    if (record)
    {
        // Trouble with the lab is logged and goes no further: the find still counts in the model,
        // so the visit can be completed.
        try
        {
            AddCollectableToLab(record);
        }
        catch (const std::exception& error)
        {
            engine::Log::Error("[DigsiteController] The find could not be put into the lab: " + std::string(error.what()),
                               Channel);
        }
        model_.AddUncoveredCollectable(*record);
        // Worked out after the record was added, so a bone just found no longer counts as left: 5
        // in total with 2 uncovered gives 3.
        const int32_t bonesLeft = model_.FossilTotal - model_.UncoveredFossilCount;
        const int32_t energyLeft = energyManager ? energyManager->GetCurrentEnergy() : 0;
        const bool hadRefill = energyManager && energyManager->GotRefill();
        // Amber and collection items report themselves here; a bone sends no event at this point.
        if (record->Kind() == Inventory::CollectableKind::Amber)
            AmberSystem::AmberAnalytics::SendAmberFoundAnalytics(bonesLeft, energyLeft, hadRefill);
        else if (record->Kind() == Inventory::CollectableKind::CollectionItem)
            Collections::CollectionAnalytics::SendCollectionItemFoundEvent(bonesLeft, energyLeft, hadRefill);
    }
    UpdateUI();
    // Comes before the event, so listeners already see whether this find has completed or ended
    // the visit.
    CheckDigsiteCompletion(find);
    onCollectableUncovered.Invoke(find);
}

void DigsiteController::AddCollectableToLab(std::shared_ptr<Inventory::CollectableData> record)
{
    auto lab = GameServices::GetService<Lab::LabService>();
    // Thrown to UncoverCollectable, which logs it.
    if (!lab)
        throw std::runtime_error("the lab service is not running");
    Lab::LabBoxService& boxes = lab->BoxService();
    const int32_t expeditionId = visit_.expeditionId;
    auto remember = [this](std::string key, std::shared_ptr<Lab::LabBoxBase> box)
    {
        // The map finds a box again by its key, while the list keeps the order in which boxes were
        // first opened, for the ending screen.
        collectedBoxes_[std::move(key)] = box;
        boxOrder_.push_back(std::move(box));
    };
    switch (record->Kind())
    {
    case Inventory::CollectableKind::Fossil:
    {
        auto fossil = std::static_pointer_cast<Inventory::FossilData>(record);
        const std::string key = BoxKey("Fossil", fossil->DinosaurId());
        // Bones of one dinosaur share a box: two bones of dinosaur 7 open "Fossil_7" once and are
        // both added to it.
        if (!collectedBoxes_.count(key))
            remember(key, Lab::LabBoxFossil::Create(boxes, fossil->DinosaurId(), expeditionId));
        // The cast relies on the key: only the fossil case stores under the "Fossil" prefix, so
        // the box has this class. The amber case works the same way.
        std::static_pointer_cast<Lab::LabBoxFossil>(collectedBoxes_[key])->AddCollectable(fossil);
        break;
    }
    case Inventory::CollectableKind::Amber:
    {
        auto amber = std::static_pointer_cast<Inventory::AmberData>(record);
        const std::string key = BoxKey("Amber", amber->DinosaurId());
        if (!collectedBoxes_.count(key))
            remember(key, Lab::LabBoxAmber::Create(boxes, expeditionId));
        std::static_pointer_cast<Lab::LabBoxAmber>(collectedBoxes_[key])->AddCollectable(amber);
        break;
    }
    case Inventory::CollectableKind::CollectionItem:
    {
        auto item = std::static_pointer_cast<Inventory::CollectionItemData>(record);
        // Each item gets a box of its own. The box is created first because its id is part of the
        // key.
        auto box = Lab::LabBoxCollectionItem::Create(boxes, item, expeditionId);
        remember(BoxKey("CollectionItem", box->Id()), box);
        break;
    }
    default:
        throw std::runtime_error("a find of an unknown kind has no box");
    }
    // Last, as this gives the record away; a box that cannot be made throws before the lab has
    // received anything.
    lab->AddCollectableToLab(std::move(record));
}

void DigsiteController::CheckDigsiteCompletion(Collectables::DiggingCollectableController* controller)
{
    // OutOfEnergy is accepted too, so a find uncovered while the refill panel is open can still
    // complete the visit.
    if (state_ != VisitState::Digging && state_ != VisitState::OutOfEnergy)
        return;
    for (const auto* find : createdCollectableControllerList_)
        if (find->IsHidden())
            return;
    // Every find is out, so the remaining blocks stop taking taps, even while the last find is
    // still being collected.
    SetBlockInteractables(false);
    if (controller && controller->GetAnimationLock())
    {
        // Settles the tie when the last energy frees the last find. The block signals energy-over
        // after it has broken, EnergyOver then sees Completing and returns, and the visit ends by
        // its objective.
        state_ = VisitState::Completing;
        endAfterAnimation_ = controller->OnCollectFinish.Subscribe(
            [this]
            {
                endAfterAnimation_ = {};
                EndExpedition(EXP_OVER_REASON_OBJECTIVE);
            });
    }
    else
        EndExpedition(EXP_OVER_REASON_OBJECTIVE);
}

void DigsiteController::EnergyOver()
{
    if (state_ != VisitState::Digging)
        return; // the panel is open already, or the visit is completing or over
    SetBlockInteractables(false);
    // One refill per visit: the second time energy runs out, the visit ends without asking.
    if (refreshedEnergy_)
    {
        EndExpedition(EXP_OVER_REASON_ENERGY_OVER);
        return;
    }
    ShowEnergyModal();
}

void DigsiteController::ShowEnergyModal()
{
    // Set before the panel opens, because RecoveryEnergy accepts a refill only in this state.
    state_ = VisitState::OutOfEnergy;
    if (digsiteCanvas)
        digsiteCanvas->ToggleOutOfEnergyModal(true, std::to_string(visit_.expeditionId));
    else
        EndExpedition(EXP_OVER_REASON_ENERGY_OVER); // nobody can offer a refill
}

void DigsiteController::RecoveryEnergy(Expedition::EnergyRefillSource source)
{
    // Ignores a refill that comes after the visit has ended or after one was already granted.
    if (state_ != VisitState::OutOfEnergy || refreshedEnergy_)
        return;
    refreshedEnergy_ = true;
    refillSource_ = source;
    if (energyManager)
        energyManager->RefillEnergy();
    // Back to Digging before the blocks take taps again, so that energy running out a second time
    // is noticed.
    state_ = VisitState::Digging;
    if (digsiteCanvas)
        digsiteCanvas->ToggleOutOfEnergyModal(false, std::to_string(visit_.expeditionId));
    SetBlockInteractables(true);
}

void DigsiteController::EndExpedition(const std::string& reason)
{
    if (state_ == VisitState::Ended || state_ == VisitState::Generating)
        return;
    // Remembered before the state is overwritten, since it tells whether the panel has to be
    // closed. Setting Ended at once makes any further call return at the top, including one from a
    // handler below.
    const bool panelOpen = state_ == VisitState::OutOfEnergy;
    state_ = VisitState::Ended;
    endAfterAnimation_ = {};
    SetBlockInteractables(false);
    if (panelOpen && digsiteCanvas)
        digsiteCanvas->ToggleOutOfEnergyModal(false, std::to_string(visit_.expeditionId));

    const double now = engine::Time::time();
    // Adds the stretch since the last resume to the time stored at pauses. Entered at 10, paused
    // at 40, resumed at 100 and ended at 125.7 gives 25.7 + 30, rounded down to 55 seconds.
    const int timeSpent =
        static_cast<int>(std::floor(now - timeInDigsiteSinceLastUnpause_ + timeInDigsiteBeforeLastPause_));
    Expedition::ExpeditionAnalytics::SendExpeditionFinishedEvent(
        std::to_string(visit_.expeditionId), model_.UncoveredFossilCount, model_.FossilTotal,
        energyManager ? energyManager->GetSpentEnergy() : 0, refillSource_, timeSpent, reason,
        hardCurrencySpentOnDigsite_, radarsUsed_);
    if (digsiteCanvas)
        digsiteCanvas->OpenDigsiteEnding(boxOrder_, ExpeditionCost());
    onExpeditionOver.Invoke();
}

void DigsiteController::EndDigsite()
{
    // ReplayDigsite checks the same flag, so a visit is left once, by one way or the other,
    // however often the buttons are pressed.
    if (state_ != VisitState::Ended || exited_)
        return;
    exited_ = true;
    // Only a visit that opened at least one box makes the museum's back action lead to the lab.
    if (!collectedBoxes_.empty())
        SceneLoader::SetMuseumBackAction(MuseumBackAction::OPEN_LAB);
    onDigsiteExit.Invoke();
    if (AdsManager::HasInstance())
        AdsManager::Instance()->ShowInterstitial("DigsiteFinished");
    LoadScene(SceneLoader::HomeScene);
}

void DigsiteController::ReplayDigsite()
{
    if (state_ != VisitState::Ended || exited_)
        return;
    exited_ = true;
    Expedition::ExpeditionConfig config = Expedition::ExpeditionConfig::OfVisit(visit_);
    try
    {
        // Written before the scene loads, as the dig scene reads its visit record while loading.
        Expedition::ExpeditionModel::CurrentExpeditionData() =
            Expedition::ExpeditionController::GenerateExpeditionData(config, 0);
        Expedition::ExpeditionAnalytics::SendExpeditionStartedEvent(config, true);
    }
    catch (const std::exception& error)
    {
        // The balance lost the digsite meanwhile: the same visit record again rather than none.
        engine::Log::Error("[DigsiteController] A new visit could not be built; the last one is replayed: " +
                               std::string(error.what()),
                           Channel);
        Expedition::ExpeditionModel::CurrentExpeditionData() = visit_;
    }
    onReplayChosen.Invoke();
    onDigsiteExit.Invoke();
    LoadScene(Expedition::ExpeditionController::DigsiteScene);
}

void DigsiteController::ShowQuitDigsiteModal()
{
    if (state_ != VisitState::Digging && state_ != VisitState::OutOfEnergy)
        return;
    auto modals = GameServices::GetService<ModalService>();
    // With nothing to ask the player, quitting takes effect at once.
    if (!modals)
    {
        EndExpedition(EXP_OVER_REASON_QUIT);
        return;
    }
    using QuillGames::TolmarLocalization::TextKey;
    // The answer may come after this controller is gone, so the callback holds the life token and
    // checks it before it touches the controller. If the visit has ended in the meantime,
    // EndExpedition returns by itself.
    modals->ShowConfirmationModal([this, life = Life()]
                                  {
                                      if (life->alive)
                                          EndExpedition(EXP_OVER_REASON_QUIT);
                                  },
                                  nullptr, Localized(TextKey("QuitDigsiteConfirmationPopupBodyLocaleKey")),
                                  Localized(TextKey("QuitDigsiteConfirmationPopupConfirmLocaleKey")),
                                  Localized(TextKey("QuitDigsiteConfirmationPopupDenyLocaleKey")));
}

void DigsiteController::SetBlockInteractables(bool state)
{
    if (!generator_)
        return;
    // Slots of broken blocks are skipped, as their block pointer has been cleared.
    for (BlockSlot& slot : generator_->Grid())
        if (slot.hasBlock && slot.block)
            slot.block->SetBlockInteractable(state);
}

void DigsiteController::UpdateUI()
{
    if (!digsiteCanvas)
        return;
    digsiteCanvas->UpdateFossilCounter(model_.UncoveredFossilCount, model_.FossilTotal);
    digsiteCanvas->UpdateAmberCounter(model_.UncoveredAmberCount, model_.AmberTotal);
    digsiteCanvas->UpdateCollectionItemCounter(model_.UncoveredCollectionItemCount, model_.CollectionItemTotal);
}

std::vector<GameObject*> DigsiteController::GetPowerUpButtons() const
{
    return digsiteCanvas ? digsiteCanvas->PowerUpButtonObjects() : std::vector<GameObject*>{};
}

void DigsiteController::DebugUncoverAllFossils()
{
    if (debugUncoveredAll_ || (state_ != VisitState::Digging && state_ != VisitState::OutOfEnergy))
        return;
    debugUncoveredAll_ = true;
    for (auto& [host, cells] : collectableBlocksDict_)
    {
        if (cells.empty() || !cells.front()->hasBlock)
            continue;
        std::vector<BlockSlot*> copy = cells;
        // Cleared before uncovering, so breaking one of the blocks that still stand over this find
        // does not look it up again.
        for (BlockSlot* cell : copy)
            cell->hasCollectable = false;
        UncoverCollectable(*copy.front());
        // The last find may end the visit, and its handlers may then change the dictionary, so the
        // loop stops here.
        if (state_ == VisitState::Ended)
            return;
    }
}

void DigsiteController::OnApplicationPause(bool paused)
{
    const double now = engine::Time::time();
    // A pause stores the stretch played so far and a resume moves the start mark to now, so the
    // time in between is not counted.
    if (paused)
        timeInDigsiteBeforeLastPause_ += now - timeInDigsiteSinceLastUnpause_;
    else
        timeInDigsiteSinceLastUnpause_ = now;
}

} // namespace Cretavale::Digsite
