/*
 * Carries out HTTP requests with libcurl's multi interface on one worker thread and hands each
 * answer back as a task. Send checks the request and wraps it in a shared Transfer, which is
 * queued under a mutex; the worker takes it over, drives it and completes its task. Other threads
 * do no transfer work: they queue, set a flag and wake the worker. Failures, cancellation and
 * shutdown arrive as a response with status 0 and an error text. Shutting down ends the worker
 * after it has completed what was still queued or running.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace engine
{
namespace
{
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // The casts matter because tolower is undefined for
                                                  // negative values, which a plain char above 127 can
                                                  // have.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// A line break inside a header, method or address would end its line early and let the rest pass
// as further header lines.
bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string Trim(std::string_view text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

void InitCurlOnce()
{
    // curl's global setup must run before other curl calls and was not thread-safe in all
    // versions, so clients created at the same time share this one call.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer
{
    HttpRequest request;
    HttpResponse response;
    CompletionSource<HttpResponse> done;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // Set from whichever thread cancels and read by the worker, which alone ends the transfer.
    std::atomic<bool> cancelled{false};
    // Lets the worker tell its own size limit from other write errors, since curl reports both
    // alike.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CancellationRegistration registration;

    // curl does not copy the header list, so it has to live as long as the transfer runs. Complete
    // has taken the handle out of the multi handle before the last owner lets go.
    ~Transfer()
    {
        if (headerList)
            curl_slist_free_all(headerList);
        if (easy)
            curl_easy_cleanup(easy);
    }

    // Status 0 marks a failure, for which a partly received body is thrown away. The response is
    // moved out, so it must not be used afterwards.
    void Finish(long status, std::string error)
    {
        response.status = status;
        response.error = std::move(error);
        if (status == 0)
            response.body.clear();
        done.TrySetResult(std::move(response));
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // Tested before appending, so the body does not grow past the limit. With a limit of 1000 and
    // 900 bytes held, a chunk of 100 still fits and one of 101 aborts the transfer.
    if (transfer->response.body.size() + bytes > transfer->request.maxBodyBytes)
    {
        transfer->tooLarge = true;
        return 0; // makes curl abort the transfer
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/"))
    {
        // A new status line (after a redirect or a 100 Continue): only the last answer's headers count.
        transfer->response.headers.clear();
        return bytes;
    }
    // Splits at the first colon, so a value may contain colons itself. Trim removes the line
    // ending that curl passes along, and the blank line closing the headers has no colon and is
    // skipped.
    size_t colon = line.find(':');
    if (colon != std::string_view::npos)
        transfer->response.headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
    return bytes;
}
} // namespace

// Ignores case, as HTTP header names do. Of several headers with the same name, the first received
// is returned.
std::optional<std::string> HttpResponse::Header(std::string_view name) const
{
    for (const auto& header : headers)
    {
        if (EqualsNoCase(header.name, name))
            return header.value;
    }
    return std::nullopt;
}

Task<HttpResponse> IHttpClient::Get(std::string url, int64_t timeoutMs, std::vector<HttpHeader> headers,
                                    CancellationToken cancel)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutMs = timeoutMs;
    request.headers = std::move(headers);
    return Send(std::move(request), std::move(cancel));
}

Task<HttpResponse> IHttpClient::Post(std::string url, std::string body, std::string contentType, int64_t timeoutMs,
                                     std::vector<HttpHeader> headers, CancellationToken cancel)
{
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.timeoutMs = timeoutMs;
    request.headers = std::move(headers);
    if (!contentType.empty())
        request.headers.push_back({"Content-Type", std::move(contentType)});
    return Send(std::move(request), std::move(cancel));
}

struct HttpClient::Impl
{
    Impl()
    {
        InitCurlOnce();
        multi = curl_multi_init();
        // Started last, in the constructor body: by then the multi handle and all members,
        // including the mutexes declared further down, are ready for Run.
        thread = std::thread([this] { Run(); });
    }

    ~Impl()
    {
        // The worker must have ended before the multi handle it uses is destroyed.
        Stop();
        curl_multi_cleanup(multi);
    }

    void Stop()
    {
        {
            // Set under the lock that Enqueue takes, so a transfer is either queued before the
            // worker's final pass or refused.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        // A lock of its own, because the worker needs `mutex` to finish its transfers, and joining
        // while holding that would deadlock. A second caller waits here and then finds nothing to
        // join. The worker itself must not call this, as a thread cannot join itself.
        std::lock_guard lock(joinMutex);
        if (thread.joinable())
            thread.join();
    }

    void Enqueue(std::shared_ptr<Transfer> transfer)
    {
        {
            std::lock_guard lock(mutex);
            if (stopping)
            {
                transfer->Finish(0, "The HTTP client was shut down.");
                return;
            }
            incoming.push_back(std::move(transfer));
            // Counts from queueing until Complete, so waiting requests are included.
            ++inFlight;
        }
        // Without this the worker could sleep in its poll for up to a second before seeing the
        // transfer. This curl call may be made from another thread.
        curl_multi_wakeup(multi);
    }

    void Wake() { curl_multi_wakeup(multi); }

    bool Setup(Transfer& t)
    {
        const HttpRequest& r = t.request;
        t.easy = curl_easy_init();
        if (!t.easy)
            return false;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        // Stops curl from using signals for timeouts, which do not work well in a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Set for redirects as well, so that a server cannot send the client on to a file or
        // another protocol.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        // curl takes 0 as no time limit, so zero and negative values both mean waiting without
        // end.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(0, r.timeoutMs)));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        // curl keeps this raw address, so the Transfer must stay in place while it runs; the
        // shared pointer in the worker's list sees to that.
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        if (r.method == "GET")
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        else if (r.method == "HEAD")
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        else
        {
            // The custom name replaces just the verb. A PUT, for example, is sent as a POST under
            // another name, with its body and length.
            if (r.method != "POST")
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // Has to precede the copy below: curl then copies exactly this many bytes, whereas
            // without a size it would stop at the first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
        for (const auto& header : r.headers)
            t.headerList = curl_slist_append(t.headerList, (header.name + ": " + header.value).c_str());
        if (r.noCache)
        {
            t.headerList = curl_slist_append(t.headerList, "Cache-Control: no-cache");
            t.headerList = curl_slist_append(t.headerList, "Pragma: no-cache");
        }
        if (t.headerList)
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
        return true;
    }

    // Takes its own shared pointer, so the transfer lives on while callers erase theirs. The
    // handle leaves curl and the cancellation callback is dropped before the result is published.
    // The count falls last, so someone just given the result may still see the request counted.
    void Complete(std::shared_ptr<Transfer> transfer, long status, std::string error)
    {
        if (transfer->easy)
            curl_multi_remove_handle(multi, transfer->easy);
        transfer->registration.Dispose();
        transfer->Finish(status, std::move(error));
        std::lock_guard lock(mutex);
        --inFlight;
    }

    void Run()
    {
        std::vector<std::shared_ptr<Transfer>> active;
        for (;;)
        {
            std::vector<std::shared_ptr<Transfer>> fresh;
            bool stop = false;
            {
                std::lock_guard lock(mutex);
                // Queue and stop flag are read under one lock: once stopping is seen, nothing more
                // can be queued behind this pass. The swap also keeps slow curl setup outside the
                // lock.
                fresh.swap(incoming);
                stop = stopping;
            }
            for (auto& transfer : fresh)
            {
                if (!Setup(*transfer) || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK)
                {
                    Complete(transfer, 0, "The request could not be set up.");
                    continue;
                }
                active.push_back(std::move(transfer));
            }
            // Checked after the new transfers were set up, so they too are in the active list and
            // get their answer.
            if (stop)
            {
                for (auto& transfer : active)
                    Complete(transfer, 0, "The HTTP client was shut down.");
                return;
            }
            // Cancelled transfers are ended here, by the worker, because a multi handle must not
            // be used by two threads at once.
            for (auto it = active.begin(); it != active.end();)
            {
                if ((*it)->cancelled.load(std::memory_order_acquire))
                {
                    Complete(*it, 0, "The request was canceled.");
                    it = active.erase(it);
                }
                else
                    ++it;
            }

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
            {
                if (message->msg != CURLMSG_DONE)
                    continue;
                auto it = std::find_if(active.begin(), active.end(),
                                       [&](const auto& t) { return t->easy == message->easy_handle; });
                if (it == active.end())
                    continue;
                // This copy keeps the transfer alive once it is erased from the list. The result
                // code is likewise read before Complete, as removing the handle invalidates curl's
                // message.
                auto transfer = *it;
                active.erase(it);
                CURLcode code = message->data.result;
                // Covers each answer from the server, a 404 included: it is returned with its
                // status and body, not as a failure.
                if (code == CURLE_OK)
                {
                    long status = 0;
                    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
                    Complete(transfer, status, status == 0 ? "No answer." : "");
                }
                else
                {
                    // The size limit comes first, because curl would describe that abort as a mere
                    // write error. Next comes curl's detailed text if it wrote one, then the
                    // general text for the code.
                    std::string reason = transfer->tooLarge         ? "The answer is larger than allowed."
                                         : transfer->errorBuffer[0] ? transfer->errorBuffer
                                                                    : curl_easy_strerror(code);
                    Complete(transfer, 0, reason);
                }
            }
            // Sleeps until a socket is ready, a wakeup arrives or a second passes. A wakeup sent
            // shortly before this call still counts, so a request queued during the pass is not
            // left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex joinMutex;
    // Guards the stop flag, the count and the queue below.
    mutable std::mutex mutex;
    bool stopping = false;
    size_t inFlight = 0;
    std::vector<std::shared_ptr<Transfer>> incoming;
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() = default;

Task<HttpResponse> HttpClient::Send(HttpRequest request, CancellationToken cancel)
{
    auto transfer = std::make_shared<Transfer>();
    // Fetched first, because the transfer may already be finished, or moved away, when it is
    // returned.
    Task<HttpResponse> task = transfer->done.GetTask();
    bool unsafeHeader = std::any_of(request.headers.begin(), request.headers.end(),
                                    [](const HttpHeader& h) {
                                        return h.name.empty() || HasLineBreak(h.name) || HasLineBreak(h.value) ||
                                               h.name.find(':') != std::string::npos;
                                    });
    transfer->request = std::move(request);
    // A refused request still gets a finished task with status 0, so callers have one way to
    // handle errors. The body is not checked, since it may hold any bytes.
    if (unsafeHeader || HasLineBreak(transfer->request.url) || HasLineBreak(transfer->request.method))
    {
        transfer->Finish(0, "The request has a malformed header, method or address.");
        return task;
    }
    if (cancel.IsCancellationRequested())
    {
        transfer->Finish(0, "The request was canceled.");
        return task;
    }
    if (cancel.CanBeCanceled())
    {
        // The transfer owns the registration and the registration owns this callback, so a strong
        // pointer here would form a cycle.
        std::weak_ptr<Transfer> weak = transfer;
        Impl* impl = impl_.get();
        transfer->registration = cancel.Register(
            [weak, impl]
            {
                if (auto t = weak.lock())
                {
                    t->cancelled.store(true, std::memory_order_release);
                    impl->Wake();
                }
            });
    }
    // Queued after the registration is stored, since the worker may complete the transfer and
    // dispose of the registration straight away. A cancellation in between has set the flag, which
    // the worker reads on its first pass.
    impl_->Enqueue(std::move(transfer));
    return task;
}

void HttpClient::Shutdown()
{
    // Blocks until the worker has ended. Unfinished requests are completed with status 0, and
    // later ones are answered the same way without reaching the network.
    impl_->Stop();
}

size_t HttpClient::InFlightCount() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->inFlight;
}

} // namespace engine
