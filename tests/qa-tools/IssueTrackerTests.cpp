/*
 * Tests the issue tracker client and the bug report panel built on it against an HTTP server on
 * loopback. The server's handlers run on its own threads, record requests under a mutex and answer
 * with fixed JSON, while the tests step the engine until a task completes and then look at what
 * arrived. Boards are loaded from teams to spaces to folders and lists, and a report then creates
 * a task and may attach a file to it. BugReportTest reuses the same server and works the panel by
 * touch. The remaining tests check reading of records and building of text without a server.
 */
#include "engine/net/HttpClient.h"
#include "qa-tools/bug-report/ClickUpAPI.h"
#include "support/FramePump.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>

namespace
{
namespace QA = QuillGames::QATools;
namespace CU = QuillGames::QATools::ClickUp;

// Has to arrive unchanged in the Authorization header and must not show up in error texts.
constexpr const char* Token = "pk_123_ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// A copy of what a test needs from a request, since the server's request object is gone once its
// handler returns. The parameters are a multimap because a query may repeat a name.
struct Seen
{
    std::string method, path, authorization, contentType, body;
    std::multimap<std::string, std::string> params;
};

// The tracker on loopback: a workspace with one space, one folder and boards in and outside it.
class IssueTrackerTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto& s = server.Server();
        // One request per connection, so stopping the server never waits for an idle connection to time out.
        s.set_keep_alive_max_count(1);
        // Runs on a server thread, hence the lock. The handlers capture it by value, as they
        // outlive this local variable.
        auto keep = [this](const httplib::Request& req)
        {
            std::lock_guard lock(mutex);
            seen.push_back({req.method, req.path, req.get_header_value("Authorization"),
                            req.get_header_value("Content-Type"), req.body, {req.params.begin(), req.params.end()}});
        };
        s.Get("/api/v2/team", [keep](const httplib::Request& req, httplib::Response& res)
              {
                  keep(req);
                  // The wanted workspace comes second, so code that simply took the first team
                  // would ask for the spaces of 7 and get the 404 below.
                  res.set_content(R"({"teams":[{"id":"7","name":"Other"},{"id":"9","name":"Quill Games",
                                      "members":[{"user":{"id":1,"username":"qa"}}]}]})",
                                  "application/json");
              });
        s.Get(R"(/api/v2/team/([^/]*)/space)", [this, keep](const httplib::Request& req, httplib::Response& res)
              {
                  keep(req);
                  // The route pattern also matches an empty id, so a request without a workspace
                  // lands here and gets the tracker's JSON error, not a bare answer of the server.
                  if (req.matches[1] != "9")
                  {
                      res.status = 404;
                      res.set_content(R"({"err":"Team not found","ECODE":"TEAM_001"})", "application/json");
                      return;
                  }
                  // The space's id holds a blank and a slash on purpose: it comes through intact
                  // only if the client escapes it in later addresses.
                  res.set_content(R"({"spaces":[{"id":"s 1/x","name":"Cretavale",
                      "statuses":[{"status":"open","orderindex":0},{"status":"To Do","orderindex":1},
                                  {"status":"backlog","orderindex":2}],
                      "features":{"priorities":{"enabled":true,"priorities":[
                          {"priority":"urgent","id":"1"},{"priority":"high","id":"2"},
                          {"priority":"normal","id":"3"},{"priority":"low","id":"4"}]}}}]})",
                                  "application/json");
                  // Replaces the body set above. This variant has no priorities and no statuses
                  // either. The flag is atomic because the test thread sets it while a server
                  // thread reads it.
                  if (!withPriorities)
                      res.set_content(R"({"spaces":[{"id":"s 1/x","name":"Cretavale","features":{}}]})",
                                      "application/json");
              });
        // The id is matched with .* because the path is compared after unescaping, where the slash
        // in "s 1/x" is back; a pattern that stops at slashes would miss it.
        s.Get(R"(/api/v2/space/(.*)/folder)", [keep](const httplib::Request& req, httplib::Response& res)
              {
                  keep(req);
                  // Gives two levels of statuses: "Sprites" has none of its own and takes the
                  // folder's "sketch", while "Sounds" brings its own "mix".
                  res.set_content(R"({"folders":[{"id":"f1","name":"Art","override_statuses":true,
                      "statuses":[{"status":"sketch"}],
                      "lists":[{"id":"l2","name":"Sprites"},{"id":"l3","name":"Sounds","statuses":[{"status":"mix"}]}]}]})",
                                  "application/json");
              });
        s.Get(R"(/api/v2/space/(.*)/list)", [keep](const httplib::Request& req, httplib::Response& res)
              {
                  keep(req);
                  res.set_content(R"({"lists":[{"id":"l1","name":"Backlog"}]})", "application/json");
              });
        s.Post(R"(/api/v2/list/([^/]*)/task)", [keep](const httplib::Request& req, httplib::Response& res)
               {
                   keep(req);
                   res.set_content(R"({"id":"t42","name":"Crash","status":{"status":"backlog"},"url":"u"})",
                                   "application/json");
               });
        s.Post(R"(/api/v2/task/([^/]*)/attachment)", [this, keep](const httplib::Request& req, httplib::Response& res)
               {
                   keep(req);
                   {
                       // The block starts after keep has returned, because keep locks the same
                       // mutex and std::mutex can't be locked twice by one thread.
                       std::lock_guard lock(mutex);
                       filenamePart = req.get_file_value("filename").content;
                       const auto attachment = req.get_file_value("attachment");
                       attachmentName = attachment.filename;
                       attachmentType = attachment.content_type;
                       attachmentBytes = attachment.content;
                   }
                   // The date is too large for 32 bits, so it shows whether the client reads it
                   // into a wide enough integer.
                   res.set_content(R"({"id":"a1","version":"0","date":1767225600000,"title":"screenshot.png",
                                       "extension":"png"})",
                                   "application/json");
               });
        ASSERT_TRUE(server.Start());
        // Comes after Start because the address needs the port. The scheme is passed separately,
        // and it is plain http, as the loopback server has no certificate.
        api = std::make_unique<QA::ClickUpAPI>(http, "127.0.0.1:" + std::to_string(server.Port()) + "/api/v2", Token,
                                               "http://");
    }
    void TearDown() override
    {
        // The client goes first, then the connection layer it uses, then the server, and the
        // engine last.
        api.reset();
        http->Shutdown();
        // Ends the handlers while the mutex and the records still exist. Those members are
        // declared after the server and so would be destroyed before it.
        server.Stop();
        EngineTest::TearDown();
    }

    template <class T> T Await(engine::Task<T> task)
    {
        // Steps the engine between checks instead of blocking on the task. Result then returns the
        // value or rethrows the failure.
        EXPECT_TRUE(testing_support::StepUntil([&] { return task.IsCompleted(); }, [this] { Step(); }));
        return task.Result();
    }
    std::vector<Seen> Requests()
    {
        // Returns a copy made under the lock, so a test can walk through it while the server is
        // still running.
        std::lock_guard lock(mutex);
        return seen;
    }

    testsupport::LoopbackServer server;
    std::shared_ptr<engine::HttpClient> http = std::make_shared<engine::HttpClient>();
    std::unique_ptr<QA::ClickUpAPI> api;
    std::mutex mutex;
    std::vector<Seen> seen;
    std::atomic<bool> withPriorities{true};
    std::string filenamePart, attachmentName, attachmentType, attachmentBytes;
};

