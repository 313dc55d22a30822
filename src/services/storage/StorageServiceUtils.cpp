#include "services/storage/StorageServiceUtils.h"

#include "engine/core/Application.h"
#include "engine/net/NetworkReachability.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sys/statvfs.h>

namespace QuillGames::StorageService
{

int32_t StorageServiceUtils::MegabytesOf(uint64_t availableBlocks, uint64_t blockSize)
{
    constexpr auto most = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (blockSize != 0 && availableBlocks > std::numeric_limits<uint64_t>::max() / blockSize)
        return static_cast<int32_t>(most);
    uint64_t megabytes = availableBlocks * blockSize / 1000000u;
    return static_cast<int32_t>(std::min(megabytes, most));
}

int32_t StorageServiceUtils::GetFreeSpaceInDisk(const std::filesystem::path& folder)
{
    struct statvfs stats{};
    if (::statvfs(folder.c_str(), &stats) != 0)
        return 0;
    return MegabytesOf(stats.f_bavail, stats.f_frsize != 0 ? stats.f_frsize : stats.f_bsize);
}

int32_t StorageServiceUtils::GetFreeSpaceInDisk()
{
    auto folder = engine::Application::persistentDataPath();
    return GetFreeSpaceInDisk(folder.empty() ? std::filesystem::current_path() : folder);
}

std::string StorageServiceUtils::CheckSum(std::string_view inputData)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < inputData.size(); ++i)
        sum += (static_cast<uint32_t>(static_cast<unsigned char>(inputData[i])) & 0x7Fu) * static_cast<uint32_t>(i + 1);
    std::string text(8, '0');
    for (int k = 0; k < 8; ++k)
        text[static_cast<size_t>(k)] = static_cast<char>(0x30u | ((sum >> (4 * k)) & 0xFu));
    return text;
}

double StorageServiceUtils::GetSize(std::string_view bytes)
{
    double tenths = static_cast<double>(bytes.size()) / 1024.0 * 10.0;
    return std::nearbyint(tenths) / 10.0;
}

int64_t StorageServiceUtils::GetSize(const std::filesystem::path& path)
{
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<int64_t>(size);
}

bool StorageServiceUtils::IsNetworkAvailable()
{
    return engine::SystemNetworkReachability().Reachability() != engine::NetworkReachability::NotReachable;
}

} // namespace QuillGames::StorageService
