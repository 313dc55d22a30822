#include "qa-tools/bug-report/QAToolsClickUp.h"

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "framework/ServiceContainer.h"
#include "qa-tools/bug-report/ClickUpTool.h"

namespace QuillGames::QATools
{
namespace
{
// The bug report's client, one per run; its thread ends with the run even while a request still holds it.
struct BugReportClient
{
    std::shared_ptr<engine::IHttpClient> client = std::make_shared<engine::HttpClient>();
    void Shutdown() { client->Shutdown(); }
};
} // namespace

void QAToolsClickUp::ShowClickUpPanel()
{
    if (!engine::FindObjectsOfType<ClickUpTool>().empty())
        return;
    auto& client = ServiceLocator::ServiceContainer::Require("the bug report").State<BugReportClient>();
    auto api = std::make_unique<ClickUpAPI>(ClickUpAPI::FromSettings(client.client));
    ClickUpTool::Create(engine::Engine::Current().Scenes().DontDestroyOnLoadScene(), std::move(api));
}

} // namespace QuillGames::QATools
