/*
 * Keeps one yes-or-no advertising consent in a JSON file and asks for it with a form built from UI
 * widgets. The constructor reads the stored answer; a request to show the form queues its callback
 * in waiting_ and builds the form unless one is already up. A button press reaches AnswerForm,
 * which sets the two answer flags, writes the file and leaves it to Finish to remove the form and
 * run the queued callbacks. mutex_ guards the two flags; waiting_ and form_ are used without it,
 * so showing and answering must stay on one thread.
 */
#include "sdk/consent/LocalConsentPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"

#include <nlohmann/json.hpp>

namespace sdk
{

namespace
{

constexpr const char* Channel = "consent";

// The form's own texts: the platform's, in the device's language.
struct FormTexts
{
    const char* title;
    const char* body;
    const char* agree;
    const char* refuse;
};

// Both sets are function statics, so the returned reference and its string pointers stay valid for
// as long as the form needs them. Any language other than Spanish gets the English texts.
const FormTexts& TextsForDevice()
{
    static const FormTexts english{
        "Your privacy choices",
        "Cretavale and its advertising partners would like to use data from this device, such as an "
        "advertising identifier, to show you ads that suit you and to measure them.\n\n"
        "Do you agree? If you refuse you still see ads, but they are not personalised. You can change your "
        "choice at any time in the game's settings.",
        "Agree",
        "Refuse",
    };
    static const FormTexts spanish{
        "Tus opciones de privacidad",
        "Cretavale y sus socios publicitarios quieren usar datos de este dispositivo, como un identificador "
        "de publicidad, para mostrarte anuncios adecuados para ti y medirlos.\n\n"
        "¿Estás de acuerdo? Si no aceptas seguirás viendo anuncios, pero no personalizados. Puedes cambiar tu "
        "elección cuando quieras en los ajustes del juego.",
        "Acepto",
        "No acepto",
    };
    return engine::DeviceLocale::Current().language == engine::SystemLanguage::Spanish ? spanish : english;
}

const engine::Color Card{0.97f, 0.97f, 0.98f, 1};
const engine::Color Text{0.10f, 0.12f, 0.16f, 1};
const engine::Color Blue{0.10f, 0.38f, 0.78f, 1};
const engine::Color Grey{0.42f, 0.45f, 0.50f, 1};

engine::ui::Text* Label(engine::GameObject& parent, const char* name, const char* text, int size, engine::Vector2 box,
                        engine::Vector2 position)
{
    auto* label = engine::ui::UiBuilder::CreateText(parent, name, text, size, box, position);
    label->SetColor(Text);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    return label;
}

void StyleButton(engine::ui::Button& button, engine::Color color)
{
    // Either part may be absent, and then just the other one is coloured.
    if (auto* image = button.gameObject().GetComponent<engine::ui::Image>())
        image->SetColor(color);
    if (auto* label = button.gameObject().GetComponentInChildren<engine::ui::Text>(true))
        label->SetColor({1, 1, 1, 1});
}

} // namespace

LocalConsentPlatform::LocalConsentPlatform(std::filesystem::path dataFolder, Options options)
    : file_(std::move(dataFolder) / FileName), options_(options)
{
    // Reading here lets CanRequestAds answer from the stored choice before any update has been
    // requested.
    Load();
}

LocalConsentPlatform::~LocalConsentPlatform()
{
    // The form sits in the persistent scene, so a scene change does not take it away and it has to
    // be destroyed here. Callbacks still in waiting_ are dropped without being run.
    if (auto* form = form_.Get())
        engine::GameObject::Destroy(form);
}

void LocalConsentPlatform::Load()
{
    auto text = engine::FileSystem::ReadFile(file_);
    if (!text)
        return;
    // With exceptions turned off, text that is not JSON comes back as a discarded value instead of
    // throwing.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    // Both members are flags when present; anything else is a damaged file, not an answer.
    auto flag = [&json](const char* member) { return !json.contains(member) || json[member].is_boolean(); };
    // The value() calls below throw on anything but an object and on a member of another type, so
    // files such as [] or {"answered":"yes"} must be turned away first.
    if (json.is_discarded() || !json.is_object() || !flag("answered") || !flag("canRequestAds"))
    {
        // Kept aside once, so the next start neither reads it nor says so again.
        std::string kept;
        // A failed move must not stop the start: the warning is still logged, just without the
        // name of the kept file.
        try
        {
            kept = "; it is kept as " + engine::FileSystem::MoveAside(file_, ".bak").filename().string();
        }
        catch (const std::exception&)
        {
        }
        engine::Log::Warning("The consent platform's file " + file_.string() +
                                 " does not read; the player is asked again" + kept,
                             Channel);
        return;
    }
    // A permission without "answered" counts as no answer, while "answered" alone reads as a
    // refusal.
    if (!json.value("answered", false))
        return;
    std::lock_guard lock(mutex_);
    answered_ = true;
    canRequestAds_ = json.value("canRequestAds", false);
}

void LocalConsentPlatform::Store() const
{
    nlohmann::json json;
    {
        // The flags are copied under the lock and written after it is released, so a thread
        // calling CanRequestAds does not wait for the disk.
        std::lock_guard lock(mutex_);
        json = {{"answered", answered_}, {"canRequestAds", canRequestAds_}};
    }
    // A failed write is logged and goes no further: the answer still holds for this run, and
    // AnswerForm goes on to the callbacks.
    try
    {
        engine::FileSystem::WriteFileAtomic(file_, json.dump());
    }
    catch (const std::exception& error)
    {
        engine::Log::Warning(std::string("Could not store the consent answer: ") + error.what(), Channel);
    }
}

void LocalConsentPlatform::RequestConsentInfoUpdate(ConsentRequestParameters, ConsentCallback onUpdated)
{
    // Nothing to fetch: the information is the stored answer.
    if (onUpdated)
        onUpdated(std::nullopt);
}

bool LocalConsentPlatform::IsConsentFormAvailable() const
{
    // options_ is set in the constructor and not written afterwards, so it needs no lock.
    return options_.formAvailable;
}

bool LocalConsentPlatform::CanRequestAds() const
{
    std::lock_guard lock(mutex_);
    return answered_ && canRequestAds_;
}

void LocalConsentPlatform::LoadAndShowConsentFormIfRequired(ConsentCallback onDismissed)
{
    bool required;
    {
        std::lock_guard lock(mutex_);
        required = options_.formAvailable && !answered_;
    }
    // The lock is already released here, because the callback may call CanRequestAds and
    // std::mutex cannot be locked twice by one thread.
    if (!required)
    {
        if (onDismissed)
            onDismissed(std::nullopt);
        return;
    }
    Show(std::move(onDismissed));
}

void LocalConsentPlatform::ShowPrivacyOptionsForm(ConsentCallback onDismissed)
{
    // Neither formAvailable nor an earlier answer is checked, so the form also opens for a player
    // who has answered. The old answer stays in force until a button is pressed.
    Show(std::move(onDismissed));
}

void LocalConsentPlatform::Reset()
{
    {
        std::lock_guard lock(mutex_);
        answered_ = false;
        canRequestAds_ = false;
    }
    // With an error code, remove() does not throw on failure, and a file that does not exist is no
    // error.
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

void LocalConsentPlatform::Show(ConsentCallback onDismissed)
{
    // Queued before anything else, since the answer, the headless path and the error path all
    // reach callbacks through Finish, which empties this list. A second request while the form is
    // up just joins the queue and is answered by the same press.
    waiting_.push_back(std::move(onDismissed));
    if (form_)
        return;

    if (engine::Application::isHeadless())
    {
        // This tests whether an answer is set, not what it is: a setting of false still goes to
        // AnswerForm as a refusal and is stored like a button press. Without a setting, Finish
        // changes no flag and writes no file, so the question stays open.
        if (options_.headlessAnswer)
        {
            engine::Log::Info(std::string("No window to show the consent form; the run's setting answers: ") +
                                  (*options_.headlessAnswer ? "agree" : "refuse"),
                              Channel);
            AnswerForm(*options_.headlessAnswer);
        }
        else
            Finish(ConsentFormError{NoDisplayErrorCode, "There is no window to show the consent form in"});
        return;
    }

    using engine::ui::UiBuilder;
    const FormTexts& texts = TextsForDevice();
    auto& persistent = engine::Engine::Current().Scenes().DontDestroyOnLoadScene();
    auto* canvas = UiBuilder::CreateCanvasIn(persistent, FormObjectName, FormSortingOrder);
    auto& root = canvas->gameObject();
    UiBuilder::CreatePanel(root, "Backdrop", {0, 0, 0, 0.7f});
    auto* card = UiBuilder::CreateImage(root, "Card", {940, 1240}, Card);
    Label(card->gameObject(), "Title", texts.title, 64, {860, 140}, {0, 460});
    Label(card->gameObject(), "Text", texts.body, 40, {840, 640}, {0, 60});
    // The buttons do nothing once the platform is gone.
    std::weak_ptr<LocalConsentPlatform> self = weak_from_this();
    auto answer = [self](bool agree)
    {
        // The locked pointer also keeps the platform alive until AnswerForm returns, even if a
        // callback releases the last other owner.
        if (auto platform = self.lock())
            platform->AnswerForm(agree);
    };
    // Both buttons are 130 high and their positions are 150 apart, which leaves a gap of 20
    // between them.
    auto* agree = UiBuilder::CreateButton(card->gameObject(), "AgreeButton", texts.agree, [answer] { answer(true); },
                                          {760, 130}, {0, -360});
    StyleButton(*agree, Blue);
    auto* refuse = UiBuilder::CreateButton(card->gameObject(), "RefuseButton", texts.refuse,
                                           [answer] { answer(false); }, {760, 130}, {0, -510});
    StyleButton(*refuse, Grey);
    form_ = engine::Handle<engine::GameObject>(&root);
}

void LocalConsentPlatform::AnswerForm(bool agree)
{
    {
        // The flags change before Finish runs, so a callback that asks CanRequestAds sees the new
        // answer. The lock has to end before Store, which takes the same mutex.
        std::lock_guard lock(mutex_);
        answered_ = true;
        canRequestAds_ = agree;
    }
    Store();
    Finish(std::nullopt);
}

void LocalConsentPlatform::Finish(std::optional<ConsentFormError> error)
{
    if (auto* form = form_.Get())
        engine::GameObject::Destroy(form);
    // The handle is cleared and the queue moved out before any callback runs. A callback may
    // therefore ask for the form again: it gets a new form and a new queue, and the vector being
    // looped over does not change.
    form_.Reset();
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& callback : waiting)
        if (callback)
            callback(error);
}

} // namespace sdk
