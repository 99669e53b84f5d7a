// The application style's scroll bars, the font and palette walkers, the button release and the password
// hash.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTemporaryFile>

#include "EditorStyle.h"
#include "GuiTest.h"

namespace {

// Stands in for the main window, which the style recognises by class name. Inside the unnamed namespace it
// keeps the class name without clashing with the real EditorWindow of the same library.
class EditorWindow : public QWidget
{
    Q_OBJECT
};

// Installs an EditorStyle built over a fresh Fusion style as the application style before each
// test, so widgets created in a test measure and paint through it, and tests can also call it
// directly through style.
class EditorStyleTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        style = new EditorStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setStyle(style);
    }
    // Fills a slider option from the bar's live state, with every sub-control asked for and
    // upsideDown off, so the rectangles and metrics asked of the style follow the bar's range,
    // page step, value and geometry.
    QStyleOptionSlider optionFor(QScrollBar* bar) const
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.upsideDown = false;
        option.rect = bar->rect();
        return option;
    }
    QRect rectOf(QScrollBar* bar, QStyle::SubControl sc) const
    {
        const QStyleOptionSlider option = optionFor(bar);
        return style->subControlRect(QStyle::CC_ScrollBar, &option, sc, bar);
    }
    EditorStyle* style = nullptr;
};

TEST_F(EditorStyleTest, ScrollBarsInsideTheMainWindowTakeTheEditorGeometry)
{
    EditorWindow window;
    auto* bar = new QScrollBar(Qt::Horizontal, &window);
    bar->setRange(0, 90);
    bar->setPageStep(10);
    bar->setValue(45);
    bar->setGeometry(0, 0, 334, 14);
    QStyleOptionSlider option = optionFor(bar);
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, &option, bar), 14);
    // The slider's minimum length is 28 pixels, which the vertical bar below runs into.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarSliderMin, &option, bar), 28);
    EXPECT_EQ(bar->sizeHint().height(), 14);
    // Groove 300; slider 10 * 300 / 100 = 30; position 45 of 90 over 270 pixels = 135.
    EXPECT_EQ(rectOf(bar, QStyle::SC_ScrollBarSubLine), QRect(0, 0, 16, 14));
    // The arrows take 16 pixels at each end of the 334-pixel bar, 0..15 and 318..333, and the
    // groove starts one pixel further in, at 17, leaving 334 - 2 x 17 = 300; the page areas fill
    // the groove on either side of the slider, 135 + 30 + 135 = 300.
    EXPECT_EQ(rectOf(bar, QStyle::SC_ScrollBarAddLine), QRect(318, 0, 16, 14));
    EXPECT_EQ(rectOf(bar, QStyle::SC_ScrollBarGroove), QRect(17, 0, 300, 14));
    EXPECT_EQ(rectOf(bar, QStyle::SC_ScrollBarSubPage), QRect(17, 0, 135, 14));
    EXPECT_EQ(rectOf(bar, QStyle::SC_ScrollBarSlider), QRect(152, 0, 30, 14));
    EXPECT_EQ(rectOf(bar, QStyle::SC_ScrollBarAddPage), QRect(182, 0, 135, 14));
    EXPECT_TRUE(rectOf(bar, QStyle::SC_ScrollBarFirst).isNull());
    // The hit points fall inside the arrows: x 3 lies in 0..15 and x 330 in 318..333.
    EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(3, 5), bar),
              QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(330, 5), bar),
              QStyle::SC_ScrollBarAddLine);

    auto* vertical = new QScrollBar(Qt::Vertical, &window);
    vertical->setRange(0, 1000);
    vertical->setPageStep(10);
    vertical->setGeometry(0, 0, 14, 334);
    // 10 * 300 / 1010 = 2, raised to the minimum of 28.
    EXPECT_EQ(rectOf(vertical, QStyle::SC_ScrollBarSlider), QRect(0, 17, 14, 28));
    EXPECT_EQ(rectOf(vertical, QStyle::SC_ScrollBarAddLine), QRect(0, 318, 14, 16));
}

TEST_F(EditorStyleTest, ScrollBarsElsewhereKeepTheBaseStyle)
{
    QDialog dialog;
    auto* bar = new QScrollBar(Qt::Horizontal, &dialog);
    bar->setRange(0, 90);
    bar->setGeometry(0, 0, 334, 20);
    // The dialog is not of the main window class, so every answer must equal plain Fusion's; this
    // Fusion is installed nowhere, so the test deletes it itself.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QStyleOptionSlider option = optionFor(bar);
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, &option, bar),
              fusion->pixelMetric(QStyle::PM_ScrollBarExtent, &option, bar));
    EXPECT_EQ(rectOf(bar, QStyle::SC_ScrollBarSlider),
              fusion->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar));
    delete fusion;
}

