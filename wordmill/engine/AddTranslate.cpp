// One design text and its translation applied to everything bound to an
// engine: the import of single pairs.

#include <wordmill/engine/LangCoreData.h>

#include <wordmill/components/ComponentNames.h>
#include <wordmill/engine/Lexicon.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/TranslatorRegistry.h>
#include <wordmill/engine/WordmillComponent.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/text/OneLineForm.h>

namespace wordmill {

namespace {

// A translation taken over: translatable and marked as the language's own.
constexpr quint16 TakenOver = ChangeableTranslatable | ChangeableOwnTranslation;

bool isOwn(quint16 descent)
{
    return descent == DescentOwn;
}

} // namespace

// Returns how many structure lines, lexicon items and global strings were written for the pair, or
// 0 when either text is empty or no engine is set. Each bound component is tried as a component
// with a design structure, then as a resources translator, then as a lexicon. Without
// OverwritingAllowed only missing or inherited translations are filled. With Old the flags gain
// ChangeableOld, and translators, lexicons and global components are skipped.
int TLangCoreData::AddTranslate(const QString &Designed, const QString &Translated,
                                bool OverwritingAllowed, bool Old)
{
    if (Designed.isEmpty() || Translated.isEmpty() || !Engine)
        return 0;
    // The batch object lives until the function returns, so it spans every write of the loop.
    TTranslatorRegistry::TBatch batch;
    QString designed = Designed;
    // Decoding and then encoding again gives the design text one escaped form whether it came
    // escaped or raw, so it compares equal with the escaped texts that structures and lexicons
    // hold; the translation is only encoded.
    DecodeControlChars(designed);
    EncodeControlChars(designed);
    QString translated = Translated;
    EncodeControlChars(translated);

    // An own global string of the design text (level 0).
    const auto ownGlobal = [&] {
        quint16 descent = DescentNone;
        SmartLexicon.ReadItem(designed, descent);
        // Only the level part of the descent is compared here, after the read has filled it.
        return SmartLexicon.IsIncluded(designed) && DescentLevel(descent) == DescentOwn;
    };
    const auto writeGlobal = [&] { SmartLexicon.WriteItem(designed, translated, DescentOwn); };

    // Every structure line set or added gets these flags; for example, Old gives TakenOver plus
    // ChangeableOld.
    const quint16 taken = Old ? quint16(TakenOver | ChangeableOld) : TakenOver;
    int count = 0;
    for (QObject *component : SpanClients.Components()) {
        auto *bound = qobject_cast<TWordmillComponent *>(component);
        if (!bound)
            continue;

        // A component that has a design structure is handled only by this branch and never by the
        // translator or lexicon branches below.
        if (TComponentStructure *design = bound->DesignStructure()) {
            const bool global = bound->GlobalLexicon();
            if (Old && global)
                continue; // a global string has no status
            for (int i = 0; i < design->Count(); ++i) {
                if (design->Translation(i) != designed)
                    continue;
                const QString key = design->LineID(i);
                const int found = DataStruct.Find(key);
                if (found >= 0) {
                    if (!(DataStruct.Changeable(found) & ChangeableTranslatable))
                        continue; // "%NOTRANS": the superior's text stays
                    // With overwriting, a translatable line is replaced whatever its descent, own
                    // or inherited.
                    if (OverwritingAllowed) {
                        DataStruct.SetupLine(found, translated, DescentOwn, taken);
                        ++count;
                        continue;
                    }
                    // Without overwriting, an own line is kept.
                    if (isOwn(DataStruct.Descent(found)))
                        continue;
                    // an inherited line counts as missing
                }
                // A component using the global lexicon gets a global string keyed by the design
                // text instead of a structure line; each matching line writes it again and adds
                // one to the count.
                if (global) {
                    if (!OverwritingAllowed && ownGlobal())
                        continue;
                    writeGlobal();
                } else {
                    DataStruct.AddLine(TSimpleStructLine{key, translated, DescentOwn, taken});
                }
                ++count;
            }
            continue;
        }

        if (auto *translator = qobject_cast<TCustomResourcesTranslator *>(component)) {
            if (Old)
                continue;
            // A design text the translator does not know is registered only when it accepts
            // imported texts, and in decoded form; otherwise this translator is skipped.
            if (!translator->IsDefined(designed)) {
                if (!translator->RegisterImportedTexts())
                    continue;
                QString text = designed;
                DecodeControlChars(text);
                translator->RegisterResourceString(text);
            }
            const QString name = QualifiedName(translator);
            SmartLexicon.NewLexicon(name);
            quint16 descent = DescentNone;
            SmartLexicon.ReadItem(name, designed, descent);
            // Precedence: an own item of this translator is only replaced with overwriting;
            // otherwise a global translator gets the global string, and any other translator gets
            // its own item.
            if (SmartLexicon.IsIncluded(name, designed) && isOwn(descent)) {
                if (!OverwritingAllowed)
                    continue;
                SmartLexicon.WriteItem(name, designed, translated, DescentOwn);
                ++count;
            } else if (translator->GlobalLexicon()) {
                if (!OverwritingAllowed && ownGlobal())
                    continue;
                writeGlobal();
                ++count;
            } else {
                SmartLexicon.WriteItem(name, designed, translated, DescentOwn);
                ++count;
            }
            // Reached only after one of the writes above, because every path that writes nothing
            // continues first.
            translator->ListChanged();
            continue;
        }

        auto *lexicon = qobject_cast<TLexicon *>(component);
        if (!lexicon || Old)
            continue;
        // The library's own form lexicon is left alone when the engine does not translate the
        // library, or when InternalLanguages answers true for the current language.
        if (lexicon == LangFormLexicon &&
            (!Engine->TranslateWordmill() ||
             LangFormLexicon->InternalLanguages(Engine->CurrentLanguage(),
                                                Engine->CurrentLanguageISO(), false)))
            continue;
        const QString name = QualifiedName(lexicon);
        DataLexicon.NewLexicon(name);
        // Item numbers run from 0 to MaxIndex inclusive; undefined items are skipped, and the rest
        // are matched by their escaped design text.
        for (int n = 0; n <= lexicon->MaxIndex(); ++n) {
            if (!lexicon->IsDefined(n) || lexicon->GetLocStr(n) != designed)
                continue;
            quint16 descent = DescentNone;
            DataLexicon.ReadItem(name, n, descent);
            const bool own = DataLexicon.IsIncluded(name, n) && isOwn(descent);
            if (own && !OverwritingAllowed)
                continue;
            // An own item is rewritten in its lexicon even when the lexicon is global; only an
            // item that is not own in a global lexicon goes to the global string.
            if (own || !lexicon->GlobalLexicon()) {
                DataLexicon.WriteItem(name, n, translated, DescentOwn);
            } else {
                if (!OverwritingAllowed && ownGlobal())
                    continue;
                writeGlobal();
            }
            ++count;
        }
    }
    return count;
}

// Writes one translation of a resource string, found by its composed key, into every resources
// translator that has the key or can register it, and returns how many translators were written.
// Design, when not empty, becomes the design text of a newly registered string instead of Source.
int TLangCoreData::AddResourceTranslation(const QString &Context, const QString &Disambiguation,
                                          const QString &Source, const QString &Translated,
                                          bool OverwritingAllowed, const QString &Design)
{
    if (Source.isEmpty() || Translated.isEmpty() || !Engine)
        return 0;
    TTranslatorRegistry::TBatch batch;
    const QString key = TResourcesList::ComposeKey(Context, Disambiguation, Source);
    int count = 0;
    for (QObject *component : SpanClients.Components()) {
        auto *translator = qobject_cast<TCustomResourcesTranslator *>(component);
        if (!translator)
            continue;
        int index = translator->List.IndexOf(key);
        // After a registration the key is looked up again; if it is still absent, the translator
        // is skipped.
        if (index < 0 && translator->RegisterImportedTexts()) {
            translator->RegisterResourceString(Context, Disambiguation, Source,
                                               Design.isEmpty() ? Source : Design);
            index = translator->List.IndexOf(key);
        }
        if (index < 0)
            continue;
        const QString name = QualifiedName(translator);
        // The lexicon item is stored under the translator's own key for that index, not under the
        // composed key.
        const QString smartKey = translator->SmartKey(index);
        SmartLexicon.NewLexicon(name);
        quint16 descent = DescentNone;
        SmartLexicon.ReadItem(name, smartKey, descent);
        // Without overwriting, an existing own item is kept and the translator is not counted.
        if (!OverwritingAllowed && SmartLexicon.IsIncluded(name, smartKey) && isOwn(descent))
            continue;
        SmartLexicon.WriteItem(name, smartKey, Translated, DescentOwn);
        translator->ListChanged();
        ++count;
    }
    return count;
}

// Only registers the source text, as its own design text, with translators that accept imported
// texts and lack the key; nothing is translated.
void TLangCoreData::RegisterImportedText(const QString &Context, const QString &Disambiguation,
                                         const QString &Source)
{
    if (Source.isEmpty())
        return;
    TTranslatorRegistry::TBatch batch;
    const QString key = TResourcesList::ComposeKey(Context, Disambiguation, Source);
    for (QObject *component : SpanClients.Components()) {
        auto *translator = qobject_cast<TCustomResourcesTranslator *>(component);
        if (translator && translator->RegisterImportedTexts() && translator->List.IndexOf(key) < 0)
            translator->RegisterResourceString(Context, Disambiguation, Source, Source);
    }
}

} // namespace wordmill
