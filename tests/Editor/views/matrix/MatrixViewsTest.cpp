// The two matrix views inside the real main window: their forms, the layout by sample rate, the speaker set
// letters and names, the monitor source label blocks (shown without writing, written once when edited), the
// line selection over the source buttons and the header bands.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QValidator>
#include <functional>

#include "AbstractController.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "InputEvents.h"
#include "MatrixController.h"
#include "MatrixInWidget.h"
#include "MatrixOutWidget.h"
#include "MatrixTestSupport.h"
#include "MonitorMatrixView.h"
#include "MultiLineTextEditController.h"
#include "PythonFullMatch.h"
#include "RecordingDeviceModel.h"
#include "SetupFileService.h"
#include "SpeakerMatrixInWidget.h"
#include "SpeakerMatrixView.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"
#include "ui_MonitorMatrixView.h"
#include "ui_SpeakerMatrixView.h"

namespace {

// Builds the event with both the local point and its global point, taken from mapToGlobal, and no
// modifiers. sendEvent delivers it synchronously, so the widget's handler has finished by the time
// this returns and the caller can assert on the result at once.
void mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Fixture for both matrix views inside the real window. It adds lookups and helpers on top of the
// window, model, memory and the set/get/processEvents helpers it inherits from MatrixTest.
class MatrixViewsTest : public MatrixTest
{
protected:
    // findChild returns the first MonitorMatrixView under the window. The window is expected to
    // hold exactly one, so it is looked up again on each call and never cached.
    MonitorMatrixView* monitorView() const { return m_window->findChild<MonitorMatrixView*>(); }
    SpeakerMatrixView* speakerView() const { return m_window->findChild<SpeakerMatrixView*>(); }
    // Collects the recorded setString calls on addresses 2 and 7, the ones the source label tests
    // feed and read. Each is formatted as "address:x:text", so a test can compare a whole sequence
    // of writes at once. For example, a write of "Near Field" to x 0 of address 2 becomes
    // "2:0:Near Field".
    std::vector<std::string> labelWrites() const
    {
        std::vector<std::string> out;
        for (const auto& call : m_model->calls("setString")) {
            if (call.ints.at(0) == 2 || call.ints.at(0) == 7) {
                out.push_back(std::to_string(call.ints.at(0)) + ":" + std::to_string(call.ints.at(1)) + ":" +
                              call.text);
            }
        }
        return out;
    }
    // Shows the window, switches to the requested view and makes the window active. It then
    // processes pending events, so layout and show events are handled before any geometry or
    // visibility is checked.
    void showView(bool monitor)
    {
        m_window->show();
        if (monitor) {
            m_window->selectMonitorMatrixView();
        } else {
            m_window->selectSpeakerMatrixView();
        }
        QApplication::setActiveWindow(m_window.get());
        processEvents();
    }
};

// Builds each generated form on a bare host widget, outside the window. It checks the fixed layout
// and that the speaker heads' labels start unbound.
TEST_F(MatrixViewsTest, FormsHoldTheirMembersInPlace)
{
    QWidget monitorHost;
    Ui_MonitorMatrixView monitor;
    monitor.setupUi(&monitorHost);
    EXPECT_EQ(monitorHost.objectName(), "MonitorMatrixView");
    EXPECT_EQ(monitorHost.size(), QSize(1360, 726));
    // One expected form member: the widget pointer, its objectName, its exact class name, its
    // geometry, and its label text, or nullptr to skip the text check.
    struct Member
    {
        QWidget* widget;
        const char* name;
        const char* cls;
        QRect rect;
        const char* text;
    } members[] = {
        {monitor.m_purpleLine, "m_purpleLine", "QWidget", {220, 5, 1111, 4}, nullptr},
        {monitor.m_MonitorMatrixOutLabel,
         "m_MonitorMatrixOutLabel",
         "QLabel",
         {220, 10, 141, 16},
         "Monitor Matrix Out"},
        {monitor.m_greenLine, "m_greenLine", "QWidget", {7, 122, 4, 594}, nullptr},
        {monitor.m_MonitorMatrixInLabel,
         "m_MonitorMatrixInLabel",
         "QLabel",
         {20, 119, 131, 16},
         "Monitor Matrix In"},
        {monitor.m_pScrollMatrix, "m_pScrollMatrix", "QScrollArea", {12, 173, 1318, 543}, nullptr},
        {monitor.m_pScrollMatrixArea, "m_pScrollMatrixArea", "QWidget", {0, 0, 1326, 543}, nullptr},
        {monitor.label_2, "label_2", "QLabel", {73, 156, 41, 16}, "Source"},
        {monitor.label_3, "label_3", "QLabel", {172, 156, 31, 16}, "Type"},
        {monitor.label_4, "label_4", "QLabel", {216, 156, 21, 16}, "No"},
        {monitor.label_5, "label_5", "QLabel", {261, 156, 80, 16}, "Source Label"},
        {monitor.label_6, "label_6", "QLabel", {374, 156, 31, 16}, "Trim"},
        {monitor.label_7, "label_7", "QLabel", {384, 31, 31, 16}, "Trim"},
    };
    for (const Member& m : members) {
        EXPECT_EQ(m.widget->objectName(), m.name);
        // className compares the most derived class. A member promoted to a subclass would fail
        // here even if it still behaved like the base class.
        EXPECT_STREQ(m.widget->metaObject()->className(), m.cls) << m.name;
        EXPECT_EQ(m.widget->geometry(), m.rect) << m.name;
        if (m.text != nullptr) {
            // The static_cast is only reached for entries that carry text, and every such entry is
            // a QLabel.
            EXPECT_EQ(static_cast<QLabel*>(m.widget)->text(), m.text) << m.name;
        }
    }
    // The scroll area must hold the matrix area as its content widget. Otherwise the rows laid out
    // in the area would not scroll.
    EXPECT_EQ(monitor.m_pScrollMatrix->widget(), monitor.m_pScrollMatrixArea);
    EXPECT_EQ(monitor.m_pScrollMatrix->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(monitor.m_MonitorMatrixInLabel->font().bold());

    QWidget speakerHost;
    Ui_SpeakerMatrixView speaker;
    speaker.setupUi(&speakerHost);
    // The speaker form has no typed pointer list to walk here, so each fixed member is found by
    // name and checked for geometry and text.
    struct Fixed
    {
        const char* name;
        QRect rect;
        const char* text;
    } fixed[] = {
        {"m_blueLine", {7, 122, 4, 594}, nullptr},
        {"m_orangeLine", {220, 5, 1018, 4}, nullptr},
        {"m_SpeakerMatrixInLabel", {20, 119, 131, 16}, "Speaker Matrix In"},
        {"m_SpeakerMatrixOutLabel", {220, 10, 141, 16}, "Speaker Matrix Out"},
        {"label", {73, 156, 41, 16}, "Source"},
        {"label_2", {172, 156, 30, 16}, "Type"},
        {"label_3", {222, 156, 30, 16}, "Trim"},
        {"label_4", {266, 141, 51, 16}, "Process"},
        {"label_5", {331, 156, 90, 16}, "Filter Setting"},
        {"label_6", {275, 156, 31, 16}, "Type"},
    };
    for (const Fixed& f : fixed) {
        auto* widget = speakerHost.findChild<QWidget*>(f.name);
        ASSERT_NE(widget, nullptr) << f.name;
        EXPECT_EQ(widget->geometry(), f.rect) << f.name;
        if (f.text != nullptr) {
            EXPECT_EQ(static_cast<QLabel*>(widget)->text(), f.text) << f.name;
        }
    }
    // 138 members: the fixed ten and four per head.
    EXPECT_EQ(speakerHost.findChildren<QWidget*>().size(), 10 + 4 * 32);
    // Used only to observe registrations: each label gets a memory object, and none may register
    // because no address name is set.
    FakeMemAPI fake;
    for (int n = 1; n <= 32; ++n) {
        auto* head = speakerHost.findChild<QWidget*>(QStringLiteral("m_pSMatrixOut_%1").arg(n));
        ASSERT_NE(head, nullptr) << n;
        // Heads sit 25 pixels apart with width 24, which leaves a 1-pixel gap. Head 1 is at x 439
        // and head 32 at 439 + 25 * 31 = 1214.
        EXPECT_EQ(head->geometry(), QRect(439 + 25 * (n - 1), 12, 24, 160)) << n;
        auto* number = head->findChild<QLabel*>(QStringLiteral("m_pSMOutNumber_%1").arg(n));
        EXPECT_EQ(number->text(), QString::number(n));
        EXPECT_EQ(number->geometry(), QRect(0, 144, 24, 16));
        auto* set = head->findChild<TextLabelController*>(QStringLiteral("m_pSMOutSpeaker_%1").arg(n));
        auto* name = head->findChild<TextLabelController*>(QStringLiteral("m_SMOutName_%1").arg(n));
        ASSERT_TRUE(set != nullptr && name != nullptr) << n;
        EXPECT_EQ(set->geometry(), QRect(0, 0, 24, 33));
        EXPECT_EQ(name->geometry(), QRect(0, 34, 24, 109));
        EXPECT_EQ(name->orientation(), Qt::Vertical);
        for (TextLabelController* label : {set, name}) {
            // addressX is zero based: head n reads column n - 1.
            EXPECT_EQ(label->addressX(), n - 1);
            EXPECT_TRUE(label->addressName().isEmpty());
            EXPECT_TRUE(label->string().isEmpty());
            label->setMemAPI(&fake); // as the window's binding pass does
        }
    }
    // setMemAPI with an empty addressName must not subscribe to anything.
    EXPECT_TRUE(fake.registrations().empty());
}

// Writes each sample rate code to DevFsInfo and checks the monitor content size, grid size,
// visible rows and the position of the last four output heads.
TEST_F(MatrixViewsTest, MonitorLayoutFollowsTheSampleRate)
{
    MonitorMatrixView* view = monitorView();
    QWidget* area = view->form()->m_pScrollMatrixArea;
    // fs is the DevFsInfo value; content is the scroll area's content size; inputs and strips are
    // the visible row counts; columns is inputs plus the four extra outputs.
    struct Step
    {
        int fs;
        QSize content;
        int inputs, strips, columns;
    } steps[] = {{1, {1305, 679}, 32, 8, 36},
                 {3, {1305, 679}, 32, 8, 36},
                 {4, {905, 339}, 16, 4, 20},
                 {1, {1305, 679}, 32, 8, 36}};
    // The final return to code 1 checks that every hidden row and column comes back, not only the
    // first change.
    for (const Step& s : steps) {
        set("DevFsInfo", 0, 0, s.fs);
        EXPECT_EQ(area->size(), s.content) << s.fs;
        // Cells are 25 by 17 with a 1-pixel gap at the end. At code 4 this gives 25 * 20 - 1 = 499
        // by 17 * (16 + 4) - 1 = 339. At code 1 it gives 899 by 679.
        EXPECT_EQ(view->grid()->size(), QSize(25 * s.columns - 1, 17 * (s.inputs + s.strips) - 1)) << s.fs;
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(!view->inWidget(i)->isHidden(), i < s.inputs) << s.fs << " input " << i;
            EXPECT_EQ(!view->outWidget(i)->isHidden(), i < s.inputs) << s.fs << " output " << i;
        }
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(!view->chStripWidget(k)->isHidden(), k < s.strips) << s.fs << " strip " << k;
            if (k < s.strips) {
                // Strips are stacked right after the last visible input. At code 4, strip 0 sits
                // at y 17 * 16 = 272.
                EXPECT_EQ(view->chStripWidget(k)->pos(), QPoint(0, 17 * (s.inputs + k)))
                    << s.fs << " strip " << k;
            }
        }
        // Outputs 32 to 35 are never hidden; they slide left to follow the last visible input and
        // are renumbered. At code 4, output 32 sits at x 415 + 25 * 16 = 815 and shows 17. At code
        // 1 it sits at 1215 and shows 33.
        for (int j = 32; j < 36; ++j) {
            EXPECT_FALSE(view->outWidget(j)->isHidden());
            EXPECT_EQ(view->outWidget(j)->pos(), QPoint(415 + 25 * (s.inputs + j - 32), 12))
                << s.fs << " " << j;
            EXPECT_EQ(view->outWidget(j)->numberLabel()->text(), QString::number(s.inputs + j - 31));
        }
    }
}

