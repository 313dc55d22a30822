/*
 * Exercises service registration, container lifetime, the method registry and the threading
 * helpers. Services are keyed by the type named at registration and live in the current
 * ServiceContainer, so a container must exist before anything is registered. The container tests
 * record shutdowns and destructions to pin down the teardown order, then nest containers to show
 * that services and state belong to one run. The threading tests need a running engine, since
 * quitting, restarting and stepping it drive the token and the posted actions.
 */
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/ReflectionTools.h"
#include "framework/ServiceContainer.h"
#include "framework/ThreadingUtility.h"
#include "support/TestEngine.h"

#include <thread>

using ServiceLocator::GameServices;

namespace
{
struct IGreeter
{
    virtual ~IGreeter() = default;
    virtual int Id() const = 0;
};
struct Greeter : IGreeter
{
    explicit Greeter(int value) : id(value) {}
    int Id() const override { return id; }
    int id;
};
struct Other
{
};
// Stands in for the per-run state of a static facade; the default of 0 lets a test tell fresh
// state from state it has written.
struct RunCounter
{
    int id = 0;
};
} // namespace

class GameServicesTest : public ::testing::Test
{
protected:
    // Constructing the container makes it the current one, so the static GameServices calls in
    // these tests reach it. Each test gets a new fixture and therefore starts empty.
    ServiceLocator::ServiceContainer services;
};

TEST_F(GameServicesTest, LookupsMatchTheRegistrationTypeExactly)
{
    auto greeter = std::make_shared<Greeter>(1);
    GameServices::RegisterService<IGreeter>(greeter);
    EXPECT_EQ(GameServices::GetService<IGreeter>(), greeter);
    EXPECT_EQ(GameServices::GetService<Greeter>(), nullptr) << "registered under the interface only";

    // The interface and the concrete type are separate keys, so this entry and the one below do
    // not disturb each other.
    GameServices::RegisterService<Greeter>(std::make_shared<Greeter>(2));
    GameServices::RegisterService<IGreeter>(std::make_shared<Greeter>(3));
    EXPECT_EQ(GameServices::GetService<IGreeter>()->Id(), 3) << "the second registration replaces the first";
    EXPECT_EQ(GameServices::GetService<Greeter>()->Id(), 2);
}

TEST_F(GameServicesTest, NullDeregisterAndClear)
{
    // Registering null is accepted, and a lookup then looks the same as for a type that was never
    // registered.
    GameServices::RegisterService<Other>(nullptr);
    EXPECT_EQ(GameServices::GetService<Other>(), nullptr);
    EXPECT_EQ(GameServices::GetService<Greeter>(), nullptr) << "never registered";

    GameServices::RegisterService<Greeter>(std::make_shared<Greeter>(1));
    GameServices::RegisterService<IGreeter>(std::make_shared<Greeter>(2));
    GameServices::DeregisterService<Greeter>();
    EXPECT_EQ(GameServices::GetService<Greeter>(), nullptr);
    EXPECT_NE(GameServices::GetService<IGreeter>(), nullptr) << "other entries stay";
    GameServices::DeregisterService<Greeter>(); // nothing there: no effect
    GameServices::Clear();
    EXPECT_EQ(GameServices::GetService<IGreeter>(), nullptr);
}

namespace
{
// Writes its name into a shared record when it shuts down and when it goes.
struct Recorder
{
    Recorder(std::string ownName, std::vector<std::string>* into) : name(std::move(ownName)), record(into) {}
    // Together with Shutdown this leaves a trace of both events, so a test can tell an object that
    // was shut down from one that was also freed.
    ~Recorder() { record->push_back("~" + name); }
    void Shutdown() { record->push_back("shutdown " + name); }
    std::string name;
    // Not owned: the vector has to outlive the recorder, because the destructor writes to it.
    std::vector<std::string>* record;
};
// First, Second and Third differ only in type. The container keys by type, so three distinct types
// are needed to hold three entries side by side.
struct First : Recorder
{
    using Recorder::Recorder;
};
struct Second : Recorder
{
    using Recorder::Recorder;
};
struct Third : Recorder
{
    using Recorder::Recorder;
};
// Looks up what was registered before it while it goes.
struct Late
{
    explicit Late(std::vector<std::string>* into) : record(into) {}
    ~Late()
    {
        // Calls the locator from inside a destructor, so the container must still answer lookups
        // while it is being torn down and must report entries already released as absent.
        record->push_back(std::string("~late sees first: ") + (GameServices::GetService<First>() ? "yes" : "no") +
                          ", third: " + (GameServices::GetService<Third>() ? "yes" : "no"));
    }
    std::vector<std::string>* record;
};
} // namespace

