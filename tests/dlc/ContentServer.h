#pragma once

#include "support/LoopbackServer.h"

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
    mutable std::mutex mutex_;
    std::map<std::string, Object> objects_;                // "bucket/name"
    std::map<std::string, std::vector<int>> faults_;       // name -> statuses to answer
    std::map<std::pair<std::string, std::string>, int> counts_;
    int64_t nextGeneration_ = 1000;
    std::atomic<int> latencyMs_{0};
};

} // namespace dlctest
