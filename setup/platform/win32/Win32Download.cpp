/*
 * Downloads one file as a series of tries paced by RetrySchedule. Each try calls
 * URLDownloadToFileW into a ".download" file beside the target, with a BindStatusCallback on the
 * stack. The callback forwards progress, checks free space once the size is announced, records
 * redirects and captures the HTTP status and Retry-After. TryOnce turns what the callback saw into
 * a TryOutcome. After any try that does not end accepted, DownloadToFile deletes the partial file
 * and asks the schedule for the next server and pause; Pause serves the thread's messages while it
 * waits. Only a try that succeeds and passes verify moves the partial file onto the target's name.
 */
#include "Win32Download.h"

#include "../RetrySchedule.h"
#include "Win32Failure.h"

#include <windows.h>

#include <urlmon.h>

#include <cstdio>
#include <cwchar>
#include <optional>

namespace corvane::win32 {

namespace {

using URLDownloadToFileWFunction = HRESULT(WINAPI *)(LPUNKNOWN caller, LPCWSTR url,
                                                     LPCWSTR fileName, DWORD reserved,
                                                     LPBINDSTATUSCALLBACK callback);

// urlmon.dll is loaded once, on the first download, and stays loaded until
// the process ends.
class UrlMoniker
{
public:
    static URLDownloadToFileWFunction DownloadFunction()
    {
        // Built on the first call, and C++ makes that construction thread-safe. When the DLL or
        // its export is missing, every later call returns the same nullptr without loading again.
        static UrlMoniker library;
        return library.m_download;
    }

private:
    UrlMoniker() : m_module(LoadLibraryW(L"urlmon.dll"))
    {
        if (m_module)
            m_download = reinterpret_cast<URLDownloadToFileWFunction>(
                reinterpret_cast<void *>(GetProcAddress(m_module, "URLDownloadToFileW")));
    }
    ~UrlMoniker()
    {
        if (m_module)
            FreeLibrary(m_module);
    }

    HMODULE m_module = nullptr;
    URLDownloadToFileWFunction m_download = nullptr;
};

std::wstring Trimmed(const wchar_t *text)
{
    std::wstring result = text ? text : L"";
    // Any character at or below space counts, control characters included; a null text gives an
    // empty string.
    const auto isSpace = [](wchar_t c) { return c <= L' '; };
    while (!result.empty() && isSpace(result.back()))
        result.pop_back();
    std::size_t start = 0;
    while (start < result.size() && isSpace(result[start]))
        ++start;
    return result.substr(start);
}

// The download's bind-status callback. Progress goes to the handler; a cancel
// asks the binding to abort as well as answering E_ABORT, because not every
// urlmon stops on the answer alone. As the HTTP negotiator it learns the
// server's status code: urlmon saves an error page (a 404) like any other
// content and reports success. It lives on the stack of the download, so
// reference counting has nothing to free.
class BindStatusCallback final : public IBindStatusCallback, public IHttpNegotiate
{
public:
    // spaceCheck is asked once the size is announced: empty when it fits,
    // else why not; the download then stops.
    BindStatusCallback(const ProgressHandler &onProgress,
                       std::function<std::wstring(unsigned long size)> spaceCheck)
        : m_onProgress(onProgress), m_spaceCheck(std::move(spaceCheck))
    {
    }
    // Releases the binding if OnStopBinding never came.
    virtual ~BindStatusCallback() { ReleaseBinding(); }

