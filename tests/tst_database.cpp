/*
 * Tests the database layer, both MySqlDataBase and the process-wide CDatabaseInterface facade,
 * against SQLite files in a temporary installation directory using Qt Test. Before each test,
 * init() gives it a fresh file that the layer opens and fills with the schema plus a scratch table
 * T. cleanup() then drops the layer object and the connection registered under that file path.
 * Table-driven cases wrap one layer call in a DbAction closure and run setup statements beside the
 * layer on the same named connection. They then compare the closure's result, the layer's last
 * error, its last statement and the table contents read back through plain QSqlQuery.
 */
#include "data/cdatabaseinterface.h"
#include "data/datarecords.h"
#include "data/mysqldatabase.h"
#include "testinstalldir.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>

using DbAction = std::function<QVariant(MySqlDataBase &)>;
// Registering the std::function type lets DbAction be a QTest data column, so addColumn<DbAction>
// and QFETCH can carry a layer call from a _data row to the test body.
Q_DECLARE_METATYPE(DbAction)

namespace {

// Driver name passed to openDB for every connection made here.
const QString Sqlite = QStringLiteral("QSQLITE");

// Joins one row's column texts with '|' so a whole row compares as one string, e.g. {"1", "a"}
// gives "1|a"; a NULL value becomes empty text, as in "100000|Li||".
QString rowText(const QStringList &values)
{
    return values.join(QLatin1Char('|'));
}

// Rows as the layer hands them out, one "value|value" text each, columns in name order.
QStringList rowsText(const QList<QVariantMap> &rows)
{
    QStringList texts;
    // QVariantMap is ordered by key, so the columns come out sorted by name rather than in select
    // order; "ID" sorts before "name", which is why T rows read "1|a".
    for (const QVariantMap &row : rows) {
        QStringList values;
        for (const QVariant &value : row)
            values << value.toString();
        texts << rowText(values);
    }
    return texts;
}

// Rows of a statement run beside the layer, columns in statement order.
QStringList queryText(const QString &connection, const QString &sql)
{
    // Looks up the connection registered under the file path without opening it; the layer's
    // connection is reached the same way, so setup and checks see the same database the layer
    // uses.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // A failing statement yields a single "failed: ..." row, so the comparison that follows fails
    // and shows the statement instead of passing on an empty list.
    if (!query.exec(sql))
        return {QStringLiteral("failed: ") + sql};
    QStringList texts;
    while (query.next()) {
        QStringList values;
        // record().count() is the column count of the current result, so values are read in
        // statement order.
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        texts << rowText(values);
    }
    return texts;
}

// Runs the statements in order on one query object and stops at the first failure; an empty list
// returns true, which the rows with no setup rely on.
bool runAll(const QString &connection, const QStringList &statements)
{
    QSqlQuery query(QSqlDatabase::database(connection, false));
    for (const QString &sql : statements) {
        if (!query.exec(sql))
            return false;
    }
    return true;
}

// -99 marks a failed exec so it cannot be confused with -1, the size the layer reports for a
// result with no rows.
DbAction sizeOf(const QString &select)
{
    return [select](MySqlDataBase &db) { return QVariant(db.exec(select) ? db.getValuesSize() : -99); };
}

// Yields the page as row texts, or a one-item "failed" list when the select itself fails.
DbAction pageOf(const QString &select, int start, int count)
{
    return [select, start, count](MySqlDataBase &db) {
        if (!db.exec(select))
            return QVariant(QStringList{QStringLiteral("failed")});
        // The size is read before paging, as each paging case does; its value is discarded here.
        db.getValuesSize();
        return QVariant(rowsText(db.getValues(start, count)));
    };
}

// Each factory captures its arguments by value, so the closure stays valid after the _data
// function's locals are gone.
DbAction insertInto(const QString &table, const QVariantMap &values)
{
    return [table, values](MySqlDataBase &db) { return QVariant(db.insertRowTable(table, values)); };
}

// The key names the column whose value in the map picks the row to update.
DbAction update(const QString &table, const QString &key, const QVariantMap &values)
{
    return
        [table, key, values](MySqlDataBase &db) { return QVariant(db.updateRowTable(table, key, values)); };
}

// Deletes the rows where one column equals one text value.
DbAction deleteFrom(const QString &table, const QString &column, const QString &value)
{
    return [table, column, value](MySqlDataBase &db) {
        return QVariant(db.deleteRowTable(table, column, value));
    };
}

// Rows of a statement with bound values, as the layer hands them out.
DbAction boundRows(const QString &select, const QVariantList &values)
{
    // Runs a statement with positional bound values instead of values written into the text.
    return [select, values](MySqlDataBase &db) {
        if (!db.exec(select, values))
            return QVariant(QStringList{QStringLiteral("failed")});
        // getValues(0, 0) reads every row, since count 0 means all; it is only called when the
        // size is positive because an empty result reports -1, and then the list stays empty.
        return QVariant(db.getValuesSize() > 0 ? rowsText(db.getValues(0, 0)) : QStringList());
    };
}

// Deletes the rows matching every key/value pair in the map.
DbAction deleteWhere(const QString &table, const QVariantMap &keys)
{
    return [table, keys](MySqlDataBase &db) { return QVariant(db.deleteRowTable(table, keys)); };
}

// Sorting makes the comparison with SchemaTables independent of the driver's listing order.
QStringList tableNames(const QString &connection)
{
    QStringList tables = QSqlDatabase::database(connection, false).tables();
    tables.sort();
    return tables;
}

// "table: index" of every index the schema made, sorted.
QStringList indexNames(const QString &connection)
{
    // "sql is not null" leaves out the indices SQLite makes for UNIQUE and PRIMARY KEY
    // constraints, whose sql is NULL, so only indices made by explicit create index statements are
    // listed.
    return queryText(connection, QStringLiteral("select tbl_name, name from sqlite_master"
                                                " where type = 'index' and sql is not null order by name"));
}

// Expected indexNames() output, one "table|index" text each, in index-name order.
const QStringList SchemaIndices = {QStringLiteral("TrainParamTable|TrainParamTable_ID"),
                                   QStringLiteral("TrainRecordTable|TrainRecordTable_ID_startTime"),
                                   QStringLiteral("TrainReportTable|TrainReportTable_ID_startTimeStr")};

// Expected tableNames() output, already sorted.
const QStringList SchemaTables = {QStringLiteral("BLEDeviceMsg"), QStringLiteral("PatientTable"),
                                  QStringLiteral("TrainParamTable"), QStringLiteral("TrainRecordTable"),
                                  QStringLiteral("TrainReportTable")};

// Every message logged while collectMessage is installed, read by
// credentialsFromSettingsNeverLogged.
QStringList g_messages;

// Message handler that ignores type and context and keeps only the text.
void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

} // namespace