TEST_F(IssueTrackerTest, AddressesFillTheirPlaceholdersWithEscapedValues)
{
    QA::CustomNetworking net(http, "tracker.example/api/v2", {});
    // No scheme is given here, and the address comes out with https.
    EXPECT_EQ(net.Url("/team/{teamId}/space", {{"teamId", "9"}}, {{"archived", "false"}}),
              "https://tracker.example/api/v2/team/9/space?archived=false");
    // Blank, slash, question mark and equals sign are escaped while the dots stay, so the value
    // remains one path segment and can't add a folder step or a query of its own.
    EXPECT_EQ(net.Url("/space/{spaceId}/list", {{"spaceId", "s 1/../x?y=1"}}, {}),
              "https://tracker.example/api/v2/space/s%201%2F..%2Fx%3Fy%3D1/list");
    // A placeholder without a value stays in the address as it is, and the & inside a query value
    // becomes %26, so it doesn't start a second parameter.
    EXPECT_EQ(net.Url("/a/{missing}", {}, {{"k", "a&b"}}), "https://tracker.example/api/v2/a/{missing}?k=a%26b");
}

TEST_F(IssueTrackerTest, TheBoardsLoadWithTheTokenAndTheirPathsAndStatuses)
{
    auto teams = Await(api->GetAuthorizedTeams());
    ASSERT_EQ(teams.teams.size(), 2u);
    EXPECT_EQ(teams.teams[1].members.at(0).user.username, "qa");
    auto spaces = Await(api->GetSpaces("9"));
    ASSERT_EQ(spaces.spaces.size(), 1u);
    auto& space = spaces.spaces[0];
    // The answer about spaces holds neither folders nor lists. Both are fetched separately and
    // must be in place before PrepareData, which makes the boards and their paths from them.
    space.Folders = Await(api->GetFolders(space.id)).folders;
    space.RootLists = Await(api->GetFolderlessLists(space.id)).lists;
    spaces.PrepareData();

    // A board's path is space, folder and list, or space and list for one outside a folder. The
    // result is sorted: "Sounds" comes before "Sprites" although the server sends them the other
    // way round.
    EXPECT_EQ(spaces.GetAllBoardPathIds(),
              (std::vector<std::string>{"Cretavale/Art/Sounds", "Cretavale/Art/Sprites", "Cretavale/Backlog"}));
    // A board uses its own statuses if it has them, otherwise those of its folder, otherwise those
    // of the space. The three checks take one board for each of these levels.
    EXPECT_EQ(spaces.GetBoardByPathId("Cretavale/Backlog")->GetStatuses(),
              (std::vector<std::string>{"open", "To Do", "backlog"}));
    EXPECT_EQ(spaces.GetBoardByPathId("Cretavale/Art/Sprites")->GetStatuses(), (std::vector<std::string>{"sketch"}));
    EXPECT_EQ(spaces.GetBoardByPathId("Cretavale/Art/Sounds")->GetStatuses(), (std::vector<std::string>{"mix"}));
    EXPECT_EQ(spaces.GetBoardByPathId("Cretavale/Backlog")->GetPriorities(),
              (std::vector<std::string>{"urgent", "high", "normal", "low"}));
    EXPECT_EQ(spaces.GetBoardByPathId("Cretavale/Nope"), nullptr);

    auto requests = Requests();
    // One request per Await, in the order of the calls: teams, spaces, folders, lists. The indexes
    // used below rest on that.
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& request : requests)
    {
        EXPECT_EQ(request.authorization, Token);
        EXPECT_EQ(request.contentType, "application/json");
    }
    // The space's id went out escaped and arrived whole.
    EXPECT_EQ(requests[2].path, "/api/v2/space/s 1/x/folder");
    EXPECT_EQ(requests[2].params.find("archived")->second, "false");
    EXPECT_TRUE(requests[0].params.empty());
}

