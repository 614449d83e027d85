#pragma once

#include <QString>

namespace wordmill {

// What an engine's data object asks of the engine that owns it: to list the
// languages when a setting changed since the last listing (every read of the
// language list asks first), and where the language folder is.
class TLanguageListHost
{
public:
    virtual void ListLanguagesIfStale() = 0;
    // Full path of the language folder, ending in a separator; empty for none.
    virtual QString GetLangsDir() const = 0;

protected:
    ~TLanguageListHost() = default;
};

} // namespace wordmill