// Sets up cue sources 0 and 2 with format 2 and a cue output of format 2. It then checks which
// output labels take the cue background as sources are selected.
TEST_F(MatrixViewsTest, CueColourRuleTakesTheLastSelectedSource)
{
    MonitorMatrixView* view = monitorView();
    // Reads the Window palette colour of output j's label as a hex name, the background the colour
    // rule writes.
    auto back = [&](int j) {
        return view->outWidget(j)->outputLabel()->palette().color(QPalette::Window).name();
    };
    set("MonMtrxCueSourceFormat", 0, 0, 2);
    set("MonMtrxCueSourceFormat", 2, 0, 2);
    set("MonMtrxCueOutFormat", 0, 0, 2);
    set("MonMtrxCueSourceSel", 0, 0, 1);
    // The format value is printed on failure because the selection only sticks when the model
    // accepts it.
    ASSERT_EQ(get("MonMtrxCueSourceSel", 0), 1) << "format " << get("MonMtrxCueOutFormat", 0);
    EXPECT_EQ(back(0), "#023e40");
    set("MonMtrxCueSourceSel", 2, 0, 1); // a later source with no cue output overwrites
    EXPECT_EQ(back(0), "#000000");
    EXPECT_EQ(back(1), "#000000");
    set("MonMtrxHpCueSourceSel", 0, 0, 1);
    // A headphone cue selection colours outputs 34 and 35 only; the main outputs 0 and 2 stay
    // black.
    EXPECT_EQ(back(34), "#023e40");
    EXPECT_EQ(back(35), "#023e40");
    EXPECT_EQ(back(0), "#000000");
    EXPECT_EQ(back(2), "#000000");
    // The grid keeps separate flags for cue and headphone cue, and clearing one must not clear the
    // other.
    EXPECT_TRUE(view->grid()->m_cueActive);
    EXPECT_TRUE(view->grid()->m_hpCueActive);
    set("MonMtrxHpCueSourceSel", 0, 0, 0);
    EXPECT_EQ(back(34), "#000000");
    EXPECT_FALSE(view->grid()->m_hpCueActive);
}

