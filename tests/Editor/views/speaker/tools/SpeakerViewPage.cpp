// Shows the speaker management view in the main window over the real memory and tries it as a new user
// would: two speaker sets, a row highlighted, its trim copied over a right-dragged range, an EQ pop-up opened
// from a row's EQ button. Saves a picture of the screen to the file given as argument (default
// speaker-view.png). Meant to run under xvfb-run with a 1920 x 1080 screen.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "PasscodeStore.h"
#include "SpeakerManagementView.h"
#include "SpeakerOutSourceWidget.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"

namespace {

// Takes the entry named text of the next pop-up menu.
void chooseNext(const QString& text)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        for (QAction* a : menu->actions()) {
            if (a->text() == text) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
    timer->start(20);
}

void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new EditorStyle);
    EditorImages::initialize();
    PasscodeStore::setSessionOnly(true);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("speaker-view.png");
    VeskMemAPI memory;
    EditorWindow window(&memory, nullptr);
    auto* view = new SpeakerManagementView(&window, &memory);
    EditorWindow::initializeWidget(view);
    window.move(0, 0);
    window.show();
    view->show();
    view->raise();

    // Set A: eight processed outputs; set B: two direct outputs.
    memory.setValue(124, 0, 0, 1);
    memory.setValue(123, 0, 0, 8);
    memory.setValue(124, 1, 0, 0);
    memory.setValue(123, 1, 0, 2);
    memory.setValue(138, 6, 0, 35);
    memory.setValue(141, 2, 1, 60);
    memory.setValue(141, 2, 4, -90);
    QTest::qWait(200);

    SpeakerOutSourceWidget* row = view->outputRow(6);
    mouse(row, QEvent::MouseButtonPress, {270, 8}, Qt::LeftButton, Qt::LeftButton);
    mouse(row, QEvent::MouseButtonRelease, {270, 8}, Qt::LeftButton, Qt::NoButton);
    chooseNext(QStringLiteral("Copy Trim"));
    mouse(row, QEvent::MouseButtonPress, {270, 8}, Qt::RightButton, Qt::RightButton);
    mouse(row, QEvent::MouseButtonRelease, {270, 8}, Qt::RightButton, Qt::NoButton);
    chooseNext(QStringLiteral("Paste Trim"));
    mouse(row, QEvent::MouseButtonPress, {270, 8}, Qt::RightButton, Qt::RightButton);
    for (int line : {7, 8, 9}) {
        QMouseEvent move(QEvent::MouseMove, QPoint(282, 56 + 17 * line + 8),
                         view->mapToGlobal(QPoint(282, 56 + 17 * line + 8)), Qt::NoButton, Qt::RightButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    mouse(row, QEvent::MouseButtonRelease, {270, 8}, Qt::RightButton, Qt::NoButton);
    for (int i = 5; i <= 10; ++i) {
        std::printf("output %d trim %s\n", i + 1, memory.getString(138, i, 0, nullptr).c_str());
    }
    QTest::qWait(200);
    const QPixmap before = view->grab();
    before.save(QStringLiteral("before-") + out);

    view->outputRow(2)->eqButton()->click();
    QTest::qWait(300);
    QApplication::primaryScreen()->grabWindow(0).save(out);
    std::printf("highlighted line %d, pictures %s and before-%s\n", view->highlightedLine(), qPrintable(out),
                qPrintable(out));
    return 0;
}
