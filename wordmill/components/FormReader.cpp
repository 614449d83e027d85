/*
 * Reads a JSON form definition into a live form. Read parses the document and opens a FormLoading
 * phase. It applies the form's own name, events and properties, then creates each listed component
 * through the class registry, makes the form its owner and sets its properties and events. A
 * property that points to a QObject is only queued in fReferences, and is written once every
 * component exists, found by name through FindComponent. Any failure returns false with a message,
 * so the phase ends without Loaded or OnCreate; success calls FinishDefinition and then Finish.
 * Class factories and value converters sit in static registries that every reader shares.
 */
#include "FormReader.h"

#include <wordmill/components/Form.h>
#include <wordmill/components/StoredLists.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QRect>

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// A function-local static, so the registry exists on first use, even when registration happens
// during static initialisation.
QHash<QString, TFormReader::Factory> &classRegistry()
{
    static QHash<QString, TFormReader::Factory> registry;
    return registry;
}

// Keyed by meta type id. A converter found here is used before any built-in conversion in
// toPropertyValue.
QHash<int, TFormReader::ValueConverter> &converterRegistry()
{
    static QHash<int, TFormReader::ValueConverter> registry;
    return registry;
}

// Callers pass their optional error argument straight through, so a nullptr here just drops the
// message.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Tries a registered converter first, then enums and flags, then string lists and rects, and
// finally a plain QVariant conversion. An empty result means the value does not fit, and
// WriteProperty reports that as false.
std::optional<QVariant> toPropertyValue(const QMetaProperty &property, const QJsonValue &value)
{
    const QMetaType type = property.metaType();
    if (auto it = converterRegistry().constFind(type.id()); it != converterRegistry().constEnd())
        return (*it)(value);
    // A number is taken as the raw enum value. A string is looked up as a key; for flag types
    // keysToValue also accepts several keys joined by '|'.
    if (property.isEnumType()) {
        if (value.isDouble())
            return QVariant(value.toInt());
        bool ok = false;
        const QByteArray key = value.toString().toUtf8();
        const int v = property.isFlagType() ? property.enumerator().keysToValue(key, &ok)
                                            : property.enumerator().keyToValue(key, &ok);
        return ok ? std::optional<QVariant>(QVariant(v)) : std::nullopt;
    }
    switch (type.id()) {
    // Each entry goes through toString, so an entry that is not a string becomes an empty line.
    case QMetaType::QStringList: {
        if (!value.isArray())
            return std::nullopt;
        QStringList lines;
        for (const QJsonValue &line : value.toArray())
            lines.append(line.toString());
        return QVariant(lines);
    }
    // Stored as [x, y, width, height]: [8, 16, 100, 20] gives a 100 x 20 rectangle at (8, 16). A
    // value that is not a four-element array fails.
    case QMetaType::QRect: {
        const QJsonArray a = value.toArray();
        if (a.size() != 4)
            return std::nullopt;
        return QVariant(QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()));
    }
    default:
        break;
    }
    // For example, the JSON number 3 becomes an int property value of 3; a value with no
    // conversion to the property's type fails.
    QVariant v = value.toVariant();
    if (!v.convert(type))
        return std::nullopt;
    return v;
}

} // namespace

TFormReader::TFormReader(QObject *form) : fForm(form) {}

TFormReader::~TFormReader() = default;

void TFormReader::RegisterClass(const QString &className, const Factory &factory)
{
    classRegistry().insert(className, factory);
}

bool TFormReader::IsClassRegistered(const QString &className)
{
    return classRegistry().contains(className);
}

void TFormReader::RegisterValueConverter(QMetaType type, const ValueConverter &converter)
{
    converterRegistry().insert(type.id(), converter);
}

// The form's own name is checked first, so it wins over a component of the same name. Only
// components of the current Read are found; an unknown name gives nullptr.
QObject *TFormReader::FindComponent(const QString &name) const
{
    if (fForm && fForm->objectName() == name)
        return fForm;
    return fByName.value(name);
}

