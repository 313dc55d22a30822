/*
 * Answers storage requests from a map of objects in memory while the test writes objects, plants
 * faults and reads counts from its own thread. The constructor installs the handlers, so they are
 * in place before Start opens the port. An object handler counts the request, then uses up a
 * planted fault if one is waiting, and only then looks at the objects; a request answered by a
 * fault therefore still shows in Count. One mutex guards the maps and the generation counter, with
 * the latency kept apart as an atomic.
 */
#pragma once

#include "support/LoopbackServer.h"

#include <nlohmann/json.hpp>
#include <thread>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace dlctest
{

// A storage service of our own on a loopback port: the calls of the storage's public JSON interface the client
// makes (object metadata, media download with a generation, media upload, metadata patch, delete), over objects
// kept in memory. Faults: the next answers of a path can be replaced by an error status.
class ContentServer
{
public:
    struct Object
    {
        std::string bytes;
        // This default is seen only in the empty object that Get returns for an unknown name; Put
        // hands out numbers above 1000.
        int64_t generation = 1;
        std::map<std::string, std::string> metadata;
    };

    ContentServer();
    bool Start() { return server_.Start(); }
    std::string Endpoint() const { return server_.Url(""); }
    // Answers 204, as the connectivity probe expects.
    std::string ProbeUrl() const { return server_.Url("/generate_204"); }

    // Writes (or rewrites: a new generation) an object.
    void Put(const std::string& bucket, const std::string& name, std::string bytes);
    bool Has(const std::string& bucket, const std::string& name) const;
    Object Get(const std::string& bucket, const std::string& name) const;
    // The next `count` requests naming this object answer `status` instead.
    void FailNext(const std::string& name, int status, int count = 1);
    // Every request from now on waits `ms` milliseconds before its answer.
    void SetLatencyMs(int ms) { latencyMs_ = ms; }

    // Requests seen so far for an object, by kind: "metadata", "media", "upload", "patch", "delete".
    int Count(const std::string& kind, const std::string& name) const;
    int TotalRequests() const;

private:
    bool TakeFault(const std::string& name, int& status);
    void Note(const std::string& kind, const std::string& name);

    testsupport::LoopbackServer server_;
    // Not recursive: Put, Note and TakeFault lock it themselves, so a handler has to call them
    // before it takes the lock, or it would block on itself. It is mutable so that the const
    // readers can lock it too.
    mutable std::mutex mutex_;
    std::map<std::string, Object> objects_;                // "bucket/name"
    std::map<std::string, std::vector<int>> faults_;       // name -> statuses to answer
    // Counts and faults go by object name without the bucket, so equal names in two buckets share
    // them.
    std::map<std::pair<std::string, std::string>, int> counts_;
    // Raised before use, so the first Put gives 1001 and the next 1002, whichever object is
    // written. A number is not handed out twice, so a rewritten object differs from its earlier
    // state even with the same bytes.
    int64_t nextGeneration_ = 1000;
    std::atomic<int> latencyMs_{0};
};

namespace detail
{
inline void Error(httplib::Response& res, int status, const std::string& message)
{
    res.status = status;
    res.set_content(nlohmann::json{{"error", {{"code", status}, {"message", message}}}}.dump(), "application/json");
}

// Size and generation are written as strings, as the storage's JSON interface does with 64-bit
// numbers: 12 bytes at generation 1001 become "12" and "1001". The metadata member is left out
// when there is none.
inline nlohmann::json Record(const std::string& bucket, const std::string& name, const ContentServer::Object& object)
{
    nlohmann::json json{{"kind", "storage#object"},
                        {"bucket", bucket},
                        {"name", name},
                        {"size", std::to_string(object.bytes.size())},
                        {"generation", std::to_string(object.generation)},
                        {"contentType", "application/octet-stream"},
                        {"md5Hash", "unused"}};
    if (!object.metadata.empty())
        json["metadata"] = object.metadata;
    return json;
}
} // namespace detail

inline ContentServer::ContentServer()
{
    auto& http = server_.Server();
    // The connectivity probe of the game.
    http.Get("/generate_204", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    // The second group also takes slashes, so ".../b/cretavale-content/o/dlc/catalog.json" gives
    // the name "dlc/catalog.json".
    http.Get(R"(/storage/v1/b/([^/]+)/o/(.+))",
             [this](const httplib::Request& req, httplib::Response& res)
             {
                 // Waits before the request is counted and with no lock held, so a delayed request
                 // appears in Count only after its wait and does not hold up the test's own calls.
                 if (int ms = latencyMs_.load())
                     std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                 std::string bucket = req.matches[1], name = req.matches[2];
                 bool media = req.get_param_value("alt") == "media";
                 Note(media ? "media" : "metadata", name);
                 int status = 0;
                 if (TakeFault(name, status))
                     return detail::Error(res, status, "Injected failure");
                 // Held until the answer is filled, because the iterator leads into the map that
                 // Put can change from the test's thread.
                 std::lock_guard lock(mutex_);
                 auto it = objects_.find(bucket + "/" + name);
                 if (it == objects_.end())
                     return detail::Error(res, 404, "No such object: " + bucket + "/" + name);
                 if (!media)
                     return res.set_content(detail::Record(bucket, name, it->second).dump(), "application/json");
                 // This makes remembered addresses go stale: one resolved at generation 1001 gets
                 // a 404 once Put has raised the object to 1002. A request without a generation
                 // gets the current bytes.
                 if (req.has_param("generation") && req.get_param_value("generation") != std::to_string(it->second.generation))
                     return detail::Error(res, 404, "No such object generation: " + bucket + "/" + name);
                 res.set_content(it->second.bytes, "application/octet-stream");
             });
    http.Post(R"(/upload/storage/v1/b/([^/]+)/o)",
              [this](const httplib::Request& req, httplib::Response& res)
              {
                  std::string bucket = req.matches[1], name = req.get_param_value("name");
                  Note("upload", name);
                  int status = 0;
                  if (TakeFault(name, status))
                      return detail::Error(res, status, "Injected failure");
                  if (req.get_param_value("uploadType") != "media" || name.empty())
                      return detail::Error(res, 400, "Only media uploads with a name are served");
                  // Put takes the mutex itself, so it has to come before the lock below.
                  Put(bucket, name, req.body);
                  std::lock_guard lock(mutex_);
                  res.set_content(detail::Record(bucket, name, objects_[bucket + "/" + name]).dump(), "application/json");
              });
    http.Patch(R"(/storage/v1/b/([^/]+)/o/(.+))",
               [this](const httplib::Request& req, httplib::Response& res)
               {
                   std::string bucket = req.matches[1], name = req.matches[2];
                   Note("patch", name);
                   int status = 0;
                   if (TakeFault(name, status))
                       return detail::Error(res, status, "Injected failure");
                   // Parsing without exceptions turns a malformed body into a value that is no
                   // object, so the patch then changes nothing and still answers with the record.
                   auto body = nlohmann::json::parse(req.body, nullptr, false);
                   std::lock_guard lock(mutex_);
                   auto it = objects_.find(bucket + "/" + name);
                   if (it == objects_.end())
                       return detail::Error(res, 404, "No such object");
                   // Merges key by key: keys the patch does not name keep their values, and the
                   // generation stays as it was.
                   if (body.is_object() && body.contains("metadata") && body["metadata"].is_object())
                       for (const auto& [key, value] : body["metadata"].items())
                           it->second.metadata[key] = value.get<std::string>();
                   res.set_content(detail::Record(bucket, name, it->second).dump(), "application/json");
               });
    http.Delete(R"(/storage/v1/b/([^/]+)/o/(.+))",
                [this](const httplib::Request& req, httplib::Response& res)
                {
                    std::string bucket = req.matches[1], name = req.matches[2];
                    Note("delete", name);
                    int status = 0;
                    if (TakeFault(name, status))
                        return detail::Error(res, status, "Injected failure");
                    std::lock_guard lock(mutex_);
                    // erase returns how many entries went, so 0 means the name was unknown.
                    if (objects_.erase(bucket + "/" + name) == 0)
                        return detail::Error(res, 404, "No such object");
                    res.status = 204;
                });
}

inline void ContentServer::Put(const std::string& bucket, const std::string& name, std::string bytes)
{
    std::lock_guard lock(mutex_);
    // Creates the object if it is new. On a rewrite only bytes and generation are replaced, and
    // the metadata stays.
    auto& object = objects_[bucket + "/" + name];
    object.bytes = std::move(bytes);
    object.generation = ++nextGeneration_;
}

inline bool ContentServer::Has(const std::string& bucket, const std::string& name) const
{
    std::lock_guard lock(mutex_);
    return objects_.count(bucket + "/" + name) != 0;
}

inline ContentServer::Object ContentServer::Get(const std::string& bucket, const std::string& name) const
{
    std::lock_guard lock(mutex_);
    auto it = objects_.find(bucket + "/" + name);
    // Returns a copy made under the lock, so the caller can read it freely. An unknown name gives
    // an empty object, which Has can tell from a stored one without bytes.
    return it == objects_.end() ? Object{} : it->second;
}

inline void ContentServer::FailNext(const std::string& name, int status, int count)
{
    // New faults queue behind those already waiting: two of 503 and then one of 404 answer 503,
    // 503, 404. The kind of request makes no difference, so a metadata request uses one up just as
    // a download does.
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i)
        faults_[name].push_back(status);
}

// Takes the oldest waiting status, so each serves one request. A used-up list stays in the map and
// counts as no fault; status is left alone when the result is false.
inline bool ContentServer::TakeFault(const std::string& name, int& status)
{
    std::lock_guard lock(mutex_);
    auto it = faults_.find(name);
    if (it == faults_.end() || it->second.empty())
        return false;
    status = it->second.front();
    it->second.erase(it->second.begin());
    return true;
}

inline void ContentServer::Note(const std::string& kind, const std::string& name)
{
    std::lock_guard lock(mutex_);
    ++counts_[{kind, name}];
}

inline int ContentServer::Count(const std::string& kind, const std::string& name) const
{
    std::lock_guard lock(mutex_);
    auto it = counts_.find({kind, name});
    return it == counts_.end() ? 0 : it->second;
}

// Sums what Note recorded. Connectivity probes are not in it, as their handler does not call Note.
inline int ContentServer::TotalRequests() const
{
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [key, count] : counts_)
        total += count;
    return total;
}

} // namespace dlctest
