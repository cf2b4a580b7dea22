#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace dorvena {

// Controls at their designed place in the window's client area. A label sizes
// itself to its text, as the platform's labels do, and may have a font size
// of its own (in pixels; 0 keeps the window's).
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int pixelSize = 0);
QPushButton* MakeButton(QWidget* parent, const QString& text, int left, int top, int width,
                        int height);
QLineEdit* MakeEdit(QWidget* parent, const QString& text, int left, int top, int width, int height);

// Moves a window that would reach past its screen's available area (a large
// scale factor, a small screen) inside it; one larger than the area keeps its
// top left corner in view.
void MoveOntoScreen(QWidget& window);

}  // namespace dorvena
