#pragma once

#include <QString>
#include <QStringList>

// What a run of the setup window came to, as an unattended run reports it
// in its exit code (the codes Windows Installer uses for the same outcomes).
class TSetupOutcome
{
public:
    enum ExitCode : int {
        ecSuccess = 0,
        ecRestartRequired = 3010,
        ecCancelled = 1602,
        ecFailed = 1603,
        ecRequirementsNotMet = 1633,
        ecInvalidCommandLine = 1639,
    };

    // No administrator rights, or a Windows the database does not run on.
    void RequirementsNotMet(const QString &why);
    // A download, a verification or an installer failed, or a step's check
    // afterwards found its component missing.
    void StepFailed(const QString &why);
    void Cancelled();
    // An installer succeeded but asked for a restart (3010, 1641).
    void RestartRequired();
    // The application's own installer ran and succeeded.
    void ApplicationInstalled() { m_applicationInstalled = true; }

    bool IsCancelled() const { return m_cancelled; }
    bool HasFailed() const { return m_cancelled || m_requirementsNotMet || m_failed; }
    bool IsApplicationInstalled() const { return m_applicationInstalled; }
    // The code of the gravest outcome: cancelled, then requirements, then a
    // failure, then a restart.
    ExitCode Code() const;
    // Every reason given, in order.
    const QStringList &Reasons() const { return m_reasons; }

private:
    bool m_requirementsNotMet = false;
    bool m_failed = false;
    bool m_cancelled = false;
    bool m_restartRequired = false;
    bool m_applicationInstalled = false;
    QStringList m_reasons;
};