TEST(ServiceContainerTest, TearsDownNewestFirstAndShutsDownWhatIsStillHeld)
{
    // Declared before the container and the held pointer, so it is still alive when their objects
    // write their last entries.
    std::vector<std::string> record;
    std::shared_ptr<Second> stillHeld;
    {
        ServiceLocator::ServiceContainer services;
        GameServices::RegisterService<First>(std::make_shared<First>("first", &record));
        GameServices::RegisterService<Second>(std::make_shared<Second>("second", &record));
        GameServices::RegisterService<Late>(std::make_shared<Late>(&record));
        GameServices::RegisterService<Third>(std::make_shared<Third>("third", &record));
        // Registering again counts as registering now: it goes first.
        GameServices::RegisterService<First>(std::make_shared<First>("first again", &record));
        // A second owner keeps this object alive past the container, which separates being shut
        // down from being destroyed.
        stillHeld = GameServices::GetService<Second>();
        // Only the destructor ran: an entry that is replaced gets no Shutdown call.
        EXPECT_EQ(record, (std::vector<std::string>{"~first"})) << "the replaced entry is released at once";
        // Drops the entry of the replaced object, so the record below holds the teardown alone.
        record.clear();
    }
    // Registration order is now Second, Late, Third, First, and teardown walks it backwards. Late
    // has no Shutdown and is simply released. Second is shut down but leaves no destructor entry,
    // as stillHeld still owns it.
    EXPECT_EQ(record, (std::vector<std::string>{"shutdown first again", "~first again", "shutdown third", "~third",
                                                "~late sees first: no, third: no", "shutdown second"}));
    EXPECT_EQ(GameServices::GetService<First>(), nullptr) << "no container, no services";
    // Without a container a lookup quietly gives null, but registering throws, even for a null
    // service.
    EXPECT_THROW(GameServices::RegisterService<First>(nullptr), std::logic_error);
    record.clear();
    stillHeld.reset();
    EXPECT_EQ(record, (std::vector<std::string>{"~second"})) << "shut down before, freed by its last owner";
}

TEST(ServiceContainerTest, TheNewestContainerIsCurrentUntilItGoes)
{
    ServiceLocator::ServiceContainer outer;
    GameServices::RegisterService<Other>(std::make_shared<Other>());
    {
        ServiceLocator::ServiceContainer inner;
        EXPECT_EQ(ServiceLocator::ServiceContainer::Current(), &inner);
        EXPECT_EQ(GameServices::GetService<Other>(), nullptr) << "a fresh run starts empty";
        // The first State call creates the object and later calls return the same one, so the 7
        // written here is read back on the next line.
        inner.State<RunCounter>().id = 7;
        EXPECT_EQ(inner.State<RunCounter>().id, 7) << "state is made once per run";
    }
    // When the inner container goes, the outer one becomes current again with its services intact.
    EXPECT_EQ(ServiceLocator::ServiceContainer::Current(), &outer);
    EXPECT_NE(GameServices::GetService<Other>(), nullptr);
    // FindState only looks and creates nothing, so null proves that the inner run's counter did
    // not reach the outer container.
    EXPECT_EQ(outer.FindState<RunCounter>(), nullptr);
}

// A static facade's state is its run's: the current container's, and with none, that of code running without
// one, which no run inherits.
TEST(ServiceContainerTest, AFacadesStateBelongsToTheCurrentRun)
{
    using ServiceLocator::ServiceContainer;
    // With no current container the state goes into a separate place, which the run below must not
    // see.
    ServiceContainer::StateOfRun<RunCounter>().id = 1; // no container
    {
        ServiceContainer run;
        EXPECT_EQ(ServiceContainer::FindStateOfRun<RunCounter>(), nullptr) << "not inherited from before the run";
        ServiceContainer::StateOfRun<RunCounter>().id = 2;
        // The static access and the container's own lookup must reach the same object.
        EXPECT_EQ(run.FindState<RunCounter>()->id, 2);
    }
    EXPECT_EQ(ServiceContainer::FindStateOfRun<RunCounter>(), nullptr) << "gone with its run";
}