TEST_F(EditorStyleTest, EmptyRangeHasAFullSliderNoLineAndDisabledArrows)
{
    EditorWindow window;
    auto* bar = new QScrollBar(Qt::Horizontal, &window);
    bar->setRange(0, 0);
    bar->setGeometry(0, 0, 334, 14);
    // With range 0..0 the slider fills the whole 300-pixel groove, 17..316.
    EXPECT_EQ(rectOf(bar, QStyle::SC_ScrollBarSlider), QRect(17, 0, 300, 14));
    const QImage empty = bar->grab().toImage();
    // No slider line: the slider area is the plain background.
    EXPECT_EQ(empty.pixelColor(100, 7), EditorStyle::backgroundColor());
    bar->setRange(0, 90);
    bar->setPageStep(10);
    const QImage full = bar->grab().toImage();
    // After setRange(0, 90) with page step 10 and value 0, the slider is 30 pixels wide at 17..46,
    // so x 32 lies inside it and must show the slider colour.
    EXPECT_EQ(full.pixelColor(17 + 15, 7), EditorStyle::sliderColor());
    // The arrow faces differ: disabled frame for the empty range, normal frame otherwise.
    bool differs = false;
    // Compares the 16 x 14 sub-line arrow area of both grabs pixel by pixel; one differing pixel
    // is enough.
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 14; ++y) {
            differs = differs || empty.pixelColor(x, y) != full.pixelColor(x, y);
        }
    }
    EXPECT_TRUE(differs);
    // The third argument picks the face: false gives the one drawn for the empty range, true the
    // normal one.
    const QPixmap disabled = style->getSubLinePixmap(QSize(16, 14), Qt::Horizontal, false, false);
    const QPixmap normal = style->getSubLinePixmap(QSize(16, 14), Qt::Horizontal, true, false);
    EXPECT_NE(disabled.toImage(), normal.toImage());
    EXPECT_FALSE(normal.isNull());
}

TEST_F(EditorStyleTest, ShadowIsASoftenedOffsetSilhouette)
{
    // The white 4 x 4 square covers columns 6..9 and rows 5..8, so its centre is near (8, 7); the
    // shadow keeps the pixmap's 16 x 14 size.
    QPixmap square(16, 14);
    square.fill(Qt::transparent);
    {
        QPainter p(&square);
        p.fillRect(6, 5, 4, 4, Qt::white);
    }
    const QImage shadow = EditorStyle::getShadowPixmap(square).toImage();
    ASSERT_EQ(shadow.size(), QSize(16, 14));
    // Black, at most 40 % opaque; darkest one pixel right and two down of the square's centre.
    EXPECT_EQ(shadow.pixelColor(9, 9).red(), 0);
    // 40 % of 255 is 102.
    EXPECT_LE(shadow.pixelColor(9, 9).alpha(), 103);
    EXPECT_GT(shadow.pixelColor(9, 9).alpha(), shadow.pixelColor(3, 12).alpha());
    EXPECT_GT(shadow.pixelColor(8, 0).alpha(), 0); // the rim along the top edge
}

// The window's faces: family, style and a Latin advance in design units. The later redesign "M PLUS 1" draws
// a Q about 830 units wide: its wider Latin cuts the forms' texts.
struct Face
{
    const char* file;
    const char* style;
    qreal qAdvance;
};
// Advances are in design units at 1000 units per em; the order regular, medium, bold is the order
// of the style names asked for in the font test.
const Face kFaces[] = {{"/mplus-1c-regular.ttf", "regular", 745},
                       {"/mplus-1c-medium.ttf", "medium", 754},
                       {"/mplus-1c-bold.ttf", "bold", 766}};

// Returns -1 when "Q" maps to anything but exactly one glyph, so a missing glyph fails the
// comparison with the expected advance instead of reading an empty list.
qreal advanceOfQ(const QRawFont& font)
{
    const QVector<quint32> glyphs = font.glyphIndexesForString(QStringLiteral("Q"));
    return glyphs.size() == 1 ? font.advancesForGlyphIndexes(glyphs).value(0).x() : -1;
}

