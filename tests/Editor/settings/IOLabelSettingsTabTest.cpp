// The I/O Label tab: its 372 widgets walked against a table computed from the placement rules, the binding of
// the 176 editors to the real memory, the input rule typed and pasted through the inline editors, and what an
// edit writes (once on commit, nothing on Escape or on hiding an unchanged editor).
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QtTest/QTest>
#include <memory>
#include <vector>

#include "EditorWindow.h"
#include "GuiTest.h"
#include "IOLabelSettingsTab.h"
#include "RecordingDeviceModel.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"
#include "ui_IOLabelSettingsTab.h"

namespace {

// Decides which checks the switch in FormMatchesThePlacementRules runs on a widget.
enum Kind { Bar, Title, Header, Number, Editor };

// One widget the tab should hold, in table order; fields its kind does not use stay empty or zero.
struct Expect
{
    QString name;
    Kind kind;
    QRect geometry;
    QString text; // title, header or number
    QString address; // editors
    int x; // editors
    QRgb bar; // bars
};

// One port group laid out on the input side; expectedForm derives the output side from it with
// fixed offsets.
struct Section
{
    const char* prefix; // without In/Out
    const char* title;
    const char* item;
    int titleWidth; // input side
    // A value of 64 marks the Dante group, which expectedForm splits into two columns of 32.
    int ports;
    int editorX; // input side, left column
    int firstY;
};

// Inputs; the outputs stand 682 px to the right with titles 10 px wider.
const Section kSections[] = {
    {"Dante", "Dante", "Dante", 71, 64, 82, 110},
    {"AESEBU", "AES / EBU", "Aes", 101, 16, 468, 110},
    {"Analog", "Analog", "Analog", 71, 8, 468, 110 + 408},
};

// Builds the table in the order the tab's children are compared, In before Out and Dante, AES/EBU,
// Analog within each; each group gives its bar, its title, then per column a header, the numbers
// and the editors. For AES/EBU In, editorX 468 and 16 rows give barX 443, barY 59 and barBottom
// 381, so the bar is QRect(443, 59, 4, 322) and the title sits at (456, 56).
std::vector<Expect> expectedForm()
{
    std::vector<Expect> e;
    for (int out = 0; out < 2; ++out) {
        const QString dir = out ? QStringLiteral("Out") : QStringLiteral("In");
        const int dx = out ? 682 : 0;
        for (const Section& s : kSections) {
            const QString prefix = QStringLiteral("m_p") + s.prefix + dir;
            const QString item = QStringLiteral("SMD_ITEM_UID_%1Patch%2Descript").arg(dir, s.item);
            const int editorX = s.editorX + dx;
            // Caps a column at 32 rows: AES/EBU keeps 16, Analog 8, Dante 32 in each of two
            // columns.
            const int rows = qMin(s.ports, 32);
            // The bar stands 25 px left of the editors: 20 for the number column and 5 more.
            const int barX = editorX - 20 - 5;
            // The bar starts 34 px above the header row, which is itself 17 px above the first
            // port row.
            const int barY = s.firstY - 17 - 34;
            // Reaches the bottom of the last row: its top plus the 16 px row height.
            const int barBottom = s.firstY + 17 * (rows - 1) + 16;
            const bool dante = s.ports == 64;
            // Titles are 13 px right of their bar, except Dante In (14); the Dante titles are 681 px apart.
            const int titleX = dante ? 71 + (out ? 681 : 0) : barX + 13;
            // Inputs get a green bar and outputs 0xff9900; the check reads both the Disabled and
            // Active window colour.
            e.push_back({prefix + "VerticalBar",
                         Bar,
                         QRect(barX, barY, 4, barBottom - barY),
                         {},
                         {},
                         0,
                         out ? 0xff9900u : 0x00ff00u});
            e.push_back({prefix + "Label",
                         Title,
                         QRect(titleX, barY - 3, s.titleWidth + 10 * out, 16),
                         QStringLiteral("%1 %2").arg(s.title, dir),
                         {},
                         0,
                         0});
            // The second Dante column sits 188 px to the right and holds ports 33 to 64.
            for (int column = 0; column < (dante ? 2 : 1); ++column) {
                const int x = editorX + 188 * column;
                // Port numbers count from 1, while the editor's x index counts from 0, hence p - 1
                // below.
                const int p0 = 1 + 32 * column;
                const QString header = dante ? (column ? "RightLabelLabel" : "LeftLabelLabel") : "LabelLabel";
                e.push_back({prefix + header, Header, QRect(x, s.firstY - 17, 153, 16), "Label", {}, 0, 0});
                for (int p = p0; p < p0 + rows; ++p) {
                    // Each number label sits 20 px left of its editor and is 19 px wide, leaving a
                    // 1 px gap.
                    e.push_back({prefix + QString::number(p) + "Number",
                                 Number,
                                 QRect(x - 20, s.firstY + 17 * (p - p0), 19, 16),
                                 QString::number(p),
                                 {},
                                 0,
                                 0});
                }
                // Editors follow all the numbers of their column, not interleaved with them,
                // matching the order the form creates them in.
                for (int p = p0; p < p0 + rows; ++p) {
                    e.push_back({prefix + QString::number(p) + "Label",
                                 Editor,
                                 QRect(x, s.firstY + 17 * (p - p0), 153, 16),
                                 {},
                                 item,
                                 p - 1,
                                 0});
                }
            }
        }
    }
    return e;
}

// Keeps only widget children, in the order children() gives, so the index-by-index comparison with
// expectedForm depends on that order.
QList<QWidget*> formWidgets(const QWidget* tab)
{
    QList<QWidget*> widgets;
    for (QObject* child : tab->children()) {
        if (child->isWidgetType()) {
            widgets.append(static_cast<QWidget*>(child));
        }
    }
    return widgets;
}

// Drops the alpha byte so colours compare against plain 0xRRGGBB values.
QRgb colour(const QWidget* w, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    return w->palette().color(group, role).rgb() & 0xffffff;
}

class IOLabelSettingsTabTest : public GuiTest
{
protected:
    // The tab goes before the model is disconnected, and the model only if a test connected one.
    void TearDown() override
    {
        m_tab.reset();
        if (m_model) {
            m_memory.disconnectDeviceModel();
        }
        GuiTest::TearDown();
    }

