// The editor window's controls: made from one table, set up, placed and
// connected, and arranged again as the window changes size.

#include "LanguageManager.h"

#include <wordmill/editor/ColorWidgets_p.h>
#include <wordmill/editor/ColumnSplitter_p.h>
#include <wordmill/editor/EditorGrid_p.h>
#include <wordmill/editor/EditorIcons_p.h>
#include <wordmill/editor/ElidedLabel_p.h>
#include <wordmill/editor/GroupCountDelegate_p.h>
#include <wordmill/editor/LanguageManagerDesign_p.h>
#include <wordmill/editor/SideImage_p.h>
#include <wordmill/editor/StatusMarkerDelegate_p.h>
#include <wordmill/engine/EditorSession_p.h>
#include <wordmill/engine/FormLexiconItem.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/text/ISO639.h>

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace wordmill {

using namespace manager_design;

namespace {

// How a control starts.
enum TControlStyle : unsigned {
    csHidden = 1,     // shown once the step that needs it comes
    csDisabled = 2,   // enabled once a language is open
    csPanelLabel = 4, // sky blue on the left panel's blue
    csLink = 8,       // a pointing hand; a tool button raised only under the pointer
};

// Makes the control a member keeps: a widget of the member's class.
template <auto Member> QWidget *Make(TLanguageManager &Window, QWidget *Parent)
{
    using W = std::remove_pointer_t<std::remove_reference_t<decltype(Window.*Member)>>;
    return Window.*Member = new W(Parent);
}

} // namespace

// One control of the window: how it is made and kept, its name, the panel
// it sits on (none: the window), where it stands, how it starts, its
// picture (a button's icon, a label's pixmap; its size in design pixels)
// and its text.
struct TLanguageManager::TControlDef
{
    // Where a control stands, in design pixels: a width of -1 keeps the
    // control's own size and only moves it, an X of -1 only sizes it; a
    // place without either is left to ArrangeControls.
    struct TPlace
    {
        int X = -1;
        int Y = -1;
        int Width = -1;
        int Height = -1;
    };

    QWidget *(*Create)(TLanguageManager &Window, QWidget *Parent);
    const char16_t *Name;
    QWidget *TLanguageManager::*Parent = nullptr;
    TPlace Place = {};
    unsigned Style = 0;
    QIcon (*Icon)() = nullptr;
    int IconSize = 0;
    const char16_t *Text = nullptr;
};

// The controls in creation order, which is also the order of their
// stacking and of the keyboard focus.
std::span<const TLanguageManager::TControlDef> TLanguageManager::ControlDefs()
{
    using W = TLanguageManager;
    static const TControlDef Controls[] = {
        // ---- left panel
        {[](W &w, QWidget *parent) -> QWidget * {
             return w.ImgPan = new TFixedColorPanel(PanelBlue, parent);
         },
         u"ImgPan"},
        {Make<&W::Image>, u"Image", &W::ImgPan},
        {Make<&W::LLanguage>, u"LLanguage", &W::ImgPan, {}, csPanelLabel},
        {Make<&W::LangCombo>, u"LangCombo", &W::ImgPan, {8, 30, 145, 21}},
        {Make<&W::LangEdit>, u"LangEdit", &W::ImgPan, {}, csHidden},
        {Make<&W::AddLangButton>,
         u"AddLangButton",
         &W::ImgPan,
         {165, 30, 25, 21},
         csHidden,
         AddLanguageIcon,
         16},
        {Make<&W::FlagImage>, u"FlagImage", &W::ImgPan, {169, 33, 16, 16}, csHidden | csLink},
        {Make<&W::ISOTitle>,
         u"ISOTitle",
         &W::ImgPan,
         {102, 56},
         csHidden | csPanelLabel,
         nullptr,
         0,
         u"ISO 639-1:"},
        {Make<&W::ISOCombo>, u"ISOCombo", &W::ImgPan, {102, 70, 88, 21}, csHidden},
        {Make<&W::FinishBtn>,
         u"FinishBtn",
         &W::ImgPan,
         {8, 67, 81, 26},
         csHidden,
         nullptr,
         0,
         u"Save"},
        {Make<&W::ImportBtn>,
         u"ImportBtn",
         &W::ImgPan,
         {126, 102, 27, 25},
         csHidden,
         ImportIcon,
         18},
        {Make<&W::ExportBtn>,
         u"ExportBtn",
         &W::ImgPan,
         {163, 102, 27, 25},
         csHidden,
         ExportIcon,
         18},
        // ---- right panel
        {Make<&W::LangFilesPanel>, u"LangFilesPanel", nullptr, {}, csDisabled},
        {Make<&W::TopPanel>, u"TopPanel", &W::LangFilesPanel},
        {Make<&W::LRefLangLabel>, u"LRefLangLabel", &W::TopPanel, {5, 5}},
        {Make<&W::LRefLang>, u"LRefLang", &W::TopPanel, {96, 5}},
        {Make<&W::LRefTextLabel>, u"LRefTextLabel", &W::TopPanel, {5, 21}},
        {Make<&W::SourceIcon>, u"SourceIcon", &W::TopPanel, {-1, -1, 7, 13}, csHidden},
        {Make<&W::LRefText>, u"LRefText", &W::TopPanel, {96, 21}},
        {Make<&W::LSearchResult>, u"LSearchResult", &W::TopPanel, {}, csHidden},
        {Make<&W::BtnPanel>, u"BtnPanel", &W::TopPanel, {-1, -1, 147, 21}},
        {Make<&W::FindEdit>, u"FindEdit", &W::BtnPanel, {2, 2, 119, 18}},
        {Make<&W::FindBtn>, u"FindBtn", &W::BtnPanel, {124, 1, 23, 20}, 0, FindIcon, 14},
        {[](W &w, QWidget *parent) -> QWidget * {
             return w.Split = new TColumnSplitter(w.S(DesignSplitterWidth), parent);
         },
         u"Split", &W::LangFilesPanel},
        {[](W &w, QWidget *parent) -> QWidget * {
             return w.LangListEditor = new TEditorGrid(w.fScale100, parent);
         },
         u"LangListEditor",
         &W::LangFilesPanel,
         {},
         csDisabled},
        {Make<&W::BotPanel>, u"BotPanel", &W::LangFilesPanel},
        {Make<&W::LGroup>, u"LGroup", &W::BotPanel, {5, 4}},
        {Make<&W::ConGlobalIcon>,
         u"ConGlobalIcon",
         &W::BotPanel,
         {127, 3, 16, 16},
         csHidden,
         GlobalStringsIcon,
         16},
        {Make<&W::GroupCombo>, u"GroupCombo", &W::BotPanel, {5, 20, 138, 21}},
        {Make<&W::RightBtnPanel>,
         u"RightBtnPanel",
         &W::BotPanel,
         {-1, -1, DesignRightBtnPanel, DesignBotPanel}},
        {Make<&W::ILeft>, u"ILeft", &W::RightBtnPanel, {3, 17, 25, 25}, csLink, PreviousIcon, 25},
        {Make<&W::LObject>, u"LObject", &W::RightBtnPanel, {38, 4}},
        {Make<&W::ObjectCombo>, u"ObjectCombo", &W::RightBtnPanel, {38, 20, 146, 21}, csDisabled},
        {Make<&W::LItem>,
         u"LItem",
         &W::RightBtnPanel,
         {110, 4, 74, 14},
         csDisabled,
         nullptr,
         0,
         u"-/-"},
        {Make<&W::IRight>, u"IRight", &W::RightBtnPanel, {192, 17, 25, 25}, csLink, NextIcon, 25},
        // ---- bottom line
        {Make<&W::CopyPanel>, u"CopyPanel"},
    };
    return Controls;
}

void TLanguageManager::CreateControls()
{
    for (const TControlDef &def : ControlDefs()) {
        QWidget *control = def.Create(*this, def.Parent ? this->*def.Parent : this);
        control->setObjectName(QString::fromUtf16(def.Name));
        if (def.Text)
            control->setProperty("text", QString::fromUtf16(def.Text));
        if (def.Style & csPanelLabel)
            SetPanelLabelColours(static_cast<QLabel *>(control));
        if (def.Style & csLink) {
            control->setCursor(Qt::PointingHandCursor);
            if (auto *button = qobject_cast<QToolButton *>(control))
                button->setAutoRaise(true);
        }
        if (def.Icon) {
            const QSize size(S(def.IconSize), S(def.IconSize));
            if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                button->setIcon(def.Icon());
                button->setIconSize(size);
            } else {
                static_cast<QLabel *>(control)->setPixmap(def.Icon().pixmap(size));
            }
        }
        if (def.Style & csHidden)
            control->hide();
        if (def.Style & csDisabled)
            control->setEnabled(false);
    }
    SetUpControls();
    PlaceControls();
    ShowFlag(QImage());
}

