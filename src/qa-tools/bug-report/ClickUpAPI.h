#pragma once

#include "engine/async/Task.h"
#include "qa-tools/bug-report/ClickUpRecords.h"
#include "qa-tools/bug-report/CustomNetworking.h"

#include <memory>
#include <string>

namespace QuillGames::QATools
{

// The issue tracker's calls the bug report needs. Every failure (transport, status, an answer that does not
// read) fails the task with its message; nothing retries. The token goes only into the request's
// "Authorization" header, never into a message.
class ClickUpAPI
{
public:
    // The build settings: the API's host and path without the scheme, and the personal token.
    static constexpr const char* ApiBaseSetting = "IssueTrackerApiBase";
    static constexpr const char* TokenSetting = "IssueTrackerToken";
    static constexpr const char* DefaultApiBase = "api.clickup.com/api/v2";
    // The multipart boundary of attachments.
    static constexpr const char* Boundary = "rbtekwqwbxrndeiyri85vili7ul062";

    ClickUpAPI(std::shared_ptr<engine::IHttpClient> http, std::string apiBase, std::string token,
               std::string scheme = "https://");
    // The settings' base and token over the given client.
    static ClickUpAPI FromSettings(std::shared_ptr<engine::IHttpClient> http);
    static std::string TokenFromSettings();

    bool HasToken() const { return hasToken_; }

    engine::Task<ClickUp::Teams> GetAuthorizedTeams();
    engine::Task<ClickUp::Spaces> GetSpaces(std::string teamId);
    engine::Task<ClickUp::Folders> GetFolders(std::string spaceId);
    engine::Task<ClickUp::Lists> GetFolderlessLists(std::string spaceId);
    engine::Task<ClickUp::Lists> GetLists(std::string folderId);
    engine::Task<ClickUp::ClickUpTask> CreateTask(std::string listId, ClickUp::TaskParams taskParams);
    engine::Task<ClickUp::AttachmentPostInfo> AttachFileToTask(std::string taskId, std::string fileName,
                                                               std::string data);

    // The attachment's body: a "filename" part with the name and an "attachment" part with the data.
    static std::string MultipartBody(const std::string& fileName, const std::string& data);

    CustomNetworking& Networking() { return networking_; }

private:
    CustomNetworking networking_;
    bool hasToken_ = false;
};

} // namespace QuillGames::QATools