    // Constructs with the memory, then setMemAPI binds the editors to their addresses; showing and
    // processing events lets the binding finish before the test looks.
    IOLabelSettingsTab* boundTab()
    {
        m_tab = std::make_unique<IOLabelSettingsTab>(nullptr, nullptr, &m_memory);
        EditorWindow::setMemAPI(m_tab.get(), &m_memory);
        m_tab->show();
        processEvents();
        return m_tab.get();
    }

    void connectModel()
    {
        // Keeps ownership here; TearDown disconnects it from the memory before the fixture ends.
        m_model = std::make_unique<RecordingDeviceModel>();
        m_memory.connectDeviceModel(m_model.get());
        processEvents();
        // Clears whatever the connection itself recorded, so later checks count only the test's
        // own writes.
        m_model->clearCalls();
    }

    // Opens the inline editor and returns it with all of its text selected.
    static QLineEdit* open(TextEditController* editor)
    {
        editor->editStart();
        // EXPECT rather than ASSERT, since a gtest ASSERT cannot return a pointer from this
        // function.
        EXPECT_TRUE(editor->lineEdit()->isVisible());
        return editor->lineEdit();
    }

    // Reads row y 0, where every label sits; the null ok pointer asks for no status.
    std::string stored(int address, int x) const { return m_memory.getString(address, x, 0, nullptr); }

