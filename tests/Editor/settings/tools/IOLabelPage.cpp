// Shows the I/O Label tab over the real memory with the editor's fonts, renames a few ports as a user would
// (double-click, type, Return), tries a label that is too long, and writes a picture of the tab.
// Usage: IOLabelPage out.png (under xvfb-run with a screen larger than 1360 x 663).
#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPixmap>
#include <QtTest/QTest>
#include <cstdio>

#include "EditorWindow.h"
#include "IOLabelSettingsTab.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"
#include "ui_IOLabelSettingsTab.h"

namespace {

void rename(TextEditController* editor, const QString& text)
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
    VeskMemAPI memory;
    memory.setString(161, 2, 0, "From processor");
    IOLabelSettingsTab tab(nullptr, nullptr, &memory);
    EditorWindow::initializeWidget(&tab);
    EditorWindow::setMemAPI(&tab, &memory);
    tab.show();
    if (!QTest::qWaitForWindowExposed(&tab)) {
        std::fprintf(stderr, "the tab was never shown\n");
        return 1;
    }

    const Ui_IOLabelSettingsTab* ui = tab.ui();
    rename(ui->m_pDanteIn1Label, "Kick In");
    rename(ui->m_pDanteIn2Label, "Snare Top");
    rename(ui->m_pDanteIn33Label, "Room L");
    rename(ui->m_pAESEBUIn1Label, "CD Player");
    rename(ui->m_pAnalogIn8Label, "Talkback Mic");
    rename(ui->m_pDanteOut1Label, "Main L");
    rename(ui->m_pAESEBUOut16Label, "~ Spare ~");
    // 25 characters typed: the editor keeps the first 17.
    rename(ui->m_pAnalogOut1Label, "Control Room Left Speaker");
    // Left open, to show the inline editor over its field.
    QTest::mouseDClick(ui->m_pDanteOut3Label, Qt::LeftButton, Qt::NoModifier,
                       ui->m_pDanteOut3Label->rect().center());
    QTest::keyClicks(ui->m_pDanteOut3Label->lineEdit(), "Headphone A");
    QApplication::processEvents();

    std::printf("Analog Out 1 holds \"%s\"\n", memory.getString(164, 0, 0, nullptr).c_str());
    return tab.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
