#ifndef FESPARAMBTN_H
#define FESPARAMBTN_H

#include <QWidget>

#include <memory>

namespace Ui {
class FesParamBtn;
}

// A global stimulation parameter on the FES page: title, value and unit in a
// tile; a tap asks the page to edit it. The page sets the title again when
// the language changes.
class FesParamBtn : public QWidget
{
    Q_OBJECT
public:
    explicit FesParamBtn(QWidget *parent = nullptr);
    ~FesParamBtn() override;

    void setTitleAndUnit(const QString &title, const QString &unit);
    void setTitle(const QString &title);
    QString title() const;
    QString unit() const;
    void setValue(int value);
    // The number shown.
    int getValue() const { return m_value; }

signals:
    void fesButtonClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<Ui::FesParamBtn> ui;
    int m_value = 5;
};

#endif // FESPARAMBTN_H