// Each case writes a format, the output count, and a process flag for the four sets. It then reads
// the letter and name shown over each of the 32 outputs.
TEST_F(MatrixViewsTest, SpeakerSetsPackTheirOutputsInSetOrder)
{
    // In the worked example, set A takes outputs 0 to 5. Set B has process 0 and takes none. Set C
    // takes 6 and 7, and set D has none. The 24 free outputs are numbered from 01 starting at
    // output 8.
    struct Case
    {
        const char* name;
        int format[4], process[4];
        QString letters; // one character per output, '.' for none
        std::vector<std::pair<int, QString>> names;
    } cases[] = {
        {"worked example",
         {6, 2, 2, 0},
         {1, 0, 1, 1},
         "AAAAAACC" + QString(24, '.'),
         {{0, "Speaker Set A 1"},
          {5, "Speaker Set A 6"},
          {6, "Speaker Set C 1"},
          {7, "Speaker Set C 2"},
          {8, "SPK Matrix Out 01"},
          {31, "SPK Matrix Out 24"}}},
        {"all direct",
         {4, 4, 4, 4},
         {0, 0, 0, 0},
         QString(32, '.'),
         {{0, "SPK Matrix Out 01"}, {31, "SPK Matrix Out 32"}}},
        {"an empty matrix set leaves no gap",
         {0, 3, 0, 0},
         {1, 1, 0, 0},
         "BBB" + QString(29, '.'),
         {{0, "Speaker Set B 1"}, {3, "SPK Matrix Out 01"}}},
        {"sets cut at output 32",
         {24, 12, 2, 0},
         {1, 1, 1, 0},
         QString(24, 'A') + QString(8, 'B'),
         {{23, "Speaker Set A 24"}, {24, "Speaker Set B 1"}, {31, "Speaker Set B 8"}}},
    };
    SpeakerMatrixView* view = speakerView();
    // The cases run in sequence on the same memory, so each one must fully overwrite the layout
    // left by the case before it.
    for (const Case& c : cases) {
        for (int s = 0; s < 4; ++s) {
            set("SpProcProcess", s, 0, c.process[s]);
            set("SpProcFormat", s, 0, c.format[s]);
        }
        QString letters;
        for (int j = 0; j < 32; ++j) {
            const QString letter = view->outSpeakerLabel(j)->string();
            // A dot stands in for an empty letter, so the string always has exactly 32 characters
            // and lines up with the expected text.
            letters += letter.isEmpty() ? QStringLiteral(".") : letter;
            // At this rate every head stays visible whatever the sets; only the letters and names
            // change.
            EXPECT_FALSE(view->outWidget(j)->isHidden()) << c.name << " " << j;
        }
        EXPECT_EQ(letters, c.letters) << c.name;
        for (const auto& [j, name] : c.names) {
            EXPECT_EQ(view->outNameLabel(j)->string(), name) << c.name << " " << j;
        }
    }
    // A stored label replaces the set name; the letter stays.
    m_memory->setString(addr("SpProcMtrxOutLabel"), 24, 0, "Sub");
    // Output 24 belongs to set B in the last case: 24 outputs of A fill 0 to 23.
    EXPECT_EQ(view->outNameLabel(24)->string(), "Sub");
    EXPECT_EQ(view->outSpeakerLabel(24)->string(), "B");

    // 3 -> 4 -> 3: heads 17..32 hide and come back, the grid follows.
    set("DevFsInfo", 0, 0, 3);
    set("DevFsInfo", 0, 0, 4);
    EXPECT_TRUE(view->outWidget(16)->isHidden());
    EXPECT_TRUE(view->inWidget(16)->isHidden());
    EXPECT_FALSE(view->outWidget(15)->isHidden());
    // At code 4 only 16 inputs and 16 outputs remain: 16 * 25 - 1 = 399 by 16 * 17 - 1 = 271.
    EXPECT_EQ(view->grid()->size(), QSize(16 * 25 - 1, 16 * 17 - 1));
    set("DevFsInfo", 0, 0, 3);
    EXPECT_FALSE(view->outWidget(31)->isHidden());
    EXPECT_FALSE(view->inWidget(31)->isHidden());
    EXPECT_EQ(view->grid()->size(), QSize(32 * 25 - 1, 32 * 17 - 1));
}

