/*
 * Completes the engine core with what depends on the running application. A hook on the
 * application's activation starts the engine once, then hands activation back to the handler it
 * displaced. The language menu is kept as checkable, exclusive actions that mirror the core's menu
 * list, with a flag icon per entry built in RebuildLanguageMenu. The design language's flag is
 * normalised on setting, and each language switch may turn the application's layout direction.
 * Language list views registered as clients are refreshed and emptied here.
 */
#include "WordmillEngine.h"

#include <wordmill/WordmillSys.h>
#include <wordmill/controls/ActivationWatcher.h>
#include <wordmill/controls/FlagImage_p.h>
#include <wordmill/controls/MessageBox.h>
#include <wordmill/editor/VCLLangData.h>
#include <wordmill/text/FlagPictures_p.h>
#include <wordmill/widgets/Accelerators_p.h>
#include <wordmill/widgets/LanguageListView.h>

#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The exclusive group that makes the language menu's items radio items.
const QString MenuGroupName = u"WordmillLanguageGroup"_s;

// A FlagImageSize square of transparent pixels, so every menu entry has an icon at its own index
// even without a readable flag.
QIcon BlankFlag()
{
    QImage blank(FlagImageSize, FlagImageSize, QImage::Format_ARGB32);
    blank.fill(QColor(255, 255, 255, 0)); // white, and white is transparent
    return QIcon(QPixmap::fromImage(blank));
}

} // namespace

// The handler in place before this engine is kept; the hook calls this engine only while the
// shared flag is true, otherwise it forwards to that handler.
TWordmillEngine::TWordmillEngine(QObject *owner)
    : TWordmillCore(owner, std::make_unique<TVCLLangData>())
{
    InstallApplicationActivationWatcher();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        fApplicationDirection = QGuiApplication::layoutDirection();
    // The hook outlives the engine when another engine hooked in after it:
    // a hook whose engine is gone only passes the activation on.
    TApplicationEvents &application = TApplicationEvents::Instance();
    ApplicationOnActivate = application.OnActivate();
    const TNotifyEvent previous = ApplicationOnActivate;
    // A copy of the shared flag lets the hook read it safely after the engine is destroyed.
    const std::shared_ptr<bool> alive = fAlive;
    application.SetOnActivate([this, alive, previous](QObject *sender) {
        if (*alive)
            ApplicationActivated(sender);
        else if (previous)
            previous(sender);
    });
}

// The flag is cleared first so the installed hook only forwards from now on. Only items the menu
// parents are deleted; the rest stay with their owners.
TWordmillEngine::~TWordmillEngine()
{
    *fAlive = false;
    if (QMenu *menu = fLanguageMenu) {
        const QList<QAction *> items = menu->actions();
        for (QAction *item : items) {
            menu->removeAction(item);
            if (item->parent() == menu)
                delete item;
        }
        delete menu->findChild<QActionGroup *>(MenuGroupName, Qt::FindDirectChildrenOnly);
    }
}

void TWordmillEngine::ApplicationActivated(QObject *Sender)
{
    // One use only: start the engine, then give the application its own
    // handler back and run it.
    const TNotifyEvent previous = ApplicationOnActivate;
    *fAlive = false;
    // The previous handler is restored before Initialize, so no later activation reaches this
    // engine.
    TApplicationEvents::Instance().SetOnActivate(previous);
    Initialize(true);
    if (previous)
        previous(Sender);
}

// ---- settings

void TWordmillEngine::SetDesignLangFlag(const QByteArray &Picture)
{
    // An empty or unreadable picture leaves the flag empty. A picture of FlagImageSize that is a
    // bitmap ("BM" signature) or loads as an icon is kept byte for byte; any other readable
    // picture, such as a 32 x 32 PNG, is fitted and re-encoded as a bitmap.
    QByteArray bytes;
    if (!Picture.isEmpty()) {
        QImage image;
        const bool bitmap = Picture.startsWith("BM");
        const bool loaded = image.loadFromData(Picture);
        if (loaded && image.size() == QSize(FlagImageSize, FlagImageSize) &&
            (bitmap || QImage().loadFromData(Picture, "ICO")))
            bytes = Picture; // a flag already: kept as it is
        else if (loaded)
            bytes = EncodeFlagBitmap(FitFlagImage(image));
    }
    fDesignLangFlag = bytes;
    RefreshLanguages();
}

