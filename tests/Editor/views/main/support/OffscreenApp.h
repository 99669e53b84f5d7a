// One QApplication per test process, on the offscreen platform unless another one is asked for.
#pragma once

class QImage;
class QWidget;

void ensureOffscreenApp();
// The widget painted alone onto a transparent image of its size.
QImage renderWidget(QWidget* widget);
