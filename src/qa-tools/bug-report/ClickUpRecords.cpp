/*
 * Reads the tracker's answers into plain records, links them into a tree of spaces, folders and
 * boards, and writes the body of a new task. Each from_json demands an object; a Read overload
 * picked by the field's type then converts the value or passes a nested object to that record's
 * ReadOne. PrepareData has to run once folders and lists are in place, as it sets the parent links
 * and the path map. Those links are raw pointers into the vectors, so changing the vectors calls
 * for another PrepareData.
 */
#include "qa-tools/bug-report/ClickUpRecords.h"

#include <algorithm>

namespace QuillGames::QATools::ClickUp
{
namespace
{
using nlohmann::json;

// A field read leniently: absent or null keeps the default; a number where text is expected reads as its text.
void Read(const json& object, const char* key, std::string& out)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return;
    // Other JSON types come through dump: 42 reads as "42" and true as "true".
    out = it->is_string() ? it->get<std::string>() : it->dump();
}
// Takes an integer, or text that starts with one, so "3" and "3.00" both give 3. Text that stoi
// rejects, such as "none" or a number beyond int, keeps the default; fractions and other JSON
// types are passed over.
void Read(const json& object, const char* key, int& out)
{
    auto it = object.find(key);
    if (it == object.end())
        return;
    if (it->is_number_integer())
        out = it->get<int>();
    else if (it->is_string())
        try
        {
            out = std::stoi(it->get<std::string>());
        }
        catch (const std::exception&)
        {
        }
}
// Follows the int overload's rules for fields such as AttachmentPostInfo::date, whose values may
// exceed 2147483647.
void Read(const json& object, const char* key, int64_t& out)
{
    auto it = object.find(key);
    if (it == object.end())
        return;
    if (it->is_number_integer())
        out = it->get<int64_t>();
    else if (it->is_string())
        try
        {
            out = std::stoll(it->get<std::string>());
        }
        catch (const std::exception&)
        {
        }
}
// Accepts a real JSON boolean only; 1 or "true" keeps the default.
void Read(const json& object, const char* key, bool& out)
{
    auto it = object.find(key);
    if (it != object.end() && it->is_boolean())
        out = it->get<bool>();
}
// Copies the value whatever its type. As an ordinary function it is preferred over the template
// for T below, which would look for a ReadOne of json.
void Read(const json& object, const char* key, json& out)
{
    auto it = object.find(key);
    if (it != object.end())
        out = *it;
}
// Has no general body: each record type supplies a specialisation, and reading a type that lacks
// one does not build. A specialisation must stand before the records that contain its type,
// because reading the outer record instantiates the inner one.
template <class T> void ReadOne(const json& object, T& out);
template <class T> void Read(const json& object, const char* key, T& out)
{
    auto it = object.find(key);
    if (it != object.end() && it->is_object())
        ReadOne(*it, out);
}
template <class T> void Read(const json& object, const char* key, std::vector<T>& out)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return;
    for (const auto& item : *it)
    {
        // An item that is not an object still adds a default record, so positions match the JSON
        // array.
        T value{};
        if (item.is_object())
            ReadOne(item, value);
        out.push_back(std::move(value));
    }
}