void TWordmillEngine::SetLangMenuFlags(bool Value)
{
    // Compared before the core setter, which changes what LangMenuFlags returns.
    const bool changed = Value != LangMenuFlags();
    TWordmillCore::SetLangMenuFlags(Value);
    if (changed && fLanguageMenu)
        FillLanguageMenu(fLanguageMenu);
}

void TWordmillEngine::SetLanguageMenu(QMenu *Value)
{
    if (Value == fLanguageMenu)
        return;
    if (QMenu *old = fLanguageMenu) {
        // Drops the old menu's destroyed handler, which would otherwise clear fLanguageMenu when
        // the old menu is deleted later.
        disconnect(old, nullptr, this, nullptr);
        for (QAction *item : old->actions())
            item->setIcon(QIcon());
    }
    fLanguageMenu = Value;
    if (Value) {
        connect(Value, &QObject::destroyed, this, [this] { fLanguageMenu = nullptr; });
        FillLanguageMenu(Value);
    }
}

bool TWordmillEngine::IsSecondaryEngine() const
{
    return TWordmillCore::IsSecondaryEngine() || ForceSecondary();
}

// ---- language list

int TWordmillEngine::LoadFlagPicture(QPixmap &Picture, int Index)
{
    TFlagsList &flags = LData()->Flags;
    if (!flags.Present(Index))
        return 0;
    // Returns 1 when the stored bytes start with the bitmap signature, 2 for any other decodable
    // picture, and 0 when absent or undecodable.
    const QByteArray bytes = flags.GetFlagStream(Index)->data();
    const QImage image = DecodeFlagImage(bytes);
    if (image.isNull())
        return 0;
    Picture = QPixmap::fromImage(image);
    return bytes.startsWith("BM") ? 1 : 2;
}

bool TWordmillEngine::RebuildLanguageMenu()
{
    if (!TWordmillCore::RebuildLanguageMenu())
        return false;
    const TLangCoreData &d = *LData();
    // Image i always belongs to entry i: an entry without a readable flag
    // gets a blank one.
    fFlagsList.clear();
    // Covers both lists: 3 flags and 5 entries give 5 icons, the last two blank because
    // LoadFlagPicture returns 0 for them.
    const qsizetype count = qMax(qsizetype(d.Flags.Count()), d.LangMenu.size());
    for (int i = 0; i < count; ++i) {
        QPixmap picture;
        fFlagsList.append(LoadFlagPicture(picture, i) ? QIcon(picture) : BlankFlag());
    }
    if (fLanguageMenu)
        FillLanguageMenu(fLanguageMenu);
    RefreshAllControls();
    return true;
}

void TWordmillEngine::FillLanguageMenu(QMenu *MenuItem)
{
    if (!MenuItem)
        return;
    ListLanguagesIfStale();
    const QStringList &entries = LData()->LangMenu;
    // Found by name among direct children, so each refill reuses the one exclusive group.
    auto *group = MenuItem->findChild<QActionGroup *>(MenuGroupName, Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QActionGroup(MenuItem);
        group->setObjectName(MenuGroupName);
        group->setExclusive(true);
    }
    const QList<QAction *> existing = MenuItem->actions();
    // Existing actions are reused by position: action i shows entry i, and new ones are added only
    // past the end.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QAction *item = i < existing.size() ? existing.at(i) : nullptr;
        if (!item) {
            item = new QAction(MenuItem);
            MenuItem->addAction(item);
        }
        // Names are shown as they are, "&" included.
        item->setText(EscapeAccelerators(entries.at(i)));
        item->setCheckable(true);
        item->setActionGroup(group);
        item->setChecked(entries.at(i) == CurrentLanguage());
        // value(i) gives an empty icon past the end of fFlagsList.
        item->setIcon(LangMenuFlags() ? fFlagsList.value(i) : QIcon());
        // UniqueConnection keeps reused actions from gaining a second connection on each refill.
        connect(item, &QAction::triggered, this, &TWordmillEngine::LanguageMenuTriggered,
                Qt::UniqueConnection);
    }
    // Surplus actions are dropped from the end: 6 actions for 4 entries removes the last 2,
    // deleting only those the menu parents.
    QList<QAction *> items = MenuItem->actions();
    while (items.size() > entries.size()) {
        QAction *surplus = items.takeLast();
        MenuItem->removeAction(surplus);
        if (surplus->parent() == MenuItem)
            delete surplus;
    }
}

