// Uses the engine without any widget: a lexicon whose items come from
// code, fetched through an engine that knows only its design language.
#include <wordmill/WordmillCore.h>

#include <QCoreApplication>

#include <cstdio>

namespace {

class Engine : public wordmill::TWordmillCore
{
public:
    using TWordmillCore::TWordmillCore;
    void RefreshControl(QObject *, int) override {}
    QString GetLangsDir() const override { return QString(); }
    void FillSpecialFlag(QIODevice &, int) override {}
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Engine engine;
    engine.SetDesignLanguageName(QStringLiteral("English"));
    wordmill::TCustomProgrammableLexicon lexicon;
    lexicon.DefineItem(0, QStringLiteral("Hello from the core"));
    lexicon.SetWordmillEngine(&engine);
    std::printf("%s | languages: %lld\n", qPrintable(lexicon.Item(0)),
                static_cast<long long>(engine.LData()->Languages().size()));
    return 0;
}
