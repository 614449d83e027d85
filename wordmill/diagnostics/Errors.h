#pragma once

#include <QString>

#include <stdexcept>

namespace wordmill {

// The base of every exception the library throws: a language file or the
// language folder that cannot be written (EWordmillFileError), a stored
// resource list that cannot be read (EResourcesListError), an import or an
// export that failed (EImportExport). Message is the text for the user, in
// the library's own language where one applies; what() is the same in
// UTF-8.
//
// The rule: a failure is thrown without being logged; the place that
// finally handles it logs it once (or shows it) with what it knows.
class EWordmillError : public std::runtime_error
{
public:
    explicit EWordmillError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message)
    {
    }
    QString Message;
};

// Raised when a language file or the language folder cannot be written.
class EWordmillFileError : public EWordmillError
{
public:
    using EWordmillError::EWordmillError;
};

} // namespace wordmill
