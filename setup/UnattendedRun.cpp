#include "UnattendedRun.h"

#include "Unit1.h"
#include "fce_import_so.h"
#include "platform/SetupLog.h"

#include <QPushButton>

#include <atomic>
#include <csignal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

std::atomic<bool> signalled{false};

void OnSignal(int)
{
    signalled = true;
}

#ifdef Q_OS_WIN
BOOL WINAPI OnConsoleEvent(DWORD)
{
    signalled = true;
    return TRUE;
}
#endif

// The steps in the order a user offered all three would take them.
const char16_t *const StepButtons[] = {u"instalovat1b", u"instalovat2b", u"instalovat3b"};

constexpr int SignalWatchMs = 100;

} // namespace

TUnattendedRun::TUnattendedRun(TRunMode mode) : m_mode(mode)
{
    // Nobody is there to read a box: the window already logged it.
    m_previousBoxes = wordmill::SetMessageBoxHandler([](const wordmill::MessageBoxRequest &) {});
    connect(&m_signalWatch, &QTimer::timeout, this, [this] {
        if (signalled && !m_cancelled) {
            qCWarning(corvane::lcSetup, "Cancelled by a signal");
            Cancel();
        }
    });
    m_signalWatch.start(SignalWatchMs);
}

TUnattendedRun::~TUnattendedRun()
{
    wordmill::SetMessageBoxHandler(m_previousBoxes);
}

void TUnattendedRun::CancelOnSignals()
{
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
#else
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
#endif
}

void TUnattendedRun::Cancel()
{
    m_cancelled = true;
    // The cancel button's own effect: the download under way stops at its
    // next notification.
    if (!m_form)
        return;
    if (auto *cancel = m_form->findChild<QPushButton *>(u"zrusitb"_s);
        cancel && cancel->isEnabled())
        cancel->click();
}

bool TUnattendedRun::Stopped()
{
    // In passive mode the user may close the window; it closes once the
    // step under way is over.
    if (m_mode == rmPassive && !m_form->isVisible() && !m_cancelled) {
        qCWarning(corvane::lcSetup, "Cancelled: the window was closed");
        m_cancelled = true;
    }
    return m_cancelled || m_form->Outcome().HasFailed();
}

bool TUnattendedRun::Press(const QString &name)
{
    auto *button = m_form->findChild<QPushButton *>(name);
    if (!button || !button->isEnabled() || button->isHidden())
        return false;
    qCInfo(corvane::lcSetup, "Pressing %ls (%ls)", qUtf16Printable(name),
           qUtf16Printable(button->text()));
    button->click();
    return true;
}

int TUnattendedRun::Finish(int code)
{
    for (const QString &reason : m_form->Outcome().Reasons())
        qCWarning(corvane::lcSetup, "Reason: %ls", qUtf16Printable(reason));
    qCInfo(corvane::lcSetup, "Finished with exit code %d", code);
    return code;
}

int TUnattendedRun::Run(TForm1 &form)
{
    m_form = &form;
    form.SetRunMode(m_mode);
    qCInfo(corvane::lcSetup, "Unattended run (%s)", m_mode == rmQuiet ? "quiet" : "passive");
    if (!Stopped())
        Press(u"pokracovatb"_s);
    for (const char16_t *step : StepButtons) {
        if (Stopped())
            break;
        Press(QString::fromUtf16(step));
    }
    if (m_cancelled || m_form->Outcome().IsCancelled())
        return Finish(TSetupOutcome::ecCancelled);
    const int code = m_form->Outcome().Code();
    if (code != TSetupOutcome::ecSuccess && code != TSetupOutcome::ecRestartRequired)
        return Finish(code);
    // Done only when the application is there: installed now, or already
    // beside the program (its step is then not offered).
    auto *applicationStep = m_form->findChild<QPushButton *>(u"instalovat3b"_s);
    const bool installedBeside = applicationStep && applicationStep->isHidden();
    if (!m_form->Outcome().IsApplicationInstalled() && !(installedBeside && IsLocalDbInstalled())) {
        qCWarning(corvane::lcSetup, "The steps ended before the application was installed");
        return Finish(TSetupOutcome::ecFailed);
    }
    return Finish(code);
}
