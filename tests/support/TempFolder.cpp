/*
 * Makes a uniquely named folder, writes files into it on request and deletes it when the object
 * ends.
 */
#include "support/TempFolder.h"

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace testing_support
{

TempFolder::TempFolder()
{
    static std::atomic<int> counter{0};
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // The process id separates parallel test processes, the counter separates folders within
        // one process, and the random number avoids leftovers of earlier runs.
        auto candidate = base / ("cretavale-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                                 "-" + std::to_string(random() % 100000));
        // False means the folder already exists, so the next attempt uses a new name.
        if (std::filesystem::create_directory(candidate))
        {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

void TempFolder::Write(const std::filesystem::path& relative, const std::string& text) const
{
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::filesystem::remove_all(path_, ignored);
}

} // namespace testing_support
