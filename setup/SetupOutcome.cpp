/*
 * Sets one flag per kind of outcome and keeps the reasons in order; Code returns the gravest flag,
 * so a cancel outranks any failure recorded before or after it.
 */
#include "SetupOutcome.h"

void TSetupOutcome::RequirementsNotMet(const QString &why)
{
    m_requirementsNotMet = true;
    m_reasons.append(why);
}

void TSetupOutcome::StepFailed(const QString &why)
{
    m_failed = true;
    m_reasons.append(why);
}

// Cancelling and a restart add no reason.
void TSetupOutcome::Cancelled()
{
    m_cancelled = true;
}

void TSetupOutcome::RestartRequired()
{
    m_restartRequired = true;
}

TSetupOutcome::ExitCode TSetupOutcome::Code() const
{
    if (m_cancelled)
        return ecCancelled;
    if (m_requirementsNotMet)
        return ecRequirementsNotMet;
    if (m_failed)
        return ecFailed;
    if (m_restartRequired)
        return ecRestartRequired;
    return ecSuccess;
}