// Sizes the monitor and cue source blocks from their formats and checks placement and default
// labels. It also checks that labels are only written when the user edits them.
TEST_F(MatrixViewsTest, SourceLabelBlocksCoverTheirInputsAndShowWithoutWriting)
{
    showView(true);
    MonitorMatrixView* view = monitorView();
    m_model->clearCalls();
    set("MonMtrxMainMonSourceFormat", 0, 0, 2);
    set("MonMtrxMainMonSourceFormat", 1, 0, 0);
    set("MonMtrxMainMonSourceFormat", 2, 0, 6);
    set("MonMtrxCueSourceFormat", 0, 0, 2);
    // A block of one source: monitor or cue, its index, its top and height in pixels, the inner
    // editor height, and its default label.
    struct Block
    {
        bool monitor;
        int index;
        int y, h, editHeight;
        const char* label;
    } blocks[] = {{true, 0, 0, 33, 46, "Monitor Source 1"},
                  {true, 2, 34, 101, 101, "Monitor Source 3"},
                  {false, 0, 136, 33, 46, "Cue Source 1"}};
    // Source 0 has 2 rows: y 0, height 17 * 2 - 1 = 33. Source 1 has format 0 and takes no rows.
    // Source 2 has 6 rows: y 34, height 101. Cue source 0 follows after all 8 monitor rows at y
    // 136.
    for (const Block& b : blocks) {
        EXPECT_FALSE(view->sourceLabelEdit(b.monitor, b.index)->isHidden()) << b.label;
        EXPECT_EQ(view->sourceLabelEdit(b.monitor, b.index)->geometry(), QRect(224, b.y, 128, b.h))
            << b.label;
        EXPECT_EQ(view->sourceTypeLabel(b.monitor, b.index)->geometry(), QRect(149, b.y, 49, b.h)) << b.label;
        EXPECT_EQ(view->sourceNoLabel(b.monitor, b.index)->geometry(), QRect(199, b.y, 24, b.h)) << b.label;
        // The editor height is not always the block height: a 2-row block of 33 pixels gets a
        // 46-pixel editor, and a 6-row block gets 101.
        EXPECT_EQ(view->sourceLabelEdit(b.monitor, b.index)->editHeight(), b.editHeight) << b.label;
        EXPECT_EQ(view->sourceLabelEdit(b.monitor, b.index)->string(), b.label);
    }
    EXPECT_TRUE(view->sourceLabelEdit(true, 1)->isHidden());
    set("MonMtrxMainMonSourceFormat", 1, 0, 3); // one of three rows: a 50-pixel editor
    EXPECT_EQ(view->sourceLabelEdit(true, 1)->editHeight(), 50);
    // Source 1 now takes 3 rows, so source 2 moves down by 17 * 3 = 51.
    EXPECT_EQ(view->sourceLabelEdit(true, 2)->y(), 34 + 51);

    // Labels that arrive empty or with bytes outside ASCII are shown and never written back.
    m_model->feedString(2, 2, 0, "");
    m_model->feedString(7, 0, 0, "Caf\xe9");
    m_model->feedString(2, 0, 0, "");
    processEvents();
    EXPECT_EQ(view->sourceLabelEdit(true, 2)->string(), "Monitor Source 3");
    // front() is only evaluated when the expectation fails, that is when the list is not empty.
    EXPECT_TRUE(labelWrites().empty()) << labelWrites().front();

    // A file load bringing blocks with empty labels leaves them empty in the memory.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("labels.Vesk"));
    m_memory->setString(2, 3, 0, "");
    set("MonMtrxMainMonSourceFormat", 3, 0, 2);
    // The empty label of source 3 is saved together with a 2-row format. The format is then
    // cleared, so the reload is what brings the block back.
    ASSERT_EQ(SetupFileService(m_memory.get()).save(file), SetupFileService::Ok);
    set("MonMtrxMainMonSourceFormat", 3, 0, 0);
    m_model->clearCalls();
    ASSERT_EQ(SetupFileService(m_memory.get()).open(file), SetupFileService::Ok);
    processEvents();
    EXPECT_FALSE(view->sourceLabelEdit(true, 3)->isHidden());
    EXPECT_EQ(view->sourceLabelEdit(true, 3)->string(), "Monitor Source 4");
    // The block shows its default label, but memory keeps the empty string that was loaded.
    EXPECT_EQ(m_memory->getString(2, 3, 0, nullptr), "");
    EXPECT_TRUE(labelWrites().empty());

    // A typed label is written once; an emptied one stores the default.
    m_model->clearCalls();
    MultiLineTextEditController* edit = view->sourceLabelEdit(true, 0);
    edit->setString(QStringLiteral("Near Field"));
    processEvents();
    // A single setString must come from a single edit; a repeat would show up as a second entry.
    EXPECT_EQ(labelWrites(), (std::vector<std::string>{"2:0:Near Field"}));
    m_model->clearCalls();
    edit->setString(QString());
    processEvents();
    // An empty edit is replaced by the default label, which is both written and shown.
    EXPECT_EQ(labelWrites(), (std::vector<std::string>{"2:0:Monitor Source 1"}));
    EXPECT_EQ(edit->string(), "Monitor Source 1");

    // The validator is the rule, as Python's re.fullmatch reads it: up to 17 of space, "!" to "~" and line
    // feed.
    const QStringList texts =
        labelPatternEdgeTexts() + QStringList{QStringLiteral("Main L\n"), QStringLiteral("a$")};
    // Asks python3 for the reference answers. answers[i][0] holds the full-match result of text i
    // against the only pattern.
    const auto answers = pythonFullMatch({QStringLiteral("[ !-~\\n]{0,17}")}, texts);
    ASSERT_EQ(answers.size(), size_t(texts.size())) << "python3 is needed for the reference answers";
    // A bare row for input 0 with an empty rect and no parent; it is used only to reach its label
    // validator.
    MatrixInWidget row(0, QRect(), nullptr, m_memory.get());
    int accepted = 0;
    for (int i = 0; i < texts.size(); ++i) {
        QString copy = texts[i];
        int pos = 0;
        // Only Acceptable counts as a match, so an Intermediate answer counts as a rejection.
        EXPECT_EQ(row.labelValidator()->validate(copy, pos) == QValidator::Acceptable, answers[size_t(i)][0])
            << texts[i].toStdString();
        accepted += answers[size_t(i)][0];
    }
    // Requires more than three accepted and more than three rejected texts. A validator that
    // accepts everything or nothing cannot pass by chance.
    EXPECT_GT(accepted, 3);
    EXPECT_LT(accepted, texts.size() - 3);
}

