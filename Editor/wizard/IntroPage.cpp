/*
 * Builds the greeting page from its designer form and deletes the form on destruction.
 */
#include "IntroPage.h"

#include "ui_IntroPage.h"

IntroPage::IntroPage(QWidget* parent)
    : QWizardPage(parent)
    , m_pUi(new Ui_IntroPage)
{
    m_pUi->setupUi(this);
}

IntroPage::~IntroPage()
{
    delete m_pUi;
}