// QTest runs the private slots in declaration order and calls init() before and cleanup() after
// each test function, and again for each data row of a data-driven one.
class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tableOperations_data();
    void tableOperations();
    void driverErrorsReported();
    void createTable();
    void openTwiceReusesConnection();
    void openFailureReportsDriverError();
    void credentialsFromSettingsNeverLogged();
    void ensureSchemaOnEmptyFile();
    void ensureSchemaLeavesExistingTablesAlone();
    void ensureSchemaAddsIndicesToAnOlderDatabase();
    void olderReportsReadWithTheirSidesRight();
    void facadeOnInstallationDatabase();
    void fesBoxesAddedOnlyToAnEmptyTable();
    void quoted_data();
    void quoted();

private:
    // A file in the test's installation directory.
    QString freshPath(const QString &name) const { return m_dir->filePath(name); }

    // Created once in initTestCase and kept for the whole run, so every database file of every
    // test lives inside it.
    std::unique_ptr<TestInstallDir> m_dir;
    // Layer object of the current test, replaced in init() and dropped in cleanup().
    std::unique_ptr<MySqlDataBase> m_db;
    // File of the current test, also the name of its connection.
    QString m_path;
    // Counter that gives each test, and each data row, its own file: the third call to init() uses
    // case3.db.
    int m_case = 0;
};

void TestDatabase::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    // A failure here stops the whole run, since no test can make its files without the directory.
    QVERIFY(m_dir->isValid());
}

// Every test starts with its own file holding the schema's tables and T(ID, name).
void TestDatabase::init()
{
    // Every data row of tableOperations gets a new file too, so no row sees another row's setup.
    m_path = freshPath(QStringLiteral("case%1.db").arg(++m_case));
    m_db = std::make_unique<MySqlDataBase>();
    QVERIFY(m_db->openDB(m_path, Sqlite));
    // The schema comes before T, so setup rows can also write into schema tables such as
    // PatientTable and TrainRecordTable.
    QVERIFY(m_db->ensureSchema());
    // T is not part of the schema and is made beside the layer on the same connection.
    QVERIFY(runAll(m_path, {QStringLiteral("create table T (ID integer, name text)")}));
}

void TestDatabase::cleanup()
{
    // The layer object goes first; removeDatabase while a copy of the connection is still alive
    // only warns and leaves the connection in place.
    m_db.reset();
    QSqlDatabase::removeDatabase(m_path);
}

