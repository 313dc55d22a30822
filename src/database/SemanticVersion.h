#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuillGames::Database
{

// major.minor.patch with optional pre-release and build parts. Parsing is lenient: missing minor or patch
// numbers count as 0 ("1.8" is 1.8.0), a leading "v" is allowed; text that is no version is an error.
// Ordering follows semver.org: numbers numerically, a pre-release below its release, build ignored.
class SemanticVersion
{
public:
    SemanticVersion() = default;
    SemanticVersion(int32_t major, int32_t minor, int32_t patch) : major_(major), minor_(minor), patch_(patch) {}

    // Throws std::invalid_argument for text that is no version.
    static SemanticVersion Parse(std::string_view text);
    static std::optional<SemanticVersion> TryParse(std::string_view text);

    int32_t Major() const { return major_; }
    int32_t Minor() const { return minor_; }
    int32_t Patch() const { return patch_; }
    const std::vector<std::string>& PreRelease() const { return preRelease_; }
    const std::string& Build() const { return build_; }

    std::string ToString() const;

    friend std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b);
    friend bool operator==(const SemanticVersion& a, const SemanticVersion& b) { return (a <=> b) == 0; }

private:
    int32_t major_ = 0;
    int32_t minor_ = 0;
    int32_t patch_ = 0;
    std::vector<std::string> preRelease_;
    std::string build_;
};

} // namespace QuillGames::Database