template <> void ReadOne(const json& o, TeamUser& v)
{
    Read(o, "id", v.id);
    Read(o, "username", v.username);
    Read(o, "email", v.email);
    Read(o, "color", v.color);
    Read(o, "profilePicture", v.profilePicture);
    Read(o, "initials", v.initials);
    Read(o, "role", v.role);
}
template <> void ReadOne(const json& o, TeamMember& v) { Read(o, "user", v.user); }
template <> void ReadOne(const json& o, TeamRole& v)
{
    Read(o, "id", v.id);
    Read(o, "name", v.name);
    Read(o, "custom", v.custom);
    Read(o, "inherited_role", v.inherited_role);
}
template <> void ReadOne(const json& o, Team& v)
{
    Read(o, "id", v.id);
    Read(o, "name", v.name);
    Read(o, "color", v.color);
    Read(o, "avatar", v.avatar);
    Read(o, "members", v.members);
    Read(o, "roles", v.roles);
}
template <> void ReadOne(const json& o, StatusDefinition& v)
{
    Read(o, "status", v.status);
    Read(o, "type", v.type);
    Read(o, "orderindex", v.orderindex);
    Read(o, "color", v.color);
}
template <> void ReadOne(const json& o, DueDateFeature& v)
{
    Read(o, "enabled", v.enabled);
    Read(o, "start_date", v.start_date);
    Read(o, "remap_due_dates", v.remap_due_dates);
    Read(o, "remap_closed_due_date", v.remap_closed_due_date);
}
template <> void ReadOne(const json& o, FlagFeature& v) { Read(o, "enabled", v.enabled); }
template <> void ReadOne(const json& o, PriorityDefinition& v)
{
    Read(o, "priority", v.priority);
    Read(o, "color", v.color);
    Read(o, "id", v.id);
    Read(o, "orderindex", v.orderindex);
}
template <> void ReadOne(const json& o, PriorityFeature& v)
{
    Read(o, "enabled", v.enabled);
    Read(o, "priorities", v.priorities);
}
template <> void ReadOne(const json& o, SpaceFeatures& v)
{
    Read(o, "due_dates", v.due_dates);
    Read(o, "time_tracking", v.time_tracking);
    Read(o, "tags", v.tags);
    Read(o, "time_estimates", v.time_estimates);
    Read(o, "checklists", v.checklists);
    Read(o, "custom_fields", v.custom_fields);
    Read(o, "remap_dependencies", v.remap_dependencies);
    Read(o, "dependency_warning", v.dependency_warning);
    Read(o, "portfolios", v.portfolios);
    // Done by hand because a shared_ptr has no ReadOne. The record is made only when the JSON
    // holds an object, and GetPriorities takes a null pointer as no priorities.
    auto it = o.find("priorities");
    if (it != o.end() && it->is_object())
    {
        v.priorities = std::make_shared<PriorityFeature>();
        ReadOne(*it, *v.priorities);
    }
}
template <> void ReadOne(const json& o, ParentSpaceInfo& v)
{
    Read(o, "id", v.id);
    Read(o, "name", v.name);
    Read(o, "access", v.access);
}
template <> void ReadOne(const json& o, ParentFolderInfo& v)
{
    Read(o, "id", v.id);
    Read(o, "name", v.name);
    Read(o, "access", v.access);
    Read(o, "hidden", v.hidden);
}
template <> void ReadOne(const json& o, Board& v)
{
    Read(o, "id", v.id);
    Read(o, "name", v.name);
    Read(o, "orderindex", v.orderindex);
    Read(o, "task_count", v.task_count);
    Read(o, "folder", v.folder);
    Read(o, "space", v.space);
    Read(o, "statuses", v.statuses);
    Read(o, "archived", v.archived);
    Read(o, "permission_level", v.permission_level);
}
template <> void ReadOne(const json& o, Folder& v)
{
    Read(o, "id", v.id);
    Read(o, "name", v.name);
    Read(o, "orderindex", v.orderindex);
    Read(o, "override_statuses", v.override_statuses);
    Read(o, "hidden", v.hidden);
    Read(o, "space", v.space);
    Read(o, "task_count", v.task_count);
    Read(o, "lists", v.lists);
    Read(o, "statuses", v.statuses);
}
template <> void ReadOne(const json& o, Space& v)
{
    Read(o, "id", v.id);
    Read(o, "name", v.name);
    Read(o, "statuses", v.statuses);
    Read(o, "multiple_assignees", v.multiple_assignees);
    Read(o, "features", v.features);
}
template <> void ReadOne(const json& o, TaskUser& v)
{
    Read(o, "id", v.id);
    Read(o, "username", v.username);
    Read(o, "color", v.color);
    Read(o, "profilePicture", v.profilePicture);
}
template <> void ReadOne(const json& o, SimpleParentInfo& v) { Read(o, "id", v.id); }

// Calling find on a JSON array or number just returns end, so without this check an answer such as
// [] would read as an empty record. ClickUpAPI's Parse catches the exception and rethrows it as
// its own error.
void RequireObject(const json& value)
{
    if (!value.is_object())
        throw std::invalid_argument("the answer is not a JSON object");
}

std::vector<std::string> Names(const std::vector<StatusDefinition>& statuses)
{
    std::vector<std::string> names;
    for (const auto& status : statuses)
        names.push_back(status.status);
    return names;
}
} // namespace

// Before PrepareData both parents are null and only the board's own statuses count. A board
// without statuses, in a folder whose override_statuses is false, takes the space's list even when
// the folder has one.
std::vector<std::string> Board::GetStatuses() const
{
    if (!statuses.empty())
        return Names(statuses);
    if (ParentFolder && ParentFolder->override_statuses && !ParentFolder->statuses.empty())
        return Names(ParentFolder->statuses);
    if (ParentSpace)
        return Names(ParentSpace->statuses);
    return {};
}