void registerEditorFonts()
{
    // addApplicationFont returns -1 when a file cannot be loaded, so each face must give an id of
    // at least 0; the message names the failing file.
    for (const Face& face : kFaces) {
        ASSERT_GE(QFontDatabase::addApplicationFont(QStringLiteral(VESK_EDITOR_FONT_DIR) +
                                                    QLatin1String(face.file)),
                  0)
            << face.file;
    }
}

TEST_F(EditorStyleTest, TheEditorFontsAreTheMPlus1cFaces)
{
    for (const Face& face : kFaces) {
        // Loading each file at pixel size 1000 against 1000 units per em makes an advance in
        // pixels equal to the advance in design units, so it compares straight with qAdvance.
        const QRawFont raw(QStringLiteral(VESK_EDITOR_FONT_DIR) + QLatin1String(face.file), 1000);
        ASSERT_TRUE(raw.isValid()) << face.file;
        EXPECT_EQ(raw.familyName(), "M+ 1c") << face.file;
        EXPECT_EQ(raw.styleName().toLower(), face.style) << face.file;
        EXPECT_EQ(raw.unitsPerEm(), 1000) << face.file;
        EXPECT_EQ(advanceOfQ(raw), face.qAdvance) << face.file;
    }
    // The styles the walkers ask for find their own face, not a regular stand-in.
    registerEditorFonts();
    const QFontDatabase database;
    const char* const asked[] = {"Normal", "Medium", "Bold"};
    for (int i = 0; i < 3; ++i) {
        // Asks the registered database by family and style name; pixel size 1000 again makes the
        // drawn advance comparable with the design units.
        QFont font = database.font(QStringLiteral("M+ 1c"), QLatin1String(asked[i]), 10);
        font.setPixelSize(1000);
        const QRawFont drawn = QRawFont::fromFont(font);
        EXPECT_EQ(drawn.familyName(), "M+ 1c") << asked[i];
        EXPECT_EQ(drawn.styleName().toLower(), kFaces[i].style) << asked[i];
        EXPECT_EQ(advanceOfQ(drawn), kFaces[i].qAdvance) << asked[i];
    }
}

TEST_F(EditorStyleTest, FontWalkersUseTheApplicationFacesAndPixelSizes)
{
    registerEditorFonts();
    QFontDatabase database;
    EditorWindow window;
    auto* medium = new QLabel(&window);
    QFont form(QStringLiteral("M+ 1c medium"), 10, QFont::Bold);
    medium->setFont(form);
    auto* plain = new QLabel(&window);
    plain->setFont(QFont(QStringLiteral("M+ 1c medium"), 10, QFont::Normal));
    auto* large = new QLabel(&window);
    large->setFont(QFont(QStringLiteral("M+ 1c bold"), 22));
    auto* other = new QLabel(&window);
    other->setFont(QFont(QStringLiteral("Courier"), 9));
    auto* inheritor = new QLabel(large);

    // The walkers run on the four direct children only; inheritor is left out on purpose.
    for (QWidget* child : {static_cast<QWidget*>(medium), static_cast<QWidget*>(plain),
                           static_cast<QWidget*>(large), static_cast<QWidget*>(other)}) {
        initializeFontStyle(child, database);
        initializeFontSize(child);
    }
    // The face follows the form family, whatever the weight: the style name picks it.
    EXPECT_EQ(medium->font().family(), "M+ 1c");
    EXPECT_EQ(medium->font().styleName(), "medium");
    EXPECT_EQ(QFontInfo(medium->font()).styleName(), "medium");
    EXPECT_EQ(QFontInfo(plain->font()).styleName(), "medium"); // weight 50 keeps the medium face
    EXPECT_EQ(QFontInfo(large->font()).family(), "M+ 1c");
    EXPECT_EQ(QFontInfo(large->font()).styleName(), "bold");
    EXPECT_EQ(medium->font().weight(), 75);
    EXPECT_EQ(medium->font().pixelSize(), 13); // 10 x 1.34 + 0.5 = 13.9
    EXPECT_EQ(plain->font().weight(), 50);
    EXPECT_EQ(large->font().pixelSize(), 29); // 22 x 1.34 + 0.5 = 29.98
    EXPECT_EQ(large->font().weight(), 50);
    // inheritor never went through a walker, yet reports 29: it takes its font from large.
    EXPECT_EQ(inheritor->font().pixelSize(), 29);
    EXPECT_EQ(other->font().family(), "Courier");
    EXPECT_EQ(other->font().pixelSize(), 12); // 9 x 1.34 + 0.5 = 12.56
    // Top-level windows are left alone.
    window.setFont(QFont(QStringLiteral("M+ 1c regular"), 10));
    initializeFontSize(&window);
    // -1 means the window's font still holds a point size, so the size walker left the top-level
    // window unchanged.
    EXPECT_EQ(window.font().pixelSize(), -1);
}

