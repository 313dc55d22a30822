#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine
{

// What the game asks of the operating system's desktop: open a web page in the browser, write a mail in the
// mail program, and the clipboard.
class IPlatformShell
{
public:
    virtual ~IPlatformShell() = default;
    // False (with a log line) when the address is not http(s) or no browser could be started.
    virtual bool OpenUrl(const std::string& url) = 0;
    // A "mailto:" address whose parts are already percent-escaped; false (with a log line) for anything else.
    virtual bool OpenMail(const std::string& mailtoUrl) = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual std::string Clipboard() const = 0;
};

// The desktop: pages open with xdg-open (started directly, no shell); the clipboard stays in the process
// until a front-end (the window) puts the system clipboard in its place.
class DesktopShell : public IPlatformShell
{
public:
    bool OpenUrl(const std::string& url) override;
    bool OpenMail(const std::string& mailtoUrl) override;
    void SetClipboard(const std::string& text) override { clipboard_ = text; }
    std::string Clipboard() const override { return clipboard_; }

private:
    std::string clipboard_;
};

// Tests: remembers every page asked for and the clipboard.
class RecordingShell : public IPlatformShell
{
public:
    bool OpenUrl(const std::string& url) override;
    bool OpenMail(const std::string& mailtoUrl) override;
    void SetClipboard(const std::string& text) override { clipboard_ = text; }
    std::string Clipboard() const override { return clipboard_; }
    const std::vector<std::string>& OpenedUrls() const { return urls_; }

private:
    std::vector<std::string> urls_;
    std::string clipboard_;
};

// The running engine's shell: the desktop shell unless a front-end or a test sets another.
class PlatformShell
{
public:
    static IPlatformShell& Current();
    // Null goes back to the desktop shell.
    static void Set(std::shared_ptr<IPlatformShell> shell);
    // Only http and https addresses without control characters go to a browser.
    static bool IsOpenableUrl(const std::string& url);
    // "mailto:" followed only by the characters an escaped address keeps: letters, digits and -._~%@?&=+.
    static bool IsOpenableMailLink(const std::string& url);
};

} // namespace engine
