#include "app/retrywarningbox.h"

#include "app/dialograiser.h"

#include <QMessageBox>

RetryWarningBox::RetryWarningBox() = default;

RetryWarningBox::~RetryWarningBox() = default;

void RetryWarningBox::show(const QString &title, const QString &text)
{
    if (isVisible())
        return;
    if (!m_box) {
        m_box = std::make_unique<QMessageBox>();
        m_box->setIcon(QMessageBox::Warning);
        m_box->setStandardButtons(QMessageBox::Retry);
        m_box->setWindowModality(Qt::ApplicationModal);
        // Windows shown later (the login at start-up, the main window) must not
        // bury the box that blocks them.
        DialogRaiser::keepAbove(m_box.get());
    }
    m_box->setWindowTitle(title);
    m_box->setText(text);
    m_box->show();
}

void RetryWarningBox::close()
{
    if (isVisible())
        m_box->hide();
}

bool RetryWarningBox::isVisible() const
{
    return m_box && m_box->isVisible();
}
