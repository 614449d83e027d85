#include "WordmillClient.h"

#include <wordmill/components/Form.h>
#include <wordmill/controls/ValuedLabel.h>
#include <wordmill/diagnostics/Logging.h>
#include <wordmill/stores/ItemAddress.h>
#include <wordmill/text/ClassTable.h>
#include <wordmill/text/DisplayText.h>
#include <wordmill/widgets/Accelerators_p.h>
#include <wordmill/widgets/LangCombo.h>
#include <wordmill/widgets/LangFlag.h>
#include <wordmill/widgets/LangFlagsCombo.h>
#include <wordmill/widgets/ShowWatcher_p.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <bitset>
#include <span>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

using C = TWordmillClient;

// Which widget classes each dispatch class stands for.
const std::array HandledClasses = {
    TClassEntry{C::ccForm, &QWidget::staticMetaObject},
    TClassEntry{C::ccAction, &QAction::staticMetaObject},
    TClassEntry{C::ccMenu, &QMenu::staticMetaObject},
    TClassEntry{C::ccLabel, &QLabel::staticMetaObject},
    TClassEntry{C::ccButton, &QAbstractButton::staticMetaObject},
    TClassEntry{C::ccGroupBox, &QGroupBox::staticMetaObject},
    TClassEntry{C::ccTitledPane, &QDockWidget::staticMetaObject},
    TClassEntry{C::ccTitledPane, &QToolBar::staticMetaObject},
    TClassEntry{C::ccEdit, &QLineEdit::staticMetaObject},
    TClassEntry{C::ccComboBox, &QComboBox::staticMetaObject},
    TClassEntry{C::ccValuedLabel, &TValuedLabel::staticMetaObject},
    TClassEntry{C::ccStatusBar, &QStatusBar::staticMetaObject},
    TClassEntry{C::ccControl, &QWidget::staticMetaObject},
    TClassEntry{C::ccFileDialog, &QFileDialog::staticMetaObject},
    TClassEntry{C::ccMemo, &QPlainTextEdit::staticMetaObject},
    TClassEntry{C::ccMemo, &QTextEdit::staticMetaObject},
    TClassEntry{C::ccListBox, &QListWidget::staticMetaObject},
    TClassEntry{C::ccTabs, &QTabWidget::staticMetaObject},
    TClassEntry{C::ccTabs, &QTabBar::staticMetaObject},
    TClassEntry{C::ccPages, &QToolBox::staticMetaObject},
    TClassEntry{C::ccTreeView, &QTreeWidget::staticMetaObject},
    TClassEntry{C::ccListView, &QTableWidget::staticMetaObject},
    TClassEntry{C::ccMessageBox, &QMessageBox::staticMetaObject},
    TClassEntry{C::ccTrayIcon, &QSystemTrayIcon::staticMetaObject},
    TClassEntry{C::ccActionBar, &QMenuBar::staticMetaObject},
    TClassEntry{C::ccActionBar, &QToolBar::staticMetaObject},
    TClassEntry{C::ccActionBar, &QMenu::staticMetaObject},
};

// Subclasses that a dispatch class leaves alone: the selectors show
// language names, the valued label is translated by its name only, a font
// box lists fonts and a text browser shows a document of its own. Message
// boxes and file dialogs are windows with rows of their own.
const std::array ExcludedClasses = {
    TClassEntry{C::ccLabel, &TValuedLabel::staticMetaObject},
    TClassEntry{C::ccLabel, &TLangFlag::staticMetaObject},
    TClassEntry{C::ccComboBox, &TLangCombo::staticMetaObject},
    TClassEntry{C::ccComboBox, &TLangFlagsCombo::staticMetaObject},
    TClassEntry{C::ccComboBox, &QFontComboBox::staticMetaObject},
    TClassEntry{C::ccMemo, &QTextBrowser::staticMetaObject},
    TClassEntry{C::ccForm, &QMenu::staticMetaObject},
    TClassEntry{C::ccForm, &QFileDialog::staticMetaObject},
    TClassEntry{C::ccForm, &QMessageBox::staticMetaObject},
};

