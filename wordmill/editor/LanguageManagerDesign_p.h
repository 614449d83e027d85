#pragma once

// The editor window's design: its colours and sizes in pixels at 96 dpi,
// shared by the window and the making and arranging of its controls.

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace wordmill::manager_design {

// The left panel's blue, RGB(0, 53, 107).
inline const QColor PanelBlue(0, 53, 107);
// Labels on the blue panel.
inline const QColor SkyBlue(166, 202, 240);

// Design sizes of the window (pixels at 96 dpi).
inline constexpr int DesignClientWidth = 574;
inline constexpr int DesignClientHeight = 350;
// The smallest frame is 590 x 313: a client area of 574 x 275 inside a
// frame of 8 pixels each side and a 30 pixel title bar.
inline constexpr int DesignMinClientWidth = 574;
inline constexpr int DesignMinClientHeight = 275;
inline constexpr int DesignPanelWidth = 200;
inline constexpr int DesignTopPanel = 39;
inline constexpr int DesignSplit = 6;
inline constexpr int DesignSplitterWidth = 14;
inline constexpr int DesignBotPanel = 48;
inline constexpr int DesignCopyPanel = 21;
inline constexpr int DesignRightBtnPanel = 223;
inline constexpr int DesignRowHeight = 16;
inline constexpr int DesignLabelColumn = 115;

// The margin left and right of a left panel label's text.
inline constexpr int PanelLabelMargin = 2;

// A label of the left panel: sky blue on the panel's blue. The label paints
// its own background, so that it stays readable where the side picture
// reaches up behind it in a small window.
inline void SetPanelLabelColours(QLabel *Label)
{
    QPalette palette = Label->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, SkyBlue);
        palette.setColor(group, QPalette::Window, PanelBlue);
    }
    Label->setPalette(palette);
    Label->setAutoFillBackground(true);
    Label->setContentsMargins(PanelLabelMargin, 0, PanelLabelMargin, 0);
}

} // namespace wordmill::manager_design
