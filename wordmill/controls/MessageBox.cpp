/*
 * Routes every message and question either to an installed handler or to a real application-modal
 * QMessageBox. Each handler sits in a function-local static that all callers share. The Set
 * functions swap in a new handler and return the old one, so a caller can restore it afterwards.
 * ShowErrorMessage goes through ShowMessage, so an installed message handler also receives errors.
 */
#include "MessageBox.h"

#include <QGuiApplication>

#include <utility>

namespace wordmill {

namespace {

// A function-local static is built on its first call, so it is never used before it exists,
// whatever order other statics initialise in.
MessageBoxHandler &currentHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

QuestionHandler &currentQuestionHandler()
{
    static QuestionHandler handler;
    return handler;
}

} // namespace

void ShowMessage(QWidget *parent, const QString &text, const QString &caption,
                 QMessageBox::Icon icon)
{
    // An empty std::function converts to false, so with no handler installed the real box is
    // shown.
    if (const MessageBoxHandler &handler = currentHandler()) {
        handler({parent, text, caption, icon});
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ShowErrorMessage(QWidget *parent, const QString &text)
{
    ShowMessage(parent, text, QGuiApplication::applicationDisplayName(), QMessageBox::Critical);
}

bool AskQuestion(QWidget *parent, const QString &text, const QString &caption, bool defaultYes)
{
    // The handler gets the Question icon but not defaultYes, and its return value is taken as the
    // answer.
    if (const QuestionHandler &handler = currentQuestionHandler())
        return handler({parent, text, caption, QMessageBox::Question});
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    // Any way of closing the box other than Yes, such as No or Escape, gives false.
    return box.exec() == QMessageBox::Yes;
}

QuestionHandler SetQuestionHandler(QuestionHandler handler)
{
    // std::exchange installs the new handler and returns the previous one in one step.
    return std::exchange(currentQuestionHandler(), std::move(handler));
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(currentHandler(), std::move(handler));
}

} // namespace wordmill
