// A dark desktop theme, for rendering the windows as its users see them.
#pragma once

#include <QColor>
#include <QPalette>

namespace window_testing {

inline QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(0x38, 0x74, 0xd8));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // A hint in an empty box, lighter than the greyed text, as themes have it.
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    // A control that cannot be used now is greyed, as a theme's are.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        dark.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
    return dark;
}

} // namespace window_testing