TEST_F(IssueTrackerTest, ATaskGoesOutAsJsonInOrderWithNullsForEmptyValues)
{
    // Description and status are left unset and have to go out as null instead of being dropped.
    CU::TaskParams params;
    params.name = "Crash";
    params.markdown_description = "### Description:\nboom";
    params.tags = {"cretavale-generated", "bug"};
    params.priority = 3;
    auto task = Await(api->CreateTask("l1", params));
    EXPECT_EQ(task.id, "t42");
    EXPECT_EQ(task.status.status, "backlog");
    auto request = Requests().back();
    EXPECT_EQ(request.path, "/api/v2/list/l1/task");
    // Compared as text, not as parsed JSON, so the order of the fields is part of the check.
    EXPECT_EQ(request.body, R"({"name":"Crash","description":null,"markdown_description":"### Description:\nboom",)"
                            R"("tags":["cretavale-generated","bug"],"status":null,"priority":3})");
}

TEST_F(IssueTrackerTest, AnAttachmentIsAMultipartFormOfTheNameAndTheBytes)
{
    // The length is given because the bytes include a zero, at which a string made from the
    // literal alone would end. The 11 are one byte, "PNG", four control bytes, the zero and two
    // more.
    const std::string png("\x89PNG\r\n\x1a\n\0\x01\xff", 11);
    auto info = Await(api->AttachFileToTask("t42", "screenshot.png", png));
    EXPECT_EQ(info.id, "a1");
    EXPECT_EQ(info.date, 1767225600000);
    auto request = Requests().back();
    EXPECT_EQ(request.path, "/api/v2/task/t42/attachment");
    EXPECT_EQ(request.contentType, "multipart/form-data; boundary=rbtekwqwbxrndeiyri85vili7ul062");
    // The exact bytes of the form. Lines end in CRLF, the separator is the boundary from the
    // header with two dashes in front, and the last one has two more behind it; a server needs
    // these to find the parts.
    const std::string expected = "--rbtekwqwbxrndeiyri85vili7ul062\r\n"
                                 "Content-Disposition: form-data; name=\"filename\"\r\n"
                                 "Content-Type: multipart/form-data\r\n\r\n"
                                 "screenshot.png\r\n"
                                 "--rbtekwqwbxrndeiyri85vili7ul062\r\n"
                                 "Content-Disposition: form-data; name=\"attachment\"; filename=\"screenshot.png\"\r\n"
                                 "Content-Type: image/png\r\n\r\n" +
                                 png +
                                 "\r\n"
                                 "--rbtekwqwbxrndeiyri85vili7ul062--\r\n";
    EXPECT_EQ(QA::ClickUpAPI::MultipartBody("screenshot.png", png), expected);
    // The server read the same two parts.
    std::lock_guard lock(mutex);
    // These fields are written by a server thread, which is why the lock above is held while they
    // are read.
    EXPECT_EQ(filenamePart, "screenshot.png");
    EXPECT_EQ(attachmentName, "screenshot.png");
    EXPECT_EQ(attachmentType, "image/png");
    EXPECT_EQ(attachmentBytes, png);
    // The content type follows the file's extension: .png gave image/png, while .txt gets the
    // general binary type.
    EXPECT_NE(QA::ClickUpAPI::MultipartBody("log.txt", "x").find("Content-Type: application/octet-stream"),
              std::string::npos);
    // The quote and the line break are removed from the name, since either would end the header
    // value early: a"b, CRLF, .txt becomes ab.txt.
    EXPECT_NE(QA::ClickUpAPI::MultipartBody("a\"b\r\n.txt", "x").find("filename=\"ab.txt\""), std::string::npos);
}