// Helpers for the right-button drag over the source buttons, which selects a range of input lines
// in either view.
class LineSelectionTest : public MatrixViewsTest
{
protected:
    // Monitor: row i's source button column in the view; speaker likewise.
    static QPoint monitorPoint(int line, int x = 80) { return QPoint(12 + x, 173 + 17 * line + 8); }
    static QPoint speakerPoint(int line, int x = 80) { return QPoint(12 + x, 173 + 17 * line + 8); }
    QWidget* row(bool monitor, int line) const
    {
        return monitor ? static_cast<QWidget*>(monitorView()->inWidget(line))
                       : static_cast<QWidget*>(speakerView()->inWidget(line));
    }
    // Both views share the selection behaviour through MatrixSelectionView, so one set of checks
    // covers both.
    MatrixSelectionView* view(bool monitor) const
    {
        return monitor ? static_cast<MatrixSelectionView*>(monitorView())
                       : static_cast<MatrixSelectionView*>(speakerView());
    }
    void pressLine(bool monitor, int line, int x = 80)
    {
        // The press goes to the row widget in its own coordinates, at y 8, the middle of the
        // 17-pixel row.
        mouse(row(monitor, line), QEvent::MouseButtonPress, QPoint(x, 8), Qt::RightButton, Qt::RightButton);
    }
    void moveTo(bool monitor, QPoint viewPos)
    {
        // Moves are sent to the view, not the row, with the right button still held, as during a
        // real drag.
        mouse(view(monitor), QEvent::MouseMove, viewPos, Qt::NoButton, Qt::RightButton);
    }
    MenuPick* releaseOn(bool monitor, int startLine, const QString& choice,
                        Qt::MouseButton button = Qt::RightButton)
    {
        // The MenuPick is created before the release, because the release is what may open the
        // menu. The caller owns the returned object.
        auto* pick = new MenuPick(choice);
        // The release always goes to the start row at (80, 8), wherever the drag ended.
        mouse(row(monitor, startLine), QEvent::MouseButtonRelease, QPoint(80, 8), button, Qt::NoButton);
        processEvents();
        return pick;
    }
};

