/*
 * Builds one output column header from three stacked widgets: the level field on top, the vertical
 * label, and the number at the bottom. The constructor uses the rate reported at that moment to
 * decide whether the column is an ordinary output, a downmix column or a headphone column, and
 * binds only the first two kinds to an attenuation item. Afterwards the view moves and renumbers
 * columns with setIndexLabel, while updateOutputLabel keeps reading the label by the fixed build
 * index.
 */
#include "MatrixOutWidget.h"

#include <QLabel>

#include "AbstractMenuModule.h"
#include "IMemAPI.h"
#include "MatrixAddress.h"
#include "MatrixHeaderCells.h"
#include "TextEditController.h"
#include "TextLabelController.h"

using MatrixHeaderCells::bind;
using MatrixHeaderCells::place;

MatrixOutWidget::MatrixOutWidget(int index, const QRect& rect, QWidget* parent, IMemAPI* memory)
    : AbstractMatrixModule(parent, memory)
    , m_index(index)
{
    const char* const* colours = g_matrixHeaderColorTable;
    // A rate value of 3 or less gives 32 ordinary outputs and anything above gives 16; columns
    // past that count take the extra roles.
    const int outputs = memory->getValue(MatrixAddress::DevFsInfo, 0, 0, nullptr) <= 3 ? 32 : 16;
    setGeometry(rect);
    const int w = rect.width();

    m_number = new QLabel(this);
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setText(QString::number(index + 1));
    place(m_number, QRect(0, 144, w, 16), colours[0], colours[1]);

    m_label = new TextLabelController(this);
    m_label->setOrientation(Qt::Vertical);
    place(m_label, QRect(0, 34, w, 109), colours[3], colours[6]);
    if (index >= outputs) {
        // Worked at 32 outputs: index 32 gives role 0 (Downmix L), 33 gives role 1, 34 gives role
        // 2, which falls to Headphone L, and 35 gives role 3.
        const int role = index - outputs;
        const char* name = role == 0   ? "Downmix L"
                           : role == 1 ? "Downmix R"
                           : role == 3 ? "Headphone R"
                                       : "Headphone L";
        m_label->setString(tr(name));
    }

    m_level = new TextEditController(this);
    m_level->setOrientation(Qt::Vertical);
    m_level->setAlignment(Qt::AlignCenter);
    if (index < outputs + 2) {
        place(m_level, QRect(0, 0, w, 33), colours[2], colours[4]);
        m_level->setSuffix(QStringLiteral("dB"));
        if (index < outputs) {
            bind(m_level, memory, "SMD_ITEM_UID_MonProcMainMonChAtt", index);
        } else {
            // Both downmix columns bind the same item at index 0, so they show and set one shared
            // attenuation.
            bind(m_level, memory, "SMD_ITEM_UID_MonProcDownMixChAtt", 0);
        }
    } else {
        // The headphones have no attenuation here: an empty block that ignores the mouse.
        place(m_level, QRect(0, 0, w, 33), colours[6], colours[6], false);
        m_level->setEnabled(false);
    }
}

void MatrixOutWidget::setIndexLabel(int n)
{
    // Only the shown number changes; m_index, which the label lookup uses, stays as built.
    m_number->setText(QString::number(n + 1));
}

void MatrixOutWidget::updateOutputLabel()
{
    m_label->setString(AbstractMenuModule::getMonitorMatrixOutLabel(m_index, m_memory, false));
}

void MatrixOutWidget::setOutputLabelBackGroundColor(const QString& colour)
{
    setBackGroundPallet(m_label, colour);
}
