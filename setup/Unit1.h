#pragma once

#include <wordmill/controls/Form.h>

#include "DownloadMirrors.h"
#include "RunMode.h"
#include "SetupOutcome.h"
#include "platform/Platform.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace wordmill {
class TDesignedLexicon;
class TWordmillEngine;
} // namespace wordmill

// The setup program's only window. It explains what the program does, checks
// administrator rights at start and offers the three installation steps:
// the prerequisites, the LocalDB database engine and the application itself.
// The window, its controls and its message table are read from the stored
// definition :/forms/Form1.json; every handler named there is an invokable
// method that takes the sender.
class TForm1 : public wordmill::TForm
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up: language of the system locale, administrator check, the
    // description, and step 3 hidden when the application is installed.
    Q_INVOKABLE void FormCreate(QObject *Sender);
    // The language engine's OnChangeLanguage: refills the description.
    Q_INVOKABLE void WordmillEngine1ChangeLanguage(QObject *Sender);
    // "continue": the requirements check that offers the steps.
    Q_INVOKABLE void pokracovatbClick(QObject *Sender);
    // "close": closes the window, which ends the program; while a step runs,
    // once that step is over.
    Q_INVOKABLE void konecbClick(QObject *Sender);
    // Step 1: .NET Framework 4 and SQL Server Native Client 11.
    Q_INVOKABLE void instalovat1bClick(QObject *Sender);
    // Step 2: SQL Server 2012 LocalDB.
    Q_INVOKABLE void instalovat2bClick(QObject *Sender);
    // Step 3: the application's own installer.
    Q_INVOKABLE void instalovat3bClick(QObject *Sender);
    // "cancel downloading": the running download stops at its next progress
    // notification.
    Q_INVOKABLE void zrusitbClick(QObject *Sender);

    // An unattended run: the installers get their own passive or quiet
    // options. Interactive by default.
    void SetRunMode(TRunMode mode) { m_runMode = mode; }
    // What the run came to so far.
    const TSetupOutcome &Outcome() const { return m_outcome; }
    // Whether a step is running now.
    bool StepRunning() const { return m_stepRunning; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // With CORVANE_MARK_CUT_OFF=1: frames the widgets whose text the
    // current language made wider than the window gives them, with the
    // reason as their tool tip (a translator's check of a language).
    void MarkCutOffTexts();
    // One installer that a step fetches and runs.
    struct Installer
    {
        QString downloadingText;
        // Its path on the download servers; asked when the download starts,
        // may throw (the 64-bit probe).
        std::function<QString()> path;
        QString fileName;
        QString installingText;
        // Starts the downloaded package (full path) with the folder it is in.
        std::function<corvane::RunResult(const QString &package, const QString &folder)> install;
        QString finishedText;
    };

    void BindComponents();
    QString Item(int index);
    void ShowError(const QString &text, const QString &caption);
    // Shows the error and records it as the failure of the step.
    void FailStep(const QString &text, const QString &caption);
    void ShowApplicationError(const QString &message);

    void CheckRequirements();
    void RunStep(const std::function<void()> &step);
    void InstallPrerequisites();
    void InstallDatabase();
    void InstallApplication();
    // Downloads the installer into the temp folder from the first server
    // that delivers, showing progress and offering cancel, checks that it may
    // be run (InstallerPins.h), then runs it and waits for it. A failed or
    // refused download is reported in a message box and the status bar, and
    // its installer is skipped; an installer that cannot be started or ends
    // with a failure code is reported likewise. True when the installer ran
    // and succeeded.
    bool DownloadAndRun(const Installer &installer);
    // Starts an installer in a normal window and waits for it; the command
    // line and the exit code go to the log.
    corvane::RunResult RunInstaller(const QString &fileName, const QString &parameters,
                                    const QString &folder);
    // The parameters of a Windows Installer package: its log beside the run's
    // log, and the passive or quiet interface of an unattended run.
    QString PackageOptions(const QString &package) const;
    // Why an installer's run failed: not started, or an exit code other than
    // success (0) or success with a restart (3010, 1641); empty otherwise.
    static QString InstallerFailure(const QString &fileName, const corvane::RunResult &result);
    void DownloadProgress(QObject *Sender, quint32 Progress, quint32 ProgressMax,
                          quint32 StatusCode, const QString &StatusText, bool &Cancel);
    void SwitchToSystemLanguage(const QString &code);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *pokracovatb = nullptr;
    QPushButton *konecb = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QStatusBar *sb1 = nullptr;
    QProgressBar *pb1 = nullptr;
    QPushButton *instalovat1b = nullptr;
    QPushButton *instalovat2b = nullptr;
    QPushButton *instalovat3b = nullptr;
    QPushButton *zrusitb = nullptr;
    wordmill::TWordmillEngine *WordmillEngine1 = nullptr;
    wordmill::TDesignedLexicon *Lexicon1 = nullptr;

    bool m_stepRunning = false;
    // Widgets marked as too narrow for their text (CORVANE_MARK_CUT_OFF).
    QList<QPointer<QWidget>> m_markedCutOff;
    bool m_closeRequested = false;
    // the user cancelled the download under way
    bool m_downloadCancelled = false;
    // what the status bar says while the current download runs
    QString m_downloadingText;
    TRunMode m_runMode = rmInteractive;
    TDownloadMirrors m_mirrors;
    TSetupOutcome m_outcome;
};