TEST_F(IssueTrackerTest, AnErrorAnswerFailsWithItsCodeAddressAndTextButNeverTheToken)
{
    // The empty id gives the path "team//space", which the server answers with 404. The task is
    // stepped by hand here because the test wants the stored exception and not a result.
    auto spaces = api->GetSpaces("");
    ASSERT_TRUE(testing_support::StepUntil([&] { return spaces.IsCompleted(); }, [this] { Step(); }));
    ASSERT_TRUE(spaces.IsFaulted());
    std::string message;
    try
    {
        // Rethrown so that it can be caught by its type. An exception of another type isn't caught
        // here and fails the test.
        std::rethrow_exception(spaces.Exception());
    }
    catch (const QA::CustomNetworkingError& error)
    {
        message = error.what();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/api/v2/team//space?archived=false";
    // The message has to name the status code, the full address with its query and the body of the
    // answer, which is where the tracker gives its reason.
    EXPECT_EQ(message, "[CustomNetworking] Error (code 404) in Request '" + url +
                           "': HTTP status 404\nErrorResponse: {\"err\":\"Team not found\",\"ECODE\":\"TEAM_001\"}");
    EXPECT_EQ(message.find(Token), std::string::npos);

    QA::ClickUpAPI refused(http, testsupport::LoopbackServer::RefusedUrl("/api/v2").substr(7), Token, "http://");
    auto teams = refused.GetAuthorizedTeams();
    ASSERT_TRUE(testing_support::StepUntil([&] { return teams.IsCompleted(); }, [this] { Step(); }));
    EXPECT_TRUE(teams.IsFaulted());
    EXPECT_TRUE(teams.Exception());
}

TEST(IssueTrackerRecords, AnswersWithMissingOrOddFieldsStillRead)
{
    // A numeric id is read as the text "5", a null name as empty text, and priorities that aren't
    // there as a null pointer, so callers have to test that pointer before using it.
    auto spaces = nlohmann::json::parse(R"({"spaces":[{"id":5,"name":null,"features":{"tags":{"enabled":true}}}]})")
                      .get<CU::Spaces>();
    ASSERT_EQ(spaces.spaces.size(), 1u);
    EXPECT_EQ(spaces.spaces[0].id, "5");
    EXPECT_EQ(spaces.spaces[0].name, "");
    EXPECT_TRUE(spaces.spaces[0].features.tags.enabled);
    EXPECT_EQ(spaces.spaces[0].features.priorities, nullptr);
    // Leniency ends at the outermost level: an array where an object belongs is refused. The
    // exception isn't one of the JSON library's own, which don't derive from
    // std::invalid_argument.
    EXPECT_THROW(nlohmann::json::parse("[1,2]").get<CU::Teams>(), std::invalid_argument);
}

} // namespace

