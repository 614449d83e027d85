/*
 * Holds guarded pointers to the components bound to an engine, in registration order, and runs
 * engine-wide steps over those that are engine clients. Destroyed entries are skipped on every
 * read and pruned on each register and unregister. Count and Client count only live entries, so an
 * index refers to the live list at the moment of the call. Loops over clients work on a copy of
 * the list, so a callback that registers or unregisters components cannot disturb the loop.
 */
#include "Spans.h"

#include <wordmill/engine/EngineClient.h>
#include <wordmill/stores/ComponentStructure.h>

namespace wordmill {

namespace {

// Loops take the entries present when they start; an entry destroyed during
// the loop is skipped.
template <typename F> void forEachComponent(const QList<QPointer<QObject>> &entries, F f)
{
    // The copy keeps QPointers, which still turn null when their object is destroyed mid-loop;
    // data() then gives nullptr, the dynamic_cast fails, and the entry is skipped.
    const QList<QPointer<QObject>> snapshot = entries;
    for (const QPointer<QObject> &entry : snapshot)
        if (auto *client = dynamic_cast<TEngineClient *>(entry.data()))
            f(client);
}

} // namespace

TSpans::TSpans() = default;
TSpans::~TSpans() = default;

qsizetype TSpans::Count() const
{
    return Components().size();
}

QObject *TSpans::Client(qsizetype Index) const
{
    const QList<QObject *> live = Components();
    // An index outside the live entries gives nullptr rather than failing.
    return Index >= 0 && Index < live.size() ? live.at(Index) : nullptr;
}

QList<QObject *> TSpans::Components() const
{
    QList<QObject *> live;
    live.reserve(fComponents.size());
    for (const QPointer<QObject> &entry : fComponents)
        if (entry)
            live.append(entry.data());
    return live;
}

void TSpans::RegisterClient(QObject *Client)
{
    if (!Client)
        return;
    // Dead entries are pruned before appending. Duplicates are not checked, so a client registered
    // twice appears twice and needs two unregister calls.
    fComponents.removeIf([](const QPointer<QObject> &p) { return p.isNull(); });
    fComponents.append(Client);
}

void TSpans::UnregisterClient(QObject *Client)
{
    // Pruning first means the search below sees only live entries.
    fComponents.removeIf([](const QPointer<QObject> &p) { return p.isNull(); });
    for (qsizetype i = 0; i < fComponents.size(); ++i) {
        if (fComponents.at(i).data() == Client) {
            fComponents.removeAt(i);
            return;
        }
    }
}

void TSpans::InitClients()
{
    forEachComponent(fComponents, [](TEngineClient *c) { c->InitClient(); });
}

void TSpans::CallClientProcs()
{
    forEachComponent(fComponents, [](TEngineClient *c) { c->LanguageChanged(nullptr); });
}

void TSpans::InitToLanguage(const QString &InitLanguage, bool IsDesignLang)
{
    forEachComponent(fComponents, [&](TEngineClient *c) {
        if (c->WordmillComponentLanguage == InitLanguage)
            return; // already shows that language
        if (IsDesignLang && c->WordmillComponentLanguage.isEmpty()) {
            // never translated: it shows its design texts already
            c->WordmillComponentLanguage = InitLanguage;
            return;
        }
        // Any other client gets the full language change, the same call CallClientProcs makes for
        // every client.
        c->LanguageChanged(nullptr);
    });
}

void TSpans::PrepareForDesignTimeEdit()
{
    forEachComponent(fComponents, [](TEngineClient *c) { c->PrepareForEdit(); });
}

TWordmillComponent *TSpans::GetClientByStructLine(const TFullStructLine &StructItem) const
{
    // Components that are not engine clients, or have no design structure, are skipped; the first
    // match in registration order wins.
    for (QObject *entry : Components()) {
        auto *client = dynamic_cast<TEngineClient *>(entry);
        TComponentStructure *design = client ? client->DesignStructure() : nullptr;
        if (design && design->Find(StructItem) >= 0)
            return client->ClientComponent();
    }
    return nullptr;
}

bool TSpans::IsRegistered(const TFullStructLine &StructItem) const
{
    return GetClientByStructLine(StructItem) != nullptr;
}

TWordmillList *TSpans::GetListByName(const QString &ListName) const
{
    for (QObject *component : Components())
        if (auto *client = dynamic_cast<TEngineClient *>(component))
            if (TWordmillList *list = client->ClientList(); list && client->SpanName() == ListName)
                return list;
    return nullptr;
}

QString TSpans::SpanName(qsizetype Index) const
{
    // An out-of-range index gives a null component and so an empty name.
    return SpanNameOf(Client(Index));
}

bool TSpans::IsRegistered(const QString &ByName) const
{
    for (QObject *component : Components())
        if (SpanNameOf(component) == ByName)
            return true;
    return false;
}

QString TSpans::SpanNameOf(const QObject *Component)
{
    if (!Component)
        return QString();
    if (const auto *client = dynamic_cast<const TEngineClient *>(Component))
        return client->SpanName();
    // Components that are not engine clients answer with their plain object name.
    return Component->objectName();
}

} // namespace wordmill
