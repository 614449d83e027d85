/*
 * Reads a Qt translation source file with QXmlStreamReader and feeds every message into a
 * TResourcesList, and every context into a TUnitList. ReadTsFile walks the start elements in
 * document order. A <TS> element has to come first, and each <context>, <name> and <message> then
 * updates the current context, unit and position. The texts of <source> and <comment> are
 * collected by readSourceText, which also turns lupdate's <byte> elements back into characters.
 * The file-name overload opens the file itself, so it can put the file name in front of the device
 * overload's error.
 */
#include "TsReader.h"

#include <wordmill/stores/ResourcesList.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/OneLineForm.h>

#include <QFile>
#include <QScopeGuard>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The text of a <source> element. Characters XML cannot carry are written
// by lupdate as <byte value="x9"/> (hexadecimal after "x", else decimal).
QString readSourceText(QXmlStreamReader &xml)
{
    // Character data and <byte> elements are appended in order until the end tag of the element
    // being read, for example "a", <byte value="x1F"/>, "b" gives three characters. Any other
    // nested element is skipped whole. That way the first end element met is always the caller's
    // own.
    QString text;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == u"byte"_s) {
            const QStringView value = xml.attributes().value(u"value"_s);
            bool ok = false;
            const uint code =
                value.startsWith(u'x') ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok, 10);
            // Code 0 and codes above 0xFFFF are dropped, so a single UTF-16 unit is always
            // appended, never a surrogate pair.
            if (ok && code > 0 && code <= 0xFFFF)
                text += QChar(char16_t(code));
            xml.skipCurrentElement();
        } else if (xml.isStartElement()) {
            xml.skipCurrentElement();
        } else if (xml.isEndElement()) {
            break;
        }
    }
    return text;
}

} // namespace

QString UnsortedUnitName()
{
    return u"Unsorted"_s;
}

bool ReadTsFile(QIODevice &Device, TResourcesList &List, TUnitList &Units, QString *Error)
{
    // A device that is not open yet is opened for this read only.
    const bool opened = !Device.isOpen();
    if (opened && !Device.open(QIODevice::ReadOnly)) {
        if (Error)
            *Error = Device.errorString();
        return false;
    }
    const auto closeAgain = qScopeGuard([&] {
        if (opened)
            Device.close();
    });
    // Unit 0 has to exist before any context is added, so that index 0 always means "Unsorted" and
    // a context's AddUnit index starts after it.
    if (Units.Count() == 0)
        Units.Strings.append(UnsortedUnitName());
    QXmlStreamReader xml(&Device);
    bool sawTs = false;
    QString context;
    quint16 unit = 0;
    int position = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"TS"_s) {
            sawTs = true;
            QString code = xml.attributes().value(u"sourcelanguage"_s).toString();
            if (NormalizeISOCode(code))
                List.LibraryLangCode = code;
        } else if (!sawTs) {
            xml.raiseError(u"not a translation source file"_s);
        } else if (name == u"context"_s) {
            // Each context starts again from unit 0 and position 0 until its <name> is read.
            context.clear();
            unit = 0;
            position = 0;
        } else if (name == u"name"_s) {
            context = xml.readElementText();
            const int index = Units.AddUnit(context);
            // ten bits hold the unit: later contexts stay unsorted
            unit = index <= int(TResourceInfo::UnitMask) ? quint16(index) : 0;
        } else if (name == u"message"_s) {
            QString id = xml.attributes().value(u"id"_s).toString();
            QString source;
            QString disambiguation;
            // readNextStartElement returns false at the end tag of <message>, which ends the scan
            // of its children.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source"_s)
                    source = readSourceText(xml);
                else if (xml.name() == u"comment"_s)
                    disambiguation = readSourceText(xml);
                else
                    xml.skipCurrentElement();
            }
            // Without an id, the third message of context "Main" gets "Main#2".
            if (id.isEmpty())
                id = context + u'#' + QString::number(position);
            // The position counts every message, even one with an empty source, so generated names
            // follow the order in the file.
            ++position;
            QString design = source;
            EncodeControlChars(design);
            // Messages with an empty source get no resource, but they still take up a position.
            if (!source.isEmpty())
                List.RegisterKnown(TResourcesList::ComposeKey(context, disambiguation, source),
                                   design, id, unit);
        }
    }
    if (xml.hasError() || !sawTs) {
        if (Error)
            *Error = u"line %1: %2"_s.arg(xml.lineNumber())
                         .arg(sawTs ? xml.errorString() : u"not a translation source file"_s);
        return false;
    }
    return true;
}

bool ReadTsFile(const QString &FileName, TResourcesList &List, TUnitList &Units, QString *Error)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (Error)
            *Error = FileName + u": "_s + file.errorString();
        return false;
    }
    if (!ReadTsFile(file, List, Units, Error)) {
        if (Error)
            *Error = FileName + u": "_s + *Error;
        return false;
    }
    return true;
}

} // namespace wordmill