void TestDatabase::tableOperations_data()
{
    // Columns: setup statements, layer call, expected result, expected last error, expected last
    // statement, a check query run after the call, and its expected rows.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<DbAction>("action");
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("statement"); // empty: not checked
    QTest::addColumn<QString>("check");     // empty: not checked
    QTest::addColumn<QStringList>("rows");

    // Setup with five rows, IDs 1 to 5 named a to e, for the size and paging cases.
    const QStringList five = {
        QStringLiteral("insert into T values (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd'), (5, 'e')")};
    const QString all = QStringLiteral("select * from T order by ID");
    const QStringList allRows = {"1|a", "2|b", "3|c", "4|d", "5|e"};
    // Exact error text the layer is expected to report when a page starts past the last row.
    const QString outOfPages = QStringLiteral("gevalues error![The number of pages is out of the limit]");
    const QString tRows = QStringLiteral("select ID, name from T order by ID");

    // A select matching nothing reports size -1, not 0.
    QTest::newRow("empty result has size -1")
        << five << sizeOf(QStringLiteral("select * from T where ID = 99")) << QVariant(-1) << QString()
        << QString() << QString() << QStringList();
    QTest::newRow("size of five rows")
        << five << sizeOf(all) << QVariant(5) << QString() << QString() << QString() << QStringList();
    // Count 0 and any negative count read from start to the last row.
    QTest::newRow("count 0 reads all") << five << pageOf(all, 0, 0) << QVariant(allRows) << QString()
                                       << QString() << QString() << QStringList();
    QTest::newRow("negative count reads all") << five << pageOf(all, 0, -1) << QVariant(allRows) << QString()
                                              << QString() << QString() << QStringList();
    // Start 0 count 3 gives rows 1 to 3; start 3 count 0 gives rows 4 and 5.
    QTest::newRow("count 3 reads three") << five << pageOf(all, 0, 3) << QVariant(allRows.mid(0, 3))
                                         << QString() << QString() << QString() << QStringList();
    QTest::newRow("count 0 from start 3 reads the rest")
        << five << pageOf(all, 3, 0) << QVariant(allRows.mid(3)) << QString() << QString() << QString()
        << QStringList();
    // Start 4 count 5 asks past the end and returns only row "5|e" with no error.
    QTest::newRow("count beyond the end stops at the end")
        << five << pageOf(all, 4, 5) << QVariant(allRows.mid(4)) << QString() << QString() << QString()
        << QStringList();
    // A start at or past the row count returns nothing and sets the out-of-pages error; start 5 is
    // already one past the last index 4.
    QTest::newRow("start 7 is out of pages") << five << pageOf(all, 7, 1) << QVariant(QStringList())
                                             << outOfPages << QString() << QString() << QStringList();
    QTest::newRow("start at the row count is out of pages")
        << five << pageOf(all, 5, 1) << QVariant(QStringList()) << outOfPages << QString() << QString()
        << QStringList();
    // A statement that is not a select succeeds with no rows and leaves no error.
    QTest::newRow("no rows after a statement that is no select")
        << five << pageOf(QStringLiteral("update T set name = 'z' where ID = 1"), 0, 0)
        << QVariant(QStringList()) << QString() << QString() << QString() << QStringList();

    // The insert lists every PatientTable column in name order (ID, age, birthday, bodyIndex,
    // markMsg, name, phone, sex) with one placeholder each; markMsg is absent from the map and is
    // bound NULL, which the check reads as "markMsg is null" = 1, and the date reads back as ISO
    // text.
    QTest::newRow("insert binds columns in name order, NULL for a missing key")
        << QStringList()
        << insertInto(QStringLiteral("PatientTable"), {{"name", "Li"},
                                                       {"ID", 100000u},
                                                       {"age", 30},
                                                       {"sex", 1},
                                                       {"phone", "139"},
                                                       {"birthday", QDate(1994, 5, 17)},
                                                       {"bodyIndex", 2}})
        << QVariant(true) << QString()
        << QStringLiteral("insert into PatientTable(ID, age, birthday, bodyIndex, markMsg, name, phone, sex) "
                          "values(?,?,?,?,?,?,?,?)")
        << QStringLiteral(
               "select ID, name, phone, sex, birthday, bodyIndex, age, markMsg is null from PatientTable")
        << QStringList{"100000|Li|139|1|1994-05-17|2|30|1"};
    // Map keys that are not columns of the table, like colour, are dropped from the statement.
    QTest::newRow("insert ignores keys that are no columns")
        << QStringList() << insertInto(QStringLiteral("T"), {{"ID", 1}, {"name", "x"}, {"colour", "red"}})
        << QVariant(true) << QString() << QStringLiteral("insert into T(ID, name) values(?,?)") << tRows
        << QStringList{"1|x"};
    // An unknown table fails before any statement runs, with a "Not find" error.
    QTest::newRow("insert into an unknown table")
        << QStringList() << insertInto(QStringLiteral("NoSuchTable"), {{"ID", 1}}) << QVariant(false)
        << QStringLiteral("Not find NoSuchTable table") << QString() << QString() << QStringList();
    // Table names are compared with case, so the lower-case name is unknown and PatientTable stays
    // empty.
    QTest::newRow("insert matches the table name case-sensitively")
        << QStringList() << insertInto(QStringLiteral("patienttable"), {{"ID", 1}}) << QVariant(false)
        << QStringLiteral("Not find patienttable table") << QString()
        << QStringLiteral("select count(*) from PatientTable") << QStringList{"0"};

    const QStringList twoRows = {QStringLiteral("insert into T values (5, 'old'), (6, 'keep')")};
    // Updates are built as text with each value in single quotes, and the where clause takes the
    // key's value from the same map.
    QTest::newRow("update text") << twoRows
                                 << update(QStringLiteral("T"), QStringLiteral("ID"),
                                           {{"ID", 5}, {"name", "x"}})
                                 << QVariant(true) << QString()
                                 << QStringLiteral("update T set ID = '5',name = 'x' where ID = '5'") << tRows
                                 << QStringList{"5|x", "6|keep"};
    // Without the key in the map the where clause compares with '' and changes nothing, yet the
    // call still returns true.
    QTest::newRow("update without the key in the map matches nothing")
        << twoRows << update(QStringLiteral("T"), QStringLiteral("ID"), {{"name", "x"}}) << QVariant(true)
        << QString() << QStringLiteral("update T set name = 'x' where ID = ''") << tRows
        << QStringList{"5|old", "6|keep"};
    // Single quotes inside a value are doubled, so the whole text, commas and equals signs
    // included, is stored as one literal in name.
    QTest::newRow("update value with quotes is stored as given")
        << twoRows
        << update(QStringLiteral("T"), QStringLiteral("ID"), {{"ID", 5}, {"name", "O'Brien', name = 'pwned"}})
        << QVariant(true) << QString()
        << QStringLiteral("update T set ID = '5',name = 'O''Brien'', name = ''pwned' where ID = '5'") << tRows
        << QStringList{"5|O'Brien', name = 'pwned", "6|keep"};
    // A key value with quotes is also doubled, so it is compared as one odd ID and neither row
    // changes.
    QTest::newRow("update key with quotes matches no row")
        << twoRows
        << update(QStringLiteral("T"), QStringLiteral("ID"), {{"ID", "6' or '1'='1"}, {"name", "y"}})
        << QVariant(true) << QString() << QString() << tRows << QStringList{"5|old", "6|keep"};

    // Two rows share the same start time under different IDs, and patient 100000 has a second row
    // at another time.
    const QStringList records = {QStringLiteral(
        "insert into TrainRecordTable (ID, startTimeStr) values (100000, '2024-01-02 10:00:00'), "
        "(100001, '2024-01-02 10:00:00'), (100000, '2024-01-03 09:00:00')")};
    // Deleting by one column removes the matching rows of both patients and leaves only 100000's
    // other row.
    QTest::newRow("delete text, rows of every patient")
        << records
        << deleteFrom(QStringLiteral("TrainRecordTable"), QStringLiteral("startTimeStr"),
                      QStringLiteral("2024-01-02 10:00:00"))
        << QVariant(true) << QString()
        << QStringLiteral("delete from TrainRecordTable where startTimeStr = '2024-01-02 10:00:00'")
        << QStringLiteral("select ID, startTimeStr from TrainRecordTable")
        << QStringList{"100000|2024-01-03 09:00:00"};
    const QStringList quotedNames = {QStringLiteral("insert into T values (1, 'O''Brien'), (2, 'b')")};
    // The quote in O'Brien is doubled in the statement, so the row still matches and is deleted.
    QTest::newRow("delete of a value with a quote")
        << quotedNames << deleteFrom(QStringLiteral("T"), QStringLiteral("name"), QStringLiteral("O'Brien"))
        << QVariant(true) << QString() << QStringLiteral("delete from T where name = 'O''Brien'") << tRows
        << QStringList{"2|b"};
    // The value with quotes is compared as one text, so no row matches and both stay.
    QTest::newRow("delete value with quotes matches no row")
        << quotedNames
        << deleteFrom(QStringLiteral("T"), QStringLiteral("name"), QStringLiteral("x' or '1'='1"))
        << QVariant(true) << QString() << QString() << tRows << QStringList{"1|O'Brien", "2|b"};

    // Bound statements keep their placeholders in lastQuery(); ID > 2 and name <> 'd' leaves rows
    // 3 and 5.
    QTest::newRow("bound values select rows")
        << five
        << boundRows(QStringLiteral("select * from T where ID > ? and name <> ? order by ID"), {2, "d"})
        << QVariant(QStringList{"3|c", "5|e"}) << QString()
        << QStringLiteral("select * from T where ID > ? and name <> ? order by ID") << QString()
        << QStringList();
    // A bound value is passed as data and never becomes part of the statement text, so nothing
    // matches.
    QTest::newRow("a bound value with quotes is only a value")
        << quotedNames << boundRows(QStringLiteral("select * from T where name = ?"), {"x' or '1'='1"})
        << QVariant(QStringList()) << QString() << QString() << QString() << QStringList();
    QTest::newRow("a bound value with a quote matches its row")
        << quotedNames << boundRows(QStringLiteral("select * from T where name = ?"), {"O'Brien"})
        << QVariant(QStringList{"1|O'Brien"}) << QString() << QString() << QString() << QStringList();
    // deleteWhere binds one "column = ?" per key joined by "and", in key name order (ID before
    // startTimeStr), so only 100000's row at that time goes.
    QTest::newRow("delete by several keys, rows of one patient")
        << records
        << deleteWhere(QStringLiteral("TrainRecordTable"),
                       {{"startTimeStr", "2024-01-02 10:00:00"}, {"ID", 100000}})
        << QVariant(true) << QString()
        << QStringLiteral("delete from TrainRecordTable where ID = ? and startTimeStr = ?")
        << QStringLiteral("select ID, startTimeStr from TrainRecordTable order by ID, startTimeStr")
        << QStringList{"100000|2024-01-03 09:00:00", "100001|2024-01-02 10:00:00"};
    QTest::newRow("delete by keys with a quote")
        << quotedNames << deleteWhere(QStringLiteral("T"), {{"name", "O'Brien"}}) << QVariant(true)
        << QString() << QStringLiteral("delete from T where name = ?") << tRows << QStringList{"2|b"};
    QTest::newRow("delete by keys with quotes matches no row")
        << quotedNames << deleteWhere(QStringLiteral("T"), {{"name", "x' or '1'='1"}}) << QVariant(true)
        << QString() << QString() << tRows << QStringList{"1|O'Brien", "2|b"};
    // An empty key map is refused with an error and returns false, so no delete runs without a
    // where clause.
    QTest::newRow("delete without keys deletes nothing")
        << quotedNames << deleteWhere(QStringLiteral("T"), {}) << QVariant(false)
        << QStringLiteral("No key to delete from T") << QString() << tRows << QStringList{"1|O'Brien", "2|b"};
}

