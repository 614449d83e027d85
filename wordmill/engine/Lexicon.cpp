/*
 * Implements the numbered text lists. TWordmillList turns an item into a plain or counted form: it
 * uses the bound engine when there is one and otherwise the design plural rules. TLexicon adds
 * item links of the form «#N;. It also adds expansion of those links and of «"quoted"» strings
 * inside a text, and callbacks that run on a language change before the base handler.
 */
#include "Lexicon.h"

#include <wordmill/WordmillSys.h>
#include <wordmill/components/ComponentNames.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PluralRules.h>

using namespace Qt::StringLiterals;

namespace wordmill {

QString TWordmillList::Item(int Index)
{
    // Takes form 0 of the item text, so an item with plural forms yields its first form.
    return PluralForm(GetItem(Index), 0);
}

QString TWordmillList::ItemN(int Index, int Count)
{
    // The design text is decoded and passed with the translation so the engine can pick Count's
    // form. Without an engine, the design language's rules work from the item text alone.
    QString design = GetLocStr(Index);
    DecodeControlChars(design);
    const QString text = GetItem(Index);
    if (fWordmillEngine)
        return fWordmillEngine->CountedForm(text, design, Count);
    return TWordmillCore::DesignPluralRules(nullptr).CountedForm(text, Count);
}

QString TWordmillList::SpanName() const
{
    return QualifiedName(this);
}

namespace {

constexpr QChar LinkOpen = QChar(0x00AB);  // «
constexpr QChar LinkClose = QChar(0x00BB); // »
constexpr QChar Quote = u'"';

} // namespace

TLexicon::TLexicon(QObject *owner) : TWordmillList(owner)
{
    // This empty callback is harmless: LanguageChanged skips entries that hold no target.
    Slaves.append(TLexiconSlave());
}

QString TLexicon::GetLink(int Index) const
{
    return QString(LinkOpen) + u'#' + QString::number(Index) + u';';
}

QString TLexicon::CompleteString(const QString &Str)
{
    QString result;
    result.reserve(Str.size());
    const qsizetype n = Str.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = Str.at(i);
        // A « is copied as plain text unless at least three characters follow it and the next one
        // is # or a quote. For example, "«#5;" just qualifies.
        if (c != LinkOpen || n - i - 1 < 3 || (Str.at(i + 1) != u'#' && Str.at(i + 1) != Quote)) {
            result.append(c);
            ++i;
            continue;
        }
        if (Str.at(i + 1) == u'#') {
            // «#digits;
            qsizetype j = i + 2;
            qint64 number = 0;
            bool digits = false;
            while (j < n && Str.at(j).isDigit() && Str.at(j).unicode() < 128) {
                // The value is clamped at INT_MAX + 1, so a long digit run cannot overflow and
                // then fails the MaxIndex test. Only ASCII digits extend the run.
                number =
                    qMin<qint64>(number * 10 + (Str.at(j).unicode() - u'0'), qint64(INT_MAX) + 1);
                digits = true;
                ++j;
            }
            // With no digits or no closing ';', only the « is copied and scanning resumes at the
            // next character.
            if (!digits || j >= n || Str.at(j) != u';') {
                result.append(c);
                ++i;
                continue;
            }
            if (number <= MaxIndex() && IsDefined(int(number)))
                result.append(GetItem(int(number)));
            else
                result.append(u"???"_s);
            i = j + 1;
            continue;
        }
        // «"quoted text"»
        const qsizetype start = i + 2;
        qsizetype j = start;
        // Searches for the closing pair of a quote followed by ».
        while (j + 1 < n && !(Str.at(j) == Quote && Str.at(j + 1) == LinkClose))
            ++j;
        if (j + 1 >= n)
            return result; // never closed: the rest is dropped
        QString quoted = Str.mid(start, j - start);
        // An empty «""» adds nothing but is still consumed.
        if (!quoted.isEmpty()) {
            if (fWordmillEngine) {
                result.append(fWordmillEngine->TranslateString(quoted, this, -1));
            } else {
                DecodeControlChars(quoted);
                result.append(quoted);
            }
        }
        // Skips both characters of the closing pair.
        i = j + 2;
    }
    return result;
}

void TLexicon::LanguageChanged(QObject *Sender)
{
    // Callbacks run before the inherited handler, so they see the new language first.
    for (const TLexiconSlave &slave : std::as_const(Slaves))
        if (slave)
            slave();
    TWordmillList::LanguageChanged(Sender);
}

} // namespace wordmill