// The source button column spans x 20 to 147 in row coordinates; a right press at 19 or 148 must
// not start a selection.
TEST_F(LineSelectionTest, PressesStartOnlyInTheSourceButtonColumn)
{
    for (bool monitor : {true, false}) {
        for (const auto& [x, starts] :
             std::vector<std::pair<int, bool>>{{19, false}, {20, true}, {147, true}, {148, false}}) {
            pressLine(monitor, 4, x);
            EXPECT_EQ(view(monitor)->isLinePressed(), starts) << monitor << " x " << x;
            // Clears the press state so the next x is tested from a clean start.
            view(monitor)->cancelMultiSelect();
        }
        // A left press, or a right press with the left button held, starts nothing.
        mouse(row(monitor, 4), QEvent::MouseButtonPress, QPoint(80, 8), Qt::LeftButton, Qt::LeftButton);
        mouse(row(monitor, 4), QEvent::MouseButtonPress, QPoint(80, 8), Qt::RightButton,
              Qt::RightButton | Qt::LeftButton);
        EXPECT_FALSE(view(monitor)->isLinePressed()) << monitor;
    }
}

TEST_F(LineSelectionTest, DragUpOpensTheRangeMenuUnderTheLowestLine)
{
    for (bool monitor : {true, false}) {
        showView(monitor);
        const char* patch = monitor ? "MonMtrxMtrxInInPatch" : "SpProcMtrxInInPatch";
        for (int line = 1; line <= 6; ++line) {
            set(patch, line, 0, 1);
        }
        pressLine(monitor, 5);
        moveTo(monitor, monitorPoint(2));
        MatrixSelectionView* v = view(monitor);
        ASSERT_TRUE(v->isSelectFrameShown()) << monitor;
        QWidget* top = v->selectFrameTop();
        // The monitor frame is placed in scroll content coordinates and the speaker frame in view
        // coordinates, hence the different origins.
        const QPoint origin = monitor ? QPoint(0, 0) : QPoint(12, 173);
        EXPECT_EQ(top->geometry(), QRect(origin.x() + 20, origin.y() + 34, 128, 1)) << monitor;
        EXPECT_EQ(v->selectFrameBottom()->geometry(),
                  QRect(origin.x() + 20, origin.y() + 17 * 5 + 15, 128, 1));
        EXPECT_EQ(v->selectFrameLeft()->geometry(), QRect(origin.x() + 20, origin.y() + 34, 1, 17 * 3 + 15));
        std::unique_ptr<MenuPick> pick(releaseOn(monitor, 5, QStringLiteral("---")));
        ASSERT_TRUE(pick->seen()) << monitor;
        QAbstractButton* button =
            monitor ? monitorView()->inWidget(2)->sourceButton() : speakerView()->inWidget(2)->sourceButton();
        // A tall menu may be moved up to fit the screen; it always opens at the button's left edge.
        const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
        EXPECT_EQ(pick->position().x(), under.x()) << monitor;
        if (monitor) {
            EXPECT_EQ(pick->position(), under);
        }
        for (int line = 1; line <= 6; ++line) {
            EXPECT_EQ(get(patch, line), line >= 2 && line <= 5 ? 0 : 1) << monitor << " line " << line;
        }
        // After the menu, all selection state is reset: nothing pressed, frame hidden, no start
        // line.
        EXPECT_FALSE(v->isLinePressed());
        EXPECT_FALSE(top->isVisible());
        EXPECT_EQ(v->startLineNo(), -1);
    }
}