// The row's result and error columns are compared through QTEST by name, so only the optional
// columns need to be fetched.
void TestDatabase::tableOperations()
{
    QFETCH(QStringList, setup);
    QFETCH(DbAction, action);
    QFETCH(QString, statement);
    QFETCH(QString, check);
    // Setup runs after init() made T and the schema and before the action, so the action sees the
    // rows.
    QVERIFY(runAll(m_path, setup));

    QTEST(action(*m_db), "result");
    // An empty expected error means the call has to leave getLastError() empty.
    QTEST(m_db->getLastError(), "error");
    if (!statement.isEmpty())
        QCOMPARE(m_db->lastQuery(), statement);
    if (!check.isEmpty())
        QTEST(queryText(m_path, check), "rows");
}

void TestDatabase::driverErrorsReported()
{
    // Driver messages are passed through: a misspelled select has to fail with SQLite's "syntax
    // error" text.
    QVERIFY(!m_db->exec(QStringLiteral("selec * from T")));
    QVERIFY2(m_db->getLastError().contains(QLatin1String("syntax error")), qPrintable(m_db->getLastError()));
    // Statements with bound values report their failures the same way.
    QVERIFY(!m_db->exec(QStringLiteral("select * from NoSuchTable where ID = ?"), {1}));
    QVERIFY2(m_db->getLastError().contains(QLatin1String("no such table")), qPrintable(m_db->getLastError()));
    QVERIFY(!m_db->exec(QStringLiteral("selec * from T where ID = ?"), {1}));
    QVERIFY2(m_db->getLastError().contains(QLatin1String("syntax error")), qPrintable(m_db->getLastError()));

    // Inserting the same patient twice has to fail on the second call with the driver's UNIQUE
    // message.
    const QVariantMap patient = {{"ID", 100000u}, {"name", "Li"}};
    QVERIFY(m_db->insertRowTable(QStringLiteral("PatientTable"), patient));
    QVERIFY(!m_db->insertRowTable(QStringLiteral("PatientTable"), patient));
    QVERIFY2(m_db->getLastError().contains(QLatin1String("UNIQUE")), qPrintable(m_db->getLastError()));
}

