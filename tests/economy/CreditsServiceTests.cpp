/*
 * Checks the wallet service and the hard-currency price converter against a real ledger on a
 * temporary game database. Each service test gets a fresh service from the fixture, sets a balance
 * straight on the ledger through Hold, then calls the service and looks at the balance, the
 * recorded analytics, the log or the purchase requests collected in modals. The converter test
 * needs none of this and runs without the fixture. The icon test reads the image files from the
 * assets folder and examines their bytes.
 */
#include "EconomyTestSupport.h"
#include "economy/credits/ICredits.h"
#include "economy/game-credits/CreditConverter.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsPlacements.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/log/Log.h"

#include <cstring>
#include <set>

using namespace economytest;
using Cretavale::CreditAmount;
using Cretavale::CreditsService;

namespace
{
class CreditsServiceTest : public EconomyTest
{
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        // The base SetUp has to run first, because it makes the provider and the analytics that
        // are handed over here.
        service = Await(CreditsService::Create(provider, analytics));
        modalSubscription = service->CurrencyPurchaseModalRequested().Subscribe(
            [this](const CreditsService::CurrencyPurchaseRequest& request) { modals.push_back(request); });
    }
    void TearDown() override
    {
        // The service goes before the base closes the database, so it is not left holding a
        // provider whose database is being shut down.
        service.reset();
        EconomyTest::TearDown();
    }
    void Hold(const std::string& id, double value) { service->GetQlCredits()->SetCredits(id, value, "Debug"); }

    std::shared_ptr<CreditsService> service;
    std::vector<CreditsService::CurrencyPurchaseRequest> modals;
    // Declared after modals, so it is destroyed first and its callback cannot reach a vector that
    // is already gone.
    engine::Subscription modalSubscription;
};
} // namespace

TEST_F(CreditsServiceTest, StartsFromTheShippedWalletAndRegistersTheLedger)
{
    EXPECT_EQ(ServiceLocator::GameServices::GetService<QuillGames::ICredits>(), service->GetQlCredits());
    EXPECT_EQ(service->GetCreditAmount(Cretavale::CreditsNames::HC), 10);
    EXPECT_EQ(service->GetCreditAmount(Cretavale::CreditsNames::SC), 0);
    EXPECT_EQ(service->GetCreditAmount(Cretavale::CreditsNames::SCIENTISTS), 0);
}

TEST_F(CreditsServiceTest, WholeAmountsTruncateTowardZero)
{
    // Fractions are dropped before the comparison with a price: 99.9 counts as 99 and does not
    // cover 100, while 100.7 counts as 100 and does. 3e9 does not fit in an int32_t, so it is
    // reported as INT32_MAX instead of wrapping to a negative amount.
    const struct
    {
        double held;
        int32_t amount;
        bool hasEnoughFor100;
    } cases[] = {
        {99.9, 99, false}, {100.0, 100, true}, {100.7, 100, true}, {0.4, 0, false}, {3e9, INT32_MAX, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.held);
        Hold("SOFT", c.held);
        EXPECT_EQ(service->GetCreditAmount("SOFT"), c.amount);
        EXPECT_EQ(service->HasEnoughCredit("SOFT", 100), c.hasEnoughFor100);
        EXPECT_EQ(service->HasEnoughCredit(CreditAmount("SOFT", 100)), c.hasEnoughFor100);
    }
    Hold("SOFT", 45);
    // The result is price minus balance and is not held at zero: 120 - 45 = 75 are missing, while
    // 10 - 45 = -35 means 35 are left over.
    EXPECT_EQ(service->GetAmountMissingToMakePurchase("SOFT", 120), 75);
    EXPECT_EQ(service->GetAmountMissingToMakePurchase("SOFT", 10), -35);
}

TEST_F(CreditsServiceTest, AmountsBelowOneAndShortSpendsChangeNothing)
{
    Hold("SOFT", 30);
    // Counted after Hold, so events from setting the balance up do not enter the comparison below.
    size_t events = analytics->events.size();
    engine::ScopedLogCapture log;
    service->AddCredits("SOFT", -5, "Quest");
    service->AddCredits("SOFT", 0, "Quest");
    service->SpendCredits("SOFT", -5, "Quest");
    EXPECT_TRUE(service->TrySpendCredit("SOFT", 0, "ExpeditionBuy", true)) << "a price of 0 is always paid";
    EXPECT_EQ(analytics->events.size(), events);

    service->SpendCredits("SOFT", 31, Cretavale::CreditsPlacements::EXPEDITION_BUY);
    EXPECT_EQ(service->GetCreditAmount("SOFT"), 30) << "a spend past the balance is refused";
    EXPECT_TRUE(log.Contains("SpendCredits refused", engine::LogLevel::Error));
    EXPECT_TRUE(modals.empty());

    // A price equal to the balance is paid: 30 - 30 leaves 0.
    EXPECT_TRUE(service->TrySpendCredit(CreditAmount("SOFT", 30), Cretavale::CreditsPlacements::EXPEDITION_BUY, false));
    EXPECT_EQ(service->GetCreditAmount("SOFT"), 0);
    EXPECT_EQ(analytics->events.back().Text("transaction_source"), "ExpeditionBuy");
}