constexpr char TagProperty[] = "Tag";

constexpr quint32 HintElements = SetOf({pnHint, pnTextHint, pnEditLabelHint, pnBalloonHint});

// The action a control shows: a tool button's default action.
QAction *BoundAction(QObject *Component)
{
    if (auto *button = qobject_cast<QToolButton *>(Component))
        return button->defaultAction();
    return nullptr;
}

// The classes of a table a widget class inherits, one bit per class. A pass
// asks about the same few classes over and over: each is worked out once and
// kept in the table's own cache.
quint32 ClassMask(const QMetaObject *meta, std::span<const TClassEntry> table,
                  QHash<const QMetaObject *, quint32> &known)
{
    const auto it = known.constFind(meta);
    if (it != known.constEnd())
        return *it;
    quint32 mask = 0;
    for (const TClassEntry &entry : table)
        if (meta->inherits(entry.Class))
            mask |= 1u << entry.Key;
    known.insert(meta, mask);
    return mask;
}

// The dispatch classes a widget class stands for.
quint32 HandledMask(const QMetaObject *meta)
{
    static QHash<const QMetaObject *, quint32> known;
    return ClassMask(meta, HandledClasses, known);
}

// The dispatch classes a widget class is excluded from.
quint32 ExcludedMask(const QMetaObject *meta)
{
    static QHash<const QMetaObject *, quint32> known;
    return ClassMask(meta, ExcludedClasses, known);
}

// The component's "Tag", 0 when it has none. Most classes have no such
// property and most objects no dynamic ones: both are known without the
// search by name that QObject::property makes on every call.
int TagOf(const QObject *component)
{
    static QHash<const QMetaObject *, int> declared;
    const QMetaObject *meta = component->metaObject();
    auto it = declared.constFind(meta);
    if (it == declared.constEnd())
        it = declared.insert(meta, meta->indexOfProperty(TagProperty));
    if (*it >= 0)
        return meta->property(*it).read(component).toInt();
    if (component->dynamicPropertyNames().isEmpty())
        return 0;
    return component->property(TagProperty).toInt();
}

QStringList MemoLines(QObject *Component)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(Component))
        return plain->toPlainText().split(u'\n');
    return static_cast<QTextEdit *>(Component)->toPlainText().split(u'\n');
}

void SetMemoLines(QObject *Component, const QStringList &Lines)
{
    const QString text = CapDisplayText(Lines.join(u'\n'), Component->objectName());
    if (auto *plain = qobject_cast<QPlainTextEdit *>(Component))
        plain->setPlainText(text);
    else
        static_cast<QTextEdit *>(Component)->setPlainText(text);
}

// A name filter as a description and a mask: "Text files (*.txt *.text)"
// gives "Text files" and "*.txt *.text"; a bare "*.txt" has no description.
QPair<QString, QString> SplitNameFilter(const QString &filter)
{
    static const QRegularExpression pattern(u"^(.*?)\\s*\\(([^()]*)\\)\\s*$"_s);
    const QRegularExpressionMatch match = pattern.match(filter);
    if (!match.hasMatch())
        return {QString(), filter};
    return {match.captured(1), match.captured(2)};
}

QString JoinNameFilter(const QString &description, const QString &mask)
{
    return description.isEmpty() ? mask : description + u" ("_s + mask + u')';
}

} // namespace

TWordmillClient::TWordmillClient(QObject *owner) : TWordmillCPC(owner)
{
    TakeOverOwnerCreate();
    if (AdoptsDescendants())
        TShowWatcher::Instance().Watch(this, owner, [this](QWidget *Shown) { WidgetShown(Shown); });
}

TWordmillClient::~TWordmillClient() = default;

// ---- settings

void TWordmillClient::SetTransStringProp(TTranslateStringProperties Value)
{
    Value &= StringPropertiesMask;
    if (Value != fTransStringProp)
        ChangeStructureSettings([this, Value] { fTransStringProp = Value; });
}

