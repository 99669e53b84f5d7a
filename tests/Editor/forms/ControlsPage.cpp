// Shows the demo form bound to a fake memory under the application style and saves a picture of the screen
// to the file given as argument (default controls-page.png). Meant to run under xvfb-run.
#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "ControlsPageData.h"
#include "EditorImages.h"
#include "EditorStyle.h"
#include "FakeMemAPI.h"
#include "ui_ControlsDemoForm.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new EditorStyle);
    EditorImages::initialize();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("controls-page.png");
    FakeMemAPI mem;
    ControlsPageData::define(mem);
    QWidget page;
    Ui::ControlsDemoForm ui;
    ui.setupUi(&page);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, QColor(46, 46, 46));
    palette.setColor(QPalette::WindowText, QColor(235, 235, 235));
    palette.setColor(QPalette::Button, QColor(46, 46, 46));
    palette.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    palette.setColor(QPalette::Base, QColor(20, 20, 20));
    palette.setColor(QPalette::Text, QColor(235, 235, 235));
    palette.setColor(QPalette::Highlight, QColor(1, 152, 117));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    page.setPalette(palette);
    page.setAutoFillBackground(true);
    ControlsPageData::bindAll(&page, &mem);
    page.move(0, 0);
    page.show();
    QTimer::singleShot(500, [&] {
        QScreen* screen = QGuiApplication::primaryScreen();
        screen->grabWindow(0, 0, 0, page.width(), page.height()).save(out);
        app.quit();
    });
    return app.exec();
}