// The bug report over the same tracker.
#include "engine/core/SceneManager.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/Toggle.h"
#include "qa-tools/bug-report/ClickUpTool.h"
#include "qa-tools/bug-report/OptionPicker.h"

namespace
{

class BugReportTest : public IssueTrackerTest
{
protected:
    // The workspace name is cleared here so that a test which sets it doesn't affect the next one.
    void TearDown() override
    {
        ::unsetenv("CRETAVALE_ISSUE_TRACKER_WORKSPACE");
        tool = nullptr;
        IssueTrackerTest::TearDown();
    }
    QA::ClickUpTool* Open(std::string token = Token)
    {
        auto client = std::make_unique<QA::ClickUpAPI>(
            http, "127.0.0.1:" + std::to_string(server.Port()) + "/api/v2", std::move(token), "http://");
        // The tool is created in a scene, and the fixture just keeps a pointer to it. The Step
        // that follows gives it a first frame before a test looks at it.
        tool = QA::ClickUpTool::Create(Engine().Scenes().DontDestroyOnLoadScene(), std::move(client));
        Step();
        return tool;
    }
    bool Settled()
    {
        // The loading tab covers both the loading of the boards and the sending of a report, so
        // this serves after Open and after pressing the create button. It returns false if the tab
        // doesn't go away in time.
        return testing_support::StepUntil([this] { return !tool->loadingTab->activeSelf(); }, [this] { Step(); });
    }
    std::string Status() const { return tool->statusLabel->text(); }
    void Press(const char* path)
    {
        // Finds the control by its path and presses it as a player would, so a control that can't
        // be touched fails the test. A failing ASSERT leaves this helper, not the test.
        auto* object = engine::ui::UiQuery::Find(tool->gameObject(), path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(engine::ui::PlayerTouch::Press(*object)) << path;
    }

    QA::ClickUpTool* tool = nullptr;
};

TEST_F(BugReportTest, WithoutATokenItSaysSoAndAsksNothing)
{
    Open("");
    Step();
    EXPECT_EQ(Status(), QA::ClickUpTool::NoTokenMessage);
    EXPECT_FALSE(tool->InputsShown());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(BugReportTest, ItLoadsTheBoardsPreselectsAndFilesADefectReport)
{
    Open();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Status(), "Initialized!");
    EXPECT_TRUE(tool->InputsShown());
    // None of the three preselected entries is the first of its list: the board is third by path,
    // "To Do" is second and "normal" is third.
    EXPECT_EQ(tool->parentList->Current(), "Cretavale/Backlog");
    EXPECT_EQ(tool->statusSelector->Current(), "To Do");
    EXPECT_EQ(tool->prioritySelector->Current(), "normal");

    tool->taskName->SetText("Lab box lost");
    tool->taskDescription->SetText("The box vanished");
    // Switched off because taking a screenshot fails in a test without a screen, which has a test
    // of its own below.
    tool->sendScreenshotToggle->SetIsOn(false);
    tool->includeSystemDescriptionToggle->SetIsOn(false);
    // This tag also turns the report into a defect report: the expected description further down
    // is built with the defect form.
    Press("Panel/ControlTab/TagsGroup/Bug");
    Press("Panel/ControlTab/CreateTaskButton");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Status(), "Created Task ID 't42' at board 'Backlog'");

