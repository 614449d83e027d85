#pragma once

#include <wordmill/components/Component.h>
#include <wordmill/engine/EngineClient.h>
#include <wordmill/engine/WordmillEngineCore.h>

#include <QPointer>

namespace wordmill {

class TComponentStructure;

// Base of every component that works for an engine: lexicons, resource
// translators and the per-form clients. It keeps the engine reference,
// enters itself into the engine's client registry and receives the engine's
// notifications.
class TWordmillComponent : public TComponent, public TEngineClient
{
    Q_OBJECT
    Q_PROPERTY(wordmill::TWordmillCore *WordmillEngine READ WordmillEngine WRITE SetWordmillEngine)

public:
    explicit TWordmillComponent(QObject *owner = nullptr);
    ~TWordmillComponent() override;

    TWordmillCore *WordmillEngine() const { return fWordmillEngine; }
    void SetWordmillEngine(TWordmillCore *Value);

    bool GlobalLexicon() const { return fConnectedGlobal; }
    void SetGlobalLexicon(bool Value);

    const TNotifyEvent &OnChangeLanguage() const { return fOnChangeLanguage; }
    void SetOnChangeLanguage(const TNotifyEvent &handler) { fOnChangeLanguage = handler; }

    // After every language switch: notes the language and fires
    // OnChangeLanguage.
    void LanguageChanged(QObject *Sender) override;
    QString SpanName() const override { return objectName(); }
    TWordmillComponent *ClientComponent() override { return this; }

    bool SetEventHandler(const QString &event, const TNotifyEvent &handler) override;

protected:
    QPointer<TWordmillCore> fWordmillEngine;
    bool fConnectedGlobal = false;
    TNotifyEvent fOnChangeLanguage;

private:
    void EngineDestroyed();

    QMetaObject::Connection fEngineWatch;
};

} // namespace wordmill