void TWordmillClient::SetTransTStringsProp(TTranslateTStringsProperties Value)
{
    Value &= TStringsPropertiesMask;
    if (Value != fTransTStringsProp)
        ChangeStructureSettings([this, Value] { fTransTStringsProp = Value; });
}

void TWordmillClient::SetTransStructuredProp(TTranslateStructuredProperties Value)
{
    Value &= StructuredPropertiesMask;
    if (Value != fTransStructuredProp)
        ChangeStructureSettings([this, Value] { fTransStructuredProp = Value; });
}

void TWordmillClient::SetTransOtherProp(TTranslateOtherProperties Value)
{
    Value &= OtherPropertiesMask;
    if (Value != fTransOtherProp)
        ChangeStructureSettings([this, Value] { fTransOtherProp = Value; });
}

void TWordmillClient::SetTransAdditions(TAdditionSet Value)
{
    Value &= AdditionPropertiesMask;
    if (Value != fTransAdditions)
        ChangeStructureSettings([this, Value] { fTransAdditions = Value; });
}

bool TWordmillClient::TranslatesStringProp(int Element) const
{
    return InSet(CmpTransStringProp, Element);
}

bool TWordmillClient::TranslatesStringsProp(int Element) const
{
    return InSet(CmpTransTStringsProp, Element);
}

bool TWordmillClient::TranslatesStructuredProp(int Element) const
{
    return InSet(CmpTransStructuredProp, Element);
}

bool TWordmillClient::TranslatesOtherProp(int Element) const
{
    return InSet(CmpTransOtherProp, Element);
}

// ---- classes

bool TWordmillClient::IsExcludedClass(const QObject *Component, TClientClass K) const
{
    return Component && (ExcludedMask(Component->metaObject()) & (1u << K));
}

bool TWordmillClient::IsHandledClass(const QObject *Component, TClientClass K) const
{
    if (!Component || !(HandledMask(Component->metaObject()) & (1u << K)) ||
        IsExcludedClass(Component, K))
        return false;
    if (K == ccForm) {
        const auto *widget = static_cast<const QWidget *>(Component);
        return widget->isWindow();
    }
    return true;
}

bool TWordmillClient::AcceptsText(int PropertyID, const QString &Value,
                                  const QString &ActionText) const
{
    if (Value == ActionText)
        return false;
    return !(PropertyID == pnCaption &&
             StripAccelerators(Value).compare(StripAccelerators(ActionText), Qt::CaseInsensitive) ==
                 0);
}

bool TWordmillClient::ApplyTagRule(const QObject *Component)
{
    CmpTransStringProp = fTransStringProp;
    CmpTransTStringsProp = fTransTStringsProp;
    CmpTransStructuredProp = fTransStructuredProp;
    CmpTransOtherProp = fTransOtherProp;
    switch (TagOf(Component)) {
    case trLeaveAlone:
        return false;
    case trNoHints:
        CmpTransStringProp &= ~HintElements;
        break;
    case trNoEditText:
        CmpTransStringProp &= ~SetOf({pnText});
        break;
    case trOnlyEditText:
        CmpTransStringProp = SetOf({pnText});
        CmpTransTStringsProp = CmpTransStructuredProp = CmpTransOtherProp = 0;
        break;
    case trOnlyHints:
        CmpTransStringProp &= HintElements;
        CmpTransTStringsProp = CmpTransStructuredProp = CmpTransOtherProp = 0;
        break;
    default:
        break;
    }
    return true;
}

// ---- passes

void TWordmillClient::ProcessTexts(std::span<const TTextAdapter> Adapters, QObject *Component,
                                   bool Collect, QAction *Action)
{
    std::bitset<PropertyNumberLimit> done; // properties a row took
    for (const TTextAdapter &row : Adapters) {
        if (done.test(size_t(row.Property)) || !TranslatesProperty(row.Property) ||
            !IsHandledClass(Component, row.Class) || (row.Fits && !row.Fits(Component)))
            continue;
        done.set(size_t(row.Property));
        if (row.Access.Count)
            ProcessItems(Component, row, Collect);
        else
            ProcessText(Component, row,
                        row.ActionText && Action ? row.ActionText(Action) : QString(), Collect);
    }
}