void TestDatabase::createTable()
{
    // Creating a table that already exists is refused with "Exist table<T>" and does not alter T.
    QVERIFY(!m_db->createTable(QStringLiteral("T"), {{"x", "text"}}));
    QCOMPARE(m_db->getLastError(), QStringLiteral("Exist table<T>"));

    QVERIFY(m_db->createTable(QStringLiteral("Extra"), {{"b", "text"}, {"a", "integer"}}));
    // Column definitions are written in name order, a before b, whatever order the map was built
    // in.
    QCOMPARE(m_db->lastQuery(), QStringLiteral("create table if not exists Extra (a integer,b text)"));
    QVERIFY(tableNames(m_path).contains(QStringLiteral("Extra")));
}

void TestDatabase::openTwiceReusesConnection()
{
    // Counts connections before the reopen to show that none are added.
    const int connections = QSqlDatabase::connectionNames().size();
    // A temporary table exists only on the connection that made it.
    QVERIFY(m_db->exec(QStringLiteral("create temp table Scratch (a)")));

    MySqlDataBase other;
    // ignoreMessage also expects the message: each reopen of a path already in use has to log a
    // debug line containing that path, or the test fails.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::escape(m_path)));
    QVERIFY(other.openDB(m_path, Sqlite));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::escape(m_path)));
    QVERIFY(m_db->openDB(m_path, Sqlite));

    // Opening the same path twice, from a new object and from the same one, reuses the connection
    // registered under it.
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections);
    QVERIFY2(other.exec(QStringLiteral("select * from Scratch")), qPrintable(other.getLastError()));
    QVERIFY2(m_db->exec(QStringLiteral("select * from Scratch")), qPrintable(m_db->getLastError()));
}

