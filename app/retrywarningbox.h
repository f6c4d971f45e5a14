#ifndef RETRYWARNINGBOX_H
#define RETRYWARNINGBOX_H

#include <QString>

#include <memory>

class QMessageBox;

// A link's warning: a message box without parent that has a single Retry
// button and blocks the windows behind it, shown without a modal loop, so the
// link's handlers return at once and go on working while it is up. A box
// already on the screen is left as it is, never stacked; Retry only closes it.
class RetryWarningBox
{
public:
    RetryWarningBox();
    ~RetryWarningBox();

    void show(const QString &title, const QString &text);
    void close();
    bool isVisible() const;

private:
    std::unique_ptr<QMessageBox> m_box;
};

#endif // RETRYWARNINGBOX_H