TEST_F(CreditsServiceTest, AShortSpendOffersThePurchaseModalOnlyForSoftAndResearch)
{
    const struct
    {
        const char* currency;
        double held;
        int32_t price;
        bool asked;
        int32_t missing; // -1: no modal
    } cases[] = {
        {"SOFT", 45, 120, true, 75}, {"SOFT", 45, 120, false, -1},   {"RESEARCH", 3, 10, true, 7},
        {"HARD", 5, 200, true, -1},  {"SCIENTISTS", 0, 1, true, -1},
    };
    // The rows share one service, so requests from the row before are cleared first. In the SOFT
    // row that asks, 120 - 45 gives a request for 75. HARD and SCIENTISTS raise none even when
    // asked.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.currency) + (c.asked ? " asked" : " not asked"));
        modals.clear();
        Hold(c.currency, c.held);
        EXPECT_FALSE(service->TrySpendCredit(c.currency, c.price, "Somewhere", c.asked));
        EXPECT_EQ(service->GetQlCredits()->GetCreditValue(c.currency), c.held);
        if (c.missing < 0)
        {
            EXPECT_TRUE(modals.empty());
            continue;
        }
        // An ASSERT, because the lines after it index modals[0] and would read past an empty
        // vector.
        ASSERT_EQ(modals.size(), 1u);
        EXPECT_EQ(modals[0].creditAmount, CreditAmount(c.currency, c.missing));
        EXPECT_EQ(modals[0].hardCurrencyPrice, 0) << "the modal works the price out";
        EXPECT_TRUE(modals[0].isNotEnoughCurrencyModal);
    }
}

TEST_F(CreditsServiceTest, AListenerRegisteredTwiceHearsEachChangeOnce)
{
    int first = 0, second = 0;
    // Only the addresses of these two serve as listener keys; their values are not read.
    int keyA = 0, keyB = 0;
    service->ListenToCurrencyChange(&keyA, [&](const std::string&) { ++first; });
    service->ListenToCurrencyChange(&keyA, [&](const std::string&) { ++first; });
    service->ListenToCurrencyChange(&keyB, [&](const std::string& id) { second += id == "SOFT"; });
    service->AddCredits("SOFT", 5, "Quest");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    service->StopListeningToCurrencyChange(&keyA);
    // Removing a key that is no longer registered must do nothing, and keyB must go on hearing
    // changes.
    service->StopListeningToCurrencyChange(&keyA);
    service->AddCredits("SOFT", 5, "Quest");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // This reference keeps the ledger alive after the service is gone, so the change below can
    // still be raised and would reach a listener left behind.
    auto ledger = service->GetQlCredits();
    service.reset();
    ledger->AddCredits("SOFT", 5, "Quest");
    EXPECT_EQ(second, 2) << "a destroyed service leaves no listener behind";
}

TEST(CreditConverterTest, HardCurrencyPricesAreCeilingsInSinglePrecision)
{
    Cretavale::CreditConverter converter;
    // The steps fit one hard per 1800 soft, rounded up: 1800 costs 1, 1801 already costs 2, and
    // 5000 / 1800 = 2.78 costs 3.
    const std::pair<int32_t, int32_t> soft[] = {{0, 0}, {1, 1}, {1800, 1}, {1801, 2}, {3600, 2}, {5000, 3}};
    for (auto [amount, cost] : soft)
        EXPECT_EQ(converter.GetHCToSCConvertCost(amount), cost) << amount << " soft";
    const std::pair<int32_t, int32_t> research[] = {{10, 1}, {25, 1}, {26, 2}, {50, 2}};
    for (auto [amount, cost] : research)
        EXPECT_EQ(converter.GetHCToRCConvertCost(amount), cost) << amount << " research";
    // 2147483647 / 1800 is about 1193046.47, so the largest amount still rounds up without
    // overflowing.
    EXPECT_EQ(converter.GetHCToSCConvertCost(INT32_MAX), 1193047);
}

TEST_F(CreditsServiceTest, EveryCurrencyHasDrawnIconsAndOthersHaveNone)
{
    for (const char* id : {"SOFT", "HARD", "RESEARCH", "SCIENTISTS"})
    {
        SCOPED_TRACE(id);
        for (auto sprite : {service->GetCreditSprite(id), service->GetCreditSmallSprite(id)})
        {
            ASSERT_TRUE(sprite);
            auto file = std::filesystem::path(CRETAVALE_ASSETS_DIR) / sprite->file;
            std::ifstream in(file, std::ios::binary);
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
            // A file that cannot be opened leaves bytes empty, so this stops the test before the
            // fixed offsets below are read.
            ASSERT_GT(bytes.size(), 122u) << file;
            EXPECT_EQ(bytes[0], 'B');
            int32_t width = 0;
            // Copied with memcpy because offset 18 is not aligned for an int32_t; the bytes are
            // taken in the host's own order.
            std::memcpy(&width, &bytes[18], 4);
            EXPECT_EQ(static_cast<float>(width), sprite->NativeSize().x);
            // Drawn: opaque and clear pixels, and more than a couple of colours.
            std::set<uint32_t> colours;
            size_t opaque = 0, clear = 0;
            for (size_t i = 122; i + 3 < bytes.size(); i += 4)
            {
                // The key is made of the first three bytes of a pixel, so pixels that differ only
                // in opacity count as one colour.
                colours.insert(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16);
                opaque += bytes[i + 3] == 255;
                clear += bytes[i + 3] == 0;
            }
            EXPECT_GT(colours.size(), 20u);
            // Size / 4 / 8 is about an eighth of the pixels. A 64 x 64 image has 122 + 16384 =
            // 16506 bytes, so more than 515 of its 4096 pixels must be opaque.
            EXPECT_GT(opaque, bytes.size() / 4 / 8);
            EXPECT_GT(clear, 0u);
        }
    }
    EXPECT_FALSE(service->GetCreditSprite("NO_ADS_ALL"));
}
