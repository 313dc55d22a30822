#pragma once

#include <memory>
#include <vector>

namespace Cretavale::Utility
{

template <class TKey, class TConfig> class IConfigsCache
{
public:
    virtual ~IConfigsCache() = default;
    // Null, with an error log, for an id that is not there.
    virtual std::shared_ptr<TConfig> GetConfig(const TKey& configId) const = 0;
    virtual bool TryGetConfig(const TKey& configId, std::shared_ptr<TConfig>& config) const = 0;
    virtual bool HasConfig(const TKey& configId) const = 0;
    virtual std::vector<TKey> GetIdsEnumerable() const = 0;
    // In the order of the ids.
    virtual std::vector<std::shared_ptr<TConfig>> GetConfigsEnumerable() const = 0;
    virtual void ReleaseAll() = 0;
};

} // namespace Cretavale::Utility
