// Plays a short session on the MISC tab over the real memory and main window, with the editor's fonts: stores
// two scenes, renames one, copies it into a third slot, sets the sample rate, a few output formats, labels,
// a converter switch and an input level, and writes a picture of the tab.
// Usage: MISCPage out.png (under xvfb-run with a screen larger than 1360 x 663).
#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPixmap>
#include <QtTest/QTest>
#include <cstdio>

#include "EditorWindow.h"
#include "ISceneManager.h"
#include "MISCSettingsTab.h"
#include "PasscodeStore.h"
#include "PullDownButtonController.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"
#include "ui_MISCSettingsTab.h"

namespace {

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QApplication::processEvents();
}

void type(TextEditController* editor, const QString& text)
{
    QTest::mouseDClick(editor, Qt::LeftButton, Qt::NoModifier, editor->rect().center());
    QLineEdit* line = editor->lineEdit();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    for (const char* face : {"/mplus-1c-regular.ttf", "/mplus-1c-medium.ttf", "/mplus-1c-bold.ttf"}) {
        QFontDatabase::addApplicationFont(QStringLiteral(VESK_EDITOR_FONT_DIR) + QLatin1String(face));
    }
    PasscodeStore::setSessionOnly(true);
    VeskMemAPI memory;
    EditorWindow window(&memory, nullptr);
    window.setStoreConfirmation(false);
    MISCSettingsTab tab(nullptr, &window, &memory);
    EditorWindow::initializeWidget(&tab);
    EditorWindow::setMemAPI(&tab, &memory);
    tab.show();
    if (!QTest::qWaitForWindowExposed(&tab)) {
        std::fprintf(stderr, "the tab was never shown\n");
        return 1;
    }
    tab.activateWindow();
    if (!QTest::qWaitForWindowActive(&tab)) {
        // The session sends its clicks and keys to the widgets themselves, so it can go on without focus.
        std::fprintf(stderr, "warning: the tab did not become active\n");
    }
    const Ui_MISCSettingsTab* ui = tab.ui();

    // Two scenes stored, the second renamed by its menu entry and copied to slot 5.
    click(ui->m_pSceneWidget_1);
    ui->m_pStore->click();
    ui->m_pSampleRateSelect->setValue(3); // 96 kHz, as chosen from the pull-down's menu
    click(ui->m_pSceneWidget_3);
    ui->m_pStore->click();
    QApplication::processEvents();
    tab.scnRename();
    QTest::keyClicks(ui->m_pSceneNameEdit_3->lineEdit(), "Live Mix");
    QTest::keyClick(ui->m_pSceneNameEdit_3->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    tab.scnCopy();
    click(ui->m_pSceneWidget_5);
    tab.scnPaste();

    // Formats from the monitor and speaker matrix settings, then a few labels and audio options.
    memory.setValue(5, 0, 0, 6);
    memory.setValue(10, 0, 0, 2);
    memory.setValue(10, 1, 0, 1);
    memory.setValue(11, 0, 0, 2);
    memory.setValue(123, 0, 0, 6);
    memory.setValue(123, 1, 0, 2);
    memory.setValue(123, 3, 0, 4);
    memory.setValue(124, 3, 0, 0);
    type(ui->m_pMonitorMatrixOut1Label, "Main L");
    type(ui->m_pMonitorMatrixOut2Label, "Main R");
    type(ui->m_pSpeakerMatrixOut1Label, "Near L");
    // 25 characters typed: the editor keeps the first 17.
    type(ui->m_pSpeakerMatrixOut2Label, "Nearfield Right Speaker A");
    ui->m_pAESEBUSRC5And6OnButton->click();
    ui->m_pAnalogInputLevel3And4Minus10dBVButton->click();
    QApplication::processEvents();
    click(ui->m_pSceneWidget_5);

    std::string name;
    int fs = 0;
    bool lock = false;
    memory.getSceneIF()->getScene(4, name, fs, lock);
    std::printf("slot 5 holds \"%s\" at index %d; speaker out 2 is \"%s\"; recent scene %d\n", name.c_str(),
                fs, memory.getString(137, 1, 0, nullptr).c_str(), window.recentSceneNumber());
    return tab.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
