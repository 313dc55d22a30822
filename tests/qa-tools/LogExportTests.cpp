/*
 * Checks how log entries are copied to the clipboard or sent as mail, and what the build info
 * shows on a development build. The fixture puts a recording shell in place of the platform and
 * fills the shared log console with four known entries. A test then calls a static tool and reads
 * back the clipboard or the opened links. Shell, console and environment variable are
 * process-wide, so teardown resets them.
 */
#include "engine/core/Application.h"
#include "engine/platform/PlatformShell.h"
#include "qa-tools/panel/LogConsole.h"
#include "qa-tools/panel/QAHelpers.h"
#include "support/TestEngine.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
namespace QA = QuillGames::QATools;

class LogExportTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        shell = std::make_shared<engine::RecordingShell>();
        engine::PlatformShell::Set(shell);
        // Emptying the console first makes the four entries below take indexes 0 to 3, which the
        // selection test relies on.
        QA::LogConsole::Instance().Clear();
        engine::Log::Info("started the dig", "digsite");
        engine::Log::Warning("low energy");
        engine::Log::Error("box lost", "lab");
        engine::Log::Exception("it broke");
    }
    void TearDown() override
    {
        ::unsetenv("CRETAVALE_QA_LOG_EXPORT_ADDRESS");
        engine::PlatformShell::Set(nullptr);
        QA::LogConsole::Instance().Clear();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::RecordingShell> shell;
};

TEST_F(LogExportTest, TheSetsCopyTheirEntriesInArrivalOrder)
{
    QA::DebugConsoleQATools::CopyWarningLogs();
    EXPECT_EQ(shell->Clipboard(), "low energy\n\n\n");
    QA::DebugConsoleQATools::CopyErrorLogs();
    // An entry is its message, a newline, the bracketed context if there is one, then two
    // newlines. Exceptions count as errors here.
    EXPECT_EQ(shell->Clipboard(), "box lost\n[lab]\n\nit broke\n\n\n");
    QA::DebugConsoleQATools::CopyFullLogs();
    EXPECT_EQ(shell->Clipboard(), "started the dig\n[digsite]\n\nlow energy\n\n\nbox lost\n[lab]\n\nit broke\n\n\n");
}

TEST_F(LogExportTest, CopySelectedLogCopiesThePickedEntryOrNothing)
{
    shell->SetClipboard("before");
    QA::DebugConsoleQATools::CopySelectedLog();
    // With nothing picked the clipboard is overwritten with empty text, not left at "before".
    EXPECT_EQ(shell->Clipboard(), "");
    QA::LogConsole::Instance().Select(2);
    QA::DebugConsoleQATools::CopySelectedLog();
    EXPECT_EQ(shell->Clipboard(), "box lost\n[lab]");
    // Index 99 is past the four entries, so it leaves no selection.
    QA::LogConsole::Instance().Select(99);
    EXPECT_FALSE(QA::LogConsole::Instance().Selected().has_value());
}

TEST_F(LogExportTest, AnExportOpensAMailToTheConfiguredAddressWithTheEscapedText)
{
    ::setenv("CRETAVALE_QA_LOG_EXPORT_ADDRESS", "qa@cretavale.example", 1);
    QA::DebugConsoleQATools::ExportWarningLogs();
    ASSERT_EQ(shell->OpenedUrls().size(), 1u);
    const std::string& link = shell->OpenedUrls()[0];
    const std::string start = "mailto:qa@cretavale.example?subject=Log%20" + engine::Application::identifier() + "%2C%20";
    EXPECT_EQ(link.rfind(start, 0), 0u) << link;
    EXPECT_NE(link.find("&body=low%20energy%0A%0A%0A"), std::string::npos) << link;
    EXPECT_TRUE(engine::PlatformShell::IsOpenableMailLink(link));
}

// The "?cc=" part would add a recipient to the link, so the address is refused. An unset address
// still opens a mail, with the recipient left blank.
TEST_F(LogExportTest, AnAddressThatIsNoMailAddressOpensNothing)
{
    ::setenv("CRETAVALE_QA_LOG_EXPORT_ADDRESS", "qa@x.example?cc=all@x.example", 1);
    engine::ScopedLogCapture log;
    QA::DebugConsoleQATools::ExportFullLogs();
    EXPECT_TRUE(shell->OpenedUrls().empty());
    EXPECT_TRUE(log.Contains("QALogExportAddress is not a mail address", engine::LogLevel::Error));
    ::unsetenv("CRETAVALE_QA_LOG_EXPORT_ADDRESS");
    QA::DebugConsoleQATools::ExportErrorLogs();
    ASSERT_EQ(shell->OpenedUrls().size(), 1u);
    EXPECT_EQ(shell->OpenedUrls()[0].rfind("mailto:?subject=", 0), 0u);
}

TEST_F(LogExportTest, WithoutAManifestTheBuildInfoShowsTheDevelopmentForm)
{
    auto text = QA::BuildInfo::ShowBuildInfo();
    ASSERT_TRUE(text.IsCompletedSuccessfully());
    EXPECT_EQ(text.Result(), "\nDesktop development build\n\nApp Version:\n<color=\"yellow\">" +
                                 engine::Application::version() + "</color>\n");
}

} // namespace
