/*
 * Converts stored-list values between JSON and QVariant. Strings, booleans and numbers keep their
 * kind, and whole numbers become qint64 so they are written back as integers.
 */
#include "StoredLists.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace wordmill {

namespace {

QVariant fromJson(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // The bound keeps d below 2^53, where every double is an exact integer: 3.0 gives 3, while
        // 2.5 and 1e16 stay doubles.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QVariant(qint64(d));
        return QVariant(d);
    }
    if (value.isBool())
        return QVariant(value.toBool());
    // Null, arrays and objects become an invalid QVariant.
    return QVariant();
}

} // namespace

QVariantList StoredListFromJson(const QJsonValue &Value)
{
    QVariantList values;
    // A scalar reads as a one-element list; a missing or null value gives one invalid element.
    if (!Value.isArray()) {
        values.append(fromJson(Value));
        return values;
    }
    const QJsonArray array = Value.toArray();
    values.reserve(array.size());
    for (const QJsonValue &item : array)
        values.append(fromJson(item));
    return values;
}

QJsonArray StoredListToJson(const QVariantList &Values)
{
    QJsonArray array;
    for (const QVariant &value : Values)
        array.append(QJsonValue::fromVariant(value));
    return array;
}

} // namespace wordmill
