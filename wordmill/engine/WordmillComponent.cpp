/*
 * Links a client component to one engine. SetWordmillEngine is the only path that changes the
 * engine reference, and it keeps three things in step with it: the engine's client registry, a
 * watch on the engine's destroyed signal, and the language the component last saw. LanguageChanged
 * records the engine's current language and then fires the OnChangeLanguage handler.
 */
#include "WordmillComponent.h"

#include <wordmill/engine/Spans.h>
#include <wordmill/engine/WordmillEngineCore.h>

using namespace Qt::StringLiterals;

namespace wordmill {

TWordmillComponent::TWordmillComponent(QObject *owner) : TComponent(owner) {}

TWordmillComponent::~TWordmillComponent()
{
    // The QPointer is already null once the engine has been destroyed, so an engine that is gone
    // is never asked to unregister this component.
    if (fWordmillEngine)
        if (TSpans *clients = fWordmillEngine->SpanClients())
            clients->UnregisterClient(this);
}

void TWordmillComponent::SetWordmillEngine(TWordmillCore *Value)
{
    if (Value == fWordmillEngine)
        return;
    // The recorded language and the destroyed watch belong to the previous engine, so both are
    // dropped before the switch in either direction.
    WordmillComponentLanguage.clear();
    QObject::disconnect(fEngineWatch);

    if (fWordmillEngine) {
        if (TSpans *clients = fWordmillEngine->SpanClients())
            clients->UnregisterClient(this);
        fWordmillEngine = Value;
    } else {
        fWordmillEngine = Value;
        if (!IsLoading())
            InitClient();
    }

    if (fWordmillEngine) {
        // Free notification: the reference empties itself when the engine goes.
        fEngineWatch = connect(fWordmillEngine, &QObject::destroyed, this,
                                &TWordmillComponent::EngineDestroyed);
        if (TSpans *clients = fWordmillEngine->SpanClients())
            clients->RegisterClient(this);
        if (!fWordmillEngine->IsLoading() && !IsLoading())
            LanguageChanged(this);
    } else if (!IsLoading()) {
        // With no engine, LanguageChanged sets WordmillComponentLanguage to empty, and the handler
        // still fires.
        LanguageChanged(this);
    }
}

void TWordmillComponent::SetGlobalLexicon(bool Value)
{
    if (Value == fConnectedGlobal)
        return;
    fConnectedGlobal = Value;
    // A change before the engine is initialized is only stored; it takes effect at the next
    // language notification.
    if (!IsLoading() && fWordmillEngine && fWordmillEngine->IsInitialized())
        LanguageChanged(this);
}

void TWordmillComponent::LanguageChanged(QObject *Sender)
{
    WordmillComponentLanguage = fWordmillEngine ? fWordmillEngine->CurrentLanguage() : QString();
    if (fOnChangeLanguage)
        fOnChangeLanguage(this);
}

bool TWordmillComponent::SetEventHandler(const QString &event, const TNotifyEvent &handler)
{
    if (event == u"OnChangeLanguage"_s) {
        fOnChangeLanguage = handler;
        return true;
    }
    return false;
}

void TWordmillComponent::EngineDestroyed()
{
    // Reached only through the fEngineWatch connection, so the reference and language are cleared
    // without touching the dying engine's registry.
    fWordmillEngine = nullptr;
    WordmillComponentLanguage.clear();
}

} // namespace wordmill
