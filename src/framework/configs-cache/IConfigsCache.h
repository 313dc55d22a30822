#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

namespace Cretavale::Utility
{

// Asked for a configuration id the cache does not hold.
class KeyNotFoundException : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

template <class TKey, class TConfig> class IConfigsCache
{
public:
    virtual ~IConfigsCache() = default;
    // Throws KeyNotFoundException for an id that is not there (callers that may ask for unknown ids use
    // TryGetConfig or HasConfig).
    virtual std::shared_ptr<TConfig> GetConfig(const TKey& configId) const = 0;
    virtual bool TryGetConfig(const TKey& configId, std::shared_ptr<TConfig>& config) const = 0;
    virtual bool HasConfig(const TKey& configId) const = 0;
    virtual std::vector<TKey> GetIdsEnumerable() const = 0;
    // In the order of the ids.
    virtual std::vector<std::shared_ptr<TConfig>> GetConfigsEnumerable() const = 0;
    virtual void ReleaseAll() = 0;
};

} // namespace Cretavale::Utility
