/*
 * Fixed texts passed as the placement argument of credit changes; the income vaults build their
 * own placement text instead of taking one from here.
 */
#pragma once

namespace Cretavale
{

// The cause every credit change names, for analytics only; no logic reads them. The texts are stored in
// analytics history, so they stay exactly as they are (the onboarding one included).
struct CreditsPlacements
{
    // Plain text that nothing checks: a wrong or mistyped placement still compiles and changes the
    // balance as usual, so a mix-up shows only in the analytics. Each text here is distinct; a new
    // one should be too, or two causes merge into one.
    static constexpr const char* TUTORIAL = "Tutorial";
    static constexpr const char* STORE = "Store";
    static constexpr const char* NOVELTY_MESSAGE = "NoveltyMessage";
    static constexpr const char* DEBUG = "Debug";
    static constexpr const char* INCOME = "Income";
    // The text is not always the constant's name in another case: LVL_UP is sent as "LevelUp",
    // COLLECTION_COMPLETION_REWARD as "CollectionCompletion".
    static constexpr const char* LVL_UP = "LevelUp";
    static constexpr const char* VISITOR_BOOST = "VisitorBoost";
    static constexpr const char* FAMOUS_VISITOR = "FamousVisitor";
    static constexpr const char* DINO_COMPLETED = "DinoCompleted";
    static constexpr const char* NEW_DINO = "NewDino";
    static constexpr const char* NEW_FOSSIL = "NewFossil";
    static constexpr const char* REPEATED_FOSSIL = "RepeatedFossil";
    // Differs from CREDIT_PURCHASE_COST only in the last word, so the two are easily swapped.
    static constexpr const char* CREDIT_PURCHASE_RESULT = "CreditPurchaseResult";
    static constexpr const char* AMBER = "Amber";
    static constexpr const char* BUNDLE = "Bundle";
    static constexpr const char* LAB_MORE_WORKERS = "LabMoreWorkers";
    static constexpr const char* QUEST_REWARD = "QuestReward";
    static constexpr const char* REPEATED_COLLECTION_ITEM = "RepeatedCollectionItem";
    static constexpr const char* COLLECTION_COMPLETION_REWARD = "CollectionCompletion";
    static constexpr const char* MUSEUM_SAFE_ONBOARDING = "MuseumSafeOnboarding";
    static constexpr const char* DECORATION_ONBOARDING = "DecorationOnbaording";
    static constexpr const char* EXPEDITION_BUY = "ExpeditionBuy";
    // Begins with the whole text of EXPEDITION_BUY, so a prefix filter on "ExpeditionBuy" counts
    // both.
    static constexpr const char* EXPEDITION_BUY_REPLAY = "ExpeditionBuyReplay";
    static constexpr const char* LAB_INSTANT_REVEAL = "LabInstantReveal";
    static constexpr const char* CREDIT_PURCHASE_COST = "CreditPurchaseCost";
    static constexpr const char* MUSEUM_EXPANSION_BUY = "MuseumExpansionBuy";
    static constexpr const char* MORE_ENERGY = "MoreEnergy";
    static constexpr const char* UPGRADE_BUY = "UpgradeBuy";
    static constexpr const char* RADAR_BUY = "RadarBuy";
    static constexpr const char* DECORATION_STORE = "DecorationStore";
    static constexpr const char* DECORATION_CONSTRUCTION_HURRY = "DecorationConstructionHurry";
    static constexpr const char* UPGRADE_SAFE = "UpgradeSafe";
};

} // namespace Cretavale
