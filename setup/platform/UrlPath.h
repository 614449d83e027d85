#pragma once

#include <QStringList>
#include <QUrl>

namespace corvane {

// The address a download really sends: dot segments removed, whether they
// were written plainly or percent-encoded, so that the path the server is
// asked for and the path the pins are looked up by are one and the same.
// An invalid QUrl, with the reason, when the address is not http or https
// with a host, or when its path is ambiguous: a backslash, an encoded
// slash or a control character, which servers read in different ways.
QUrl NormalizedRequestUrl(const QUrl &url, QString *reason = nullptr);

// The names under which a pin file may list the file at this address (or
// bare path): its decoded, normalised path, and the same with repeated
// slashes folded, as many servers read it. Every one of them that the pin
// file names must match.
QStringList PinKeys(const QUrl &url);

} // namespace corvane
