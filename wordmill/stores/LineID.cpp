/*
 * Builds and takes apart structure line keys of the form component@owner#number[address.
 * ComposeLineID measures the four parts with lineIDSize, then writeLineID copies them with the
 * three separators into storage of exactly that size: either a new QString or a caller's reusable
 * buffer. SplitLineID and ReplaceLineIDOwner both locate the owner through FindOwner, and
 * ReadPropertyID turns the number part back into an int.
 */
#include "LineID.h"

#include <algorithm>
#include <iterator>

namespace wordmill {

namespace {

constexpr QChar OwnerSeparator = u'@';
constexpr QChar PropertySeparator = u'#';
constexpr QChar AddressSeparator = u'[';

// Span [begin, end) of the owner part, or begin -1 when the key has no "@".
struct OwnerSpan
{
    qsizetype begin = -1;
    qsizetype end = -1;
};

OwnerSpan FindOwner(QStringView lineID)
{
    const qsizetype at = lineID.indexOf(OwnerSeparator);
    if (at < 0)
        return {};
    // The "#" is searched only after the "@", so a "#" inside the component name does not end the
    // owner. Without a "#", the owner runs to the end of the key.
    const qsizetype hash = lineID.indexOf(PropertySeparator, at + 1);
    return {at + 1, hash < 0 ? lineID.size() : hash};
}

} // namespace

namespace {

// The decimal digits of a property-type number, written at the end of a
// small buffer.
class PropertyNumber
{
public:
    explicit PropertyNumber(int propertyType)
    {
        // Negating in unsigned arithmetic keeps the magnitude of INT_MIN representable; twelve
        // slots hold its ten digits and the sign. Example: -42 writes "2", "4", then "-", giving
        // "-42".
        unsigned value = propertyType < 0 ? 0u - unsigned(propertyType) : unsigned(propertyType);
        do {
            *--fDigits = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value);
        if (propertyType < 0)
            *--fDigits = u'-';
    }
    QStringView Text() const { return QStringView(fDigits, std::end(fNumber) - fDigits); }

private:
    char16_t fNumber[12];
    char16_t *fDigits = std::end(fNumber);
};

qsizetype lineIDSize(QStringView compName, QStringView ownerName, QStringView number,
                     QStringView itemAddr)
{
    // The 3 counts the "@", "#" and "[" separators. For example, "konecb", "Form1", "0" and ""
    // give a size of 15.
    return compName.size() + ownerName.size() + number.size() + itemAddr.size() + 3;
}

void writeLineID(char16_t *out, QStringView compName, QStringView ownerName, QStringView number,
                 QStringView itemAddr)
{
    const auto put = [&out](QStringView part) {
        out = std::copy(part.utf16(), part.utf16() + part.size(), out);
    };
    put(compName);
    *out++ = OwnerSeparator.unicode();
    put(ownerName);
    *out++ = PropertySeparator.unicode();
    put(number);
    *out++ = AddressSeparator.unicode();
    put(itemAddr);
}

} // namespace

QString ComposeLineID(QStringView compName, QStringView ownerName, int propertyType,
                      QStringView itemAddr)
{
    // One allocation: the number is written into a small buffer first.
    const PropertyNumber number(propertyType);
    // Qt::Uninitialized skips filling the string, because writeLineID overwrites every character
    // of this exact size.
    QString key(lineIDSize(compName, ownerName, number.Text(), itemAddr), Qt::Uninitialized);
    writeLineID(reinterpret_cast<char16_t *>(key.data()), compName, ownerName, number.Text(),
                itemAddr);
    return key;
}

QStringView ComposeLineID(QStringView compName, QStringView ownerName, int propertyType,
                          QStringView itemAddr, TLineIDBuffer &buffer)
{
    const PropertyNumber number(propertyType);
    buffer.resize(lineIDSize(compName, ownerName, number.Text(), itemAddr));
    writeLineID(buffer.data(), compName, ownerName, number.Text(), itemAddr);
    return QStringView(buffer.constData(), buffer.size());
}

TLineIDParts SplitLineID(QStringView lineID)
{
    TLineIDParts parts;
    const OwnerSpan owner = FindOwner(lineID);
    if (owner.begin < 0) {
        parts.CompName = lineID.toString();
        return parts;
    }
    parts.CompName = lineID.left(owner.begin - 1).toString();
    parts.OwnerName = lineID.mid(owner.begin, owner.end - owner.begin).toString();
    // There is no "#" after the owner, so the number and address stay empty.
    if (owner.end >= lineID.size())
        return parts;
    const qsizetype numberBegin = owner.end + 1;
    const qsizetype bracket = lineID.indexOf(AddressSeparator, numberBegin);
    if (bracket < 0) {
        parts.PropertyText = lineID.mid(numberBegin).toString();
        return parts;
    }
    parts.PropertyText = lineID.mid(numberBegin, bracket - numberBegin).toString();
    parts.ItemAddr = lineID.mid(bracket + 1).toString();
    // HasItemAddr tells "x@F#0[", which has an empty address, apart from "x@F#0".
    parts.HasItemAddr = true;
    return parts;
}

int ReadPropertyID(QStringView propertyText)
{
    // Strictly decimal digits: no sign, no spaces, at most 16 bits.
    if (propertyText.isEmpty() || propertyText.size() > 5)
        return UnreadablePropertyID;
    int value = 0;
    for (const QChar ch : propertyText) {
        if (ch < u'0' || ch > u'9')
            return UnreadablePropertyID;
        value = value * 10 + (ch.unicode() - u'0');
    }
    return value <= 0xFFFF ? value : UnreadablePropertyID;
}

bool ReplaceLineIDOwner(QString &lineID, QStringView currentOwner, QStringView newOwner)
{
    const OwnerSpan owner = FindOwner(lineID);
    if (owner.begin < 0)
        return false;
    const QStringView present = QStringView(lineID).mid(owner.begin, owner.end - owner.begin);
    // The comparison is case-sensitive. An equal new owner reports false, because the key would
    // not change.
    if (present != currentOwner || present == newOwner)
        return false;
    lineID.replace(owner.begin, owner.end - owner.begin, newOwner.data(), newOwner.size());
    return true;
}

} // namespace wordmill