void TWordmillEngine::LanguageMenuTriggered()
{
    LanguageMenuClick(sender());
}

void TWordmillEngine::LanguageMenuClick(QObject *Sender)
{
    auto *item = qobject_cast<QAction *>(Sender);
    if (!item)
        return;
    // StripAccelerators undoes the escaping done in FillLanguageMenu, giving back the entry name;
    // choosing the current language does nothing.
    const QString caption = StripAccelerators(item->text());
    if (caption != CurrentLanguage())
        TranslateReportingErrors(caption, nullptr);
}

QString TWordmillEngine::TranslateReportingErrors(const QString &ISOorLangName, QWidget *parent)
{
    // A request made by the user from a control has no caller to hand an
    // error to: it is shown, and the controls go back to the current language.
    try {
        return Translate(ISOorLangName);
    } catch (const EWordmillFileError &error) {
        ShowErrorMessage(parent, error.Message);
        // Rebuilding puts the check back on the still-current language.
        RebuildLanguageMenu();
        return CurrentLanguage();
    }
}

QString TWordmillEngine::GetLangsDir() const
{
    return CombinePath(QCoreApplication::applicationDirPath(), LangSubdirectory());
}

void TWordmillEngine::FillSpecialFlag(QIODevice &Stream, int Kind)
{
    QByteArray bytes;
    switch (Kind) {
    case SpecialFlag::CreateEntry:
        DecodePictureText(bytes, CreateLanguageFlagPicture());
        break;
    case SpecialFlag::EditEntry:
        DecodePictureText(bytes, EditLanguageFlagPicture());
        break;
    case SpecialFlag::DesignLanguage:
        bytes = fDesignLangFlag;
        break;
    default:
        break;
    }
    // A QBuffer is given exactly these bytes and rewound so a reader starts at the beginning;
    // other devices receive them at their current position.
    if (auto *buffer = qobject_cast<QBuffer *>(&Stream)) {
        buffer->buffer() = bytes;
        buffer->seek(0);
    } else {
        Stream.write(bytes);
    }
}

void TWordmillEngine::LanguageSwitched(const QString &Language)
{
    TWordmillCore::LanguageSwitched(Language);
    // Without a GUI application there is no layout direction to change.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QString code = CurrentLanguageISO();
    // The direction is read from the locale of the current ISO code; for example, "ar" gives
    // RightToLeft.
    if (!code.isEmpty() && QLocale(code).textDirection() == Qt::RightToLeft) {
        fTurnedDirection = true;
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    } else if (fTurnedDirection) {
        // Qt's catalog of the right-to-left language may have turned the
        // direction on its own already: the direction to go back to is the
        // one taken while a left-to-right language was current.
        fTurnedDirection = false;
        QGuiApplication::setLayoutDirection(fApplicationDirection);
    } else {
        // While no right-to-left language has turned it, the current direction is the one to
        // return to later.
        fApplicationDirection = QGuiApplication::layoutDirection();
    }
}

// ---- selectors

void TWordmillEngine::RefreshControl(QObject *Control, int Index)
{
    // Only language list views are refreshed; other controls are ignored.
    if (auto *selector = dynamic_cast<TLanguageListView *>(Control))
        selector->ShowEngineLanguages(*this, Index);
}

void TWordmillEngine::UnregisterClient(QObject *Client)
{
    TWordmillCore::UnregisterClient(Client);
    if (auto *selector = dynamic_cast<TLanguageListView *>(Client))
        selector->LeftEngine();
}

} // namespace wordmill
