/*
 * Loads addressable assets in two styles, awaited tasks and completion callbacks, under one set of
 * rules. The overloads taking an address, a reference or labels start the load and then pass the
 * handle on, for single assets to AwaitAsyncOperationHandleTask or BindAsyncOperationHandle.
 * Status is checked first, then the release predicate, and only then is the result delivered. No
 * state is kept here, so releasing a delivered asset is up to the caller.
 */
#pragma once

#include "engine/assets/Addressables.h"
#include "engine/async/Task.h"
#include "engine/log/Log.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Cretavale::Utility::AddressableLoadHelper
{

// Asked once, after a successful load; true means the asset is no longer wanted.
template <class T> using ReleasePredicate = std::function<bool(const std::shared_ptr<T>&)>;
// Judges the list as a whole: either everything is kept or the whole handle is released.
template <class T> using ListReleasePredicate = std::function<bool(const std::vector<std::shared_ptr<T>>&)>;

// The loading policy every feature shares: failures are logged and yield nothing (a null asset, or no list);
// a release predicate that says yes at arrival gives the asset back instead of delivering it.
class AddressableHelperBase
{
public:
    // Await rule.
    template <class T>
    static engine::Task<std::shared_ptr<T>> AwaitAsyncOperationHandleTask(engine::Addressables::Handle<T> handle,
                                                                          ReleasePredicate<T> shouldReleaseAfterLoad)
    {
        // The handle is a by-value parameter, so the coroutine holds its own copy across the wait.
        // Status is read only afterwards, when it is final.
        std::shared_ptr<T> result = co_await handle.Task();
        if (handle.Status() != engine::AsyncOperationStatus::Succeeded)
        {
            LogLoadFailed(engine::AssetType<T>::FullName());
            co_return nullptr;
        }
        // An empty predicate means keep. Asking after the wait lets the predicate judge the
        // situation at arrival, for example whether the requester still exists.
        if (shouldReleaseAfterLoad && shouldReleaseAfterLoad(result))
        {
            engine::Addressables::Release(handle);
            // Callers see the same null for a failed load and for a released asset; only the
            // failure leaves a log line.
            co_return nullptr;
        }
        co_return result;
    }

    // A plain function rather than a coroutine: LoadAssetAsync is called during this call, and the
    // returned task covers the waiting and the checks.
    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadAssetTask(std::string address,
                                                          ReleasePredicate<T> shouldReleaseAfterLoad = nullptr)
    {
        return AwaitAsyncOperationHandleTask<T>(engine::Addressables::LoadAssetAsync<T>(std::move(address)),
                                                std::move(shouldReleaseAfterLoad));
    }

    // Through a reference (its clone when cloneRef is set; release through the reference then). A copy of a
    // reference is the same reference, so it comes by value.
    template <class T>
    static engine::Task<std::shared_ptr<T>> LoadAssetTask(engine::AssetReference assetRef,
                                                          ReleasePredicate<T> shouldReleaseAfterLoad = nullptr,
                                                          bool cloneRef = false)
    {
        engine::AssetReference used = cloneRef ? CloneAssetRef(assetRef) : assetRef;
        return AwaitAsyncOperationHandleTask<T>(engine::Addressables::LoadAssetAsync<T>(used),
                                                std::move(shouldReleaseAfterLoad));
    }

    // Here nullopt stands for a failed or released load, while an empty vector is still a
    // delivered list, so callers should test the optional before the size.
    template <class T>
    static engine::Task<std::optional<std::vector<std::shared_ptr<T>>>>
    LoadAssetsTask(std::vector<std::string> labelList, engine::MergeMode mergeMode, bool releaseDependenciesOnFailure,
                   std::function<void(std::shared_ptr<T>)> onAssetLoaded,
                   ListReleasePredicate<T> shouldReleaseAfterLoad = nullptr)
    {
        // The per-asset callback goes straight to the loader, outside the checks below, so the
        // release predicate does not hold it back: assets may have been reported even when the
        // result is nullopt.
        auto handle = engine::Addressables::LoadAssetsAsync<T>(std::move(labelList), std::move(onAssetLoaded),
                                                               mergeMode, releaseDependenciesOnFailure);
        std::vector<std::shared_ptr<T>> list = co_await handle.Task();
        if (handle.Status() != engine::AsyncOperationStatus::Succeeded)
        {
            // The list wrapper tells the two kinds of load apart in the log: for a type named X
            // the message ends in "IList<X>."
            LogLoadFailed("IList<" + std::string(engine::AssetType<T>::FullName()) + ">");
            co_return std::nullopt;
        }
        // With releaseDependenciesOnFailure set the predicate is never asked, and a list that
        // loaded successfully is always delivered.
        if (!releaseDependenciesOnFailure && shouldReleaseAfterLoad && shouldReleaseAfterLoad(list))
        {
            engine::Addressables::Release(handle);
            co_return std::nullopt;
        }
        co_return list;
    }

    template <class T>
    static engine::Task<std::optional<std::vector<std::shared_ptr<T>>>>
    LoadAssetsTask(std::string label, bool releaseDependenciesOnFailure,
                   std::function<void(std::shared_ptr<T>)> onAssetLoaded,
                   ListReleasePredicate<T> shouldReleaseAfterLoad = nullptr)
    {
        // One label becomes a list of one, which leaves the merge mode nothing to combine.
        return LoadAssetsTask<T>(std::vector<std::string>{std::move(label)}, engine::MergeMode::None,
                                 releaseDependenciesOnFailure, std::move(onAssetLoaded),
                                 std::move(shouldReleaseAfterLoad));
    }

    // Callback rule, at once when the handle is already done.
    template <class T>
    static void BindAsyncOperationHandle(const engine::Addressables::Handle<T>& handle,
                                         std::function<void(std::shared_ptr<T>)> onAssetLoaded,
                                         ReleasePredicate<T> shouldReleaseAfterLoad = nullptr)
    {
        // Both functions are moved into the handler because completion can come after this call
        // has returned. Whatever they capture must therefore live until then, or be checked by the
        // predicate.
        handle.OnCompleted([onAssetLoaded = std::move(onAssetLoaded),
                            shouldReleaseAfterLoad = std::move(shouldReleaseAfterLoad)](auto done) {
            if (done.Status() != engine::AsyncOperationStatus::Succeeded)
            {
                engine::Log::Error("Failed to load assets of type " + std::string(engine::AssetType<T>::Name()) + ".");
                // The callback is not called on failure or after a release, so a caller that waits
                // for it needs another way to notice, such as the handle's status.
                return;
            }
            if (shouldReleaseAfterLoad && shouldReleaseAfterLoad(done.Result()))
            {
                engine::Addressables::Release(done);
                return;
            }
            // The callback may be empty, for a caller that only wants the asset loaded and keeps
            // the handle.
            if (onAssetLoaded)
                onAssetLoaded(done.Result());
        });
    }

    template <class T>
    static engine::Addressables::Handle<T> LoadAssetCallback(std::string address,
                                                             std::function<void(std::shared_ptr<T>)> onAssetLoaded,
                                                             ReleasePredicate<T> shouldReleaseAfterLoad = nullptr)
    {
        auto handle = engine::Addressables::LoadAssetAsync<T>(std::move(address));
        // For a handle that is already done, the callback runs inside this line, before the caller
        // has received the handle. It must not rely on the returned value being stored yet.
        BindAsyncOperationHandle<T>(handle, std::move(onAssetLoaded), std::move(shouldReleaseAfterLoad));
        return handle;
    }

    // Returns the reference actually used, to release through later.
    template <class T>
    static engine::AssetReference LoadAssetCallback(engine::AssetReference& assetRef,
                                                    std::function<void(std::shared_ptr<T>)> onAssetLoaded,
                                                    ReleasePredicate<T> shouldReleaseAfterLoad = nullptr,
                                                    bool cloneRef = false)
    {
        // With cloneRef set the load goes through the clone and not through the caller's assetRef,
        // so the returned reference has to be kept for the release. As above, the callback may run
        // before it is returned.
        engine::AssetReference used = cloneRef ? CloneAssetRef(assetRef) : assetRef;
        auto handle = engine::Addressables::LoadAssetAsync<T>(used);
        BindAsyncOperationHandle<T>(handle, std::move(onAssetLoaded), std::move(shouldReleaseAfterLoad));
        return used;
    }

    static engine::AssetReference CloneAssetRef(const engine::AssetReference& originalAssetRef)
    {
        return originalAssetRef.Clone();
    }

private:
    // The view is copied into the message before returning, so passing a temporary string, as
    // LoadAssetsTask does, is fine.
    static void LogLoadFailed(std::string_view typeName)
    {
        engine::Log::Error("Failed to load asset of type " + std::string(typeName) + ".");
    }
};

} // namespace Cretavale::Utility::AddressableLoadHelper