    VeskMemAPI m_memory;
    std::unique_ptr<RecordingDeviceModel> m_model;
    std::unique_ptr<IOLabelSettingsTab> m_tab;
};

TEST_F(IOLabelSettingsTabTest, FormMatchesThePlacementRules)
{
    // No memory, so every editor keeps address -1 and only its name and x are set.
    IOLabelSettingsTab tab(nullptr, nullptr, nullptr);
    EXPECT_EQ(tab.objectName(), "IOLabelSettingsTab");
    EXPECT_EQ(tab.size(), QSize(1360, 663));
    EXPECT_TRUE(tab.autoFillBackground());
    EXPECT_EQ(colour(&tab, QPalette::Active, QPalette::Window), 0x878888u);

    const std::vector<Expect> expected = expectedForm();
    const QList<QWidget*> widgets = formWidgets(&tab);
    // Per direction Dante gives 132 widgets, AES/EBU 35 and Analog 19: 186 each way, 372 in all.
    ASSERT_EQ(widgets.size(), 372);
    ASSERT_EQ(expected.size(), 372u);
    // The union of all geometries; Dante's last row gives bottom 653, and AES/EBU Out's editors at
    // x 1150 plus 153 wide give right 1303.
    QRect bounds;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expect& want = expected[i];
        QWidget* w = widgets[int(i)];
        SCOPED_TRACE(want.name.toStdString());
        ASSERT_EQ(w->objectName(), want.name);
        EXPECT_EQ(w->geometry(), want.geometry);
        bounds |= w->geometry();
        auto* label = qobject_cast<QLabel*>(w);
        auto* editor = qobject_cast<TextEditController*>(w);
        switch (want.kind) {
        case Bar:
            EXPECT_STREQ(w->metaObject()->className(), "QWidget");
            EXPECT_TRUE(w->autoFillBackground());
            EXPECT_EQ(colour(w, QPalette::Disabled, QPalette::Window), want.bar);
            EXPECT_EQ(colour(w, QPalette::Active, QPalette::Window), want.bar);
            break;
        case Title:
        case Header:
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), want.text);
            EXPECT_FALSE(w->autoFillBackground());
            EXPECT_EQ(colour(w, QPalette::Active, QPalette::WindowText), 0x333333u);
            EXPECT_EQ(colour(w, QPalette::Disabled, QPalette::WindowText), 0x6f6e6bu);
            if (want.kind == Title) {
                EXPECT_TRUE(w->font().bold());
                EXPECT_EQ(w->font().family(), "M+ 1c bold");
            } else {
                EXPECT_EQ(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
                EXPECT_EQ(w->font().pointSize(), 10);
            }
            break;
        case Number:
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), want.text);
            EXPECT_TRUE(w->autoFillBackground());
            EXPECT_EQ(colour(w, QPalette::Active, QPalette::Window), 0xccccccu);
            EXPECT_EQ(w->font().pointSize(), 8);
            break;
        case Editor:
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->addressName(), want.address);
            EXPECT_EQ(editor->addressX(), want.x);
            EXPECT_EQ(editor->addressY(), 0);
            EXPECT_EQ(editor->address(), -1); // no memory yet
            // 4 px in from each side; Qt holds the vertical -1 at the (zero) safe-area margin.
            EXPECT_EQ(w->contentsRect(), QRect(4, 0, 145, 16));
            EXPECT_EQ(w->font().pointSize(), 8);
            EXPECT_TRUE(w->autoFillBackground());
            EXPECT_EQ(colour(w, QPalette::Active, QPalette::Window), 0x666666u);
            EXPECT_EQ(colour(w, QPalette::Active, QPalette::WindowText), 0xffffffu);
            EXPECT_EQ(colour(w, QPalette::Disabled, QPalette::WindowText), 0x6f6e6bu);
            EXPECT_EQ(colour(w, QPalette::Disabled, QPalette::Base), 0x666666u);
            break;
        }
    }
    EXPECT_EQ(bounds.bottom() + 1, 653);
    EXPECT_EQ(bounds.right() + 1, 1303);
    // Members name the same widgets.
    EXPECT_EQ(tab.ui()->m_pDanteIn33Number->pos(), QPoint(250, 110));
    // Port 64 is row 31 of column 2: 110 + 17 * 31 = 637.
    EXPECT_EQ(tab.ui()->m_pDanteIn64Label->pos(), QPoint(270, 637));
    // Analog Out 8 is last in expectedForm, so it must also be the last child.
    EXPECT_EQ(tab.ui()->m_pAnalogOut8Label, widgets.last());
    EXPECT_EQ(tab.ui()->m_pAESEBUOut1Number->text(), "1");

    // A named tab keeps its name.
    QWidget named;
    named.setObjectName("Named");
    // setupUi run on a widget that already has a name must leave that name alone.
    Ui_IOLabelSettingsTab ui;
    ui.setupUi(&named);
    EXPECT_EQ(named.objectName(), "Named");
}

