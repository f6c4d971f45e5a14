-- The patient database (DependFile/DBFile/Velmo.db).
--
-- The installation feeds this file to sqlite3 to create a new database, and the
-- console runs its statements at start-up to add the tables and indices an
-- existing file lacks. Every statement creates one table or one index "if not
-- exists" and ends with ";"; an index follows the table it belongs to.
-- Comments start with "--" and run to the end of the line.
--
-- Kinds of values: integers as integer, lengths and resistances as real, texts
-- as text. Dates are stored as text "yyyy-MM-dd", date-times as text in the ISO
-- form Qt writes them ("yyyy-MM-ddThh:mm:ss.zzz"), so that they sort
-- chronologically.
--
-- Columns added after a table was first made come last; the console adds them
-- empty to an older table at start-up.

-- One row per patient; ID is the patient number (first 100000).
create table if not exists PatientTable (
    ID integer primary key not null,
    name text,
    phone text,
    sex integer,
    birthday text,
    bodyIndex integer,
    markMsg text,
    age integer
);

-- One row per saved training, listed by startTime. endReason: how it ended
-- (1 stop, 2 time up, 3 third spasm, 4 game ended, 5 over-speed, 6 emergency
-- stop; 0 or empty: not known).
create table if not exists TrainRecordTable (
    UUID text,
    ID integer,
    startTime text,
    startTimeStr text,
    trainTime integer,
    score integer,
    bodyPart text,
    trainMode text,
    endReason integer
);

-- A patient's records, newest first, a page at a time.
create index if not exists TrainRecordTable_ID_startTime on TrainRecordTable (ID, startTime);

-- One row per saved report, found by startTimeStr.
create table if not exists TrainReportTable (
    UUID text,
    ID integer,
    name text,
    sex integer,
    phone text,
    age integer,
    trainMode integer,
    bodyIndex integer,
    markMsg text,
    trainTime integer,
    leftBalance integer,
    rightBalance integer,
    upLimpLength real,
    downLimpLength real,
    activeTime integer,
    passiveTime integer,
    spasmTimes integer,
    maxResistance real,
    averangeResistance real,
    minResistance real,
    startTimeStr text,
    averageSpeed integer,
    maxSpeed integer,
    -- 0 or empty: a report stored before the columns below were kept; in
    -- such a lower-limb report leftBalance holds the right-hand share.
    reportVersion integer,
    endReason integer,
    operatorName text,
    setSpeed integer,
    setResistance integer,
    trainDirection integer,
    spasmProtect integer,
    spasmLevel integer
);

-- A patient's report of one training.
create index if not exists TrainReportTable_ID_startTimeStr on TrainReportTable (ID, startTimeStr);

-- The last training parameters of each patient.
create table if not exists TrainParamTable (
    ID integer,
    trainLimp integer,
    trainMode integer,
    trainTime integer,
    trainResistance integer,
    trainSpeed integer,
    trainDirection integer,
    spasmProtect integer,
    spasmLevel integer,
    gameID integer
);

-- The parameters of one patient.
create index if not exists TrainParamTable_ID on TrainParamTable (ID);

-- The stimulation boxes known to the console; only read.
create table if not exists BLEDeviceMsg (
    deviceNo integer,
    deviceMac text
);
