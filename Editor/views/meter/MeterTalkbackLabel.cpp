/*
 * Builds the bracket's designer layout onto the widget and deletes that layout object on
 * destruction.
 */
#include "MeterTalkbackLabel.h"

#include "ui_MeterTalkbackLabel.h"

MeterTalkbackLabel::MeterTalkbackLabel(QWidget* parent)
    : QWidget(parent)
    , m_pUi(new Ui_MeterTalkbackLabel)
{
    m_pUi->setupUi(this);
}

MeterTalkbackLabel::~MeterTalkbackLabel()
{
    delete m_pUi;
}