// Filled by collect while it is the installed Qt message handler.
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

TEST_F(IOLabelSettingsTabTest, EditorsBindToTheirPortLabels)
{
    g_messages.clear();
    // Captures only the messages logged while binding, then restores the previous handler straight
    // away.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    IOLabelSettingsTab* tab = boundTab();
    qInstallMessageHandler(previous);
    for (const QString& message : g_messages) {
        EXPECT_FALSE(message.contains("unknown address name")) << message.toStdString();
    }

    const Ui_IOLabelSettingsTab* ui = tab->ui();
    struct Case
    {
        TextEditController* editor;
        int address, x;
    };
    // Each item has its own address; x is the port number minus one.
    const Case cases[] = {
        {ui->m_pDanteIn1Label, 161, 0},     {ui->m_pDanteIn33Label, 161, 32},
        {ui->m_pDanteIn64Label, 161, 63},   {ui->m_pAESEBUIn16Label, 160, 15},
        {ui->m_pAnalogIn8Label, 159, 7},    {ui->m_pAnalogIn1Label, 159, 0},
        {ui->m_pDanteOut1Label, 170, 0},    {ui->m_pDanteOut33Label, 170, 32},
        {ui->m_pDanteOut64Label, 170, 63},  {ui->m_pAESEBUOut1Label, 167, 0},
        {ui->m_pAESEBUOut16Label, 167, 15}, {ui->m_pAnalogOut8Label, 164, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor->objectName().toStdString());
        EXPECT_EQ(c.editor->address(), c.address);
        EXPECT_EQ(c.editor->addressX(), c.x);
        // A label the memory receives shows in its editor and no other.
        const std::string text = "Port " + std::to_string(c.address) + "/" + std::to_string(c.x);
        ASSERT_TRUE(m_memory.setString(c.address, c.x, 0, text));
        processEvents();
        EXPECT_EQ(c.editor->string(), QString::fromStdString(text));
    }

    // Every editor at its (address, x), all six items covered port by port.
    const std::vector<Expect> expected = expectedForm();
    // Groups editor x values by address; within an address they arrive in ascending port order,
    // Dante's column 1 before column 2.
    std::map<int, std::vector<int>> ports;
    for (const Expect& want : expected) {
        if (want.kind != Editor) {
            continue;
        }
        auto* editor = tab->findChild<TextEditController*>(want.name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->address(), m_memory.getAddress(want.address.toStdString()))
            << want.name.toStdString();
        EXPECT_EQ(editor->addressX(), want.x);
        ports[editor->address()].push_back(editor->addressX());
    }
    // 8 + 16 + 64 for inputs and the same for outputs make the 176 editors.
    const std::map<int, int> counts = {{159, 8}, {160, 16}, {161, 64}, {164, 8}, {167, 16}, {170, 64}};
    ASSERT_EQ(ports.size(), counts.size());
    for (const auto& [address, xs] : ports) {
        ASSERT_EQ(int(xs.size()), counts.at(address)) << address;
        for (int i = 0; i < int(xs.size()); ++i) {
            EXPECT_EQ(xs[i], i) << address;
        }
    }
}