void TestDatabase::openFailureReportsDriverError()
{
    // The directory does not exist, so SQLite cannot create the file and the open fails.
    const QString path = freshPath(QStringLiteral("no/such/dir/x.db"));
    {
        MySqlDataBase db;
        QVERIFY(!db.openDB(path, Sqlite));
        QVERIFY(!db.getLastError().isEmpty());
        // After a failed open every later call has to fail with an error set, not succeed on a
        // closed connection.
        QVERIFY(!db.exec(QStringLiteral("select * from T")));
        QVERIFY(!db.getLastError().isEmpty());
        QVERIFY(!db.ensureSchema());
        QVERIFY(!db.getLastError().isEmpty());
    }
    // Runs after the inner block so the layer object is gone before its connection is removed.
    QSqlDatabase::removeDatabase(path);
}

void TestDatabase::credentialsFromSettingsNeverLogged()
{
    // Without a settings file the per-test connection has no user name or password.
    QCOMPARE(QSqlDatabase::database(m_path, false).userName(), QString()); // no settings file
    QCOMPARE(QSqlDatabase::database(m_path, false).password(), QString());

    // Writes a settings file at the layer's settings path holding a [Database] group with a user
    // name and password.
    const QString settings = QString::fromLatin1(MySqlDataBase::SettingsPath);
    QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Database]\nuserName=clinic\npassword=s3cr3t-pw\n");
    file.close();

    const QString path = freshPath(QStringLiteral("credentials.db"));
    g_messages.clear();
    // Every message from opening and creating the schema is collected while the handler is
    // installed.
    const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
    {
        MySqlDataBase db;
        const bool opened = db.openDB(path, Sqlite) && db.ensureSchema();
        // The handler is restored before QVERIFY, since a failing QVERIFY returns at once and
        // would otherwise leave collectMessage capturing later output.
        qInstallMessageHandler(previous);
        QVERIFY(opened);
    }
    // Removed right away so later tests run again without a settings file.
    QFile::remove(settings);

    // The new connection took both values from the settings file.
    QCOMPARE(QSqlDatabase::database(path, false).userName(), QStringLiteral("clinic"));
    QCOMPARE(QSqlDatabase::database(path, false).password(), QStringLiteral("s3cr3t-pw"));
    QSqlDatabase::removeDatabase(path);
    // A non-empty list shows logging did happen, so the loop below is not checking nothing.
    QVERIFY(!g_messages.isEmpty());
    for (const QString &message : qAsConst(g_messages))
        QVERIFY2(!message.contains(QLatin1String("s3cr3t")), qPrintable(message));
}

void TestDatabase::ensureSchemaOnEmptyFile()
{
    const QString path = freshPath(QStringLiteral("empty.db"));
    {
        MySqlDataBase db;
        QVERIFY(db.openDB(path, Sqlite));
        QCOMPARE(tableNames(path), QStringList());
        // ensureSchema on an empty file makes all five tables and the three indices.
        QVERIFY(db.ensureSchema());
        QCOMPARE(tableNames(path), SchemaTables);
        QCOMPARE(indexNames(path), SchemaIndices);
        // A second run on a complete schema has to succeed and leave tables and indices as they
        // were.
        QVERIFY(db.ensureSchema()); // nothing left to do
        QCOMPARE(tableNames(path), SchemaTables);
        QCOMPARE(indexNames(path), SchemaIndices);
    }
    QSqlDatabase::removeDatabase(path);
}

void TestDatabase::ensureSchemaLeavesExistingTablesAlone()
{
    const QString path = freshPath(QStringLiteral("older.db"));
    {
        MySqlDataBase db;
        QVERIFY(db.openDB(path, Sqlite));
        // An older PatientTable with only ID and name, holding two rows, is made before
        // ensureSchema runs.
        QVERIFY(runAll(path,
                       {QStringLiteral("create table PatientTable (ID integer, name text)"),
                        QStringLiteral("insert into PatientTable values (100000, 'Li'), (100001, 'Wang')")}));
        QVERIFY(db.ensureSchema());
        QCOMPARE(tableNames(path), SchemaTables);
        // The columns it lacked are added empty; its rows stay.
        QCOMPARE(queryText(path, QStringLiteral("select ID, name, phone, age from PatientTable order by ID")),
                 (QStringList{"100000|Li||", "100001|Wang||"}));
    }
    QSqlDatabase::removeDatabase(path);
}