void TWordmillClient::ProcessAll(bool Collect)
{
    QObject *owner = Owner();
    if (!owner)
        return;
    if (Collect && AdoptsDescendants())
        AdoptBelow(static_cast<QWidget *>(owner));
    const QList<QObject *> components = PassComponents();
    // With an engine, the apply pass goes through the binding table. The
    // pass without one gives the design texts back once, before the
    // structure is dropped.
    if (!Collect && WordmillEngine()) {
        ApplyAll(components);
        return;
    }
    for (QObject *component : std::as_const(components))
        ProcessComponent(component, Collect);
}

QList<QObject *> TWordmillClient::PassComponents() const
{
    QObject *owner = Owner();
    if (!owner)
        return {};
    QList<QObject *> components = OwnedComponents(owner);
    if (AsForm(owner) || AdoptsDescendants())
        components.prepend(owner);
    // What a window below the owner owns follows it (a dialog's children).
    for (const QPointer<QObject> &adopted : std::as_const(fAdopted))
        if (adopted && ComponentOwner(adopted) != owner)
            components.append(adopted);
    return components;
}

void TWordmillClient::ProcessText(QObject *Component, const TTextAdapter &Adapter,
                                  const QString &ActionText, bool Collect)
{
    if (Collect) {
        TransText(Component, Adapter.Property, ActionText, true,
                  Adapter.Access.Read(Component, -1));
        return;
    }
    TBindingTable::TBinding binding;
    // A tool tip no one collected has no line to look up: nearly every
    // widget would otherwise cost a search that misses.
    if (!BindLine(binding, Component, Adapter.Property, QString()) && Adapter.Property == pnHint)
        return;
    binding.Access = &Adapter.Access;
    ApplyBinding(binding, Component, Component->objectName());
    if (TBindingTable::TEntry *entry = RecordingEntry())
        entry->Bindings.push_back(std::move(binding));
}

void TWordmillClient::ProcessItems(QObject *Component, const TTextAdapter &Adapter, bool Collect)
{
    const TTextAccess &access = Adapter.Access;
    const int n = access.Count(Component);
    if (Collect) {
        QStringList texts;
        texts.reserve(n);
        for (int i = 0; i < n; ++i)
            texts.append(access.Read(Component, i));
        TransStrings(Component, Adapter.Property, true, texts);
        return;
    }
    TBindingTable::TEntry *entry = RecordingEntry();
    if (entry) {
        if (entry->Shape) {
            entry->Generic = true; // one item count per entry
            entry = nullptr;
        } else {
            entry->Shape = &access;
            entry->BuiltShape = n;
        }
    }
    const QString name = Component->objectName();
    for (int i = 0; i < n; ++i) {
        TBindingTable::TBinding binding;
        BindLine(binding, Component, Adapter.Property, IndexText(i));
        binding.Access = &access;
        binding.Item = i;
        ApplyBinding(binding, Component, name);
        if (entry)
            entry->Bindings.push_back(std::move(binding));
    }
}

void TWordmillClient::MarkGeneric()
{
    if (TBindingTable::TEntry *entry = RecordingEntry())
        entry->Generic = true;
}

void TWordmillClient::ProcessComponent(QObject *Component, bool Collect)
{
    if (!Component || Component->objectName().isEmpty())
        return;
    if (!ApplyTagRule(Component))
        return;
    // A component that fails keeps what it has; the pass goes on.
    try {
        // An action's caption decides its derived tool tip, and its help
        // keyword lives in a dynamic property: actions take a full pass.
        if (IsHandledClass(Component, ccAction))
            MarkGeneric();
        TWordmillCPC::ProcessComponent(Component, Collect);

        ProcessTexts(TextAdapters(), Component, Collect, BoundAction(Component));
        ProcessMemo(Component, Collect);
        ProcessStructured(Component, Collect);
        ProcessFilter(Component, Collect);
        if (TranslatesOtherProp(cnTActionManager) && IsHandledClass(Component, ccActionBar))
            ProcessActionBar(static_cast<QWidget *>(Component), Collect);
        ProcessMessageBox(Component, Collect);
    } catch (const std::exception &error) {
        // The library and Qt throw only std::exception and its kin (a text
        // too long for an address, an allocation that failed): the
        // component is then treated as an unknown class.
        MarkGeneric();
        qCWarning(lcWordmillClient)
            << "translating" << Component->objectName() << "failed:" << error.what();
    }
}