    auto request = Requests().back();
    EXPECT_EQ(request.path, "/api/v2/list/l1/task");
    auto body = nlohmann::json::parse(request.body);
    EXPECT_EQ(body["name"], "Lab box lost");
    EXPECT_EQ(body["tags"], (nlohmann::json{"cretavale-generated", "bug"}));
    EXPECT_EQ(body["status"], "To Do");
    // The priority is sent as a position counted from 1: urgent 1, high 2, normal 3.
    EXPECT_EQ(body["priority"], 3);
    EXPECT_EQ(body["markdown_description"],
              QA::ClickUpTool::BuildDescription("The box vanished", true, false, ""));
}

TEST_F(BugReportTest, ASpaceWithoutPrioritiesHidesThePickerAndSendsPriorityOne)
{
    // Set before Open, since the boards are requested from then on.
    withPriorities = false;
    Open();
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(tool->prioritySelector->gameObject().activeSelf());
    // The reduced answer has no statuses either, so this picker is hidden as well. The two differ
    // in what is sent: the status goes out as null, the priority as 1.
    EXPECT_FALSE(tool->statusSelector->gameObject().activeSelf());
    tool->taskName->SetText("Typo");
    tool->sendScreenshotToggle->SetIsOn(false);
    Press("Panel/ControlTab/CreateTaskButton");
    ASSERT_TRUE(Settled());
    auto body = nlohmann::json::parse(Requests().back().body);
    EXPECT_EQ(body["priority"], 1);
    EXPECT_TRUE(body["status"].is_null());
    EXPECT_NE(body["markdown_description"].get<std::string>().find("### Game / System Attributes:\n * [App] Name: "),
              std::string::npos);
}

TEST_F(BugReportTest, NoWorkspaceOfTheConfiguredNameFailsTheRefresh)
{
    ::setenv("CRETAVALE_ISSUE_TRACKER_WORKSPACE", "Nobody", 1);
    engine::ScopedLogCapture log;
    Open();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Status(), QA::ClickUpTool::RefreshFailedMessage);
    EXPECT_FALSE(tool->InputsShown());
    // With no team of that name the workspace id stays empty, so the request for the spaces has
    // nothing between the slashes. The server's 404 then fails the refresh.
    EXPECT_EQ(Requests().back().path, "/api/v2/team//space");
    EXPECT_TRUE(log.Contains("Error (code 404)", engine::LogLevel::Error));
}

TEST_F(BugReportTest, AScreenshotWithoutAScreenFailsTheReportAfterTheTask)
{
    Open();
    ASSERT_TRUE(Settled());
    // The screenshot toggle is left alone, unlike in the tests above, so the report tries to
    // attach a picture.
    tool->taskName->SetText("Needs a picture");
    Press("Panel/ControlTab/CreateTaskButton");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Status(), QA::ClickUpTool::CreateFailedMessage);
    // The task exists; the attachment was never sent.
    EXPECT_EQ(Requests().back().path, "/api/v2/list/l1/task");
}