void TLanguageManager::SetUpControls()
{
    Image->setScaledContents(true);
    Image->setPixmap(fSidePicture);

    QFont bold = font();
    bold.setPixelSize(S(12));
    bold.setBold(true);
    LLanguage->setFont(bold);
    // The text, not the label's margin, starts at the panel's design edge.
    LLanguage->move(S(8) - PanelLabelMargin, S(10));

    FlagImage->setAlignment(Qt::AlignCenter);

    ISOCombo->setEditable(true);
    ISOCombo->setInsertPolicy(QComboBox::NoInsert);
    ISOCombo->setMaxVisibleItems(20);
    ISOCombo->lineEdit()->setMaxLength(2);
    ISOCombo->addItems(ISO639Entries());
    ISOCombo->setCurrentIndex(-1);
    // The list is wider than the box: the entries carry the names.
    ISOCombo->view()->setMinimumWidth(S(200));

    FinishBtn->setAutoDefault(false);
    FindBtn->setToolTip(u"F3 (Ctrl+F3)"_s);
    FindBtn->setDefault(true);

    LangListEditor->verticalHeader()->setDefaultSectionSize(S(DesignRowHeight));
    LangListEditor->verticalHeader()->setMinimumSectionSize(1);
    LangListEditor->horizontalHeader()->setFixedHeight(
        qMax(S(DesignRowHeight + 2), LangListEditor->fontMetrics().height() + S(4)));
    LangListEditor->setColumnWidth(0, S(DesignLabelColumn));

    GroupCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Each group's count of untranslated texts, once known, beside its name.
    GroupCombo->setItemDelegate(new TGroupCountDelegate(GroupCountRole, GroupCombo));
    // The object box scrolls, and filters its entries by what is typed.
    ObjectCombo->setEditable(true);
    ObjectCombo->setInsertPolicy(QComboBox::NoInsert);
    ObjectCombo->setMaxVisibleItems(64);
    ObjectCombo->completer()->setCompletionMode(QCompleter::PopupCompletion);
    ObjectCombo->completer()->setFilterMode(Qt::MatchContains);
    ObjectCombo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    ObjectCombo->completer()->setMaxVisibleItems(20);

    // The page's row counter, at the right end of the text column's title.
    LRows = new QLabel(LangListEditor->horizontalHeader());
    LRows->setObjectName(u"LRows"_s);
    LRows->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LRows->setAttribute(Qt::WA_TransparentForMouseEvents);
    LangListEditor->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(LangListEditor->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TLanguageManager::PlaceRowCounter);
    LangListEditor->horizontalHeader()->installEventFilter(this);

    QPalette notFound = LSearchResult->palette();
    notFound.setColor(QPalette::WindowText, QColor(202, 34, 34));
    LSearchResult->setPalette(notFound);
    LItem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    CopyPanel->setAlignment(Qt::AlignCenter);
    CopyPanel->setFrameShape(QFrame::StyledPanel);
    CopyPanel->setFrameShadow(QFrame::Sunken);
}

