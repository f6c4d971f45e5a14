/*
 * Checks the installation's style sheet as the application applies it. initTestCase has to run
 * first: it reads DependFile/QSS/app.txt, requires every byte to be below 0x80, applies the text
 * to the whole application and installs TouchLists. The sheet text stays in m_sheet so that every
 * url(...) path in it can be checked on disk. The two widget tests build ordinary widgets that
 * take on the applied sheet, then measure them in pixels.
 */
#include "app/touchlists.h"
#include "testinstalldir.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

#include <memory>

// The installation's style sheet, as the console applies it: controls a
// finger can hit, and pictures it names that exist in the installation.
class TestAppStyle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namedPicturesExist();
    void comboListOpensBelowWithFingerRows();
    void scrollBarsWideEnough();

private:
    std::unique_ptr<TestInstallDir> m_dir;
    QString m_sheet;
};

void TestAppStyle::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    QFile file(QStringLiteral("DependFile/QSS/app.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The console reads the sheet as Latin-1.
    for (const char byte : bytes)
        QVERIFY2(uchar(byte) < 0x80, "the style sheet is plain ASCII");
    m_sheet = QString::fromLatin1(bytes);
    qApp->setStyleSheet(m_sheet);
    TouchLists::install();
}

void TestAppStyle::namedPicturesExist()
{
    // Captures everything between url( and the next closing bracket, so url(pics/a.png) gives
    // pics/a.png, which is checked as written.
    const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    auto it = url.globalMatch(m_sheet);
    int named = 0;
    while (it.hasNext()) {
        const QString path = it.next().captured(1);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        ++named;
    }
    // With zero matches the loop would pass without checking anything.
    QVERIFY(named > 0);
}

void TestAppStyle::comboListOpensBelowWithFingerRows()
{
    QWidget page;
    page.resize(1920, 1080);
    auto *combo = new QComboBox(&page);
    combo->setGeometry(600, 200, 400, 52);
    for (int minutes = 1; minutes <= 60; ++minutes)
        combo->addItem(QString::number(minutes));
    // Index 19 is mid-list, where a popup that lines up the current row with the box would open
    // above it. The list must still start at or below the box's top on screen.
    combo->setCurrentIndex(19);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QVERIFY2(list->visualRect(combo->model()->index(0, 0)).height() >= 48,
             qPrintable(QString::number(list->visualRect(combo->model()->index(0, 0)).height())));
    const QRect popup = list->window()->geometry();
    // Sixty rows of at least 48 px need 2880 px, so a height under 700 means the list scrolls
    // instead of filling the screen.
    QVERIFY2(popup.height() < 700, qPrintable(QString::number(popup.height())));
    QVERIFY(popup.top() >= combo->mapToGlobal(QPoint(0, 0)).y());
    combo->hidePopup();
}

void TestAppStyle::scrollBarsWideEnough()
{
    QListWidget list;
    list.resize(300, 200);
    for (int row = 0; row < 50; ++row)
        list.addItem(QString::number(row));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.verticalScrollBar()->isVisible());
    // Fifty rows cannot fit in 200 px, so the bar is shown and its width can be checked.
    QVERIFY2(list.verticalScrollBar()->width() >= 40, qPrintable(QString::number(list.verticalScrollBar()->width())));
}

QTEST_MAIN(TestAppStyle)
#include "tst_appstyle.moc"
