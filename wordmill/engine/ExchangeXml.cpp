/*
 * Reads an XML exchange element's text recursively, joining the character data of nested elements,
 * with a depth limit that turns deep nesting into a reader error.
 */
#include "ExchangeXml_p.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

constexpr int MaxTextDepth = 32;

QString elementText(QXmlStreamReader &xml, int depth)
{
    QString text;
    if (depth > MaxTextDepth) {
        xml.raiseError(u"elements nested too deeply"_s);
        return text;
    }
    while (xml.readNext() != QXmlStreamReader::EndElement && !xml.hasError()) {
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            // The text of a lengthvariant replaces what came before only while that text is blank,
            // so the first non-blank variant wins and later variants are dropped.
            const bool variant = xml.name() == u"lengthvariant"_s;
            const QString inner = elementText(xml, depth + 1);
            if (!variant)
                text += inner;
            else if (text.trimmed().isEmpty())
                text = inner;
        }
    }
    return text;
}

} // namespace

void BoundExchangeXml(QXmlStreamReader &Xml)
{
    Xml.setEntityExpansionLimit(1024);
}

QString ExchangeElementText(QXmlStreamReader &Xml)
{
    return elementText(Xml, 0);
}

} // namespace wordmill