TEST_F(IOLabelSettingsTabTest, OneValidatorOnEveryEditorBeforeBinding)
{
    // Built with a memory but never passed to setMemAPI, so editors remain unbound here.
    IOLabelSettingsTab tab(nullptr, nullptr, &m_memory);
    const QRegExpValidator* validator = tab.labelValidator();
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->parent(), &tab);
    // Allows 0 to 17 characters, each from space through tilde.
    EXPECT_EQ(validator->regExp().pattern(), "^[ !-~]{0,17}$");
    EXPECT_EQ(validator->regExp().caseSensitivity(), Qt::CaseSensitive);
    const QList<TextEditController*> editors = tab.labelEditors();
    ASSERT_EQ(editors.size(), 176);
    std::vector<QString> names;
    for (const Expect& want : expectedForm()) {
        if (want.kind == Editor) {
            names.push_back(want.name);
        }
    }
    // labelEditors lists the editors in the same order expectedForm lists them.
    for (int i = 0; i < editors.size(); ++i) {
        EXPECT_EQ(editors[i]->objectName(), names[size_t(i)]);
        EXPECT_EQ(editors[i]->address(), -1); // not bound yet
        EXPECT_EQ(editors[i]->lineEdit()->validator(), validator) << names[size_t(i)].toStdString();
    }
}

TEST_F(IOLabelSettingsTabTest, InputRuleTypedAndPasted)
{
    IOLabelSettingsTab* tab = boundTab();
    enum How { Type, Paste, Erase };
    struct Case
    {
        const char* what;
        QString start; // the label when the editor opens
        How how;
        QString input;
        QString expected;
    };
    // Exactly 17 characters, ending with the highest character the rule allows.
    const QString seventeen = QStringLiteral("ABCDEFGHIJKLMNOP~");
    const Case cases[] = {
        {"17 characters", "", Type, seventeen, seventeen},
        {"an 18th refused", seventeen, Type, "Q", seventeen},
        {"spaces only", "", Type, "   ", "   "},
        {"blanks kept at both ends", "", Type, " Kick ", " Kick "},
        {"empty", "Snare", Erase, "", ""},
        {"0xE9 typed", "Kick", Type, QString(QChar(0xe9)), "Kick"},
        {"tab pasted", "Kick", Paste, "\t", "Kick"},
        {"line feed pasted", "Kick", Paste, "\n", "Kick"},
        {"0x7F pasted", "Kick", Paste, QString(QChar(0x7f)), "Kick"},
        {"paste with one bad character refused whole", "Kick", Paste, QString(" Caf") + QChar(0xe9), "Kick"},
        {"paste past 17 refused whole", "Kick", Paste, "0123456789abcd", "Kick"},
        {"good paste", "Kick", Paste, " In 2", "Kick In 2"},
    };
    const QList<TextEditController*> editors = {tab->ui()->m_pDanteIn1Label,   tab->ui()->m_pDanteIn33Label,
                                                tab->ui()->m_pAESEBUIn16Label, tab->ui()->m_pAnalogIn8Label,
                                                tab->ui()->m_pDanteOut64Label, tab->ui()->m_pAESEBUOut1Label,
                                                tab->ui()->m_pAnalogOut1Label};
    // Every case runs on inputs and outputs of all three groups, so all share one rule.
    for (TextEditController* editor : editors) {
        for (const Case& c : cases) {
            SCOPED_TRACE(editor->objectName().toStdString() + ": " + c.what);
            // The start label is set directly, not through the inline editor, so the validator
            // does not judge it.
            ASSERT_TRUE(editor->setString(c.start));
            QLineEdit* line = open(editor);
            ASSERT_EQ(line->text(), c.start);
            // The editor opens with all text selected; End clears the selection so input is
            // appended, while Erase keeps it so one Backspace empties the field.
            if (c.how != Erase) {
                QTest::keyClick(line, Qt::Key_End);
            }
            switch (c.how) {
            case Type:
                for (const QChar ch : c.input) {
                    // A key event carrying the character, as a keyboard layout would send it.
                    QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                }
                break;
            case Paste:
                // The validator judges the whole pasted result, so one bad character or going past
                // 17 refuses all of it.
                QApplication::clipboard()->setText(c.input);
                line->paste();
                break;
            case Erase:
                QTest::keyClick(line, Qt::Key_Backspace);
                break;
            }
            EXPECT_EQ(line->text(), c.expected);
            // Return commits and closes the inline editor; the stored label must then match what
            // the field showed.
            QTest::keyClick(line, Qt::Key_Return);
            processEvents();
            EXPECT_FALSE(line->isVisible());
            EXPECT_EQ(editor->string(), c.expected);
        }
    }
}