    bool Cancelled() const { return m_cancelled; }
    // 0 until a response arrived.
    DWORD HttpStatus() const { return m_httpStatus; }
    // The seconds of the last response's Retry-After, when it had one.
    std::optional<std::chrono::seconds> RetryAfter() const { return m_retryAfter; }
    // The URLs the download was redirected to, in order.
    const std::vector<std::wstring> &Redirects() const { return m_redirects; }
    // Why the download was stopped here (too little space), else empty.
    const std::wstring &LocalFailure() const { return m_localFailure; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        // IUnknown is answered with the IBindStatusCallback pointer, so every query for IUnknown
        // yields the same address.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IBindStatusCallback)) {
            *object = static_cast<IBindStatusCallback *>(this);
        } else if (IsEqualIID(iid, IID_IHttpNegotiate)) {
            *object = static_cast<IHttpNegotiate *>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // The count is kept but reaching zero frees nothing; it starts at 1 for the stack owner.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }

    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding *binding) override
    {
        // A new binding replaces any held one, which is released first.
        ReleaseBinding();
        m_binding = binding;
        if (m_binding)
            m_binding->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode,
                                         LPCWSTR statusText) override
    {
        // Once cancelled or stopped for space, every later callback answers E_ABORT without
        // calling the handler again.
        if (m_cancelled || !m_localFailure.empty())
            return E_ABORT;
        if (statusCode == BINDSTATUS_REDIRECTING && statusText)
            m_redirects.push_back(statusText);
        // Checked only once, on the first callback that has a nonzero expected size; a download
        // that never announces its size is never checked.
        if (progressMax > 0 && !m_spaceChecked && m_spaceCheck) {
            m_spaceChecked = true;
            m_localFailure = m_spaceCheck(progressMax);
            if (!m_localFailure.empty()) {
                if (m_binding)
                    m_binding->Abort();
                return E_ABORT;
            }
        }
        bool cancel = false;
        if (m_onProgress)
            m_onProgress(progress, progressMax, statusCode, Trimmed(statusText), cancel);
        if (!cancel)
            return S_OK;
        m_cancelled = true;
        if (m_binding)
            m_binding->Abort();
        return E_ABORT;
    }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override
    {
        ReleaseBinding();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD *, BINDINFO *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC *, STGMEDIUM *) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown *) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD,
                                                   LPWSTR *additionalHeaders) override
    {
        if (additionalHeaders)
            *additionalHeaders = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnResponse(DWORD status, LPCWSTR responseHeaders, LPCWSTR,
                                         LPWSTR *additionalHeaders) override
    {
        // Called for each response, so after a redirect the status and Retry-After of the last
        // response are the ones kept.
        m_httpStatus = status;
        m_retryAfter = ParseRetryAfter(responseHeaders);
        if (additionalHeaders)
            *additionalHeaders = nullptr;
        return S_OK;
    }

private:
    void ReleaseBinding()
    {
        if (m_binding)
            m_binding->Release();
        m_binding = nullptr;
    }

    // "Retry-After: <seconds>" among the headers (a date is not waited for).
    static std::optional<std::chrono::seconds> ParseRetryAfter(const wchar_t *headers)
    {
        if (!headers)
            return std::nullopt;
        // Matched on a lower-cased copy, so the header name is found in any case, but only when a
        // newline precedes it.
        std::wstring text = headers;
        for (wchar_t &c : text)
            c = static_cast<wchar_t>(towlower(c));
        const std::size_t at = text.find(L"\nretry-after:");
        if (at == std::wstring::npos)
            return std::nullopt;
        // 13 is the length of "\nretry-after:".
        const wchar_t *value = text.c_str() + at + 13;
        while (*value == L' ')
            ++value;
        wchar_t *end = nullptr;
        // "120" gives 120 seconds; a date such as "Wed, ..." leaves end at value and gives
        // nullopt; a negative number is refused.
        const long seconds = std::wcstol(value, &end, 10);
        if (end == value || seconds < 0)
            return std::nullopt;
        return std::chrono::seconds(seconds);
    }

    const ProgressHandler &m_onProgress;
    std::function<std::wstring(unsigned long size)> m_spaceCheck;
    IBinding *m_binding = nullptr;
    bool m_cancelled = false;
    bool m_spaceChecked = false;
    DWORD m_httpStatus = 0;
    std::optional<std::chrono::seconds> m_retryAfter;
    std::vector<std::wstring> m_redirects;
    std::wstring m_localFailure;
    ULONG m_references = 1;
};

std::wstring FolderOf(const std::wstring &path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    // The trailing separator is kept: "C:\x\a.exe" gives "C:\x\", and a bare name gives ".".
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

std::wstring Size(unsigned long long bytes)
{
    wchar_t text[64];
    // For example, 1572864 bytes gives "1.5 MiB", and 512000 gives "500.0 KiB".
    if (bytes >= (1ull << 20))
        std::swprintf(text, 64, L"%.1f MiB", double(bytes) / double(1ull << 20));
    else
        std::swprintf(text, 64, L"%.1f KiB", double(bytes) / 1024.0);
    return text;
}

// Serves the thread's messages for the pause before the next try, telling
// the handler meanwhile; false when it cancelled.
bool Pause(std::chrono::milliseconds wait, const ProgressHandler &onProgress,
           const std::wstring &text)
{
    constexpr DWORD TickMs = 100;
    const ULONGLONG end = GetTickCount64() + ULONGLONG(wait.count());
    for (;;) {
        bool cancel = false;
        // The handler is asked before every wait and again after it, so a cancel is noticed within
        // about one 100 ms tick.
        if (onProgress)
            onProgress(0, 0, RetryingStatus, text, cancel);
        if (cancel)
            return false;
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return true;
        // Wakes on any queued input or after at most 100 ms, whichever comes first; the deadline
        // itself is checked from the tick count.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<ULONGLONG>(TickMs, end - now)),
                                  QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // PeekMessage has removed the quit message; without re-posting it, the application's
            // own loop would never see it.
            if (message.message == WM_QUIT) {
                // Posted again, so the application still ends.
                PostQuitMessage(int(message.wParam));
                return false;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// How one try ended.
struct TryResult
{
    bool ok = false;
    // A failure that matches none of the cases in TryOnce keeps this value and is treated as
    // transient, including network errors.
    TryOutcome outcome = TryOutcome::Transient;
    std::optional<std::chrono::seconds> retryAfter;
    bool cancelled = false;
    std::wstring localFailure;
    std::vector<std::wstring> requested;
};

TryResult TryOnce(URLDownloadToFileWFunction download, const std::wstring &url,
                  const std::wstring &partial, const std::wstring &folder,
                  const ProgressHandler &onProgress, const DownloadOptions &options)
{
    // Measures free space in the target's folder. If the query fails, the check passes. With a 10
    // MiB size and the default 1 MiB margin, 11 MiB must be free.
    const auto spaceCheck = [&folder, &options](unsigned long size) -> std::wstring {
        ULARGE_INTEGER available;
        if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr))
            return std::wstring();
        if (available.QuadPart >= size + options.spaceMargin)
            return std::wstring();
        return L"there is not enough free space in " + folder + L": the download needs " +
               Size(size + options.spaceMargin) + L", " + Size(available.QuadPart) + L" are free";
    };
    BindStatusCallback callback(onProgress, spaceCheck);
    const HRESULT result = download(nullptr, url.c_str(), partial.c_str(), 0, &callback);
    TryResult tried;
    // The asked URL comes first, then each redirect target in order.
    tried.requested.push_back(url);
    tried.requested.insert(tried.requested.end(), callback.Redirects().begin(),
                           callback.Redirects().end());
    tried.retryAfter = callback.RetryAfter();
    const DWORD status = callback.HttpStatus();
    // Cancellation and the space stop are checked first, then the HTTP status, because urlmon
    // reports S_OK for a saved error page. The HRESULT is looked at last.
    if (callback.Cancelled()) {
        tried.cancelled = true;
        tried.outcome = TryOutcome::Final;
    } else if (!callback.LocalFailure().empty()) {
        tried.localFailure = callback.LocalFailure();
        tried.outcome = TryOutcome::Final;
    } else if (status >= 400) {
        // The server's refusal, whatever page came with it.
        const bool transient = status >= 500 || status == 408 || status == 429;
        // For example, 503 and 429 are retried, while 404 and 403 end the download at once.
        tried.outcome = transient ? TryOutcome::Transient : TryOutcome::Final;
    } else if (result == S_OK) {
        tried.ok = true;
    } else if (result == INET_E_INVALID_URL || result == INET_E_UNKNOWN_PROTOCOL ||
               result == INET_E_SECURITY_PROBLEM || result == INET_E_REDIRECT_FAILED) {
        // Bad address, unknown protocol, security and redirect errors get an outcome of their own
        // for RetrySchedule.
        tried.outcome = TryOutcome::ServerUnusable;
    }
    return tried;
}

} // namespace

DownloadResult DownloadToFile(const std::vector<std::wstring> &urls, const std::wstring &fileName,
                              const ProgressHandler &onProgress, const Verifier &verify,
                              const DownloadOptions &options)
{
    const URLDownloadToFileWFunction download = UrlMoniker::DownloadFunction();
    if (!download)
        throw Failure(L"Exception", L"Unable to load urlmon.dll");
    // Names the first URL. It is the message for cancellation and for giving up when no more
    // specific reason was recorded.
    const std::wstring downloadError = L"Error downloading URL: " + (urls.empty() ? L"" : urls[0]);
    if (urls.empty())
        throw Failure(L"Exception", downloadError);

    // A failed or cancelled download must not leave a truncated file under
    // the installer's name, nor destroy an earlier complete copy.
    const std::wstring partial = fileName + L".download";
    const std::wstring folder = FolderOf(fileName);
    // The schedule is given the number of servers and the first retry pause; it chooses the server
    // for each try.
    RetrySchedule schedule(urls.size(), options.firstRetryDelay);
    std::wstring shownFailure;
    int tries = 0;
    for (;;) {
        const std::size_t server = schedule.Server();
        ++tries;
        TryResult tried = TryOnce(download, urls[server], partial, folder, onProgress, options);
        if (tried.ok) {
            // tries counts every try across all servers.
            const DownloadResult result{server, tried.requested, tries};
            // The verifier sees the file under its temporary name; without a verifier the file is
            // accepted.
            const std::wstring refusal = verify ? verify(partial, result) : std::wstring();
            if (refusal.empty()) {
                // Only now is an earlier complete copy replaced; MOVEFILE_COPY_ALLOWED lets the
                // move fall back to copying.
                if (!MoveFileExW(partial.c_str(), fileName.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
                    // The error is captured before DeleteFileW, which may overwrite the thread's
                    // last error.
                    const Failure reason = Failure::LastError();
                    DeleteFileW(partial.c_str());
                    throw Failure(L"Exception", L"Error downloading URL: " + urls[server] +
                                                    L": cannot write " + fileName + L": " +
                                                    reason.Message());
                }
                return result;
            }
            // Another server may hold the right file.
            shownFailure = refusal;
            // A refused file marks the server unusable, so the schedule moves on. The refusal
            // becomes the final message if no server delivers.
            tried.outcome = TryOutcome::ServerUnusable;
        }
        // Runs after every try not accepted, so each new try starts without a leftover file and a
        // failure leaves none behind.
        DeleteFileW(partial.c_str());
        // A local failure, such as disk space, replaces any earlier message and names the server
        // it happened on.
        if (!tried.localFailure.empty())
            shownFailure = L"Error downloading URL: " + urls[server] + L": " + tried.localFailure;
        const RetrySchedule::Next next = schedule.AfterFailure(tried.outcome, tried.retryAfter);
        if (tried.cancelled)
            throw Failure(L"Exception", downloadError);
        if (next.giveUp)
            break;
        // The text rounds up to whole seconds: a 1500 ms wait shows "in 2 s". A cancel during the
        // pause ends the download like any other cancel.
        if (next.wait.count() > 0) {
            const std::wstring text = L"try " + std::to_wstring(next.tryNumber) + L" of " +
                                      std::to_wstring(RetrySchedule::TriesPerServer) + L" of " +
                                      urls[next.server] + L" in " +
                                      std::to_wstring((next.wait.count() + 999) / 1000) + L" s";
            if (!Pause(next.wait, onProgress, text))
                throw Failure(L"Exception", downloadError);
        }
    }
    // Reached only when the schedule gives up. It throws the last verify refusal or local failure,
    // else the generic message.
    throw Failure(L"Exception", shownFailure.empty() ? downloadError : shownFailure);
}

void DownloadToFile(const std::wstring &url, const std::wstring &fileName,
                    const ProgressHandler &onProgress)
{
    // Uses the defaults: no verifier and the standard options; the result is discarded.
    DownloadToFile(std::vector<std::wstring>{url}, fileName, onProgress);
}

} // namespace corvane::win32
