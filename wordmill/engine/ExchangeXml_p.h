#pragma once

#include <QString>

class QXmlStreamReader;

namespace wordmill {

// Reading the XML exchange files (.ts, XLIFF), which come from anywhere:
// entities expand within a bound and external ones are never fetched, and
// an element's text is read to a bounded depth.

// Sets the bounds on a reader before its first read.
void BoundExchangeXml(QXmlStreamReader &Xml);

// The text of the current element up to its end, the text of inner
// elements included; the first non-empty variant of a .ts length variant
// stands for the whole. Deeper than the bound, the reader fails.
QString ExchangeElementText(QXmlStreamReader &Xml);

} // namespace wordmill
