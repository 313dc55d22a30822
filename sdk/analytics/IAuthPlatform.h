#pragma once

#include "engine/async/Task.h"

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace sdk
{

struct AuthUser
{
    std::string userId;
    std::string displayName;
};

// Anonymous sign-in giving a stable user id.
class IAuthPlatform
{
public:
    virtual ~IAuthPlatform() = default;
    virtual std::optional<AuthUser> CurrentUser() const = 0;
    // Completes with the user; fails with an error whose text says why ("network error" when offline), or
    // with engine::OperationCanceled.
    virtual engine::Task<AuthUser> SignInAnonymouslyAsync() = 0;
};

// Desktop: the id is made once and kept in the data folder's "auth_user.json".
class LocalAuthPlatform final : public IAuthPlatform
{
public:
    static constexpr const char* FileName = "auth_user.json";

    explicit LocalAuthPlatform(std::filesystem::path dataFolder);
    std::optional<AuthUser> CurrentUser() const override;
    engine::Task<AuthUser> SignInAnonymouslyAsync() override;

private:
    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::optional<AuthUser> user_;
};

// Scripted sign-in: outcomes are used in order, the last one repeating.
class FakeAuthPlatform final : public IAuthPlatform
{
public:
    enum class Outcome
    {
        Succeed,
        FailNetwork, // "network error" in the text
        FailOther,
        Cancel,
        Manual, // pending until Complete/Fail/Cancel
        Never,
    };

    void SetCurrentUser(std::optional<AuthUser> user);
    void Script(std::deque<Outcome> outcomes) { outcomes_ = std::move(outcomes); }
    void SetSignInUser(AuthUser user) { signInUser_ = std::move(user); }

    // Ends a manual sign-in; `fromWorkerThread` ends it on a thread of its own.
    void Complete(bool fromWorkerThread = false);
    void Fail(std::string text, bool fromWorkerThread = false);
    void Cancel(bool fromWorkerThread = false);

    std::optional<AuthUser> CurrentUser() const override;
    engine::Task<AuthUser> SignInAnonymouslyAsync() override;
    int SignInCount() const { return signIns_; }
    bool HasPendingSignIn() const { return pending_.has_value(); }

private:
    void Finish(Outcome outcome, std::string text, bool fromWorkerThread);

    mutable std::mutex mutex_;
    std::optional<AuthUser> current_;
    AuthUser signInUser_{"fake-user-1", ""};
    std::deque<Outcome> outcomes_{Outcome::Succeed};
    std::optional<engine::CompletionSource<AuthUser>> pending_;
    int signIns_ = 0;
};

} // namespace sdk
