/*
 * Shows the engine's languages in a combo box whose entries the application may draw itself.
 * ApplyStyle swaps the list's delegate: OwnerDrawDelegate sends painting to OnDrawItem and size
 * queries to ItemHeight or OnMeasureItem. The box's own delegate is kept to be put back for plain
 * texts. paintEvent lets the style draw the closed box and OnDrawItem draw its current entry.
 * ShowLanguages updates the entries in place, and a user's pick passes the entry text to
 * SelectLanguage.
 */
#include "LangCombo.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace wordmill {

// Lets the application draw and measure the entries of the open list.
class TLangCombo::OwnerDrawDelegate : public QStyledItemDelegate
{
public:
    explicit OwnerDrawDelegate(TLangCombo *combo) : QStyledItemDelegate(combo), fCombo(combo) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Without a handler the entry stays blank; ComboEdit false tells the handler this is a
        // list entry.
        if (fCombo->fOnDrawItem)
            fCombo->fOnDrawItem(fCombo, index.row(), painter, option.rect,
                                 TOwnerDrawState{option.state, false});
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The height starts at ItemHeight and only the variable style lets the handler change it.
        // The width is still the plain delegate's.
        int height = fCombo->fItemHeight;
        if (fCombo->fStyle == UnderlyingStyle::OwnerDrawVariable && fCombo->fOnMeasureItem)
            fCombo->fOnMeasureItem(fCombo, index.row(), height);
        return {QStyledItemDelegate::sizeHint(option, index).width(), height};
    }

private:
    TLangCombo *fCombo;
};

TLangCombo::TLangCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // activated comes only from a user's choice, so setCurrentIndex in ShowLanguages does not
    // switch the language.
    connect(this, &QComboBox::activated, this, &TLangCombo::LanguageSelected);
}

TLangCombo::~TLangCombo() = default;

bool TLangCombo::SetEventHandler(const QString &event, const TNotifyEvent &handler)
{
    // False tells the caller that this control has no event of that name.
    if (event != u"OnChangeLanguage"_s)
        return false;
    fOnChangeLanguage = handler;
    return true;
}

TLangCombo::TLangComboStyle TLangCombo::StyleCombo()
{
    if (isEditable()) {
        // Only the three list styles exist for a language list.
        setEditable(false);
        ApplyStyle(UnderlyingStyle::DropDownList);
        return scDropDownList;
    }
    switch (fStyle) {
    case UnderlyingStyle::OwnerDrawFixed:
        return scOwnerDrawFixed;
    case UnderlyingStyle::OwnerDrawVariable:
        return scOwnerDrawVariable;
    case UnderlyingStyle::DropDownList:
        break;
    }
    return scDropDownList;
}

void TLangCombo::SetStyleCombo(TLangComboStyle Value)
{
    setEditable(false);
    switch (Value) {
    case scOwnerDrawFixed:
        ApplyStyle(UnderlyingStyle::OwnerDrawFixed);
        break;
    case scOwnerDrawVariable:
        ApplyStyle(UnderlyingStyle::OwnerDrawVariable);
        break;
    default:
        ApplyStyle(UnderlyingStyle::DropDownList);
        break;
    }
}

void TLangCombo::ApplyStyle(UnderlyingStyle style)
{
    // The old state must be read before fStyle changes, to tell whether the delegate has to be
    // swapped.
    const bool wasOwnerDrawn = fStyle != UnderlyingStyle::DropDownList;
    fStyle = style;
    const bool ownerDrawn = style != UnderlyingStyle::DropDownList;
    QAbstractItemView *list = view();
    // Between the two owner-drawn styles the delegate stays, because sizeHint reads fStyle at each
    // call.
    if (ownerDrawn && !wasOwnerDrawn) {
        // The box's own delegate stays with the box for a return to plain texts.
        fPlainDelegate = list->itemDelegate();
        list->setItemDelegate(new OwnerDrawDelegate(this));
    } else if (!ownerDrawn && wasOwnerDrawn) {
        QAbstractItemDelegate *ownerDelegate = list->itemDelegate();
        list->setItemDelegate(fPlainDelegate);
        // The view is given the plain delegate before the owner delegate is deleted, so it never
        // holds a deleted one.
        delete ownerDelegate;
    }
    // Laying the items out again makes the list ask for the new heights.
    list->doItemsLayout();
    update();
}

void TLangCombo::SetItemHeight(int Value)
{
    // Zero, negative or unchanged heights are ignored.
    if (Value <= 0 || Value == fItemHeight)
        return;
    fItemHeight = Value;
    view()->doItemsLayout();
}

void TLangCombo::SetOnDrawItem(const TDrawItemEvent &handler)
{
    fOnDrawItem = handler;
    update();
}

void TLangCombo::SetOnMeasureItem(const TMeasureItemEvent &handler)
{
    fOnMeasureItem = handler;
    view()->doItemsLayout();
}

void TLangCombo::paintEvent(QPaintEvent *event)
{
    if (fStyle == UnderlyingStyle::DropDownList) {
        QComboBox::paintEvent(event);
        return;
    }
    // Owner-drawn: the frame and button come from the style, the field's
    // content from the application.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With text and icon cleared the style draws an empty field, which the handler then fills.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // currentIndex is -1 when nothing is selected, and then there is nothing to draw.
    if (fOnDrawItem && currentIndex() >= 0) {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        fOnDrawItem(this, currentIndex(), &painter, field, TOwnerDrawState{option.state, true});
    }
}

void TLangCombo::ShowLanguages(const QStringList &LangMenu, int Index)
{
    // Entries are updated in place: the box may be in the middle of telling
    // that the user picked one of them.
    const int count = int(LangMenu.size());
    for (int i = 0; i < count; ++i) {
        if (i < this->count()) {
            // Texts are only rewritten when they changed.
            if (itemText(i) != LangMenu.at(i))
                setItemText(i, LangMenu.at(i));
        } else {
            addItem(LangMenu.at(i));
        }
    }
    // Entries beyond the new list are removed from the end.
    while (this->count() > count)
        removeItem(this->count() - 1);
    // An Index outside the list, such as -1 or count, leaves no entry selected.
    setCurrentIndex(Index >= 0 && Index < count ? Index : -1);
    update();
}

void TLangCombo::EmptySelector()
{
    clear();
    update();
}

void TLangCombo::LanguageSelected(int index)
{
    // A negative index has no entry to select.
    if (index < 0)
        return;
    SelectLanguage(itemText(index));
}

void TLangCombo::ShowEngineLanguages(TWordmillEngine &Engine, int Index)
{
    ShowLanguages(Engine.LData()->LangMenu, Index);
}

} // namespace wordmill
