/*
 * Normalizes language codes to two-letter ISO form and recognizes names of Czech, Slovak and
 * English by exact spellings or by word stems. Names are lower-cased in ASCII only, which is why
 * IsCzechName and IsEnglishName also list upper-case spellings with non-ASCII letters.
 */
#include "LanguageNames.h"

#include <wordmill/text/TextHelpers.h>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

bool isAsciiLower(QChar C)
{
    return C >= u'a' && C <= u'z';
}

template <size_t N> bool equalsOneOf(const QString &S, const QStringView (&List)[N])
{
    for (QStringView Item : List) {
        if (S == Item)
            return true;
    }
    return false;
}

// Matches a stem anywhere in the name, unlike equalsOneOf, which needs the whole string.
template <size_t N> bool containsOneOf(const QString &S, const QStringView (&List)[N])
{
    for (QStringView Item : List) {
        if (S.contains(Item))
            return true;
    }
    return false;
}

} // namespace

bool NormalizeISOCode(QString &Code)
{
    if (Code.isEmpty())
        return false;
    QString Result = AsciiLowerCase(TrimText(Code));
    // A code of one character after trimming, such as " e ", fails and empties Code.
    if (Result.size() < 2) {
        Code.clear();
        return false;
    }
    Result.truncate(2);
    // Digits, other non-letters or "xx" in the first two places reject the code.
    if (isAsciiLower(Result.at(0)) && isAsciiLower(Result.at(1)) && Result != u"xx"_s) {
        Code = Result;
        return true;
    }
    Code.clear();
    return false;
}

bool IsCzechName(const QString &Name)
{
    // AsciiLowerCase leaves capitals outside ASCII alone, so the upper-case
    // spellings are matched as they are.
    static constexpr QStringView Exact[] = {u"Čeština",     u"ČEŠTINA", u"Česky", u"ČESKY",
                                            u"Český jazyk", u"Czech",   u"CZECH"};
    static constexpr QStringView Lowered[] = {u"čeština", u"česky", u"český jazyk",
                                              u"czech",   u"ceco",  u"checo"};
    if (equalsOneOf(Name, Exact))
        return true;
    const QString L = AsciiLowerCase(Name);
    // The substring test also covers forms such as "Tschechisch", whatever their case.
    return equalsOneOf(L, Lowered) || L.contains(u"schechisch"_s);
}

bool IsSlovakName(const QString &Name)
{
    // Stems leave out the first letter so that "Slovak", "slovenčina" and "Slowakisch" all match.
    static constexpr QStringView Stems[] = {u"loven", u"lovak", u"lowak", u"lovaq", u"lovac"};
    return containsOneOf(AsciiLowerCase(Name), Stems);
}

bool IsEnglishName(const QString &Name)
{
    static constexpr QStringView Stems[] = {u"nglič",  u"nglish", u"nglic", u"nglisch", u"ritisch",
                                            u"nglais", u"britan", u"nglés", u"ngles"};
    static constexpr QStringView UpperStems[] = {u"NGLIČ", u"NGLÉS"};
    // These cover names such as "ANGLIČTINA", whose Č stays upper case after AsciiLowerCase.
    return containsOneOf(AsciiLowerCase(Name), Stems) || containsOneOf(Name, UpperStems);
}

} // namespace wordmill