void TWordmillClient::ProcessMemo(QObject *Component, bool Collect)
{
    if (!TranslatesStringsProp(pnLines) || !IsHandledClass(Component, ccMemo))
        return;
    MarkGeneric(); // the number of lines follows the text
    QStringList lines = MemoLines(Component);
    if (TransStrings(Component, PropertyNumber(pnLines), Collect, lines))
        SetMemoLines(Component, lines);
}

namespace {

// Visits the items of a tree depth-first with their addresses: k for the
// k-th top-level item, a,j for child j of the item at a.
template <typename F> void ForEachTreeItem(QTreeWidgetItem *item, const QString &addr, F &f)
{
    f(item, addr);
    for (int j = 0; j < item->childCount(); ++j)
        ForEachTreeItem(item->child(j), AppendIndex(addr, j), f);
}

} // namespace

void TWordmillClient::ProcessStructured(QObject *Component, bool Collect)
{
    const bool tree = IsHandledClass(Component, ccTreeView);
    const bool table = IsHandledClass(Component, ccListView);
    if (!tree && !table)
        return;
    MarkGeneric(); // items come and go at every level
    if (tree && TranslatesStructuredProp(pnTreeItems))
        ProcessTreeItems(static_cast<QTreeWidget *>(Component), Collect);
    if (TranslatesStructuredProp(pnListColumns))
        ProcessColumns(Component, tree, Collect);
    if (table && TranslatesStructuredProp(pnListItems))
        ProcessTableItems(static_cast<QTableWidget *>(Component), Collect);
}

void TWordmillClient::ProcessTreeItems(QTreeWidget *View, bool Collect)
{
    const int id = PropertyNumber(pnTreeItems);
    auto visit = [&](QTreeWidgetItem *item, const QString &addr) {
        const QString text = item->text(0);
        const QString result = TransAddressed(View, id, addr, Collect, text);
        if (!Collect && result != text)
            item->setText(0, result);
    };
    for (int k = 0; k < View->topLevelItemCount(); ++k)
        ForEachTreeItem(View->topLevelItem(k), IndexText(k), visit);
}

void TWordmillClient::ProcessColumns(QObject *View, bool Tree, bool Collect)
{
    const int id = PropertyNumber(pnListColumns);
    auto column = [&](int i, const QString &text, auto assign) {
        const QString result =
            TransAddressed(View, id, AppendPropertyID(IndexText(i), pnCaption), Collect, text);
        if (!Collect && result != text)
            assign(result);
    };
    if (Tree) {
        auto *tree = static_cast<QTreeWidget *>(View);
        if (QTreeWidgetItem *header = tree->headerItem())
            for (int i = 0; i < tree->columnCount(); ++i)
                column(i, header->text(i),
                       [header, i](const QString &t) { header->setText(i, t); });
        return;
    }
    auto *table = static_cast<QTableWidget *>(View);
    for (int i = 0; i < table->columnCount(); ++i)
        if (QTableWidgetItem *header = table->horizontalHeaderItem(i))
            column(i, header->text(), [header](const QString &t) { header->setText(t); });
}