// A database made before the indices gets them at start-up, its rows kept. An
// index that an older table cannot take (a column it lacks) is left out; the
// database is still used.
void TestDatabase::ensureSchemaAddsIndicesToAnOlderDatabase()
{
    const QString path = freshPath(QStringLiteral("before-indices.db"));
    {
        MySqlDataBase db;
        QVERIFY(db.openDB(path, Sqlite));
        QStringList older;
        // Every schema statement except the create index ones rebuilds the tables as they were
        // before indices existed.
        for (const QString &statement : MySqlDataBase::schemaStatements()) {
            if (!statement.startsWith(QLatin1String("create index")))
                older << statement;
        }
        QVERIFY(runAll(path, older));
        QVERIFY(runAll(path, {QStringLiteral("insert into TrainRecordTable (ID, startTime, startTimeStr) values"
                                             " (100003, '2024-01-01T08:00:00.000', '2024-01-01 08:00:00')"),
                              QStringLiteral("insert into TrainParamTable (ID, trainMode) values (100003, 2)")}));
        // No indices before ensureSchema, all three after it, with the earlier rows still
        // readable.
        QCOMPARE(indexNames(path), QStringList());
        QVERIFY(db.ensureSchema());
        QCOMPARE(indexNames(path), SchemaIndices);
        QCOMPARE(queryText(path, QStringLiteral("select ID, startTimeStr from TrainRecordTable")),
                 QStringList{"100003|2024-01-01 08:00:00"});
        QCOMPARE(queryText(path, QStringLiteral("select ID, trainMode from TrainParamTable")),
                 QStringList{"100003|2"});
    }
    QSqlDatabase::removeDatabase(path);

    const QString oldest = freshPath(QStringLiteral("oldest.db"));
    {
        MySqlDataBase db;
        QVERIFY(db.openDB(oldest, Sqlite));
        // This table lacks startTime; after ensureSchema the column exists and is empty, the
        // missing tables are made and all three indices exist.
        QVERIFY(runAll(oldest, {QStringLiteral("create table TrainRecordTable (ID integer, startTimeStr text)"),
                                QStringLiteral("insert into TrainRecordTable values (100003, '2024-01-01 08:00:00')")}));
        QVERIFY(db.ensureSchema());
        QCOMPARE(tableNames(oldest), SchemaTables);
        QCOMPARE(indexNames(oldest), SchemaIndices);
        QCOMPARE(queryText(oldest, QStringLiteral("select ID, startTimeStr, startTime from TrainRecordTable")),
                 QStringList{"100003|2024-01-01 08:00:00|"});
    }
    QSqlDatabase::removeDatabase(oldest);
}

// A report table made before the console kept how a training ended gets the
// new columns at start-up. Its lower-limb reports stored the right foot's
// share as leftBalance: they read with the sides put right, while reports
// stored since read as written.
void TestDatabase::olderReportsReadWithTheirSidesRight()
{
    const QString path = freshPath(QStringLiteral("older-reports.db"));
    {
        MySqlDataBase db;
        QVERIFY(db.openDB(path, Sqlite));
        // Two older rows with no endReason column: 'a' has bodyIndex 1 and 'b' has bodyIndex 0.
        QVERIFY(runAll(path, {QStringLiteral("create table TrainReportTable (UUID text, ID integer, bodyIndex integer,"
                                             " leftBalance integer, rightBalance integer, startTimeStr text)"),
                              QStringLiteral("insert into TrainReportTable values ('a', 100001, 1, 61, 39,"
                                             " '2024-01-01 08:00:00'), ('b', 100001, 0, 70, 30, '2024-01-02 08:00:00')")}));
        // ensureSchema adds the report table's missing columns before the new report is stored.
        QVERIFY(db.ensureSchema());
        ST_TrainReport stored;
        stored.ID = 100001;
        stored.bodyIndex = E_PART_LOWER;
        stored.leftBalance = 70;
        stored.rightBalance = 30;
        stored.endReason = E_END_EMERGENCY;
        stored.startTimeStr = QStringLiteral("2024-01-03 08:00:00");
        // The new report is stored through the same map conversion the layer uses for reports.
        QVERIFY(db.insertRowTable(QStringLiteral("TrainReportTable"), trainReportToVariantMap(stored)));

        QSqlQuery query(QSqlDatabase::database(path, false));
        QVERIFY(query.exec(QStringLiteral("select * from TrainReportTable order by startTimeStr")));
        QStringList read;
        while (query.next()) {
            // rowOf turns the query's current row into a column map, which variantMapToTrainReport
            // reads back into a report.
            const ST_TrainReport report = variantMapToTrainReport(MySqlDataBase::rowOf(query));
            read << QStringLiteral("%1 %2/%3 end %4").arg(report.bodyIndex).arg(report.leftBalance)
                        .arg(report.rightBalance).arg(report.endReason);
        }
        // Row 'a', stored as 61/39, reads 39/61 with end 0; row 'b' reads as stored; the report
        // inserted afterwards reads 70/30 with its end reason.
        QCOMPARE(read, (QStringList{"1 39/61 end 0", "0 70/30 end 0", "1 70/30 end 6"}));
    }
    QSqlDatabase::removeDatabase(path);
}

