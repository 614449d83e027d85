#pragma once

// The round trip both catalog parity tests make: a foreign catalog imported
// into a language through a resource-string translator and saved, then a
// fresh engine that knows the catalog's texts as a program registers them.

#include "TestEngine.h"

#include <wordmill/components/Form.h>
#include <wordmill/engine/ResourcesTranslator.h>

#include <QString>

namespace catalog_world {

using namespace Qt::StringLiterals;

// An engine on a form of its own with one resource-string translator.
struct World
{
    World(const QString &langsDir, const QString &translatorName)
    {
        // the same names in both engines: the language names the translator by them
        form.setObjectName(u"Catalogs"_s);
        wordmill::SetComponentLoading(&form, true);
        engine = new TestEngine(&form);
        engine->setObjectName(u"Engine"_s);
        engine->langsDir = langsDir;
        engine->SetDesignLangISOCode(u"en"_s);
        engine->SetDesignLanguageName(u"English"_s);
        engine->SetDefaultLanguage(u"English"_s);
        translator = new wordmill::TCustomResourcesTranslator(&form);
        translator->setObjectName(translatorName);
        translator->SetWordmillEngine(engine);
    }
    void Loaded()
    {
        wordmill::SetComponentLoading(&form, false);
        engine->Loaded();
        translator->Loaded();
    }
    wordmill::TDataModule form;
    TestEngine *engine = nullptr;
    wordmill::TCustomResourcesTranslator *translator = nullptr;
};

// What the import made of the catalog.
struct Imported
{
    QString Code, Name;
    int Count = 0;
};

// Imports `catalog` with a translator that registers the imported texts and
// saves the language as `lngFile`.
inline Imported ImportAndSave(const QString &langsDir, const QString &translatorName,
                              const QString &catalog, const QString &lngFile)
{
    World world(langsDir, translatorName);
    world.translator->SetRegisterImportedTexts(true);
    world.Loaded();
    Imported imported;
    imported.Count = world.engine->ImportFromFile(catalog, false);
    imported.Code = world.engine->CurrentLanguageISO();
    imported.Name = world.engine->CurrentLanguage();
    world.engine->SaveLanguageFile(imported.Name, u"English"_s, imported.Code, lngFile);
    return imported;
}

// Loads the world, lists its languages and switches to `code`; returns the
// name of the language switched to.
inline QString LoadAndSwitch(World &world, const QString &code)
{
    world.Loaded();
    world.engine->RefreshLanguages();
    return world.engine->Translate(code);
}

} // namespace catalog_world