void TWordmillClient::ProcessTableItems(QTableWidget *View, bool Collect)
{
    // A table in the role of a report list: column 0 is the item's caption
    // (i.0), the other columns its sub-items (i,j).
    const int id = PropertyNumber(pnListItems);
    for (int row = 0; row < View->rowCount(); ++row) {
        for (int col = 0; col < View->columnCount(); ++col) {
            QTableWidgetItem *item = View->item(row, col);
            if (!item)
                continue;
            const QString addr = col == 0 ? AppendPropertyID(IndexText(row), pnCaption)
                                          : AppendIndex(IndexText(row), col - 1);
            const QString text = item->text();
            const QString result = TransAddressed(View, id, addr, Collect, text);
            if (!Collect && result != text)
                item->setText(result);
        }
    }
}

void TWordmillClient::ProcessFilter(QObject *Component, bool Collect)
{
    if (!TranslatesOtherProp(pnFilter) || !IsHandledClass(Component, ccFileDialog))
        return;
    MarkGeneric();
    auto *dialog = static_cast<QFileDialog *>(Component);
    const QStringList filters = dialog->nameFilters();
    QStringList pairs;
    for (const QString &filter : filters) {
        const auto [description, mask] = SplitNameFilter(filter);
        pairs.append(description + u'|' + mask);
    }
    const QString joined = pairs.join(u'|');
    const QString result = TransFilter(dialog, PropertyNumber(pnFilter), Collect, joined);
    if (Collect || result == joined)
        return;
    const QStringList parts = result.split(u'|');
    QStringList translated;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        translated.append(JoinNameFilter(parts.at(i), parts.at(i + 1)));
    const qsizetype selected = filters.indexOf(dialog->selectedNameFilter());
    dialog->setNameFilters(translated);
    if (selected >= 0 && selected < translated.size())
        dialog->selectNameFilter(translated.at(selected));
}

void TWordmillClient::ProcessActionBar(QWidget *Bar, bool Collect)
{
    MarkGeneric(); // items and their menus change at run time
    QList<QMenu *> visited;
    if (auto *menu = qobject_cast<QMenu *>(Bar))
        visited.append(menu);
    for (QAction *item : Bar->actions())
        ProcessBarItem(Bar, item, Collect, visited);
}

void TWordmillClient::ProcessBarItem(QWidget *Bar, QAction *Item, bool Collect,
                                     QList<QMenu *> &Visited)
{
    // Actions and menus that are components are translated as such.
    if (ComponentOwner(Item))
        return;
    QMenu *menu = Item->menu();
    if (menu && ComponentOwner(menu))
        return;
    if (menu && !Visited.contains(menu)) {
        Visited.append(menu);
        for (QAction *child : menu->actions())
            ProcessBarItem(Bar, child, Collect, Visited);
    }
    if (Item->isSeparator())
        return;
    const QString name = MappedName(Item, Item->text());
    if (name.isEmpty())
        return;
    const QString addr = AppendIndexText(name, u"Caption"_s);
    const int id = PropertyNumber(cnTActionManager);
    if (Collect) {
        // Such an item is its own action: it compares with no action caption.
        if (!StripAccelerators(Item->text()).isEmpty())
            AddLineAs(Bar->objectName(), Bar, id, addr, Item->text());
        return;
    }
    const QString translated = LookUp(Bar->objectName(), Bar, id, addr);
    if (!translated.isEmpty() && translated != Item->text())
        Item->setText(translated);
}

void TWordmillClient::ProcessMessageBox(QObject *Component, bool Collect)
{
    if (!IsHandledClass(Component, ccMessageBox))
        return;
    MarkGeneric(); // buttons are added and removed
    auto *box = static_cast<QMessageBox *>(Component);
    if (TranslatesStructuredProp(pnButtons)) {
        // Standard buttons bring their own texts; only added ones are ours.
        const QList<QAbstractButton *> buttons = box->buttons();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QAbstractButton *button = buttons.at(i);
            if (box->standardButton(button) != QMessageBox::NoButton)
                continue;
            const QString text = button->text();
            const QString result =
                TransAddressed(box, PropertyNumber(pnButtons),
                               AppendPropertyID(IndexText(int(i)), pnCaption), Collect, text);
            if (!Collect && result != text)
                button->setText(result);
        }
    }
    ProcessTexts(MessageBoxTextAdapters(), Component, Collect, nullptr);
}

} // namespace wordmill