// The installation runs the box rows through sqlite3 on every install: a new
// database gets the four boxes once, a site's own boxes stay as they are.
void TestDatabase::fesBoxesAddedOnlyToAnEmptyTable()
{
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // Without the sqlite3 tool on the path the test is skipped instead of failing.
    if (sqlite3.isEmpty())
        QSKIP("sqlite3 is not installed");
    const auto install = [&sqlite3](const QString &path) {
        QProcess process;
        // The box script is fed on standard input; -bail makes sqlite3 stop at its first error so
        // a failing script gives a non-zero exit.
        process.setStandardInputFile(QStringLiteral(VELMORANT_SOURCE_DIR "/resources/schema/fesboxes.sql"));
        process.start(sqlite3, {QStringLiteral("-bail"), path});
        // Counts as installed only if sqlite3 ends within 10000 ms and exits with 0.
        return process.waitForFinished(10000) && process.exitCode() == 0;
    };
    const QString select = QStringLiteral("select deviceNo, deviceMac from BLEDeviceMsg order by deviceNo");
    const QStringList installed{"1|0A0B0C0D0E01", "2|0A0B0C0D0E02", "3|0A0B0C0D0E03", "4|0A0B0C0D0E04"};

    const QString fresh = freshPath(QStringLiteral("boxes.db"));
    const QString site = freshPath(QStringLiteral("siteboxes.db"));
    {
        MySqlDataBase db;
        // The layer makes the schema first, since the script writes into BLEDeviceMsg and does not
        // create it.
        QVERIFY(db.openDB(fresh, Sqlite) && db.ensureSchema());
        QVERIFY(install(fresh));
        QCOMPARE(queryText(fresh, select), installed);
        // A second install on the same file leaves the four rows as they were, with no duplicates.
        QVERIFY(install(fresh));
        QCOMPARE(queryText(fresh, select), installed);

        MySqlDataBase siteDb;
        QVERIFY(siteDb.openDB(site, Sqlite) && siteDb.ensureSchema());
        // A site that already has a box of its own gets none of the script's rows.
        QVERIFY(runAll(site, {QStringLiteral("insert into BLEDeviceMsg values (2, '112233445566')")}));
        QVERIFY(install(site));
        QCOMPARE(queryText(site, select), QStringList{"2|112233445566"});
    }
    QSqlDatabase::removeDatabase(fresh);
    QSqlDatabase::removeDatabase(site);
}

// Through the process-wide facade, on the installation's database path.
void TestDatabase::facadeOnInstallationDatabase()
{
    // The facade's database path is relative, so its directory is created under the working
    // directory.
    QVERIFY(QDir().mkpath(QStringLiteral("DependFile/DBFile")));
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    // getInstance() returns the same object on every call.
    QCOMPARE(CDatabaseInterface::getInstance(), db);
    QVERIFY(db->openDB(QString::fromLatin1(CDatabaseInterface::DatabasePath),
                       QString::fromLatin1(CDatabaseInterface::DriverName)));
    QVERIFY(db->ensureSchema());
    QVERIFY(QFile::exists(QStringLiteral("DependFile/DBFile/Velmo.db")));

    const QString select =
        QStringLiteral("select * from TrainParamTable  where ID = '%1' order by 'ID'").arg(7);
    // Two inserts with the same ID both succeed inside the transaction, and the rollback drops
    // both, so the select then reports size -1.
    QVERIFY(db->beginTransaction());
    QVERIFY(db->insertRowTable(QStringLiteral("TrainParamTable"), {{"ID", 7}, {"gameID", 2}}));
    QVERIFY(db->insertRowTable(QStringLiteral("TrainParamTable"), {{"ID", 7}, {"gameID", 3}}));
    QVERIFY(db->rollbackTransaction());
    QVERIFY(db->exec(select));
    QCOMPARE(db->getValuesSize(), -1);

    QVERIFY(db->beginTransaction());
    // A second begin while a transaction is open fails and sets an error.
    QVERIFY(!db->beginTransaction());
    QVERIFY(!db->getLastError().isEmpty());
    QVERIFY(db->insertRowTable(QStringLiteral("TrainParamTable"), {{"ID", 7}, {"gameID", 2}}));
    QVERIFY(db->commitTransaction());
    // After a commit there is no open transaction, so a second commit fails.
    QVERIFY(!db->commitTransaction());

    QVERIFY(db->exec(select));
    // Only the insert from the committed transaction remains: one row with gameID 2.
    QCOMPARE(db->getValuesSize(), 1);
    const QList<QVariantMap> rows = db->getValues(0, 1);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("gameID")).toInt(), 2);
}

void TestDatabase::quoted_data()
{
    // Each row gives a value and its expected quoted form.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "2024-01-02 10:00:00"
                           << "2024-01-02 10:00:00";
    QTest::newRow("empty") << ""
                           << "";
    // quoted doubles every single quote: one quote becomes two, two become four, and empty text
    // stays empty.
    QTest::newRow("one quote") << "O'Brien"
                               << "O''Brien";
    QTest::newRow("only quotes") << "''"
                                 << "''''";
}

void TestDatabase::quoted()
{
    QFETCH(QString, value);
    QTEST(CDatabaseInterface::quoted(value), "quoted");
}

// QTEST_MAIN supplies main() for TestDatabase; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
