#pragma once

#include "RunMode.h"
#include "SetupOutcome.h"

#include <wordmill/controls/MessageBox.h>

#include <QObject>
#include <QTimer>

class TForm1;

// Runs the setup window without a user (--quiet, --passive): the
// requirements check and then each step whose button is offered, in order,
// as a user pressing each button would. Every message box is answered with
// its only button and goes to the log instead of the screen. The run stops
// at the first failure, a cancel (the cancel button or closing the window in
// passive mode, an interrupt or termination signal), or when no step is
// left; its exit code says which (TSetupOutcome).
class TUnattendedRun : public QObject
{
    Q_OBJECT
public:
    // Made before the window, so that the boxes of its start-up are
    // answered too.
    explicit TUnattendedRun(TRunMode mode);
    ~TUnattendedRun() override;

    int Run(TForm1 &form);

    // Stops the run: the download under way is cancelled, an installer
    // under way is waited for, and no further step starts.
    void Cancel();

    // Makes an interrupt or termination signal (Ctrl+C, a closed console)
    // cancel the runs of this process.
    static void CancelOnSignals();

private:
    bool Press(const QString &button);
    bool Stopped();
    int Finish(int code);

    TForm1 *m_form = nullptr;
    TRunMode m_mode;
    bool m_cancelled = false;
    QTimer m_signalWatch;
    wordmill::MessageBoxHandler m_previousBoxes;
};