TEST(BugReportText, TheDescriptionFollowsTheReportsKind)
{
    // The two flags stand for the defect form and the system section. With both off the typed text
    // comes back untouched, and the system text is ignored unless its flag is set.
    EXPECT_EQ(QA::ClickUpTool::BuildDescription("typed", false, false, "SYS"), "typed");
    EXPECT_EQ(QA::ClickUpTool::BuildDescription("typed", false, true, "SYS"),
              "### Description:\ntyped\n\n\n---\n### Game / System Attributes:\nSYS");
    EXPECT_EQ(QA::ClickUpTool::BuildDescription("typed", true, false, "SYS"),
              "### STR:\n1. PassoA\n2. PassoB\n\n### O Que Ocorreu:\ntyped\n\n### O Que Deveria ter Ocorrido:\n\n"
              "#### Taxa de Reprodução: X/3");
    // The system section is appended in the same way to both kinds of report, so the combined text
    // is the defect form followed by that section.
    EXPECT_EQ(QA::ClickUpTool::BuildDescription("typed", true, true, "SYS"),
              QA::ClickUpTool::BuildDescription("typed", true, false, "") +
                  "\n\n\n---\n### Game / System Attributes:\nSYS");
    // The fixed tag comes first, unchecked tags are dropped and the others are put in lower case.
    EXPECT_EQ(QA::ClickUpTool::Tags({{"Bug", true}, {"Crash", false}, {"Visual", true}}),
              (std::vector<std::string>{"cretavale-generated", "bug", "visual"}));
}

TEST(BugReportText, StatusAndPriorityPreselection)
{
    using Tool = QA::ClickUpTool;
    EXPECT_EQ(Tool::PreselectStatus({"open", "in progress", "TODO", "Backlog"}), 2);
    EXPECT_EQ(Tool::PreselectStatus({"open", "closed"}), 0);
    EXPECT_EQ(Tool::PreselectStatus({}), 0);
    // Case is ignored and the first match wins, so "NORMAL" at 2 is taken before "normal" at 3.
    // The whole word has to match: "Normalish" doesn't, which leaves 0.
    EXPECT_EQ(Tool::PreselectPriority({"urgent", "high", "NORMAL", "normal"}), 2);
    EXPECT_EQ(Tool::PreselectPriority({"urgent", "Normalish"}), 0);
}

using BugReportSystem = testing_support::EngineTest;

TEST_F(BugReportSystem, AspectRatiosAndTheSystemDescription)
{
    struct Case
    {
        int w, h;
        const char* name;
    };
    // The longer side is divided by the shorter one, so 1920x1080 and 1080x1920 are both 16:9. The
    // ends have names of their own: 2640 / 1080 is about 2.44, above the 2.33 of 21:9, and 1000 /
    // 1000 is 1, below the 1.25 of 5:4.
    for (const Case& c : {Case{1080, 2640, "> 21:9"}, Case{1080, 2520, "21:9"}, Case{1920, 1080, "16:9"},
                          Case{1080, 1920, "16:9"}, Case{1280, 800, "16:10"}, Case{1080, 720, "3:2"},
                          Case{1024, 768, "4:3"}, Case{1280, 1024, "5:4"}, Case{1000, 1000, "< 5:4"}})
        EXPECT_EQ(QA::ClickUpTool::AspectRatioName(c.w, c.h), c.name) << c.w << "x" << c.h;
    const auto text = QA::ClickUpTool::SystemDescription();
    // Counts line breaks, so adding or removing an attribute in the description means changing
    // this number as well.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15);
    EXPECT_NE(text.find(" * [Device] Screen Size: 1080x1920 (Aspect Ratio=16:9)\n"), std::string::npos);
}

} // namespace