// The order matters to ClickUpTool::CreateTask, which sends the chosen position plus one as the
// priority.
std::vector<std::string> Board::GetPriorities() const
{
    std::vector<std::string> names;
    if (!ParentSpace || !ParentSpace->features.priorities)
        return names;
    for (const auto& priority : ParentSpace->features.priorities->priorities)
        names.push_back(priority.priority);
    return names;
}

// Can be run again: the map is rebuilt and the parent links are set anew. A list Bugs in folder QA
// of space Game is filed under Game/QA/Bugs, and a list Inbox outside folders under Game/Inbox.
// Within a space the folderless lists come second, so they win when two keys are equal.
void Spaces::PrepareData()
{
    boardByPathId.clear();
    // The loops go by reference since the addresses stored below must be those of the vectors' own
    // elements, not of copies.
    for (auto& space : spaces)
    {
        for (auto& folder : space.Folders)
        {
            folder.ParentSpace = &space;
            for (auto& board : folder.lists)
            {
                board.ParentSpace = &space;
                board.ParentFolder = &folder;
                boardByPathId[space.name + "/" + folder.name + "/" + board.name] = &board;
            }
        }
        for (auto& board : space.RootLists)
        {
            board.ParentSpace = &space;
            board.ParentFolder = nullptr;
            boardByPathId[space.name + "/" + board.name] = &board;
        }
    }
}

// The match is exact, including case, and an unknown path gives null. The pointer stays owned by
// the spaces and lasts only while their vectors are unchanged.
const Board* Spaces::GetBoardByPathId(const std::string& path) const
{
    auto it = boardByPathId.find(path);
    return it == boardByPathId.end() ? nullptr : it->second;
}

std::vector<std::string> Spaces::GetAllBoardPathIds() const
{
    std::vector<std::string> paths;
    for (const auto& [path, board] : boardByPathId)
        paths.push_back(path);
    return paths;
}

std::string TaskParams::ToJson() const
{
    nlohmann::ordered_json body;
    // With only the name Crash and priority 3 set, the body holds that name, null for the four
    // other fields, and 3.
    auto text = [](const std::string& value) { return value.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(value); };
    body["name"] = text(name);
    body["description"] = text(description);
    body["markdown_description"] = text(markdown_description);
    body["tags"] = tags.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(tags);
    body["status"] = text(status);
    body["priority"] = priority;
    // The library's dump throws on text that is not valid UTF-8; ClickUpAPI::CreateTask then fails
    // before it sends a request.
    return body.dump();
}

// The JSON library finds these from_json functions through the record's namespace, so they have to
// stay in ClickUp and be visible to ClickUpAPI.cpp.
void from_json(const json& o, Teams& v)
{
    RequireObject(o);
    Read(o, "teams", v.teams);
}
// Folders and RootLists are not read here; ClickUpTool::Load fills them from further calls and
// then runs PrepareData.
void from_json(const json& o, Spaces& v)
{
    RequireObject(o);
    Read(o, "spaces", v.spaces);
}
void from_json(const json& o, Folders& v)
{
    RequireObject(o);
    Read(o, "folders", v.folders);
}
void from_json(const json& o, Lists& v)
{
    RequireObject(o);
    Read(o, "lists", v.lists);
}
void from_json(const json& o, ClickUpTask& v)
{
    RequireObject(o);
    Read(o, "id", v.id);
    Read(o, "name", v.name);
    Read(o, "status", v.status);
    Read(o, "orderindex", v.orderindex);
    Read(o, "date_created", v.date_created);
    Read(o, "date_updated", v.date_updated);
    Read(o, "date_closed", v.date_closed);
    Read(o, "creator", v.creator);
    Read(o, "assignees", v.assignees);
    Read(o, "checklists", v.checklists);
    Read(o, "tags", v.tags);
    Read(o, "parent", v.parent);
    Read(o, "priority", v.priority);
    Read(o, "due_date", v.due_date);
    Read(o, "start_date", v.start_date);
    Read(o, "time_estimate", v.time_estimate);
    Read(o, "time_spent", v.time_spent);
    Read(o, "list", v.list);
    Read(o, "folder", v.folder);
    Read(o, "space", v.space);
    Read(o, "url", v.url);
}
void from_json(const json& o, AttachmentPostInfo& v)
{
    RequireObject(o);
    Read(o, "id", v.id);
    Read(o, "version", v.version);
    Read(o, "date", v.date);
    Read(o, "title", v.title);
    Read(o, "extension", v.extension);
    Read(o, "thumbnail_small", v.thumbnail_small);
    Read(o, "thumbnail_large", v.thumbnail_large);
    Read(o, "url", v.url);
}

} // namespace QuillGames::QATools::ClickUp
