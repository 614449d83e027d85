#pragma once

namespace wordmill {

class TWordmillEngine;

// What the engine component asks of a control that shows its language list
// (the language selectors): to show the list after every change of the list
// or the language, and to empty itself when it leaves the engine.
class TLanguageListView
{
public:
    // Shows what Engine lists; Index is the current language's position in
    // its menu list.
    virtual void ShowEngineLanguages(TWordmillEngine &Engine, int Index) = 0;
    // The control left the engine's registry.
    virtual void LeftEngine() = 0;

protected:
    ~TLanguageListView() = default;
};

} // namespace wordmill