TEST(ReflectionToolsTest, RegistryKeepsItsOrderAndDuplicates)
{
    struct Marker
    {
        int version;
    };
    QuillGames::AttributedMethodRegistry<Marker> registry;
    EXPECT_TRUE(QuillGames::ReflectionTools::FindAllAttributedStaticVoidMethods(registry).empty());
    std::vector<std::string> ran;
    // Versions and names are deliberately out of order and one name repeats, so sorting by either
    // or merging equal names would change the result.
    registry.Add({2}, "Second", [&] { ran.push_back("Second"); });
    registry.Add({1}, "First", [&] { ran.push_back("First"); });
    registry.Add({3}, "First", [&] { ran.push_back("First"); });
    auto found = QuillGames::ReflectionTools::FindAllAttributedStaticVoidMethods(registry);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].first.version, 2);
    EXPECT_EQ(found[2].second.name, "First");
    // Finding the methods does not run them; the caller invokes each one, in the order they were
    // added.
    for (auto& [marker, method] : found)
        method.method();
    EXPECT_EQ(ran, (std::vector<std::string>{"Second", "First", "First"}));
}

// Gives each test a running engine, which the tests then quit, restart or step frame by frame.
class ThreadingUtilityTest : public testing_support::EngineTest
{
};

TEST_F(ThreadingUtilityTest, QuitCancelsTheTokenForEveryHolderAndThreads)
{
    QuillGames::ThreadingUtility::MainThreadInitialize();
    ASSERT_NE(QuillGames::ThreadingUtility::MainThreadContext(), nullptr);
    // Taken before the quit, to show that a token already handed out is cancelled and not just the
    // ones read later.
    auto held = QuillGames::ThreadingUtility::QuitToken();
    std::atomic<bool> workerSaw{false};
    // The worker owns its own copy of the token and spins until it is cancelled. If quitting did
    // not reach that copy, the join below would never return.
    std::thread worker([&, token = QuillGames::ThreadingUtility::QuitToken()] {
        while (!token.IsCancellationRequested())
            std::this_thread::yield();
        workerSaw = true;
    });
    EXPECT_FALSE(held.IsCancellationRequested());
    Engine().Quit();
    // Joining first guarantees that the worker has stored its flag before it is read.
    worker.join();
    EXPECT_TRUE(workerSaw);
    EXPECT_TRUE(held.IsCancellationRequested());
    EXPECT_TRUE(QuillGames::ThreadingUtility::QuitToken().IsCancellationRequested()) << "read after the quit";

    RestartEngine();
    // The helpers are initialised again after the restart, and from then on QuitToken returns the
    // new run's token, not the cancelled one.
    QuillGames::ThreadingUtility::MainThreadInitialize();
    EXPECT_FALSE(QuillGames::ThreadingUtility::QuitToken().IsCancellationRequested()) << "a new run, a new quit";
}

TEST_F(ThreadingUtilityTest, MainThreadContextPostsToTheNextFrame)
{
    QuillGames::ThreadingUtility::MainThreadInitialize();
    bool ran = false;
    // The worker is joined before the check, so the action has surely been posted by then. It
    // still has not run, because posting only queues it for the main thread's next frame.
    std::thread([&] { QuillGames::ThreadingUtility::MainThreadContext()->Post([&] { ran = true; }); }).join();
    EXPECT_FALSE(ran);
    Step();
    EXPECT_TRUE(ran);
}

TEST_F(ThreadingUtilityTest, TheMainThreadContextOfAGoneRunPostsNothing)
{
    QuillGames::ThreadingUtility::MainThreadInitialize();
    // Copied by value, so the test keeps the context of the first run while the engine is
    // replaced.
    const QuillGames::SynchronizationContext context = *QuillGames::ThreadingUtility::MainThreadContext();
    RestartEngine();
    bool ran = false;
    engine::ScopedLogCapture log;
    std::thread([&] { context.Post([&] { ran = true; }); }).join();
    // Gives the new engine a frame in which a wrongly queued action would run.
    Step();
    EXPECT_FALSE(ran) << "a worker of the earlier run never reaches this one";
    EXPECT_TRUE(log.Contains("whose engine is gone", engine::LogLevel::Warning));
}
