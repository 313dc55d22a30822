#pragma once

#include "framework/ServiceContainer.h"
#include "support/TestEngine.h"

#include <memory>

namespace testing_support
{

// One run as the game owns it: a headless engine, and a services container above it, made after the engine and
// destroyed before it. Each test gets a fresh run, so no state of an earlier test is left to reset.
class ServicesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        StartServices();
    }
    void TearDown() override
    {
        services_.reset();
        EngineTest::TearDown();
    }

    void StartServices() { services_ = std::make_unique<ServiceLocator::ServiceContainer>(); }
    // A new run on the same data folder: the services go, then the engine; both come back.
    void RestartEngine()
    {
        services_.reset();
        EngineTest::RestartEngine();
        StartServices();
    }
    // The same with other engine options.
    void RestartEngine(const engine::EngineOptions& options)
    {
        services_.reset();
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(options);
        StartServices();
    }

    ServiceLocator::ServiceContainer& Services() { return *services_; }

    std::unique_ptr<ServiceLocator::ServiceContainer> services_;
};

} // namespace testing_support
