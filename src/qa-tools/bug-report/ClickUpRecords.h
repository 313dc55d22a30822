#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The issue tracker's JSON records, by their JSON keys. Reading is lenient: a missing or null field keeps its
// default, so a tracker that adds or leaves out fields still reads.
namespace QuillGames::QATools::ClickUp
{

struct TeamUser
{
    std::string id, username, email, color, profilePicture, initials;
    int role = 0;
};
struct TeamMember
{
    TeamUser user;
};
struct TeamRole
{
    int id = 0;
    std::string name;
    bool custom = false;
    int inherited_role = 0;
};
struct Team
{
    std::string id, name, color;
    nlohmann::json avatar;
    std::vector<TeamMember> members;
    std::vector<TeamRole> roles;
};
struct Teams
{
    std::vector<Team> teams;
};

struct StatusDefinition
{
    std::string status, type;
    int orderindex = 0;
    std::string color;
};
struct DueDateFeature
{
    bool enabled = false, start_date = false, remap_due_dates = false, remap_closed_due_date = false;
};
struct FlagFeature
{
    bool enabled = false;
};
struct PriorityDefinition
{
    std::string priority, color, id;
    int orderindex = 0;
};
struct PriorityFeature
{
    bool enabled = false;
    std::vector<PriorityDefinition> priorities;
};
struct SpaceFeatures
{
    DueDateFeature due_dates;
    FlagFeature time_tracking, tags, time_estimates, checklists, custom_fields, remap_dependencies,
        dependency_warning, portfolios;
    // Absent when the space does not offer priorities.
    std::shared_ptr<PriorityFeature> priorities;
};
struct ParentSpaceInfo
{
    std::string id, name;
    nlohmann::json access;
};
struct ParentFolderInfo
{
    std::string id, name;
    nlohmann::json access;
    bool hidden = false;
};

struct Space;
struct Folder;

struct Board
{
    std::string id, name;
    int orderindex = 0;
    int task_count = 0;
    ParentFolderInfo folder;
    ParentSpaceInfo space;
    std::vector<StatusDefinition> statuses;
    bool archived = false;
    std::string permission_level;
    // Set by Spaces::PrepareData.
    const Space* ParentSpace = nullptr;
    const Folder* ParentFolder = nullptr;

    // The board's own statuses, else its folder's (when the folder overrides them), else its space's.
    std::vector<std::string> GetStatuses() const;
    // The priority names of its space, in order; empty when the space has no priorities.
    std::vector<std::string> GetPriorities() const;
};

struct Folder
{
    std::string id, name;
    int orderindex = 0;
    bool override_statuses = false, hidden = false;
    ParentSpaceInfo space;
    int task_count = 0;
    std::vector<Board> lists;
    std::vector<StatusDefinition> statuses;
    const Space* ParentSpace = nullptr;
};
struct Folders
{
    std::vector<Folder> folders;
};
struct Lists
{
    std::vector<Board> lists;
};

struct Space
{
    std::string id, name;
    std::vector<StatusDefinition> statuses;
    bool multiple_assignees = false;
    SpaceFeatures features;
    std::vector<Folder> Folders;
    std::vector<Board> RootLists;
};

// The workspace's spaces with their folders and boards. Links point into it: a copy of prepared spaces is
// prepared again, so its links point into the copy.
struct Spaces
{
    std::vector<Space> spaces;
    std::map<std::string, const Board*> boardByPathId;

    Spaces() = default;
    Spaces(const Spaces& other) : spaces(other.spaces)
    {
        if (!other.boardByPathId.empty())
            PrepareData();
    }
    Spaces& operator=(const Spaces& other)
    {
        if (this != &other)
            *this = Spaces(other);
        return *this;
    }
    Spaces(Spaces&&) = default;
    Spaces& operator=(Spaces&&) = default;

    // Links folders and boards to their parents and files every board under "space/folder/list", or
    // "space/list" for a board outside folders (a later equal path replaces an earlier one).
    void PrepareData();
    const Board* GetBoardByPathId(const std::string& path) const;
    // Sorted.
    std::vector<std::string> GetAllBoardPathIds() const;
};

struct StatusInfo
{
    std::string status, color;
    bool hide_label = false;
};
struct PriorityInfo
{
    std::string priority, color;
};

// A new task. Empty texts and an empty tag list are written as null.
struct TaskParams
{
    std::string name;
    std::string description;
    std::string markdown_description;
    std::vector<std::string> tags;
    std::string status;
    int priority = 1;

    // The JSON text with the keys in the order above.
    std::string ToJson() const;
};

struct TaskUser
{
    std::string id, username, color, profilePicture;
};
struct SimpleParentInfo
{
    std::string id;
};
struct ClickUpTask
{
    std::string id, name;
    StatusDefinition status;
    std::string orderindex, date_created, date_updated;
    nlohmann::json date_closed;
    TaskUser creator;
    nlohmann::json assignees, checklists, tags;
    nlohmann::json parent, priority, due_date, start_date, time_estimate, time_spent;
    SimpleParentInfo list, folder, space;
    std::string url;
};

struct AttachmentPostInfo
{
    std::string id, version;
    int64_t date = 0;
    std::string title, extension, thumbnail_small, thumbnail_large, url;
};

void from_json(const nlohmann::json& json, Teams& value);
void from_json(const nlohmann::json& json, Spaces& value);
void from_json(const nlohmann::json& json, Folders& value);
void from_json(const nlohmann::json& json, Lists& value);
void from_json(const nlohmann::json& json, ClickUpTask& value);
void from_json(const nlohmann::json& json, AttachmentPostInfo& value);

} // namespace QuillGames::QATools::ClickUp
