/*
 * Shows a balloon over a museum object while rewards wait for it, and pays them on a tap. Create
 * assembles the object while it is inactive and then activates it; from then on the reward
 * service's events for this object's id and a check in Update both lead to Refresh, which sets the
 * balloons and the collider. IsShown is worked out afresh at each call, while shown_ remembers
 * what Refresh last applied.
 */
#include "museum/grid/MuseumGridObjectRewardBalloon.h"

#include "engine/core/GameObject.h"
#include "engine/meshes/Primitives.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "framework/GameServices.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumObjectRewardPersistence.h"

#include <algorithm>

namespace Cretavale::Museum
{

namespace
{
std::shared_ptr<IMuseumObjectRewardPersistence> Rewards()
{
    return ServiceLocator::GameServices::GetService<IMuseumObjectRewardPersistence>();
}
} // namespace

MuseumGridObjectRewardBalloonGroup* MuseumGridObjectRewardBalloonGroup::Create(engine::GameObject& object,
                                                                               const std::string& objectId, int height,
                                                                               MuseumGrid* grid)
{
    static const auto gold = engine::Material::Create("RewardBalloonDouble", {0.96f, 0.76f, 0.18f, 1});
    static const auto blue = engine::Material::Create("RewardBalloonSingle", {0.35f, 0.65f, 0.95f, 1});
    engine::GameObject* root = engine::GameObject::Create("RewardBalloons", &object);
    // Inactive until the id, the grid and the balloons are set, so that OnEnable, which subscribes
    // and refreshes, finds them filled in.
    root->SetActive(false);
    // Wholly above the pedestal's collider (as tall as the object): a tap on the balloon reaches the balloon, not
    // the pedestal, which takes taps only in edit mode.
    root->transform().localPosition = {0, static_cast<float>(std::max(2, height)) + 0.5f, 1};
    auto* group = root->AddComponent<MuseumGridObjectRewardBalloonGroup>();
    group->objectId = objectId;
    group->museumGrid = grid;
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->size = {0.9f, 0.9f, 0.9f};
    auto balloon = [&](const char* name, const std::shared_ptr<engine::Material>& material)
    {
        engine::GameObject* shape = engine::CreatePrimitive(engine::PrimitiveType::Sphere, name, root, material);
        shape->transform().localScale = {0.7f, 0.8f, 0.7f};
        // The shapes take no taps; the root's one box does, and Refresh switches it together with
        // the balloon.
        if (auto* collider = shape->GetComponent<engine::Collider>())
            engine::GameObject::Destroy(collider);
        shape->SetActive(false);
        return shape;
    };
    group->singleRewardBalloon = balloon("SingleRewardBalloon", blue);
    group->doubleRewardBalloon = balloon("DoubleRewardBalloon", gold);
    root->SetActive(true);
    return group;
}

void MuseumGridObjectRewardBalloonGroup::OnEnable()
{
    if (auto rewards = Rewards())
    {
        // The callbacks hold a handle and not a bare pointer, so a call after the group is gone
        // finds null. Events for other object ids are passed over.
        engine::Handle<MuseumGridObjectRewardBalloonGroup> self(this);
        auto refresh = [self](const std::string& id)
        {
            if (auto* group = self.Get(); group && id == group->objectId)
                group->Refresh();
        };
        updated_ = rewards->OnRewardUpdated().Subscribe(refresh);
        deleted_ = rewards->OnRewardDeleted().Subscribe(refresh);
    }
    // Rewards may have changed while the object was disabled and unsubscribed.
    Refresh();
}

void MuseumGridObjectRewardBalloonGroup::OnDisable()
{
    updated_.Reset();
    deleted_.Reset();
}

bool MuseumGridObjectRewardBalloonGroup::IsShown() const
{
    auto rewards = Rewards();
    // Without a grid the object counts as not being edited; without the reward service nothing
    // shows.
    const bool editing = museumGrid && museumGrid->InCustomizationMode();
    return !editing && !inFirstPerson && rewards && rewards->HasRewardsForObject(objectId);
}

void MuseumGridObjectRewardBalloonGroup::Refresh()
{
    auto rewards = Rewards();
    // One "HARD" entry is enough for the double balloon, whatever else is held.
    hasDoubleRewards = rewards && rewards->GetRewardsByObjectId(objectId).contains("HARD");
    shown_ = IsShown();
    if (auto* box = GetComponent<engine::BoxCollider>())
        box->SetEnabled(shown_);
    if (singleRewardBalloon)
        singleRewardBalloon->SetActive(shown_ && !hasDoubleRewards);
    if (doubleRewardBalloon)
        doubleRewardBalloon->SetActive(shown_ && hasDoubleRewards);
}

void MuseumGridObjectRewardBalloonGroup::Update()
{
    // The modes change without telling every object: a change of what should show is applied here.
    if (IsShown() != shown_)
        Refresh();
}

void MuseumGridObjectRewardBalloonGroup::OnPointerClick(engine::ui::PointerEventData&)
{
    OnBalloonButtonPressed();
}

void MuseumGridObjectRewardBalloonGroup::OnBalloonButtonPressed()
{
    // Asked again and not read from shown_, since a mode can change between the last Update and
    // the tap.
    if (!IsShown())
        return;
    // Stays at zero without a main camera; the rewards are given all the same.
    engine::Vector3 from{};
    if (auto* camera = engine::Camera::main())
        from = camera->WorldToScreenPoint(gameObject().transform().position());
    if (auto rewards = Rewards())
        rewards->GiveObjectRewards(objectId, from);
}

} // namespace Cretavale::Museum