TEST_F(LineSelectionTest, SelectionsEndWithoutAMenu)
{
    showView(true);
    struct Case
    {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"back on the start line", [this] { moveTo(true, monitorPoint(5)); }},
        {"sideways off the column", [this] { moveTo(true, monitorPoint(2, 200)); }},
        {"interrupted", [this] { emit m_window->interrupted(); }},
        {"rate change", [this] { set("DevFsInfo", 0, 0, 0); }},
    };
    for (const Case& c : cases) {
        pressLine(true, 5);
        moveTo(true, monitorPoint(2));
        ASSERT_TRUE(monitorView()->isSelectFrameShown()) << c.name;
        c.end();
        EXPECT_FALSE(monitorView()->isSelectFrameShown()) << c.name;
        EXPECT_FALSE(monitorView()->selectFrameTop()->isVisible()) << c.name;
        std::unique_ptr<MenuPick> pick(releaseOn(true, 5, QStringLiteral("---")));
        EXPECT_FALSE(pick->seen()) << c.name;
        EXPECT_FALSE(monitorView()->isLinePressed()) << c.name;
    }
    // A left release during the drag ends it without a menu.
    pressLine(true, 5);
    moveTo(true, monitorPoint(2));
    std::unique_ptr<MenuPick> pick(releaseOn(true, 5, QStringLiteral("---"), Qt::LeftButton));
    EXPECT_FALSE(pick->seen());
    EXPECT_FALSE(monitorView()->isLinePressed());
}

