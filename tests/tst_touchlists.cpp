#include "app/touchlists.h"
#include "testinstalldir.h"
#include "xserver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// Lists under a finger, on a real X server with the installation's style sheet:
// a swipe scrolls a combo box's drop-down or a table and picks nothing; a tap
// picks the row under it.
class TestTouchLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void swipeScrollsComboListTapPicks();
    void swipeScrollsTableTapPicks();

private:
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<XServer> m_x;
};

void TestTouchLists::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_dir = std::make_unique<TestInstallDir>();
    QFile sheet(QStringLiteral("DependFile/QSS/app.txt"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
    TouchLists::install();
    m_x = std::make_unique<XServer>();
    QVERIFY(m_x->isValid());
}

void TestTouchLists::swipeScrollsComboListTapPicks()
{
    // The training time: one entry a minute (each beginning alike, so that
    // where their texts start can be compared).
    QWidget page;
    page.setGeometry(0, 0, 1920, 1080);
    auto *combo = new QComboBox(&page);
    combo->setGeometry(600, 150, 400, 52);
    for (int minutes = 1; minutes <= 60; ++minutes)
        combo->addItem(QStringLiteral("时间 %1").arg(minutes));
    combo->setCurrentIndex(19);
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    m_x->tap(combo->mapToGlobal(combo->rect().center()));
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QTest::qWait(500);
    // With TOUCH_SCREENS=DIR the open list is kept there to look at.
    if (qEnvironmentVariableIsSet("TOUCH_SCREENS"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("TOUCH_SCREENS") + "/combo-list.png");
    // Every row's text starts at the same place, the current one's too.
    const QImage rows = list->viewport()->grab().toImage();
    const auto textStart = [&rows, list](int row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                if (qGray(rows.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    QVERIFY(textStart(19) > 0);
    QCOMPARE(textStart(18), textStart(19));
    const int before = list->verticalScrollBar()->value();
    const QRect area(list->viewport()->mapToGlobal(QPoint()), list->viewport()->size());
    m_x->swipe(QPoint(area.center().x(), area.bottom() - 40), QPoint(area.center().x(), area.top() + 60), 300);
    QTRY_VERIFY(list->verticalScrollBar()->value() > before + 100);
    QTRY_COMPARE(QScroller::scroller(list->viewport())->state(), QScroller::Inactive);
    QVERIFY2(list->isVisible(), "the swipe closed the list");
    QCOMPARE(combo->currentIndex(), 19);

    // A tap on a row picks it.
    const QModelIndex row = list->indexAt(list->viewport()->rect().center());
    QVERIFY(row.isValid());
    m_x->tap(list->viewport()->mapToGlobal(list->visualRect(row).center()));
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(combo->currentIndex(), row.row());
}

void TestTouchLists::swipeScrollsTableTapPicks()
{
    QTableWidget table(100, 3);
    table.setGeometry(100, 100, 700, 600);
    for (int row = 0; row < 100; ++row)
        table.setItem(row, 0, new QTableWidgetItem(QString::number(row)));
    table.verticalHeader()->setDefaultSectionSize(60);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    QSignalSpy clicks(&table, &QTableWidget::cellClicked);
    table.show();
    table.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QVERIFY2(table.verticalScrollBar()->width() >= 40, qPrintable(QString::number(table.verticalScrollBar()->width())));

    const QRect area(table.viewport()->mapToGlobal(QPoint()), table.viewport()->size());
    m_x->swipe(QPoint(area.center().x(), area.bottom() - 40), QPoint(area.center().x(), area.top() + 40), 300);
    QTRY_VERIFY(table.verticalScrollBar()->value() > 200);
    QCOMPARE(clicks.count(), 0);

    // The list comes to rest before the finger taps a row.
    QTRY_COMPARE(QScroller::scroller(table.viewport())->state(), QScroller::Inactive);
    const QModelIndex row = table.indexAt(QPoint(50, table.viewport()->height() / 2));
    QVERIFY(row.isValid());
    m_x->tap(table.viewport()->mapToGlobal(table.visualRect(row).center()));
    QTRY_COMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().first().toInt(), row.row());
}

QTEST_MAIN(TestTouchLists)
#include "tst_touchlists.moc"
