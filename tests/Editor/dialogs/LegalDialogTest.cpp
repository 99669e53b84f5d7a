// The Legal dialog: its text is the Qt note followed by Debian's GPL 3 and LGPL 3 texts, byte for byte.
#include "LegalDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include "GuiTest.h"

namespace {

// Reads the whole file as UTF-8. A failed open is only a non-fatal failure that names the path, so
// the function still returns and the test goes on with whatever readAll gives for an unopened
// file.
QString readText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

class LegalDialogTest : public GuiTest
{
};

TEST_F(LegalDialogTest, TextIsNoteThenGplThenLgplFromDebian)
{
    const QString gpl = readText(QStringLiteral(VESK_LICENSE_DIR "/GPL-3"));
    const QString lgpl = readText(QStringLiteral(VESK_LICENSE_DIR "/LGPL-3"));
    // Checking the GPL heading shows the directory holds real licence text, so an empty or wrong
    // file cannot make the endsWith check below pass trivially.
    ASSERT_TRUE(gpl.startsWith(QStringLiteral("                    GNU GENERAL PUBLIC LICENSE")));

    LegalDialog dialog;
    const QString shown = dialog.findChild<QPlainTextEdit*>(QStringLiteral("m_pLicense"))->toPlainText();
    EXPECT_EQ(shown, LegalDialog::licenseText());
    ASSERT_TRUE(shown.endsWith(gpl + QLatin1Char('\n') + lgpl));
    // The note is what comes before the GPL text and the single newline: with shown 100, gpl 60
    // and lgpl 30 characters, left(9) keeps the first 9.
    const QString note = shown.left(shown.size() - gpl.size() - 1 - lgpl.size());
    EXPECT_TRUE(note.contains(QStringLiteral("Qt")));
    EXPECT_TRUE(note.contains(QStringLiteral("commercial")));
    EXPECT_TRUE(note.contains(QStringLiteral("open-source")));
    EXPECT_LT(note.size(), 2000);
    // A tolerance of 2500 accepts any total length from 42200 to 47200.
    EXPECT_NEAR(shown.size(), 44700, 2500);
}

TEST_F(LegalDialogTest, FixedModalDialogWithOneOkButton)
{
    LegalDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Legal"));
    EXPECT_EQ(dialog.minimumSize(), QSize(560, 600));
    EXPECT_EQ(dialog.maximumSize(), QSize(560, 600));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);

    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("m_pLicense"));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->geometry(), QRect(10, 10, 541, 541));
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    EXPECT_EQ(box->geometry(), QRect(10, 560, 541, 32));
    EXPECT_EQ(box->standardButtons(), QDialogButtonBox::Ok);
    EXPECT_TRUE(box->centerButtons());

    dialog.show();
    // Clicking Ok must both accept the dialog and hide it.
    box->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