TEST_F(LineSelectionTest, AdvancedUsersRangeSkipsMonitorAndLfeLines)
{
    m_window->setUserType(EditorWindow::AdvancedUser);
    showView(false);
    for (int line = 1; line <= 6; ++line) {
        set("SpProcMtrxInInPatch", line, 0, 1);
    }
    set("SpProcMtrxInType", 3, 0, 1);
    pressLine(false, 5);
    moveTo(false, speakerPoint(2));
    std::unique_ptr<MenuPick> pick(releaseOn(false, 5, QStringLiteral("---")));
    ASSERT_TRUE(pick->seen());
    for (int line = 1; line <= 6; ++line) {
        EXPECT_EQ(get("SpProcMtrxInInPatch", line), line == 2 || line == 4 || line == 5 ? 0 : 1) << line;
    }
}

// Checks when the header band overlays show, and how opaque they paint for a given level.
TEST_F(LineSelectionTest, HeaderBandsPaintAQuarterOfTheLevel)
{
    MonitorMatrixView* view = monitorView();
    auto alpha = [](QWidget* overlay, QPoint at) {
        // Renders the overlay alone onto a transparent image with no render flags, so only what it
        // paints adds alpha at the sampled point.
        QImage image(overlay->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        overlay->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return qAlpha(image.pixel(at));
    };
    // A level of 0, or a line of -1, hides the input band.
    view->selectIn(3, 7, 0);
    EXPECT_TRUE(view->selectInArea()->isHidden());
    view->selectIn(-1, -1, 255);
    EXPECT_TRUE(view->selectInArea()->isHidden());
    view->selectIn(3, 3, 255);
    EXPECT_FALSE(view->selectInArea()->isHidden());
    EXPECT_EQ(alpha(view->selectInArea(), QPoint(0, 51)), 63);
    EXPECT_EQ(alpha(view->selectInArea(), QPoint(401, 66)), 63);
    EXPECT_EQ(alpha(view->selectInArea(), QPoint(200, 67)), 0);
    EXPECT_EQ(alpha(view->selectInArea(), QPoint(200, 50)), 0);
    view->selectOut(0, 35, 28);
    // Level 28 gives alpha 7, a quarter. The output band spans all 36 columns, out to x 898 and
    // down to y 159.
    EXPECT_EQ(alpha(view->selectOutArea(), QPoint(0, 0)), 7);
    EXPECT_EQ(alpha(view->selectOutArea(), QPoint(898, 159)), 7);
}

} // namespace