void TLanguageManager::PlaceControls()
{
    for (const TControlDef &def : ControlDefs()) {
        const TControlDef::TPlace &place = def.Place;
        QWidget *control = findChild<QWidget *>(QString::fromUtf16(def.Name));
        if (place.X >= 0 && place.Width >= 0)
            control->setGeometry(S(place.X), S(place.Y), S(place.Width), S(place.Height));
        else if (place.X >= 0)
            control->move(S(place.X), S(place.Y));
        else if (place.Width >= 0)
            control->resize(S(place.Width), S(place.Height));
    }
    // The name edit stands where the language box stands.
    LangEdit->setGeometry(LangCombo->geometry());
}

void TLanguageManager::ConnectControls()
{
    connect(LangEdit, &QLineEdit::textChanged, this, &TLanguageManager::LangEditChange);
    connect(ISOCombo, &QComboBox::activated, this, &TLanguageManager::ISOComboSelect);
    connect(FinishBtn, &QPushButton::clicked, this, &TLanguageManager::FinishBtnClick);
    connect(Split, &QSplitter::splitterMoved, this, &TLanguageManager::SplitterMoved);

    TEditorGrid *grid = LangListEditor;
    grid->Delegate()->SetMarkerColor([this](int Row) { return MarkerColor(Row); });
    // Rows that keep the source translation cannot be typed in.
    grid->CanEditRow = [this](int Row) {
        return !Session || Session->EditorMode != emClient || Session->ChangeableEditorItem(Row);
    };
    grid->OnKeyDown = [this](QKeyEvent *Event) { return LangListEditorKeyDown(Event); };
    connect(grid, &TEditorGrid::CurrentRowChanged, this,
            [this](int Row) { LangListEditorSelectCell(Row + 1); });
    connect(grid, &TEditorGrid::RowTextChanged, this, [this](int Row) {
        RecountRow(Row);
        LangListEditorStringsChange();
    });
    connect(grid->Delegate(), &TStatusMarkerDelegate::TextEdited, this,
            [this] { LangModify = true; });
    connect(grid, &TEditorGrid::LabelPressed, this,
            [this](int Row, Qt::MouseButton Button) { LangListEditorMouseDown(Row, Button); });
    connect(grid, &TEditorGrid::PointerMoved, this, &TLanguageManager::LangListEditorMouseMove);
    connect(grid, &TEditorGrid::HintInvalidated, this, &TLanguageManager::ClearHint);

    connect(ObjectCombo, &QComboBox::activated, this, &TLanguageManager::ObjectComboChange);
    connect(ObjectCombo->lineEdit(), &QLineEdit::editingFinished, this,
            &TLanguageManager::ObjectTyped);
    connect(FindEdit, &QLineEdit::textChanged, LSearchResult, &QWidget::hide);
    connect(FindBtn, &QPushButton::clicked, this, &TLanguageManager::FindBtnClick);
    // Mouse presses on the arrows and the flag, releases on the search
    // button and keys in the search field come with their modifiers.
    for (QWidget *watched : {static_cast<QWidget *>(ILeft), static_cast<QWidget *>(IRight),
                             static_cast<QWidget *>(FlagImage), static_cast<QWidget *>(FindBtn),
                             static_cast<QWidget *>(FindEdit)})
        watched->installEventFilter(this);
}

