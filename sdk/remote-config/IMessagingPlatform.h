#pragma once

#include "engine/core/Event.h"

#include <string>

namespace sdk
{

// Cloud messaging, as far as the game sets it up: token registration and the two notifications.
class IMessagingPlatform
{
public:
    virtual ~IMessagingPlatform() = default;
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    virtual bool TokenRegistrationOnInitEnabled() const = 0;
    // The registration token.
    virtual engine::Event<std::string>& TokenReceived() = 0;
    // The sender of a message.
    virtual engine::Event<std::string>& MessageReceived() = 0;
};

// The desktop has no push service: nothing arrives unless a test raises it.
class LocalMessagingPlatform final : public IMessagingPlatform
{
public:
    void SetTokenRegistrationOnInitEnabled(bool enabled) override { registration_ = enabled; }
    bool TokenRegistrationOnInitEnabled() const override { return registration_; }
    engine::Event<std::string>& TokenReceived() override { return token_; }
    engine::Event<std::string>& MessageReceived() override { return message_; }

    void RaiseTokenReceived(const std::string& token) { token_.Invoke(token); }
    void RaiseMessageReceived(const std::string& sender) { message_.Invoke(sender); }

private:
    bool registration_ = false;
    engine::Event<std::string> token_;
    engine::Event<std::string> message_;
};

} // namespace sdk
