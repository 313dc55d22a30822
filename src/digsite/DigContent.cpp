/*
 * Turns JSON descriptions of a dig's blocks, covers, props, shapes and crate into one checked
 * DigContent and answers lookups on it. Parse builds a whole set from one document, Shipped reads
 * that document from the asset folder and keeps the result, and WithPack lays a digsite's own
 * assets over a copy of a base set. Parse and WithPack share the readers, which throw through Fail
 * at the first bad value, so half-read content is never returned. List order matters, since
 * lookups scan from the front.
 */
#include "digsite/DigContent.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/JsonText.h"
#include "engine/core/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::Digsite
{

using nlohmann::json;

namespace
{
// Marked noreturn so that ReadTheme and ReadKind can end in a call to it without returning a
// value. The text follows "The dig content ", so callers phrase it as the rest of that sentence.
[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error("The dig content " + what);
}

bool PlainName(std::string_view id)
{
    if (id.empty())
        return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    return true;
}

engine::Vector3 ReadVector(const json& value, const std::string& where)
{
    if (!value.is_array() || value.size() != 3)
        Fail(where + " is not three numbers");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

ModelContent ReadModel(const json& value, const std::string& where)
{
    static const std::set<std::string> shapes = {"box", "sphere", "capsule", "cylinder", "bone"};
    ModelContent model;
    if (auto color = value.find("color"); color != value.end())
    {
        if (!color->is_array() || color->size() < 3)
            Fail(where + " has a colour that is not three or four numbers");
        // Three numbers are enough: [0.5, 0.4, 0.3] gets an alpha of 1.
        model.color = {(*color)[0].get<float>(), (*color)[1].get<float>(), (*color)[2].get<float>(),
                       color->size() > 3 ? (*color)[3].get<float>() : 1.0f};
    }
    for (const json& partJson : value.value("parts", json::array()))
    {
        ModelPart part;
        part.position = ReadVector(partJson.value("position", json::array({0, 0, 0})), where + " part position");
        if (partJson.contains("rotation"))
            part.rotation = ReadVector(partJson["rotation"], where + " part rotation");
        part.size = ReadVector(partJson.at("size"), where + " part size");
        part.shape = partJson.value("shape", std::string("box"));
        if (!shapes.count(part.shape))
            Fail(where + " has a part of the unknown shape \"" + part.shape + "\"");
        if (part.size.x <= 0 || part.size.y <= 0 || part.size.z <= 0)
            Fail(where + " has a part whose size is not positive");
        model.parts.push_back(std::move(part));
    }
    if (model.parts.empty())
        Fail(where + " has no parts");
    return model;
}

Expedition::ExpeditionTheme ReadTheme(const std::string& name, const std::string& where)
{
    using Expedition::ExpeditionTheme;
    if (name == "FOREST")
        return ExpeditionTheme::FOREST;
    if (name == "DESERT")
        return ExpeditionTheme::DESERT;
    if (name == "SNOW")
        return ExpeditionTheme::SNOW;
    if (name == "CAVE")
        return ExpeditionTheme::CAVE;
    Fail(where + " names the unknown theme \"" + name + "\"");
}

ShapeKind ReadKind(const std::string& name, const std::string& where)
{
    if (name == "Fossil")
        return ShapeKind::Fossil;
    if (name == "Amber")
        return ShapeKind::Amber;
    if (name == "CollectionItem")
        return ShapeKind::CollectionItem;
    Fail(where + " is of the unknown kind \"" + name + "\"");
}

// `seen` holds the ids read so far for one kind of entry, so a block and a prop may share an id
// but two blocks may not. The caller's set thus doubles as the list of ids read, which WithPack
// uses to find the base shapes to drop.
std::string ReadId(const json& value, const std::string& what, std::set<std::string>& seen)
{
    std::string id = value.at("id").get<std::string>();
    if (!PlainName(id))
        Fail("has a " + what + " whose id \"" + id + "\" is not a plain name");
    if (!seen.insert(id).second)
        Fail("has the " + what + " \"" + id + "\" twice");
    return id;
}

BlockKindContent ReadBlock(const json& blockJson, std::set<std::string>& seen)
{
    BlockKindContent block;
    block.id = ReadId(blockJson, "block", seen);
    block.hardness = blockJson.at("hardness").get<int32_t>();
    if (block.hardness < 1)
        Fail("block \"" + block.id + "\" has a hardness below 1");
    for (const json& stage : blockJson.at("stages"))
        block.stages.push_back(ReadModel(stage, "block \"" + block.id + "\""));
    // One model per point of hardness: a hardness of 3 with only two stages is refused.
    if (static_cast<int32_t>(block.stages.size()) != block.hardness)
        Fail("block \"" + block.id + "\" has " + std::to_string(block.stages.size()) + " stages for a hardness of " +
             std::to_string(block.hardness));
    return block;
}

PropContent ReadProp(const json& propJson, std::set<std::string>& seen)
{
    PropContent prop;
    prop.id = ReadId(propJson, "prop", seen);
    prop.model = ReadModel(propJson, "prop \"" + prop.id + "\"");
    return prop;
}

// Bones and dinosaurId are optional; a dinosaurId of 0 fits any dinosaur when FindShapeForBone
// matches a bone. Cell offsets may not be negative, so a shape extends only towards higher x, y
// and z.
ShapeContent ReadShape(const json& shapeJson, std::set<std::string>& seen)
{
    ShapeContent shape;
    shape.id = ReadId(shapeJson, "shape", seen);
    const std::string where = "shape \"" + shape.id + "\"";
    shape.kind = ReadKind(shapeJson.at("kind").get<std::string>(), where);
    shape.bones = shapeJson.value("bones", std::vector<std::string>{});
    shape.dinosaurId = shapeJson.value("dinosaurId", 0);
    if (shape.dinosaurId < 0)
        Fail(where + " names a negative dinosaur id");
    for (const json& cell : shapeJson.at("cells"))
    {
        if (!cell.is_array() || cell.size() != 3)
            Fail(where + " has a cell that is not three integers");
        Vector3Int offset{cell[0].get<int32_t>(), cell[1].get<int32_t>(), cell[2].get<int32_t>()};
        if (offset.x < 0 || offset.y < 0 || offset.z < 0)
            Fail(where + " has a negative cell offset");
        shape.cells.push_back(offset);
    }
    if (shape.cells.empty())
        Fail(where + " fills no cell");
    shape.pivot = ReadVector(shapeJson.value("pivot", json::array({0, 0, 0})), where + " pivot");
    shape.fx = ReadVector(shapeJson.value("fx", json::array({0, 0, 0})), where + " effect point");
    shape.model = ReadModel(shapeJson, where);
    return shape;
}

CrateContent ReadCrate(const json& crate)
{
    CrateContent content;
    content.model = ReadModel(crate, "crate");
    auto heights = crate.value("layerHeights", std::vector<float>{0, 0.5f, 1.0f});
    // std::copy does not check the room in its target, so the count has to be settled before the
    // copy.
    if (heights.size() != 3)
        Fail("crate has not three layer heights");
    std::copy(heights.begin(), heights.end(), content.layerHeights.begin());
    content.animationSeconds = crate.value("animationSeconds", 1.2f);
    if (!(content.animationSeconds > 0))
        Fail("crate has an animation time that is not positive");
    return content;
}

// Replaces in place, so an overridden entry keeps its position in the list; an id the list lacks
// is appended.
template <class T> void PutById(std::vector<T>& list, T item)
{
    for (auto& existing : list)
        if (existing.id == item.id)
        {
            existing = std::move(item);
            return;
        }
    list.push_back(std::move(item));
}
} // namespace

DigContent DigContent::Parse(const json& root)
{
    DigContent content;
    try
    {
        std::set<std::string> blockIds, coverIds, propIds, shapeIds;
        for (const json& blockJson : root.at("blocks"))
            content.blocks.push_back(ReadBlock(blockJson, blockIds));
        for (const json& coverJson : root.at("covers"))
        {
            CoverContent cover;
            cover.id = ReadId(coverJson, "cover", coverIds);
            cover.theme = ReadTheme(coverJson.at("theme").get<std::string>(), "cover \"" + cover.id + "\"");
            cover.model = ReadModel(coverJson, "cover \"" + cover.id + "\"");
            content.covers.push_back(std::move(cover));
        }
        for (const json& propJson : root.at("props"))
            content.props.push_back(ReadProp(propJson, propIds));
        for (const json& shapeJson : root.at("shapes"))
            content.shapes.push_back(ReadShape(shapeJson, shapeIds));
        for (const json& weight : root.value("surfaceWeights", json::array()))
        {
            DigsitePropStats stats{weight.at("id").get<std::string>(), weight.at("chanceToSpawn").get<int>()};
            if (stats.id != "Empty" && stats.id != "Cover")
                Fail("has the surface weight \"" + stats.id + "\"; only \"Empty\" and \"Cover\" are");
            if (stats.chanceToSpawn < 0)
                Fail("has a negative surface weight");
            content.surfaceWeights.push_back(std::move(stats));
        }
        content.crate = ReadCrate(root.at("crate"));
    }
    catch (const json::exception& error)
    {
        // Only the JSON library's own errors, such as a missing key or a wrong type, are reworded
        // here. Fail throws a plain std::runtime_error, which this handler does not catch, so the
        // messages of the checks above pass through unchanged.
        Fail(std::string("does not read: ") + error.what());
    }
    return content;
}

// Works on a copy, so `base` stays as it was, and covers and surface weights carry over from it.
// The id sets hold only what the pack brings: it may replace a base entry but may not define one
// id twice. Addresses that match no branch are skipped.
DigContent DigContent::WithPack(const DigContent& base, const json& assets, int32_t digsite)
{
    DigContent content = base;
    if (!assets.is_object())
        Fail("of digsite " + std::to_string(digsite) + " is not a set of assets");
    // The closing slash keeps digsites apart: for digsite 1, "Digsite1/" does not match an address
    // that starts with "Digsite12/".
    const std::string prefix = "Digsite" + std::to_string(digsite) + "/";
    std::set<std::string> blockIds, propIds, shapeIds;
    std::vector<ShapeContent> shapes;
    try
    {
        for (const auto& [address, data] : assets.items())
        {
            // The crate applies whichever digsite is asked for, so it is tested before the prefix
            // check, which would skip it.
            if (address == "Shared/Crate")
            {
                content.crate = ReadCrate(data);
                continue;
            }
            if (address.rfind(prefix, 0) != 0)
                continue;
            const std::string_view rest = std::string_view(address).substr(prefix.size());
            if (rest.starts_with("Blocks/"))
                PutById(content.blocks, ReadBlock(data, blockIds));
            else if (rest.starts_with("Props/"))
                PutById(content.props, ReadProp(data, propIds));
            else if (rest.starts_with("Shapes/"))
                shapes.push_back(ReadShape(data, shapeIds));
        }
    }
    catch (const json::exception& error)
    {
        Fail("of digsite " + std::to_string(digsite) + " does not read: " + error.what());
    }
    // Pack shapes go to the front because FindShapeForBone and FirstShapeOfKind scan from there
    // and so meet them before the base's. Base shapes with the same ids are erased first, or those
    // ids would be listed twice. With A and B in the base and B and C in the pack, A ends up
    // behind both pack shapes.
    std::erase_if(content.shapes, [&](const ShapeContent& shape) { return shapeIds.contains(shape.id); });
    content.shapes.insert(content.shapes.begin(), std::make_move_iterator(shapes.begin()),
                          std::make_move_iterator(shapes.end()));
    return content;
}

// Parsed once per asset root and shared by later callers. The lock is held through reading and
// parsing, so callers arriving together wait for one parse. After a root change, the old content
// lives on for those still holding its pointer.
std::shared_ptr<const DigContent> DigContent::Shipped()
{
    static std::mutex mutex;
    static std::shared_ptr<const DigContent> shipped;
    static std::string root;
    std::lock_guard lock(mutex);
    if (shipped && root == engine::AssetPaths::Root())
        return shipped;
    const std::string path = engine::AssetPaths::Root() + "/" + File;
    auto text = engine::FileSystem::ReadFile(path);
    if (!text)
        Fail("file \"" + std::string(File) + "\" is missing");
    json parsed = engine::ParseJson(*text);
    if (parsed.is_discarded())
        Fail("file \"" + std::string(File) + "\" is not valid JSON");
    // Both statics change only after Parse has succeeded: a failure throws with the earlier
    // content and root still in place, and the next call tries again.
    shipped = std::make_shared<const DigContent>(Parse(parsed));
    root = engine::AssetPaths::Root();
    return shipped;
}

// An entry in propStats overrides the surface weight of the same id. With surface weights Empty 50
// and Cover 20, and propStats of Empty 10 and a prop at 5, the result is Cover 20, Empty 10, prop
// 5.
std::vector<DigsitePropStats> DigContent::WithSurfaceWeights(std::vector<DigsitePropStats> propStats) const
{
    std::vector<DigsitePropStats> all;
    for (const auto& surface : surfaceWeights)
        if (std::ranges::none_of(propStats, [&](const DigsitePropStats& p) { return p.id == surface.id; }))
            all.push_back(surface);
    all.insert(all.end(), propStats.begin(), propStats.end());
    return all;
}

// The pointer leads into the blocks list, so it is valid only while this DigContent lives and the
// list is unchanged; the other lookups work the same way on their lists.
const BlockKindContent* DigContent::FindBlock(std::string_view id) const
{
    for (const auto& block : blocks)
        if (block.id == id)
            return &block;
    return nullptr;
}

const PropContent* DigContent::FindProp(std::string_view id) const
{
    for (const auto& prop : props)
        if (prop.id == id)
            return &prop;
    return nullptr;
}

const ShapeContent* DigContent::FindShape(std::string_view id) const
{
    for (const auto& shape : shapes)
        if (shape.id == id)
            return &shape;
    return nullptr;
}

// A shape made for the given dinosaur wins over a generic one (dinosaurId 0), wherever each stands
// in the list. For dinosaur 4, a generic match at index 0 is only remembered, and a match with id
// 4 at index 5 is still returned. Failing that, the first generic match is used, or null.
const ShapeContent* DigContent::FindShapeForBone(std::string_view bone, int32_t dinosaurId) const
{
    const ShapeContent* anyDinosaur = nullptr;
    for (const auto& shape : shapes)
        if (shape.kind == ShapeKind::Fossil && (shape.dinosaurId == 0 || shape.dinosaurId == dinosaurId))
            for (const auto& name : shape.bones)
                if (name == bone)
                {
                    if (shape.dinosaurId == dinosaurId)
                        return &shape;
                    if (!anyDinosaur)
                        anyDinosaur = &shape;
                }
    return anyDinosaur;
}

const ShapeContent* DigContent::FirstShapeOfKind(ShapeKind kind) const
{
    for (const auto& shape : shapes)
        if (shape.kind == kind)
            return &shape;
    return nullptr;
}

// An empty result means that the theme has no cover.
std::vector<const CoverContent*> DigContent::CoversOf(Expedition::ExpeditionTheme theme) const
{
    std::vector<const CoverContent*> found;
    for (const auto& cover : covers)
        if (cover.theme == theme)
            found.push_back(&cover);
    return found;
}

} // namespace Cretavale::Digsite
