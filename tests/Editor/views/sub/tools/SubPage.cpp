// Shows the sub view in the main window, offline on the editor's own memory with fresh settings (the
// confirmations on), the meter section over its top band, and tries the snapshot list as a new user would:
// selects row 3, turns the first monitor trim, stores (answering the question), stores row 1 too, names row 3
// by a double click on its name and row 1 from the context menu's Name Edit, locks row 1, turns the trim
// again and recalls row 3 (answering the question), then deletes row 3 from the context menu. The main
// monitor, cue and first source formats are set first as the system settings would, so the meters and the
// first trim are live. Prints the library and the trim after each step and saves pictures of the screen:
// 1-start, 2-store-question, 3-stored, 4-named, 5-menu, 6-locked, 7-recall-question, 8-recalled,
// 9-delete-question, 10-deleted (.png, in the given folder).
// Usage: SubPage <out-dir> (under xvfb-run with a screen of at least 1360 x 760; not part of the test run).
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>

#include "ColorPushButtonController.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "InputEvents.h"
#include "KnobController.h"
#include "ModalResponder.h"
#include "PasscodeStore.h"
#include "SnapShotView.h"
#include "SubView.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"
#include "ui_SubView.h"

namespace {

QString g_dir;

void settle(int ms = 200)
{
    QTest::qWait(ms);
}

void picture(const char* name)
{
    settle();
    const QString file = g_dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    QApplication::primaryScreen()->grabWindow(0, 0, 0, 1360, 760).save(file);
    std::printf("picture %s\n", qPrintable(file));
}

// Answers the next message box with button, after a picture of it on screen.
void answerBox(ModalResponder& responder, const char* shot, QMessageBox::StandardButton button)
{
    responder.respond([shot, button](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        picture(shot);
        if (box) {
            std::printf("box: \"%s\" -> %s\n", qPrintable(box->text()),
                        button == QMessageBox::Ok ? "OK" : "Cancel");
            box->button(button)->click();
        } else {
            widget->close();
        }
    });
}

// Answers the next pop-up menu with the entry named entry, after an optional picture of it.
void answerMenu(ModalResponder& responder, const QString& entry, const char* shot = nullptr)
{
    responder.respond([entry, shot](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu) {
            widget->close();
            return;
        }
        std::printf("menu:");
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            std::printf(" %s(%s)", qPrintable(a->text()), a->isEnabled() ? "on" : "off");
            if (a->text() == entry) {
                chosen = a;
            }
        }
        std::printf(" -> %s\n", qPrintable(entry));
        if (shot) {
            picture(shot);
        }
        // Chosen once the responder's poll has returned: a box the choice opens needs the poll again.
        QTimer::singleShot(0, menu, [menu, chosen] {
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
    });
}

// Types text into the open inline editor of a name cell and ends the edit with Return.
void typeName(TextEditController* cell, const QString& text)
{
    settle(100);
    QLineEdit* line = cell->lineEdit();
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    settle(100);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out-dir>\n", argv[0]);
        return 2;
    }
    // A new user: settings and passcodes in a home of their own, so every default holds.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setStyle(new EditorStyle);
    for (const char* face : {"/mplus-1c-regular.ttf", "/mplus-1c-medium.ttf", "/mplus-1c-bold.ttf"}) {
        QFontDatabase::addApplicationFont(QStringLiteral(VESK_EDITOR_FONT_DIR) + QLatin1String(face));
    }
    PasscodeStore::setSessionOnly(true);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    g_dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_dir);

    VeskMemAPI memory;
    auto addr = [&](const char* name) { return memory.getAddress(std::string("SMD_ITEM_UID_") + name); };
    memory.setValue(addr("MonMtrxMainMonOutFormat"), 0, 0, 2);
    memory.setValue(addr("MonMtrxCueOutFormat"), 0, 0, 2);
    memory.setValue(addr("MonMtrxMainMonSourceFormat"), 0, 0, 2);

    EditorWindow window(&memory, nullptr);
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    QApplication::setActiveWindow(&window);
    window.selectSubView();
    SubView* view = window.subView();
    Ui_SubView* ui = view->ui();
    ModalResponder responder;

    auto report = [&](const char* step) {
        std::printf("-- %s: selected row %d, Store %s, Recall %s, trim 1 %d\n", step,
                    view->m_selectedSnap + 1, ui->m_pStoreButton->isEnabled() ? "on" : "off",
                    ui->m_pRecallButton->isEnabled() ? "on" : "off",
                    memory.getValue(addr("MonMtrxMainMonSourceTrim"), 0, 0, nullptr));
        const std::unique_ptr<ISnapshotManager> library(memory.getSceneIF()->getSnapshotIF());
        for (int i = 0; i < SubView::kSnapshots; ++i) {
            std::string name;
            bool lock = false;
            if (library->getSnapshot(i, name, lock)) {
                std::printf("   slot %d \"%s\"%s; row shows \"%s\"%s\n", i + 1, name.c_str(),
                            lock ? " locked" : "", qPrintable(view->row(i)->nameEdit()->string()),
                            view->row(i)->lockBox()->value() != 0 ? " with its box ticked" : "");
            }
        }
        std::fflush(stdout);
    };
    auto clickRow = [&](int index) {
        QApplication::setActiveWindow(&window);
        QTest::mouseClick(view->row(index), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        settle(100);
    };
    auto rightClickRow = [&](int index) {
        QApplication::setActiveWindow(&window);
        QTest::mouseClick(view->row(index), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        settle(100);
    };
    auto turnTrim = [&](int notches) {
        for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
            InputEvents::wheel(ui->m_pTrim1Knob, notches < 0 ? -120 : 120);
        }
        settle(100);
    };

    settle(300);
    report("start");
    picture("1-start");

    clickRow(2);
    turnTrim(6);
    answerBox(responder, "2-store-question", QMessageBox::Ok);
    QTest::mouseClick(ui->m_pStoreButton, Qt::LeftButton);
    settle();
    report("row 3 stored");
    picture("3-stored");

    clickRow(0);
    answerBox(responder, "store-row-1-question", QMessageBox::Ok);
    QTest::mouseClick(ui->m_pStoreButton, Qt::LeftButton);
    settle();

    // Row 3 named by a double click on its name, row 1 from the context menu.
    clickRow(2);
    TextEditController* name3 = view->row(2)->nameEdit();
    QTest::mouseDClick(name3, Qt::LeftButton, Qt::NoModifier, name3->rect().center());
    typeName(name3, QStringLiteral("Vocal take"));
    answerMenu(responder, QStringLiteral("Name Edit"));
    rightClickRow(0);
    std::printf("row 1 editor %s\n", view->row(0)->nameEdit()->isEditing() ? "open" : "closed");
    typeName(view->row(0)->nameEdit(), QStringLiteral("Mix A"));
    report("named");
    picture("4-named");

    // Row 1 locked by its box; the menu on the locked row shows what it still allows.
    QTest::mouseClick(view->row(0)->lockBox(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    settle();
    answerMenu(responder, QString(), "5-menu");
    rightClickRow(0);
    report("row 1 locked");
    picture("6-locked");

    clickRow(2);
    turnTrim(-10);
    report("trim turned down");
    answerBox(responder, "7-recall-question", QMessageBox::Ok);
    QTest::mouseClick(ui->m_pRecallButton, Qt::LeftButton);
    settle();
    report("row 3 recalled");
    picture("8-recalled");

    answerMenu(responder, QStringLiteral("Delete"));
    answerBox(responder, "9-delete-question", QMessageBox::Ok);
    rightClickRow(2);
    settle();
    report("row 3 deleted");
    picture("10-deleted");

    std::printf("boxes and menus seen %d, unexpected %d, answers left %d\n", int(responder.seen().size()),
                responder.unexpectedCount(), responder.pendingAnswers());
    return responder.unexpectedCount() == 0 && responder.pendingAnswers() == 0 ? 0 : 1;
}