// The factory receives the form as owner and the visual parent. An unregistered class gives
// nullptr, which Read reports as an unknown class.
QObject *TFormReader::CreateComponent(const QString &className, QObject *parent)
{
    const auto it = classRegistry().constFind(className);
    if (it == classRegistry().constEnd())
        return nullptr;
    return (*it)(fForm, parent);
}

// A property of QObject-pointer type is only recorded here and returns true at once. Read writes
// it after all components exist, so a reference may name a component listed later in the
// definition.
bool TFormReader::WriteProperty(QObject *component, const QString &name, const QJsonValue &value)
{
    const QMetaObject *meta = component->metaObject();
    const int index = meta->indexOfProperty(name.toUtf8().constData());
    if (index < 0)
        return false;
    const QMetaProperty property = meta->property(index);
    if (property.metaType().flags() & QMetaType::PointerToQObject) {
        fReferences.append({component, name, value.toString()});
        return true;
    }
    const std::optional<QVariant> v = toPropertyValue(property, value);
    return v && property.write(component, *v);
}

// The component's own event table is tried first; OnCreate then falls back to FormHooks, so forms
// accept it without handling it themselves.
bool TFormReader::BindEvent(QObject *component, const QString &event, const TNotifyEvent &handler)
{
    if (auto *hooks = dynamic_cast<ComponentHooks *>(component);
        hooks && hooks->SetEventHandler(event, handler))
        return true;
    if (event == u"OnCreate"_s) {
        if (FormHooks *form = AsForm(component)) {
            form->SetOnCreate(handler);
            return true;
        }
    }
    return false;
}

// The handler must be a method of the form taking exactly one QObject*, matched by the signature
// "Name(QObject*)". The closure keeps only a QPointer, so an event fired after the form is gone
// does nothing.
TNotifyEvent TFormReader::ResolveHandler(const QString &handler) const
{
    const QByteArray signature = handler.toUtf8() + "(QObject*)";
    if (fForm->metaObject()->indexOfMethod(signature.constData()) < 0)
        return {};
    QPointer<QObject> form = fForm;
    const QByteArray name = handler.toUtf8();
    return [form, name](QObject *sender) {
        if (form)
            QMetaObject::invokeMethod(form, name.constData(), Qt::DirectConnection,
                                      Q_ARG(QObject *, sender));
    };
}

bool TFormReader::ReadProperties(QObject *component, const QJsonObject &properties, QString *error)
{
    // Properties are written in the order the class declares them, whatever
    // order the definition lists them in: setters may rely on earlier ones.
    // Settings that are no Qt property come last.
    QStringList keys = properties.keys();
    const QMetaObject *meta = component->metaObject();
    // A key that is no Qt property ranks INT_MAX and sorts after every property. The stable sort
    // keeps such keys in the order keys() returned them. Inherited properties have lower indexes
    // than the class's own, so they are written first.
    const auto rank = [meta](const QString &key) {
        const int index = meta->indexOfProperty(key.toUtf8().constData());
        return index < 0 ? INT_MAX : index;
    };
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const QString &a, const QString &b) { return rank(a) < rank(b); });
    // List names are checked before properties, so a list whose name is also a Qt property is read
    // as a list.
    auto *stored = dynamic_cast<TStoredLists *>(component);
    const QStringList storedNames = stored ? stored->StoredListNames() : QStringList();
    for (const QString &key : std::as_const(keys)) {
        if (storedNames.contains(key)) {
            // A list the component reads itself; its own message tells why
            // it cannot.
            QString message;
            if (!stored->ReadStoredList(key, StoredListFromJson(properties.value(key)), message)) {
                setError(error, message);
                return false;
            }
            continue;
        }
        if (!WriteProperty(component, key, properties.value(key))) {
            // Reading stops at the first failing key; the properties written before it keep their
            // values.
            setError(error, u"%1: cannot set property %2"_s.arg(component->objectName(), key));
            return false;
        }
    }
    return true;
}

