/*
 * Answers the setup's questions about the machine (administrator rights, Windows name, WOW64,
 * internet, registry keys, temp folder, locale) by asking corvane::CurrentPlatform(). Each answer
 * passes through Logged, which writes the probe name, its argument and the answer to the lcSetup
 * log and then returns the answer unchanged. WindowsName turns a version record into a display
 * name, with "?" for anything outside its tables. IsLocalDbInstalled is built on
 * RegistryKeyExists, so its check is logged under that probe.
 */
#include "fce_import_so.h"

#include "platform/Platform.h"
#include "platform/SetupLog.h"

#include <type_traits>

using namespace Qt::StringLiterals;

namespace corvane {

// Example: platformId 2, major 6, minor 1 gives "Windows 7"; major 5, minor 2 matches no inner
// case, breaks out of the switch and ends at the final "?".
QString WindowsName(const WindowsVersion &version)
{
    // Windows 9x family: told apart by the minor version alone.
    if (version.platformId == 1) {
        switch (version.minor) {
        case 0:
            return u"95"_s;
        case 10:
            return u"98"_s;
        default:
            return u"?"_s;
        }
    }
    // Any platform id other than 1 and 2 belongs to neither family and gets "?".
    if (version.platformId != 2)
        return u"?"_s;
    // NT family.
    switch (version.major) {
    case 3:
        return u"NT3"_s;
    case 4:
        return u"NT4"_s;
    case 5:
        switch (version.minor) {
        case 0:
            return u"Windows 2000"_s;
        case 1:
            return u"Windows XP"_s;
        }
        break;
    case 6:
        switch (version.minor) {
        case 0:
            return u"Windows Vista"_s;
        case 1:
            return u"Windows 7"_s;
        case 2:
            return u"Windows 8"_s;
        }
        break;
    }
    return u"?"_s;
}

} // namespace corvane

namespace {

// Every answer goes to the run's log: what the machine said decides which
// steps ran.
template <typename T> T Logged(const char *probe, const QString &argument, T answer)
{
    // if constexpr picks the format by answer type, and only the chosen branch has to compile for
    // T: bool prints as true/false, QByteArray prints as bytes with %s, and anything else is
    // treated as a QString and printed as UTF-16 with %ls.
    if constexpr (std::is_same_v<T, bool>)
        qCInfo(corvane::lcSetup, "%s(%ls): %s", probe, qUtf16Printable(argument),
               answer ? "true" : "false");
    else if constexpr (std::is_same_v<T, QByteArray>)
        qCInfo(corvane::lcSetup, "%s(%ls): \"%s\"", probe, qUtf16Printable(argument),
               answer.constData());
    else
        qCInfo(corvane::lcSetup, "%s(%ls): \"%ls\"", probe, qUtf16Printable(argument),
               qUtf16Printable(answer));
    // The answer comes back untouched, so each probe can wrap its platform call inline.
    return answer;
}

} // namespace

bool IsAdministrator()
{
    return Logged("IsAdministrator", QString(), corvane::CurrentPlatform().IsAdministrator());
}

QString GetWindowsName()
{
    return Logged("GetWindowsName", QString(),
                  corvane::WindowsName(corvane::CurrentPlatform().GetWindowsVersion()));
}

bool IsWow64()
{
    return Logged("IsWow64", QString(), corvane::CurrentPlatform().IsWow64());
}

bool IsInternetConnected()
{
    return Logged("IsInternetConnected", QString(),
                  corvane::CurrentPlatform().IsInternetConnected());
}

bool RegistryKeyExists(const QString &path)
{
    return Logged("RegistryKeyExists", path, corvane::CurrentPlatform().RegistryKeyExists(path));
}

bool IsLocalDbInstalled()
{
    // Going through RegistryKeyExists puts the key path in the log under that probe's name.
    return RegistryKeyExists(corvane::LocalDbKey.toString());
}

QString GetTempFolder()
{
    return Logged("GetTempFolder", QString(), corvane::CurrentPlatform().GetTempFolder());
}

QByteArray GetSystemLocaleInfo(int type)
{
    // The locale type number is logged as the argument, so that separate queries can be told
    // apart.
    return Logged("GetSystemLocaleInfo", QString::number(type),
                  corvane::CurrentPlatform().GetSystemLocaleInfo(type));
}
