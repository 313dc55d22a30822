/*
 * Provides two sign-in back ends: one keeps a random user id in a JSON file, the other plays
 * scripted outcomes. The file-backed one reads its file once, at construction, and then answers
 * from memory; a sign-in with no user makes one and writes it. The scripted one opens a completion
 * source for a sign-in and ends it through Finish, at once or when a later call asks for it. In
 * both, a mutex guards the current user.
 */
#include "engine/log/Log.h"
#include "sdk/analytics/IAuthPlatform.h"
#include "sdk/common/JsonLinesFile.h"

#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <thread>

namespace sdk
{

LocalAuthPlatform::LocalAuthPlatform(std::filesystem::path dataFolder) : path_(std::move(dataFolder) / FileName)
{
    // A missing file is the normal first run: user_ stays empty until a sign-in fills it.
    if (!std::filesystem::exists(path_))
        return;
    try
    {
        std::string why;
        auto text = ReadWholeFile(path_, 64 * 1024, &why);
        if (!text)
            throw std::runtime_error(why);
        // A missing or non-string user_id throws and is handled like a parse error, while a
        // missing display_name only gives an empty name.
        auto document = nlohmann::json::parse(*text);
        AuthUser user{document.at("user_id").get<std::string>(), document.value("display_name", "")};
        if (!user.userId.empty())
            user_ = std::move(user);
    }
    catch (const std::exception& error)
    {
        // Kept aside, as every damaged file is, before a new id replaces it.
        std::filesystem::path aside = KeepAside(path_);
        engine::Log::Error(std::string("The stored sign-in is unreadable; a new one will be made: ") + error.what() +
                               (aside.empty() ? "" : "; kept as " + aside.string()),
                           "sdk");
    }
}

std::optional<AuthUser> LocalAuthPlatform::CurrentUser() const
{
    std::lock_guard lock(mutex_);
    return user_;
}

engine::Task<AuthUser> LocalAuthPlatform::SignInAnonymouslyAsync()
{
    std::lock_guard lock(mutex_);
    // The lock is held from this check until user_ is set, so two callers at once get the same id.
    if (!user_)
    {
        std::random_device random;
        std::uniform_int_distribution<int> digit(0, 15);
        std::string id;
        // 28 hex digits of 4 bits each give a 112-bit id; a draw of 10 picks 'a'.
        for (int i = 0; i < 28; ++i)
            id.push_back("0123456789abcdef"[digit(random)]);
        AuthUser user{id, ""};
        nlohmann::json document{{"user_id", user.userId}, {"display_name", user.displayName}};
        // A failed write does not fail the sign-in: the id still holds for this run.
        if (!WriteFileAtomically(path_, document.dump(2)))
            engine::Log::Error("Cannot keep the signed-in user; the next run signs in again", "sdk");
        user_ = std::move(user);
    }
    return engine::Task<AuthUser>::FromResult(*user_);
}

void FakeAuthPlatform::SetCurrentUser(std::optional<AuthUser> user)
{
    std::lock_guard lock(mutex_);
    current_ = std::move(user);
}

std::optional<AuthUser> FakeAuthPlatform::CurrentUser() const
{
    std::lock_guard lock(mutex_);
    return current_;
}

engine::Task<AuthUser> FakeAuthPlatform::SignInAnonymouslyAsync()
{
    ++signIns_;
    // With the script {FailNetwork, Succeed}, the first call takes and pops FailNetwork; the
    // second reads Succeed and leaves it for later calls. An empty script means Succeed.
    Outcome outcome = outcomes_.empty() ? Outcome::Succeed : outcomes_.front();
    if (outcomes_.size() > 1)
        outcomes_.pop_front();
    pending_.emplace();
    // Taken before the switch because Finish empties pending_.
    auto task = pending_->GetTask();
    switch (outcome)
    {
    case Outcome::Succeed:
        Finish(Outcome::Succeed, {}, false);
        break;
    // Only the text tells this from FailOther; it must keep the words "network error".
    case Outcome::FailNetwork:
        Finish(Outcome::FailOther,
               "A network error (such as timeout, interrupted connection or unreachable host) "
               "has occurred.",
               false);
        break;
    case Outcome::FailOther:
        Finish(Outcome::FailOther, "An internal error has occurred.", false);
        break;
    case Outcome::Cancel:
        Finish(Outcome::Cancel, {}, false);
        break;
    case Outcome::Manual:
    case Outcome::Never:
        break;
    }
    return task;
}

void FakeAuthPlatform::Finish(Outcome outcome, std::string text, bool fromWorkerThread)
{
    if (!pending_)
        return;
    // Moved out before completing, so pending_ is already free if completion leads to another
    // sign-in.
    auto source = std::move(*pending_);
    pending_.reset();
    AuthUser user = signInUser_;
    if (outcome == Outcome::Succeed)
    {
        // Set before the task completes, so whoever receives the result finds the same
        // CurrentUser. The lock ends with this block and is not held during completion.
        std::lock_guard lock(mutex_);
        current_ = user;
    }
    auto complete = [source, outcome, text = std::move(text), user]() mutable
    {
        if (outcome == Outcome::Succeed)
            source.TrySetResult(user);
        else if (outcome == Outcome::Cancel)
            source.TrySetCanceled();
        else
            source.TrySetException(std::make_exception_ptr(std::runtime_error(text)));
    };
    // The join keeps the call synchronous: the task is completed on another thread, but before
    // Finish returns.
    if (fromWorkerThread)
        std::thread(std::move(complete)).join();
    else
        complete();
}

void FakeAuthPlatform::Complete(bool fromWorkerThread)
{
    Finish(Outcome::Succeed, {}, fromWorkerThread);
}
void FakeAuthPlatform::Fail(std::string text, bool fromWorkerThread)
{
    Finish(Outcome::FailOther, std::move(text), fromWorkerThread);
}
void FakeAuthPlatform::Cancel(bool fromWorkerThread)
{
    Finish(Outcome::Cancel, {}, fromWorkerThread);
}

} // namespace sdk
