#include "OffscreenApp.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

void ensureOffscreenApp()
{
    static int argc = 1;
    static char name[] = "views_main_test";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

QImage renderWidget(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// fontconfig keeps a cache allocation for the life of the process that the leak checker reports at exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// Qt is not built with ThreadSanitizer: its event queue is guarded by locks the tool cannot see, so a queued
// call posted on a task thread and run on the GUI thread would be reported as a race inside Qt. Races with
// only this program's frames are still reported.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt5Core.so\n"
           "called_from_lib:libQt5Core.so\n";
}