bool TFormReader::ReadEvents(QObject *component, const QJsonObject &events, QString *error)
{
    for (auto it = events.begin(); it != events.end(); ++it) {
        const TNotifyEvent handler = ResolveHandler(it.value().toString());
        // An unknown handler and an event the component does not have give the same message.
        if (!handler || !BindEvent(component, it.key(), handler)) {
            setError(error, u"%1: cannot bind %2 to %3"_s.arg(component->objectName(), it.key(),
                                                              it.value().toString()));
            return false;
        }
    }
    return true;
}

bool TFormReader::Read(const QByteArray &definition, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(definition, &parseError);
    if (!document.isObject()) {
        setError(error, u"form definition: "_s + parseError.errorString());
        return false;
    }
    const QJsonObject root = document.object();
    // Cleared on every read, so a reused reader never resolves names or references left over from
    // an earlier definition.
    fByName.clear();
    fReferences.clear();

    // The phase starts before any value is set, so setters see IsLoading. Every early return below
    // destroys it, which clears the loading state without running Loaded or OnCreate.
    FormLoading loading(fForm);
    // The name is set before any component is read, so "parent" entries and references can name
    // the form.
    if (root.contains(u"name"_s))
        fForm->setObjectName(root.value(u"name"_s).toString());
    if (!ReadEvents(fForm, root.value(u"events"_s).toObject(), error) ||
        !ReadProperties(fForm, root.value(u"properties"_s).toObject(), error))
        return false;

    for (const QJsonValue &entry : root.value(u"components"_s).toArray()) {
        const QJsonObject item = entry.toObject();
        const QString className = item.value(u"class"_s).toString();
        const QString name = item.value(u"name"_s).toString();
        // Without "parent" the form is the visual parent. A named parent must be the form or a
        // component listed earlier, because FindComponent only knows what has been read so far.
        QObject *parent = fForm;
        if (item.contains(u"parent"_s)) {
            parent = FindComponent(item.value(u"parent"_s).toString());
            if (!parent) {
                setError(error, name + u": unknown parent"_s);
                return false;
            }
        }
        QObject *component = CreateComponent(className, parent);
        if (!component) {
            setError(error, name + u": unknown class "_s + className);
            return false;
        }
        component->setObjectName(name);
        // The owner is reassigned only when the factory did not already make the form the owner.
        if (ComponentOwner(component) != fForm)
            SetComponentOwner(component, fForm);
        // A repeated name replaces the earlier entry, so later lookups find the last component
        // with that name.
        fByName.insert(name, component);
        if (!ReadProperties(component, item.value(u"properties"_s).toObject(), error) ||
            !ReadEvents(component, item.value(u"events"_s).toObject(), error))
            return false;
    }

    for (const PendingReference &ref : std::as_const(fReferences)) {
        // An empty target clears the property. A non-empty one must name the form or a component
        // of this definition.
        QObject *target = ref.target.isEmpty() ? nullptr : FindComponent(ref.target);
        if (!ref.target.isEmpty() && !target) {
            setError(error, ref.component->objectName() + u": unknown component "_s + ref.target);
            return false;
        }
        const QMetaObject *meta = ref.component->metaObject();
        // The index cannot be negative here, because WriteProperty only queues names it found on
        // the same meta-object.
        const QMetaProperty property =
            meta->property(meta->indexOfProperty(ref.property.toUtf8().constData()));
        // The conversion to the property's pointer type fails when the target is not of that
        // class, for example a QLabel named for a QPushButton* property.
        QVariant value = target ? QVariant::fromValue(target) : QVariant(property.metaType());
        if ((target && !value.convert(property.metaType())) ||
            !property.write(ref.component, value)) {
            setError(error, ref.component->objectName() + u": cannot refer to "_s + ref.target);
            return false;
        }
    }
    // FinishDefinition runs before Finish, so overrides still see every component loading.
    FinishDefinition(root);
    loading.Finish();
    return true;
}

bool TFormReader::ReadResource(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The message joins the path and the file's error text; nothing is parsed when the file
        // cannot be opened.
        setError(error, path + u": "_s + file.errorString());
        return false;
    }
    return Read(file.readAll(), error);
}

} // namespace wordmill
