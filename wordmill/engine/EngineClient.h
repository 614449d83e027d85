#pragma once

#include <QString>

class QObject;

namespace wordmill {

class TComponentStructure;
class TWordmillComponent;
class TWordmillList;

// What an engine's client registry (TSpans) asks of a component bound to the
// engine. Every such component (TWordmillComponent) is one. The registry
// reaches the components only through this interface, so the engine's data
// needs none of the headers of the components that in turn refer to the
// engine.
class TEngineClient
{
public:
    // The language the component was last brought to; empty before the first
    // notification or without engine.
    QString WordmillComponentLanguage;

    // Called when the component is first bound to an engine outside loading.
    virtual void InitClient() {}
    // Called before the engine's translations are edited.
    virtual void PrepareForEdit() {}
    // Called after every language switch.
    virtual void LanguageChanged(QObject *Sender) = 0;
    // The design texts a per-form client collected; nullptr for components
    // that translate no properties.
    virtual TComponentStructure *DesignStructure() { return nullptr; }
    // The name the registry knows the component by: a list's qualified name,
    // a per-form client's language owner, else the component's own name.
    virtual QString SpanName() const = 0;
    // The component itself, and as a list (lexicons and resource
    // translators; nullptr for any other component).
    virtual TWordmillComponent *ClientComponent() = 0;
    virtual TWordmillList *ClientList() { return nullptr; }

protected:
    ~TEngineClient() = default;
};

} // namespace wordmill