void TLanguageManager::ArrangeControls()
{
    const int width = this->width();
    const int height = this->height();
    const int copy = fAboutVisible ? S(DesignCopyPanel) : 0;
    const int panelHeight = height - copy;
    CopyPanel->setGeometry(0, panelHeight, width, copy);
    CopyPanel->setVisible(copy > 0);
    ImgPan->setGeometry(0, 0, S(DesignPanelWidth), panelHeight);
    const int right = width - S(DesignPanelWidth);
    LangFilesPanel->setGeometry(S(DesignPanelWidth), 0, right, panelHeight);

    TopPanel->setGeometry(0, 0, right, S(DesignTopPanel));
    BtnPanel->move(right - BtnPanel->width() - S(4), S(2));
    LSearchResult->move(BtnPanel->x() - LSearchResult->width() - S(4),
                        BtnPanel->y() + (BtnPanel->height() - LSearchResult->height()) / 2);
    LRefText->resize(qMax(0, right - S(7) - LRefText->x()), LRefText->height());
    Split->setGeometry(0, S(DesignTopPanel), right, S(DesignSplit));
    const int gridTop = S(DesignTopPanel + DesignSplit);
    const int botTop = panelHeight - S(DesignBotPanel);
    LangListEditor->setGeometry(0, gridTop, right, qMax(0, botTop - gridTop));
    BotPanel->setGeometry(0, botTop, right, S(DesignBotPanel));
    RightBtnPanel->move(right - RightBtnPanel->width(), 0);
    // The group box stretches up to 250 wide, keeping its design gap to the
    // navigation on its right.
    const int groupWidth = qBound(S(138), RightBtnPanel->x() - S(8) - GroupCombo->x(), S(250));
    GroupCombo->resize(groupWidth, GroupCombo->height());
    // The ISO title ends where the box below it ends when it is too long to
    // start above the box's left edge.
    ISOTitle->adjustSize();
    ISOTitle->move(qMin(S(102), ISOCombo->geometry().right() + 1 - ISOTitle->width()), S(56));
    PlaceSideImage();
    PlaceRowCounter();
}

void TLanguageManager::PlaceRowCounter()
{
    // Right-aligned in the text column's title, clear of the title itself.
    const QHeaderView *header = LangListEditor->horizontalHeader();
    const int left = header->sectionViewportPosition(1);
    const int width = header->sectionSize(1);
    const int title =
        header->fontMetrics().horizontalAdvance(Lex(FormLexiconItem::TranslationColumn)) + S(16);
    const int margin = S(6);
    // The title may reach under the vertical scroll bar: the counter ends
    // where the title is seen.
    const int right = qMin(left + width, header->viewport()->width()) - margin;
    LRows->setGeometry(left + title, 0, qMax(0, right - left - title), header->height());
}

void TLanguageManager::PlaceSideImage()
{
    Image->move(Image->x(), wordmill::PlaceSideImage(ImgPan->height(), Image->height()));
    Image->lower();
}

} // namespace wordmill