TEST_F(EditorStyleTest, PaletteWalkerCompletesOnlyUnsetDisabledRoles)
{
    EditorWindow window;
    QPalette parent;
    parent.setColor(QPalette::Disabled, QPalette::WindowText, Qt::red);
    parent.setColor(QPalette::Disabled, QPalette::Button, Qt::green);
    auto* box = new QWidget(&window);
    QPalette own;
    own.setColor(QPalette::Disabled, QPalette::WindowText, Qt::blue);
    box->setPalette(own);
    auto* child = new QLabel(box);
    // box's own disabled WindowText stays blue, its unset disabled Button takes the parent's
    // green, and the label below box sees both through box's palette.
    initializePalette(box, parent);
    EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Button), QColor(Qt::green));
    EXPECT_EQ(child->palette().color(QPalette::Disabled, QPalette::Button), QColor(Qt::green));
    EXPECT_EQ(child->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::blue));
}

class ReleaseCounter : public QObject
{
public:
    // Records every object that receives a mouse release, and returns false so the event still
    // reaches the button.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            released << watched;
        }
        return false;
    }
    QList<QObject*> released;
};

TEST_F(EditorStyleTest, CancelPushButtonReleasesEnabledVisibleButtonsOnly)
{
    EditorWindow window;
    auto* enabled = new QPushButton(&window);
    auto* disabled = new QPushButton(&window);
    disabled->setEnabled(false);
    auto* hiddenPanel = new QWidget(&window);
    auto* inHidden = new QPushButton(hiddenPanel);
    window.show();
    // Hiding the panel after show leaves its button invisible, while disabled stays visible but
    // switched off, so only enabled meets both conditions.
    hiddenPanel->hide();
    ReleaseCounter counter;
    for (QWidget* w :
         {static_cast<QWidget*>(enabled), static_cast<QWidget*>(disabled), static_cast<QWidget*>(inHidden)}) {
        w->installEventFilter(&counter);
    }
    // enabled is pressed first so there is a down button to release; the last check shows the
    // release also clears isDown.
    enabled->setDown(true);
    cancelPushButton(&window);
    EXPECT_TRUE(counter.released.isEmpty()); // posted, not sent
    processEvents();
    EXPECT_EQ(counter.released, QList<QObject*>({enabled}));
    EXPECT_FALSE(enabled->isDown());
}

QString md5sumOf(const QByteArray& bytes)
{
    // Writes the bytes to a temporary file and runs the md5sum tool on it; the tool prints the hex
    // digest, a space and the file name, so the first space-separated field is the digest.
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(bytes);
    file.flush();
    QProcess md5sum;
    md5sum.start(QStringLiteral("md5sum"), {file.fileName()});
    EXPECT_TRUE(md5sum.waitForFinished(10000));
    const QString hex = QString::fromLatin1(md5sum.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
    QStringList pairs;
    // Splits the 32 hex digits into 16 pairs joined by single spaces: 16 x 2 + 15 = 47 characters,
    // the length the hash test checks.
    for (int i = 0; i < hex.size(); i += 2) {
        pairs << hex.mid(i, 2);
    }
    return pairs.join(QLatin1Char(' '));
}

TEST_F(EditorStyleTest, PasswordHashIsTheSpacedMd5OfTheLocalBytes)
{
    // An empty password gives an empty string, not the digest of zero bytes.
    EXPECT_EQ(createPasswordHash(QString()), QString());
    // The last password holds a non-ASCII letter, so the comparison covers the local 8-bit
    // encoding as well as plain ASCII.
    for (const QString& password : {QStringLiteral("admin"), QStringLiteral("a"),
                                    QStringLiteral("P4ss w0rd!"), QStringLiteral("pa\u00dfwort")}) {
        const QString hash = createPasswordHash(password);
        EXPECT_EQ(hash.size(), 47);
        EXPECT_EQ(hash, md5sumOf(password.toLocal8Bit())) << password.toStdString();
        // The hex digits must be lower case, as md5sum prints them.
        EXPECT_EQ(hash, hash.toLower());
    }
}

} // namespace

#include "EditorStyleTest.moc"