TEST_F(IOLabelSettingsTabTest, CommittedEditWritesOnce)
{
    IOLabelSettingsTab* tab = boundTab();
    connectModel();
    // AES/EBU Out port 3 maps to address 167, x 2.
    TextEditController* editor = tab->ui()->m_pAESEBUOut3Label;
    QLineEdit* line = open(editor);
    QTest::keyClicks(line, "Vocal L");
    QTest::keyClick(line, Qt::Key_Return);
    processEvents();
    // The editor is gone; a later focus loss or hide finds nothing to commit.
    tab->hide();
    processEvents();
    EXPECT_EQ(stored(167, 2), "Vocal L");
    // Exactly one write, carrying address, x and y in that order.
    const auto sets = m_model->calls("setString");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].ints, (std::vector<int>{167, 2, 0}));
    EXPECT_EQ(sets[0].text, "Vocal L");
    EXPECT_EQ(editor->string(), "Vocal L");
}

TEST_F(IOLabelSettingsTabTest, EscapeWritesNothing)
{
    IOLabelSettingsTab* tab = boundTab();
    // Written before the model connects, so this setup write is not counted among its calls.
    ASSERT_TRUE(m_memory.setString(161, 4, 0, "Kick"));
    connectModel();
    QLineEdit* line = open(tab->ui()->m_pDanteIn5Label);
    QTest::keyClicks(line, "Snare");
    QTest::keyClick(line, Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(stored(161, 4), "Kick");
    EXPECT_TRUE(m_model->calls("setString").empty());
}

TEST_F(IOLabelSettingsTabTest, HidingThePageCommitsOnlyAChangedEdit)
{
    IOLabelSettingsTab* tab = boundTab();
    connectModel();
    // A label from the processor with a byte outside ASCII, opened and left unchanged.
    const std::string processorLabel = "Caf\xE9";
    m_model->feedString(161, 0, 0, processorLabel);
    processEvents();
    ASSERT_EQ(stored(161, 0), processorLabel);
    // Clears the recorded feed so only writes caused by the hide are counted.
    m_model->clearCalls();
    QLineEdit* line = open(tab->ui()->m_pDanteIn1Label);
    ASSERT_TRUE(tab->ui()->m_pDanteIn1Label->isEditing());
    tab->hide();
    processEvents();
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(stored(161, 0), processorLabel);
    EXPECT_TRUE(m_model->calls("setString").empty());

    // A changed one is written by the hide, once.
    tab->show();
    processEvents();
    line = open(tab->ui()->m_pAnalogOut2Label);
    QTest::keyClicks(line, "Sub");
    tab->hide();
    processEvents();
    // Analog Out port 2 maps to address 164, x 1.
    EXPECT_EQ(stored(164, 1), "Sub");
    EXPECT_EQ(m_model->calls("setString").size(), 1u);
}

} // namespace
